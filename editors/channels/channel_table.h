#pragma once
#include <cstdint>
#include "codeplug/field_table.h"

struct TextSection;

// The channel record's fields for the text export and import, the comparison
// and the check: the 256 KiB and the 832 KiB layouts differ in a few fields.
const FieldTable& ChannelFieldTable(int32_t model);

// The channel list as a text section ("channels").
TextSection ChannelTextSection();

// The VFO records of the 832 KiB models: a channel's fields without the name,
// and the frequency step.
const FieldTable& VfoFieldTable(int32_t model);

// The two VFOs as a text section ("vfo channels"; only where the model has them).
TextSection VfoTextSection();
