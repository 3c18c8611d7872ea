#pragma once
#include <cstdint>
#include <string>
#include "field_table.h"

// A field's stored value as text, the way the editors show it: item texts
// ("Group call"), frequencies in MHz with a full stop ("439.12500"), tones
// ("88.5 Hz", "D 23 inv"), names, numbers. Values no text stands for (an
// erased frequency, an unknown tone code) are written as hexadecimal numbers
// ("0xFFFFFFFF"), so every stored value survives a round trip.
std::string FieldValueToText(const uint8_t* record, const FieldDesc& f);

// Reads such a text into the field, keeping every other bit. Returns "" when
// it was stored, otherwise why not ("value 17 outside 0 .. 15").
std::string FieldValueFromText(uint8_t* record, const FieldDesc& f, const std::string& text);
