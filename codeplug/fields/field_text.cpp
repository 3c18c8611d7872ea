/*
 * Turns field values into the text used for export and reads such text back, and formats values
 * for error messages. FieldValueToText writes stored bits that no text names as hexadecimal, so
 * FieldValueFromText can restore them unchanged. FieldValueFromText tries the store hook first,
 * then the codec's own forms, then item texts, then plain numbers. It returns "" on success, or a
 * message built with QuotedValue or OutsideRange. For store, name and bytes fields, a text equal
 * to the current one returns before any write.
 */
#include "codeplug/fields/field_text.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>
#include "codeplug/settings/basic_info.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"
#include "codeplug/io/text_encoding.h"

namespace {

// Pads to `digits` upper-case hex digits but never cuts a wider value: Hex(0x1F, 4) gives
// "0x001F".
std::string Hex(uint64_t v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%0*llX", digits, static_cast<unsigned long long>(v));
    return buf;
}

// Accepts decimal, or hex after "0x" or "0X". An empty text, a text over 20 characters, a sign or
// any other character gives nullopt. "0x" alone fails because 'x' is then read as a decimal digit.
// The check before each multiply rejects overflow of uint64_t.
std::optional<uint64_t> ParseUnsigned(const std::string& t) {
    if (t.empty() || t.size() > 20) return std::nullopt;
    const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    uint64_t v = 0;
    for (size_t i = hex ? 2 : 0; i < t.size(); ++i) {
        const char c = t[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && std::isxdigit(static_cast<unsigned char>(c))) d = std::tolower(c) - 'a' + 10;
        else return std::nullopt;
        const uint64_t base = hex ? 16 : 10;
        if (v > (UINT64_MAX - uint64_t(d)) / base) return std::nullopt;
        v = v * base + uint64_t(d);
    }
    return v;
}

// Any nibble above 9 among the low `digits` nibbles makes the value non-decimal.
bool IsDecimalBcd(uint64_t raw, int digits) {
    for (int i = 0; i < digits; ++i)
        if (((raw >> (4 * i)) & 0xF) > 9) return false;
    return true;
}

// "ddd.ddddd" (up to 3 digits before the full stop, up to 5 after) as 8-digit BCD.
std::optional<uint32_t> ParseMegahertz(const std::string& t) {
    // Pads to 3 digits before the stop and 5 after, so "439.125" becomes 0x43912500 and "12"
    // becomes 0x01200000. An empty whole part (".5"), a second stop or a sign fails.
    const size_t dot = t.find('.');
    const std::string whole = t.substr(0, dot), part = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    if (whole.empty() || whole.size() > 3 || part.size() > 5) return std::nullopt;
    std::string digits = std::string(3 - whole.size(), '0') + whole + part + std::string(5 - part.size(), '0');
    uint32_t bcd = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        bcd = (bcd << 4) | uint32_t(c - '0');
    }
    return bcd;
}

uint64_t RawOf(const uint8_t* record, const FieldDesc& f) { return GetFieldBits(record, f); }

void PutRaw(uint8_t* record, const FieldDesc& f, uint64_t v) { SetFieldBits(record, f, v); }

// The length of the UTF-8 sequence at `at` (1 .. 4), or 0 when the bytes there are not UTF-8.
size_t Utf8Length(const std::string& s, size_t at, uint32_t& code) {
    char32_t c = 0;
    const size_t n = Utf8Sequence(s, at, c);
    code = uint32_t(c);
    return n;
}

// C0 controls, DEL and the C1 range 0x80..0x9F.
bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

std::string OutsideRange(const std::string& text, int64_t low, int64_t high) {
    return "value " + text + " outside " + std::to_string(low) + " .. " + std::to_string(high);
}

} // namespace

std::string QuotedValue(const std::string& text) {
    std::string out = "\"";
    size_t shown = 0, at = 0;
    for (; at < text.size() && shown < kQuotedCharacters; ++shown) {
        uint32_t code = 0;
        const size_t n = Utf8Length(text, at, code);
        char buf[12];
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[at]));
            out += buf;
            ++at;
            continue;
        }
        if (code == '"' || code == '\\') {
            out += '\\';
            out += char(code);
        } else if (IsControl(code)) {
            std::snprintf(buf, sizeof buf, code < 0x80 ? "\\x%02X" : "\\u%04X", unsigned(code));
            out += buf;
        } else {
            out.append(text, at, n);
        }
        at += n;
    }
    return out + (at < text.size() ? "...\"" : "\"");
}

size_t FirstInvalidUtf8(const std::string& text) { return FirstNonUtf8(text); }

// Positions are 1-based characters and the first problem found is reported. Code points above
// U+FFFF are rejected, so each character fits one UTF-16 unit. An empty text gives "".
std::string NameTextProblem(const std::string& text) {
    size_t character = 1;
    for (size_t at = 0; at < text.size(); ++character) {
        uint32_t code = 0;
        const size_t n = Utf8Length(text, at, code);
        char buf[96];
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "a byte that is not UTF-8 (0x%02X) at character %zu",
                          static_cast<unsigned char>(text[at]), character);
            return buf;
        }
        if (IsControl(code)) {
            std::snprintf(buf, sizeof buf, "a control character (0x%02X) at character %zu", unsigned(code), character);
            return buf;
        }
        if (code > 0xFFFF) {
            std::snprintf(buf, sizeof buf, "a character the radio cannot hold (U+%04X) at character %zu", unsigned(code),
                          character);
            return buf;
        }
        at += n;
    }
    return {};
}

// `show` alone does not apply here, unlike FieldText: only a field with `store` as well uses it.
// Bytes are written as unbroken hex pairs with no spaces, so the text can be read back. An erased
// frequency 0xFFFFFFFF is not decimal BCD and comes out as "0xFFFFFFFF".
std::string FieldValueToText(const uint8_t* record, const FieldDesc& f) {
    if (f.store && f.show) return f.show(record + f.offset);
    switch (f.codec) {
    case FieldCodec::Name: return GetFieldName(record, f);
    case FieldCodec::Bytes: {
        std::string s;
        static const char* digits = "0123456789ABCDEF";
        for (int i = 0; i < f.bitCount / 8; ++i) {
            s += digits[record[f.offset + i] >> 4];
            s += digits[record[f.offset + i] & 0xF];
        }
        return s;
    }
    case FieldCodec::Frequency: {
        const uint64_t raw = RawOf(record, f);
        return IsDecimalBcd(raw, 8) ? FormatFrequencyAlways(uint32_t(raw), '.') : Hex(raw, 8);
    }
    case FieldCodec::Tone: {
        const uint64_t code = RawOf(record, f);
        const int i = ToneItemIndex(uint16_t(code));
        // ToneItemIndex may point at a neighbouring item, so the code must match exactly before
        // its text is used.
        if (i >= 0 && ToneItems()[size_t(i)].code == code) return TrimName(ToneItems()[size_t(i)].text);
        return Hex(code, 4);
    }
    case FieldCodec::Bcd: {
        const uint64_t raw = RawOf(record, f);
        if (!IsDecimalBcd(raw, f.bitCount / 4)) return Hex(raw, f.bitCount / 4);
        break;
    }
    default: break;
    }
    const int64_t v = GetField(record, f);
    // An item text that several values share ("Unknown") reads back as the
    // first of them: the others are written as numbers.
    if (auto text = FieldItemText(f, v); text && FieldItemValue(f, *text) == v) return *text;
    return std::to_string(v);
}

std::string FieldValueFromText(uint8_t* record, const FieldDesc& f, const std::string& text) {
    if (f.store) {
        if (FieldValueToText(record, f) == text) return {};   // unchanged: its bytes stay as they are
        return f.store(record + f.offset, text);
    }
    switch (f.codec) {
    case FieldCodec::Name: {
        // The name is written into a scratch buffer and read back first. Any difference means the
        // text was cut or altered, and the record stays untouched.
        if (GetFieldName(record, f) == text) return {};   // unchanged: its bytes stay as they are
        if (const std::string problem = NameTextProblem(text); !problem.empty())
            return "name " + QuotedValue(text) + " holds " + problem;
        const int units = f.bitCount / 16;
        std::vector<uint8_t> probe(size_t(units) * 2);
        WriteNameField(probe.data(), units, text);
        if (ReadNameField(probe.data(), units, -1) != text)
            return "name " + QuotedValue(text) + " does not fit " + std::to_string(units) + " characters";
        SetFieldName(record, f, text);
        return {};
    }
    case FieldCodec::Bytes: {
        const size_t n = size_t(f.bitCount / 8);
        // The length check runs before the comparison, so a wrong-length text is reported even if
        // the field is otherwise unchanged.
        if (text.size() != 2 * n) return "expected " + std::to_string(2 * n) + " hexadecimal digits";
        if (FieldValueToText(record, f) == text) return {};   // unchanged: its bytes stay as they are
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i) {
            const auto v = ParseUnsigned("0x" + text.substr(2 * i, 2));
            if (!v) return "expected hexadecimal digits";
            bytes[i] = uint8_t(*v);
        }
        if (IsTimeStampField(f) && !IsRealTimeStamp(bytes.data()))
            return QuotedValue(text) + " is no date and time (YYYYMMDDhhmmss, or all F for none)";
        std::copy(bytes.begin(), bytes.end(), record + f.offset);
        return {};
    }
    case FieldCodec::Frequency: {
        std::optional<uint64_t> raw;
        // A "0x" text stores its bits without a BCD check, so hexadecimal values written by
        // FieldValueToText round-trip. Anything else must parse as MHz.
        if (text.rfind("0x", 0) == 0) raw = ParseUnsigned(text);
        else if (auto bcd = ParseMegahertz(text)) raw = *bcd;
        if (!raw || *raw > 0xFFFFFFFFull) return QuotedValue(text) + " is no frequency (MHz as 439.12500)";
        PutRaw(record, f, *raw);
        return {};
    }
    case FieldCodec::Tone: {
        for (const auto& item : ToneItems())
            if (TrimName(item.text) == text) {
                PutRaw(record, f, item.code);
                return {};
            }
        // Tone codes without an item text are accepted only in hex.
        const auto raw = text.rfind("0x", 0) == 0 ? ParseUnsigned(text) : std::nullopt;
        if (!raw || *raw > 0xFFFF) return QuotedValue(text) + " is no tone";
        PutRaw(record, f, *raw);
        return {};
    }
    case FieldCodec::Bcd:
        if (text.rfind("0x", 0) == 0) {
            const auto raw = ParseUnsigned(text);
            // The hex form must fit bitCount: with 16 bits, "0x10000" is refused. A decimal text
            // falls through to the numeric path and is BCD-encoded by SetField.
            if (!raw || (f.bitCount < 64 && *raw >> f.bitCount)) return QuotedValue(text) + " does not fit the field";
            PutRaw(record, f, *raw);
            return {};
        }
        break;
    default: break;
    }
    int64_t value;
    // An item text is tried before a number, so an item text made of digits means its item.
    if (auto item = FieldItemValue(f, text)) {
        value = *item;
    } else {
        const auto number = ParseUnsigned(text);
        if (!number) {
            std::string known;
            for (const auto& t : f.texts) known += (known.empty() ? "" : ", ") + TrimName(t.text);
            return QuotedValue(text) + " is not a value of this field" + (known.empty() ? "" : " (" + known + ")");
        }
        // Stored values outside the typed limits are kept; anything else must
        // lie within them.
        const int64_t low = f.Lowest(), high = f.Limit();
        // Numbers can only be non-negative here, since ParseUnsigned accepts no sign. Example:
        // with limits 1..10 and 0 stored, "0" is kept, while "11" gives "value 11 outside 1 ..
        // 10".
        if (*number > uint64_t(f.Highest())) return OutsideRange(text, 0, f.Highest());
        value = int64_t(*number);
        if ((value < low || value > high) && value != GetField(record, f)) return OutsideRange(text, low, high);
    }
    SetField(record, f, value);
    return {};
}
