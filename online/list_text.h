#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Splits one line into fields: '"' toggles quoting and is dropped, ',', ';'
// and '|' end a field outside quotes, fields are trimmed. An unclosed quote
// drops the fields stored so far; the last field is kept only when not empty.
// Stops after maxFields + 1 fields, so a caller can refuse over-long lines.
std::vector<std::string> SplitListLine(const std::string& line, size_t maxFields);
// The same into `fields`, reusing its strings (for long lists).
void SplitListLine(const std::string& line, size_t maxFields, std::vector<std::string>& fields);

std::string TrimBlanks(const std::string& s);
std::string LowerAscii(std::string s);
// Whether `text` contains `lowerNeedle` (given in lower case), ignoring ASCII case.
bool ContainsNoCase(const std::string& text, const char* lowerNeedle);
// Parses a whole decimal integer (optional sign); false for anything else.
bool ParseDecimal(const std::string& text, int64_t& value);
