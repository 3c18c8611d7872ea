#pragma once
#include <cstdint>
#include <string>
#include "codeplug/fields/field_table.h"

// A field's stored value as text, the way the editors show it: item texts
// ("Group call"), frequencies in MHz with a full stop ("439.12500"), tones
// ("88.5 Hz", "D 23 inv"), names, numbers. Values no text stands for (an
// erased frequency, an unknown tone code) are written as hexadecimal numbers
// ("0xFFFFFFFF"), so every stored value survives a round trip.
std::string FieldValueToText(const uint8_t* record, const FieldDesc& f);

// Reads such a text into the field, keeping every other bit. Returns "" when
// it was stored, otherwise why not ("value 17 outside 0 .. 15").
std::string FieldValueFromText(uint8_t* record, const FieldDesc& f, const std::string& text);

// A value as an error message quotes it: in double quotes, at most
// kQuotedCharacters characters of it (then "..."), with control characters
// and bytes that are not UTF-8 written as \xNN, so a message stays one short line.
constexpr size_t kQuotedCharacters = 80;
std::string QuotedValue(const std::string& text);

// The offset of the first byte of `text` that is not part of a UTF-8
// character, or std::string::npos when it is all UTF-8.
size_t FirstInvalidUtf8(const std::string& text);

// Why a text cannot be a name: a control character or bytes that are not
// UTF-8, with the character's place ("a control character (0x00) at character 3").
// "" when it can be.
std::string NameTextProblem(const std::string& text);
