#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "codeplug/fields/field_table.h"

struct c_codeplug;

// The digital emergency configuration: a 16-byte settings block followed by
// 32 emergency systems of 40 bytes (list operations: emergency_system_list.h).
const FieldTable& EmergencySettingsFields();
const FieldTable& EmergencySystemFields();

// Fields of the system table by their column order in the editor.
enum class EmergencyColumn { Name, AlarmType, AlarmMode, RevertChannel, ImpoliteRetries, PoliteRetries, HotMicDuration };
const FieldDesc& EmergencySystemField(EmergencyColumn column);

uint8_t* EmergencySettingsBlock(c_codeplug& slot);
// System `index` (0 .. 31), null when out of range or without an image.
uint8_t* EmergencySystemRecord(c_codeplug& slot, int index);

// The list cell of system `index` for a field of the system table.
std::string EmergencySystemText(c_codeplug& slot, int index, const FieldDesc& field);
// The items of the field's drop-down list (the revert channel: "None" and the
// digital channels before the first unused one).
std::vector<FieldValueText> EmergencySystemItems(c_codeplug& slot, const FieldDesc& field);
