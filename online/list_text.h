#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Turns downloaded list text into the 8-bit text the radio shows: UTF-8 is
// decoded (bytes that are not UTF-8 are read as Latin-1), letters with a
// diacritic become their base letter (Jürgen -> Jurgen, Łódź -> Lodz), CR and
// LF become 0 (line ends), and everything else outside 0x20..0x7F a blank.
// A leading byte order mark is dropped. One byte 0 ends the result.
std::vector<uint8_t> CleanListText(const uint8_t* data, size_t size);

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
