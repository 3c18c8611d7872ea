#pragma once
#include <cstdint>
#include <string_view>
#include "codeplug/fields/field_table.h"

struct TextSection;

// The channel record's fields for the text export and import, the comparison
// and the check: the 256 KiB and the 832 KiB layouts differ in a few fields.
const FieldTable& ChannelFieldTable(int32_t model);

// One field of the model's channel table (or of the VFO table: "frequency
// step") by name; an unknown name is a fault of the program and aborts.
const FieldDesc& ChannelField(int32_t model, std::string_view name);
// The field's value in a channel record, and writing it (only its bits).
int64_t GetChannelField(const uint8_t* record, int32_t model, std::string_view name);
void SetChannelField(uint8_t* record, int32_t model, std::string_view name, int64_t value);

// A field both layouts place alike ("name", "mode", the frequencies, "repeater
// slot", "colour code", the references), for code that has no model at hand:
// the reference rules, the channels made from online lists, the conversion.
// A field the layouts place differently is a fault of the program and aborts.
const FieldDesc& CommonChannelField(std::string_view name);
// The stored values of "mode" (the editors show 0 as analogue).
constexpr int64_t kChannelModeAnalogue = 1;
constexpr int64_t kChannelModeDigital = 2;
int64_t ChannelMode(const uint8_t* record);
// Whether a channel is in use (it has a name: the first unused one ends the
// list), and its name ("no_name-N" for an empty one with `numberAsDefault` >= 0).
bool ChannelInUse(const uint8_t* record);
std::string ChannelName(const uint8_t* record, int numberAsDefault = -1);

// The channel list as a text section ("channels").
TextSection ChannelTextSection();

// The VFO records of the 832 KiB models: a channel's fields without the name,
// and the frequency step.
const FieldTable& VfoFieldTable(int32_t model);

// The two VFOs as a text section ("vfo channels"; only where the model has them).
TextSection VfoTextSection();
