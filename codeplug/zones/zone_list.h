#pragma once
#include <cstdint>
#include <vector>
#include "codeplug/fields/field_table.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/text/text_sections.h"

struct c_codeplug;

// Zones: 250 records of a name and bank A members 1..16; on the 832 KiB
// models each zone owns an extension record with bank A members 17..64 and
// the 64 members of bank B. Nothing refers to a zone by number.
const RecordListKind& ZoneListKind();
// The zone's fields for the slot's layout: "name", "bank a" (16 slots in the
// zone record, 48 more in the extension record) and, with extension records,
// "bank b" (64 slots in the extension record).
const FieldTable& ZoneFieldTable(const c_codeplug& slot);

// Banks per zone: 2 with an extension table, else 1.
int ZoneBankCount(const c_codeplug& slot);
// Slots per bank: 16 without an extension table, 64 with one.
int ZoneBankCapacity(const c_codeplug& slot);
// All slots of bank 0 (A) or 1 (B) of zone `zone` (0-based), valid or not.
std::vector<uint16_t> ReadZoneBank(const c_codeplug& slot, int zone, int bank);
void WriteZoneBank(c_codeplug& slot, int zone, int bank, const std::vector<uint16_t>& slots);
// In every bank of every zone, the first slot that is not a used channel and
// every slot after it become 0 (pasted zones may name channels this codeplug
// lacks).
void DropZoneMembersFromFirstUnused(c_codeplug& slot);

// The zones in the codeplug as text: name, bank A and (with extension
// records) bank B as lists of channel numbers.
TextSection ZoneTextSection();
