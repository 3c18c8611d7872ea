#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The text of the files the program reads and writes. Files are written in
// UTF-8; a file read is taken as UTF-8 when all of it is, and otherwise as
// Windows-1252, the code page older files were written in.

// One UTF-8 sequence at text[at]: its length and code point, or 0 for bytes
// that are not UTF-8 (overlong forms, surrogates, past U+10FFFF, cut short).
size_t Utf8Sequence(std::string_view text, size_t at, char32_t& code);
// Where the first byte that is not part of a UTF-8 sequence stands (npos: nowhere).
size_t FirstNonUtf8(std::string_view text);
// Whether all of `text` is UTF-8.
bool IsUtf8(std::string_view text);
// The character a Windows-1252 byte stands for (the five bytes the code page
// leaves free stand for the C1 control characters of their value).
char32_t Windows1252Character(uint8_t byte);
void AppendUtf8(std::string& out, char32_t code);

// A file's text as UTF-8: a UTF-8 byte order mark is dropped; text that is
// not UTF-8 throughout is read as Windows-1252.
struct DecodedText {
    std::string utf8;
    bool windows1252 = false;   // the bytes were not UTF-8
};
DecodedText DecodeFileText(std::string_view bytes);
