#include "online/list_text.h"
#include <cctype>
#include <cstring>

namespace {
// ASCII forms of U+00C0 .. U+017F, two characters per code point (blank-padded);
// "  " marks a character without an ASCII form.
const char kLatinBase[] =
    "A A A A A A AEC E E E E I I I I D N O O O O O   O U U U U Y THss"   // C0..DF
    "a a a a a a aec e e e e i i i i d n o o o o o   o u u u u y thy "   // E0..FF
    "A a A a A a C c C c C c C c D d D d E e E e E e E e E e G g G g "   // 100..11F
    "G g G g H h H h I i I i I i I i I i IJijJ j K k k L l L l L l L "   // 120..13F
    "l L l N n N n N n n N n O o O o O o OEoeR r R r R r S s S s S s "   // 140..15F
    "S s T t T t T t U u U u U u U u U u U u W w Y y Y Z z Z z Z z s ";  // 160..17F

void AppendAscii(uint32_t cp, std::vector<uint8_t>& out) {
    if (cp == '\r' || cp == '\n') {
        out.push_back(0);
    } else if (cp >= 0x20 && cp < 0x80) {
        out.push_back(uint8_t(cp));
    } else if (cp >= 0xC0 && cp <= 0x17F) {
        const char* two = kLatinBase + 2 * (cp - 0xC0);
        if (two[0] == ' ') {
            out.push_back(' ');
        } else {
            out.push_back(uint8_t(two[0]));
            if (two[1] != ' ') out.push_back(uint8_t(two[1]));
        }
    } else {
        out.push_back(' ');
    }
}

// Decodes one UTF-8 sequence at p; returns its length, 0 when it is not valid UTF-8.
size_t DecodeUtf8(const uint8_t* p, size_t left, uint32_t& cp) {
    const uint8_t b = p[0];
    size_t len = 0;
    uint32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return 0;
    if (len > left) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return cp >= min && cp <= 0x10FFFF ? len : 0;
}
} // namespace

std::vector<uint8_t> CleanListText(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    out.reserve(size + 1);
    size_t i = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) i = 3;
    while (i < size) {
        const uint8_t b = data[i];
        if (b < 0x80) {
            AppendAscii(b, out);
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(data + i, size - i, cp);
        if (len) {
            AppendAscii(cp, out);
            i += len;
        } else {
            AppendAscii(b, out);   // Latin-1
            ++i;
        }
    }
    out.push_back(0);
    return out;
}

std::string TrimBlanks(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

std::string LowerAscii(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ContainsNoCase(const std::string& text, const char* lowerNeedle) {
    const size_t n = std::strlen(lowerNeedle);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (size_t i = 0; i + n <= text.size(); ++i) {
        size_t k = 0;
        while (k < n && lower(text[i + k]) == lowerNeedle[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

bool ParseDecimal(const std::string& text, int64_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (v > (INT64_MAX - 9) / 10) return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

void SplitListLine(const std::string& line, size_t maxFields, std::vector<std::string>& fields) {
    // The strings of `fields` are reused from line to line: a list of
    // 300,000 users would otherwise allocate every field of every line.
    size_t count = 0;
    std::string current;
    current.reserve(line.size());
    const auto store = [&] {
        if (count == fields.size()) fields.emplace_back();
        size_t a = 0, b = current.size();
        while (a < b && static_cast<unsigned char>(current[a]) <= ' ') ++a;
        while (b > a && static_cast<unsigned char>(current[b - 1]) <= ' ') --b;
        fields[count++].assign(current, a, b - a);
    };
    bool quoted = false;
    for (char c : line) {
        if (count > maxFields) break;
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';' || c == '|')) {
            store();
            current.clear();
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            current += c;
        }
    }
    if (count <= maxFields) {
        if (quoted) count = 0;
        if (!current.empty()) store();
    }
    fields.resize(count);
}

std::vector<std::string> SplitListLine(const std::string& line, size_t maxFields) {
    std::vector<std::string> fields;
    SplitListLine(line, maxFields, fields);
    return fields;
}
