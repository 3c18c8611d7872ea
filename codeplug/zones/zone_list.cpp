/*
 * Describes zone records as field tables in which each bank is one reference list that spans the
 * zone record and, when present, its extension record. ZoneFieldTable picks the plain or the
 * extended table by whether the slot has extension records. The bank helpers read and write
 * through GetReferenceSlots and SetReferenceSlots with the zone record and its extension, or null
 * when there is none. The list kind, the paste cleanup and the text section connect zones to the
 * generic list, editing and listing code.
 */
#include "codeplug/zones/zone_list.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/records.h"

namespace {

constexpr int kNameUnits = 16;
constexpr int kBankAOffset = 32;          // bank A members 1..16 in the zone record
constexpr int kRecordMembers = 16;
constexpr int kExtBankAMembers = 48;      // bank A members 17..64 at extension offset 0
constexpr int kExtBankBOffset = 96;       // bank B members 1..64
constexpr int kExtBankBMembers = 64;

// Bank A: 16 slots in the zone record, 48 more at the start of the extension
// record; bank B: 64 slots in the extension record only.
FieldTable MakeZoneTable(bool extended) {
    FieldTable t{"zone", int(sizeof(tyt_code_plug_zone_entry)), {}};
    t.fields.push_back(NameFieldDesc(0, kNameUnits));
    // In the plain table, bank A has only the record's 16 slots at offset 32. The extended table
    // adds 48 slots at extension offset 0.
    t.fields.push_back(ReferenceListFieldDesc("bank a", kBankAOffset, kRecordMembers, "channels", 0,
                                              extended ? kExtBankAMembers : 0));
    if (extended)
        t.fields.push_back(ReferenceListFieldDesc("bank b", 0, 0, "channels", kExtBankBOffset, kExtBankBMembers));
    return t;
}

const FieldDesc& BankField(const c_codeplug& slot, int bank) {
    // Field 0 is the name, so bank 0 is field 1 and bank 1 is field 2. Field 2 exists only in the
    // extended table, which SlotCount guards.
    return ZoneFieldTable(slot).fields[size_t(1 + bank)];
}

const uint8_t* Extension(const c_codeplug& slot, int zone) {
    return slot.views.zoneExtensions ? slot.views.zoneExtensions[zone].b : nullptr;
}

int SlotCount(const c_codeplug& slot, int bank) {
    // A bank beyond the slot's bank count has no slots, so BankField is never asked for a field
    // the chosen table lacks.
    if (!slot.views.zones || bank >= ZoneBankCount(slot)) return 0;
    return ReferenceSlotCount(BankField(slot, bank), slot.views.zoneExtensions != nullptr);
}

void InitZoneAt(c_codeplug& slot, int index, const std::string& name) {
    auto& v = slot.views;
    if (!v.zones || index < 0 || index >= v.zoneCount) return;
    std::memset(v.zones[index].b, 0, sizeof v.zones[index].b);
    if (v.zoneExtensions) std::memset(v.zoneExtensions[index].b, 0, sizeof v.zoneExtensions[index].b);
    WriteNameField(v.zones[index].b, kNameUnits, TrimName(name));
}

RecordListKind MakeZoneListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_zone_entry";
    k.mimeType = "application/x-quillmere-zones";
    k.recordSize = sizeof(tyt_code_plug_zone_entry);
    k.extensionSize = sizeof(tyt_code_plug_zone_extension_entry);
    // The name is the plain table's first field, which lies at the same offset in both tables.
    k.nameOffset = MakeZoneTable(false).fields.front().offset;
    k.records = [](c_codeplug& slot) { return slot.views.zones ? slot.views.zones[0].b : nullptr; };
    k.extensions = [](c_codeplug& slot) {
        return slot.views.zoneExtensions ? slot.views.zoneExtensions[0].b : nullptr;
    };
    k.capacity = [](const c_codeplug& slot) { return slot.views.zones ? int(slot.views.zoneCount) : 0; };
    k.initRecord = InitZoneAt;
    k.newRecordName = "New zone";
    k.firstRecordName = "Zone 1";
    k.afterPaste = DropZoneMembersFromFirstUnused;
    k.listName = "zones";   // nothing refers to a zone
    return k;
}

} // namespace

const FieldTable& ZoneFieldTable(const c_codeplug& slot) {
    // Both tables are built once, and each call picks one by whether the slot has extension
    // records.
    static const FieldTable plain = MakeZoneTable(false), extended = MakeZoneTable(true);
    return slot.views.zoneExtensions ? extended : plain;
}

const RecordListKind& ZoneListKind() {
    static const RecordListKind kind = MakeZoneListKind();
    return kind;
}

int ZoneBankCount(const c_codeplug& slot) { return !slot.views.zones ? 0 : slot.views.zoneExtensions ? 2 : 1; }

int ZoneBankCapacity(const c_codeplug& slot) { return SlotCount(slot, 0); }

std::vector<uint16_t> ReadZoneBank(const c_codeplug& slot, int zone, int bank) {
    // An absent bank reads as an empty vector, and the write below leaves it untouched.
    if (SlotCount(slot, bank) == 0) return {};
    return GetReferenceSlots(slot.views.zones[zone].b, Extension(slot, zone), BankField(slot, bank));
}

void WriteZoneBank(c_codeplug& slot, int zone, int bank, const std::vector<uint16_t>& m) {
    if (SlotCount(slot, bank) == 0) return;
    SetReferenceSlots(slot.views.zones[zone].b, const_cast<uint8_t*>(Extension(slot, zone)), BankField(slot, bank), m);
}

void DropZoneMembersFromFirstUnused(c_codeplug& slot) {
    const auto& v = slot.views;
    if (!v.zones || !v.channels) return;
    const int channels = v.channelCount;
    // Member values are channel numbers starting at 1, so member c names channel record c - 1.
    auto used = [&](int c) { return ChannelInUse(v.channels[c - 1].b); };
    for (int z = 0; z < v.zoneCount; ++z)
        for (int bank = 0; bank < ZoneBankCount(slot); ++bank) {
            auto m = ReadZoneBank(slot, z, bank);
            if (DropMembersFromFirstUnused(m, channels, used)) WriteZoneBank(slot, z, bank, m);
        }
}

TextSection ZoneTextSection() {
    TextSection s = RecordListSection(ZoneListKind(), "zones", "zone", 240, [](const c_codeplug& slot) -> const FieldTable* {
        return slot.views.zones ? &ZoneFieldTable(slot) : nullptr;
    });
    s.extensionAt = [](c_codeplug& slot, int index) -> uint8_t* {
        // Returns null when the slot has no zone extensions or the index is at or past zoneCount.
        const auto& v = slot.views;
        return v.zoneExtensions && index < v.zoneCount ? v.zoneExtensions[index].b : nullptr;
    };
    return s;
}
