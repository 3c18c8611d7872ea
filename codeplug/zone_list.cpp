/*
 * Describes the zone records as field tables and maps each bank's member slots to their fields and
 * records. The zone record holds a name and bank A members 1 to 16. The extension record holds
 * bank A members 17 to 64 and bank B members 1 to 64. BankPlaces lists, for each bank, every
 * member slot in order with the record it lives in, and Read, Write and Holds walk that list for
 * one zone. The list kind connects zone records to the generic record list code. After a paste,
 * DropZoneMembersFromFirstUnused passes each zone bank to DropMembersFromFirstUnused and writes
 * back the banks it reports changed.
 */
#include "zone_list.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include "channel_references.h"
#include "codeplug.h"
#include "field_codecs.h"
#include "member_list.h"
#include "records.h"

namespace {

constexpr int kNameUnits = 16;
constexpr int kBankAOffset = 32;          // bank A members 1..16 in the zone record
constexpr int kRecordMembers = 16;
constexpr int kExtBankAMembers = 48;      // bank A members 17..64 at extension offset 0
constexpr int kExtBankBOffset = 96;       // bank B members 1..64
constexpr int kExtBankBMembers = 64;

// Each member is a 16-bit reference into the channels list.
FieldDesc Member(const std::string& name, int offset) { return ReferenceFieldDesc(name, offset, 16, "channels"); }

FieldTable MakeZoneTable() {
    FieldTable t{"zone", int(sizeof(tyt_code_plug_zone_entry)), {}};
    t.fields.push_back(NameFieldDesc(0, kNameUnits));
    for (int i = 0; i < kRecordMembers; ++i)
        t.fields.push_back(Member("bank a member " + std::to_string(i + 1), kBankAOffset + 2 * i));
    return t;
}

FieldTable MakeZoneExtensionTable() {
    FieldTable t{"zone extension", int(sizeof(tyt_code_plug_zone_extension_entry)), {}};
    for (int i = 0; i < kExtBankAMembers; ++i)
        t.fields.push_back(Member("bank a member " + std::to_string(kRecordMembers + i + 1), 2 * i));
    for (int i = 0; i < kExtBankBMembers; ++i)
        t.fields.push_back(Member("bank b member " + std::to_string(i + 1), kExtBankBOffset + 2 * i));
    return t;
}

// Where member slot i of a bank lives: the zone record or its extension.
struct SlotPlace {
    bool extension;
    const FieldDesc* field;
};

// Bank A collects the zone record's 16 references and then the extension fields whose names start
// with "bank a", 64 slots in table order. Bank B collects the remaining 64. The pointers stay
// valid because both tables are function statics that are never changed.
const std::vector<SlotPlace>& BankPlaces(int bank) {
    static const std::array<std::vector<SlotPlace>, 2> places = [] {
        std::vector<SlotPlace> a, b;
        for (const auto& f : ZoneFieldTable().fields)
            if (f.codec == FieldCodec::Reference) a.push_back({false, &f});
        for (const auto& f : ZoneExtensionFieldTable().fields) {
            if (f.codec != FieldCodec::Reference) continue;
            (f.name.rfind("bank a", 0) == 0 ? a : b).push_back({true, &f});
        }
        return std::array<std::vector<SlotPlace>, 2>{a, b};
    }();
    return places[bank];
}

// A slot without zones has no slots. Without extensions, bank A has only the record's 16 slots and
// bank B has none. Otherwise each bank has 64.
int SlotCount(const c_codeplug& slot, int bank) {
    if (!slot.views.zones) return 0;
    if (!slot.views.zoneExtensions) return bank == 0 ? kRecordMembers : 0;
    return int(BankPlaces(bank).size());
}

const uint8_t* Base(const c_codeplug& slot, int zone, const SlotPlace& p) {
    // The zone index is not range-checked here, and every caller passes one below zoneCount.
    return p.extension ? slot.views.zoneExtensions[zone].b : slot.views.zones[zone].b;
}

void InitZoneAt(c_codeplug& slot, int index, const std::string& name) {
    auto& v = slot.views;
    if (!v.zones || index < 0 || index >= v.zoneCount) return;
    // Both the record and its extension are cleared, so no member references from an earlier zone
    // remain.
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
    k.nameOffset = 0;
    // The pointer to record 0 stands for the whole array, and capacity bounds the index.
    k.records = [](c_codeplug& slot) { return slot.views.zones ? slot.views.zones[0].b : nullptr; };
    k.extensions = [](c_codeplug& slot) {
        return slot.views.zoneExtensions ? slot.views.zoneExtensions[0].b : nullptr;
    };
    k.capacity = [](const c_codeplug& slot) { return slot.views.zones ? int(slot.views.zoneCount) : 0; };
    k.initRecord = InitZoneAt;
    k.newRecordName = "New zone";
    k.firstRecordName = "Zone 1";
    k.afterPaste = DropZoneMembersFromFirstUnused;
    return k;
}

} // namespace

const FieldTable& ZoneFieldTable() {
    static const FieldTable t = MakeZoneTable();
    return t;
}

const FieldTable& ZoneExtensionFieldTable() {
    static const FieldTable t = MakeZoneExtensionTable();
    return t;
}

const RecordListKind& ZoneListKind() {
    static const RecordListKind kind = MakeZoneListKind();
    return kind;
}

int ZoneBankCount(const c_codeplug& slot) { return !slot.views.zones ? 0 : slot.views.zoneExtensions ? 2 : 1; }

int ZoneBankCapacity(const c_codeplug& slot) { return SlotCount(slot, 0); }

// The result has one value per slot, in slot order, including slots that hold no channel.
std::vector<uint16_t> ReadZoneBank(const c_codeplug& slot, int zone, int bank) {
    const int n = SlotCount(slot, bank);
    std::vector<uint16_t> m(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const SlotPlace& p = BankPlaces(bank)[size_t(i)];
        m[size_t(i)] = uint16_t(GetField(Base(slot, zone, p), *p.field));
    }
    return m;
}

void WriteZoneBank(c_codeplug& slot, int zone, int bank, const std::vector<uint16_t>& m) {
    // Only min(slots, values) are written. A short vector leaves the later slots as they were, and
    // extra values are ignored.
    const int n = std::min(SlotCount(slot, bank), int(m.size()));
    for (int i = 0; i < n; ++i) {
        const SlotPlace& p = BankPlaces(bank)[size_t(i)];
        SetField(const_cast<uint8_t*>(Base(slot, zone, p)), *p.field, m[size_t(i)]);
    }
}

bool ZoneBankHolds(const c_codeplug& slot, int zone, int bank, int number) {
    const int n = SlotCount(slot, bank);
    for (int i = 0; i < n; ++i) {
        const SlotPlace& p = BankPlaces(bank)[size_t(i)];
        // Reads the stored little-endian value directly at the field's offset rather than through
        // GetField.
        if (GetLE16(Base(slot, zone, p) + p.field->offset) == number) return true;
    }
    return false;
}

void DropZoneMembersFromFirstUnused(c_codeplug& slot) {
    const auto& v = slot.views;
    if (!v.zones || !v.channels) return;
    const int channels = v.channelCount;
    // Member values are channel numbers starting at 1, so member c names record c - 1. A channel
    // counts as used when its name field marks the record used.
    auto used = [&](int c) { return IsRecordUsed(v.channels[c - 1].b + kChannelNameOffset); };
    for (int z = 0; z < v.zoneCount; ++z)
        for (int bank = 0; bank < ZoneBankCount(slot); ++bank) {
            auto m = ReadZoneBank(slot, z, bank);
            if (DropMembersFromFirstUnused(m, channels, used)) WriteZoneBank(slot, z, bank, m);
        }
}
