/*
 * Turns a file's bytes into UTF-8 text. DecodeFileText drops a UTF-8 byte order mark, then asks
 * IsUtf8, which walks the text with FirstNonUtf8 and checks each non-ASCII sequence with
 * Utf8Sequence. If every sequence is valid, the bytes are kept as they are. Otherwise each byte is
 * mapped through Windows1252Character and re-encoded with AppendUtf8.
 */
#include "codeplug/io/text_encoding.h"

size_t Utf8Sequence(std::string_view text, size_t at, char32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t n;
    char32_t lowest;
    // The lead byte gives the sequence length and its payload bits. `lowest` is the smallest code
    // point that length may carry, so C0 80 decodes to 0, which is below 0x80, and is refused as
    // overlong.
    if ((lead & 0xE0) == 0xC0) n = 2, code = lead & 0x1F, lowest = 0x80;
    else if ((lead & 0xF0) == 0xE0) n = 3, code = lead & 0x0F, lowest = 0x800;
    else if ((lead & 0xF8) == 0xF0) n = 4, code = lead & 0x07, lowest = 0x10000;
    else return 0;
    if (at + n > text.size()) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return n;
}

size_t FirstNonUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {   // most of a text: no decoding
            ++at;
            continue;
        }
        char32_t code = 0;
        const size_t n = Utf8Sequence(text, at, code);
        if (n == 0) return at;
        at += n;
    }
    return std::string_view::npos;
}

bool IsUtf8(std::string_view text) { return FirstNonUtf8(text) == std::string_view::npos; }

char32_t Windows1252Character(uint8_t byte) {
    static const char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Bytes outside 0x80–0x9F keep their own value as the code point.
    return byte >= 0x80 && byte <= 0x9F ? char32_t(kHigh[byte - 0x80]) : char32_t(byte);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

DecodedText DecodeFileText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    DecodedText out;
    // The choice covers the whole text: one invalid byte makes every non-ASCII byte a Windows-1252
    // character, including those inside valid sequences.
    if (IsUtf8(bytes)) {
        out.utf8.assign(bytes);
        return out;
    }
    out.windows1252 = true;
    out.utf8.reserve(bytes.size() + bytes.size() / 4);
    for (char b : bytes) AppendUtf8(out.utf8, Windows1252Character(static_cast<uint8_t>(b)));
    return out;
}
