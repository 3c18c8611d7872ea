#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "codeplug/fields/field_table.h"

struct c_codeplug;

// The 16 GPS systems (16 bytes each): revert channel, default report interval
// and destination contact. System 1 stores "none" as 0, the others as all ones.
const FieldTable& GpsSystemFields();
const FieldDesc& GpsRevertChannelField();
const FieldDesc& GpsReportIntervalField();
const FieldDesc& GpsContactField();

// The feature code of the radio (basic information byte 3), -1 without an
// image. It tells which options the radio has: 0 and 0x33 no GPS, 0 no
// enhanced privacy keys.
int FeatureCode(const c_codeplug& slot);
bool GpsOffered(const c_codeplug& slot);

// The texts of the list cells of system `system` (0 .. 15).
std::string GpsRevertChannelText(const c_codeplug& slot, int system);
std::string GpsReportIntervalText(const c_codeplug& slot, int system);
std::string GpsContactText(const c_codeplug& slot, int system);

// Drop-down items: "Current Channel" and the digital channels before the first
// unnamed one; "None" and the contacts before the first unnamed one.
std::vector<FieldValueText> GpsRevertChannelItems(const c_codeplug& slot);
std::vector<FieldValueText> GpsContactItems(const c_codeplug& slot);

// Stores a chosen value of `field` for `system`; a value outside the field's
// range stores the system's "none" (0 for system 1, all ones for the others).
void SetGpsField(c_codeplug& slot, int system, const FieldDesc& field, int64_t value);
// The value a drop-down opens with (the "none" of systems 2 .. 16 read as 0).
int64_t GpsFieldChoice(const c_codeplug& slot, int system, const FieldDesc& field);
