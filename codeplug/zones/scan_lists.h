#pragma once
#include <cstdint>
#include <vector>
#include "codeplug/fields/field_table.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/text/text_sections.h"

struct c_codeplug;

// Scan lists: 250 records of a name, two priority channels, the transmit
// designated channel, two timings and 31 channel members. Channels select a
// scan list by number (channel byte 11).
const RecordListKind& ScanListKind();
const FieldTable& ScanListFieldTable();

constexpr int kScanListMemberSlots = 31;
// Stored values of the channel fields that are no channel.
constexpr uint16_t kScanListSelected = 0;        // "Selected"
constexpr uint16_t kScanListNone = 0xFFFF;       // "None" / "Last Active Channel"

// The fields of the table the editor and the listing use by name.
const FieldDesc& ScanListField(const char* name);
// The 31 member slots, valid or not, and writing them back.
std::vector<uint16_t> ReadScanListMembers(const uint8_t* record);
void WriteScanListMembers(uint8_t* record, const std::vector<uint16_t>& slots);

// The scan lists in the codeplug as text; the check names priority channels
// that are not members of their list.
TextSection ScanListTextSection();
