/*
 * Byte-level text helpers for the list parsers: trimming, lower-casing, case-blind search, strict
 * integer parsing and a field splitter. Trimming treats every byte up to 0x20 as a blank, and the
 * splitter's vector form reuses the caller's strings from line to line.
 */
#include "online/list_text.h"
#include <cctype>
#include <cstring>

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

// A plain search that compares at each start position. Only 'A' to 'Z' are folded, and an empty
// needle matches any text.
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
    // A lone sign or empty text is refused: "-" leaves i at the end.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Stops before v * 10 + 9 could pass INT64_MAX, so a number that close to the limit is
        // refused rather than wrapped.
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
        // Once count exceeds maxFields, one field past the limit is already stored, which is how
        // the caller sees that the line is too long.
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
    // Drops strings left over from a longer earlier line.
    fields.resize(count);
}

std::vector<std::string> SplitListLine(const std::string& line, size_t maxFields) {
    std::vector<std::string> fields;
    SplitListLine(line, maxFields, fields);
    return fields;
}
