/*
 * Carries changes to the channel list (insert, delete, move) into every record that names a
 * channel by number. MakeChannelListKind describes the channel list as a RecordListKind with five
 * reference holders: emergency systems, zones, scan lists, DTMF decode entries and GPS systems.
 * Each holder supplies countUsers to count the records naming a channel, dropUsers to remove those
 * references, and renumber to shift stored numbers after a ListChange. ChannelListKind builds this
 * description once, and InsertChannel, DeleteChannel and MoveChannel hand it to the generic
 * record-list operations.
 */
#include "channel_references.h"
#include "codeplug.h"
#include "dtmf_decode_entry.h"
#include "emergency_system_list.h"
#include "field_codecs.h"
#include "gps_system_clear.h"
#include "memory_map.h"
#include "record_init.h"
#include "records.h"
#include "scan_lists.h"
#include "zone_list.h"

namespace {


// Gives false without a channel table, for number 0, or for a number past channelCount. Otherwise
// it tests the mode of the one-based channel, so channel 1 reads channels[0].
bool ChannelIsDigital(c_codeplug& slot, int number) {
    const auto& v = slot.views;
    return v.channels && number >= 1 && number <= v.channelCount &&
           ChannelMode(v.channels[number - 1].b) == kChannelModeDigital;
}

// The holders that are visited: insert and move touch the used records of
// the holder list, delete touches all of them.
int HolderLimit(int capacity, const ListChange& change, const std::function<bool(int)>& used) {
    if (change.type == ListChange::Delete) return capacity;
    // Counts only the leading run of used records and stops at the first unused one. For example,
    // with capacity 32, records 0–4 used, record 5 unused and record 9 used, the limit is 5.
    int n = 0;
    while (n < capacity && used(n)) ++n;
    return n;
}

// --- emergency systems: revert channel (16 bits at 36) ---------------------

uint8_t* EmergencyRecord(c_codeplug& slot, int i) { return slot.views.EmergencySystemRecords()[i].b; }

ReferenceHolder EmergencyHolder() {
    ReferenceHolder h;
    h.questionLabel = " emergency systems ";
    // Only digital channels are counted, so an emergency system naming an analogue channel adds
    // nothing to the count.
    h.countUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.emergencySystems || !ChannelIsDigital(slot, number)) return 0;
        int n = 0;
        for (int i = 0; i < mm::kEmergencySystemCount; ++i)
            if (GetLE16(EmergencyRecord(slot, i) + kEmergencySystemRevertOffset) == number) ++n;
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.emergencySystems || !ChannelIsDigital(slot, number)) return;
        // The loop runs from the last index down, so a deletion that moves later records up cannot
        // make it skip an unvisited one. DeleteEmergencySystem takes a one-based number, hence i +
        // 1.
        for (int i = mm::kEmergencySystemCount - 1; i >= 0; --i)
            if (GetLE16(EmergencyRecord(slot, i) + kEmergencySystemRevertOffset) == number)
                DeleteEmergencySystem(slot, i + 1, nullptr);
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.emergencySystems) return;
        // Whether a record is used is read from the record itself through IsRecordUsed.
        const int limit = HolderLimit(mm::kEmergencySystemCount, change,
                                      [&](int i) { return IsRecordUsed(EmergencyRecord(slot, i)); });
        for (int i = 0; i < limit; ++i) {
            uint8_t* field = EmergencyRecord(slot, i) + kEmergencySystemRevertOffset;
            // On delete a revert channel that is no channel at all is cleared too.
            if (change.type == ListChange::Delete && GetLE16(field) > change.capacity) PutLE16(field, 0);
            else RenumberField16(field, change, 0);
        }
    };
    return h;
}

// --- zones: both banks, the extension records included ----------------------

bool ZoneHolds(c_codeplug& slot, int zone, int number) {
    for (int bank = 0; bank < ZoneBankCount(slot); ++bank)
        if (ZoneBankHolds(slot, zone, bank, number)) return true;
    return false;
}

ReferenceHolder ZoneHolder() {
    ReferenceHolder h;
    h.questionLabel = " zones ";
    // A zone counts once even when both banks hold the channel, because ZoneHolds stops at the
    // first bank that does.
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (slot.views.zones)
            for (int z = 0; z < slot.views.zoneCount; ++z) n += ZoneHolds(slot, z, number) ? 1 : 0;
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.zones) return;
        for (int z = 0; z < slot.views.zoneCount; ++z)
            for (int bank = 0; bank < ZoneBankCount(slot); ++bank) {
                if (!ZoneBankHolds(slot, z, bank, number)) continue;
                auto m = ReadZoneBank(slot, z, bank);
                // A bank is written back only when RemoveMember reports that it took something
                // out.
                if (RemoveMember(m, number)) WriteZoneBank(slot, z, bank, m);
            }
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.zones) return;
        const int limit = HolderLimit(slot.views.zoneCount, change,
                                      [&](int z) { return IsRecordUsed(slot.views.zones[z].b); });
        for (int z = 0; z < limit; ++z)
            for (int bank = 0; bank < ZoneBankCount(slot); ++bank) {
                auto m = ReadZoneBank(slot, z, bank);
                // Each bank is read, renumbered and rewritten only if RenumberMembers changed it,
                // so zones without the affected numbers keep their bytes.
                if (RenumberMembers(m, change)) WriteZoneBank(slot, z, bank, m);
            }
    };
    return h;
}

// --- scan lists: members, both priority channels, transmit designated channel

ReferenceHolder ScanListHolder() {
    ReferenceHolder h;
    h.questionLabel = " scan lists ";
    // A scan list counts once, at its first member slot holding the number. Only member slots are
    // checked here, not the priority or transmit designated channel fields.
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (!slot.views.scanLists) return 0;
        for (int s = 0; s < slot.views.scanListCount; ++s) {
            const uint8_t* members = slot.views.scanLists[s].b + ScanListMembersOffset();
            for (int i = 0; i < kScanListMemberSlots; ++i)
                if (GetLE16(members + 2 * i) == number) { ++n; break; }
        }
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.scanLists) return;
        for (int s = 0; s < slot.views.scanListCount; ++s)
            RemoveMember16(slot.views.scanLists[s].b + ScanListMembersOffset(), kScanListMemberSlots, number);
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.scanLists) return;
        const int limit = HolderLimit(slot.views.scanListCount, change,
                                      [&](int s) { return IsRecordUsed(slot.views.scanLists[s].b); });
        // The offsets of the three single-channel fields are looked up by field name on every
        // renumber call.
        const int channelFields[] = {ScanListField("priority channel 1").offset,
                                     ScanListField("priority channel 2").offset,
                                     ScanListField("tx designated channel").offset};
        for (int s = 0; s < limit; ++s) {
            uint8_t* rec = slot.views.scanLists[s].b;
            // The member slots are renumbered as one block, apart from the three single fields
            // below.
            RenumberMembers16(rec + ScanListMembersOffset(), kScanListMemberSlots, change);
            // 0 ("Selected") and 0xFFFF are no channel numbers and stay.
            for (int offset : channelFields) RenumberField16(rec + offset, change, kScanListNone);
        }
    };
    return h;
}

// --- DTMF decode entries: revert channel (16 bits at 20) --------------------

uint8_t* DtmfEntry(c_codeplug& slot, int i) {
    // Decode entries lie kDtmfDecodeEntrySize bytes apart, starting at kDtmfDecodeEntriesOffset in
    // the DTMF settings block. Entry 2 starts at kDtmfDecodeEntriesOffset + 2 *
    // kDtmfDecodeEntrySize.
    return slot.views.dtmfSettings + kDtmfDecodeEntriesOffset + i * kDtmfDecodeEntrySize;
}

ReferenceHolder DtmfHolder() {
    ReferenceHolder h;
    h.questionLabel = " DTMF settings ";
    // Unlike the emergency and GPS holders, this count ignores the channel's mode.
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (slot.views.dtmfSettings)
            for (int i = 0; i < kDtmfDecodeEntryCount; ++i)
                n += GetLE16(DtmfEntry(slot, i) + kDtmfDecodeRevertOffset) == number ? 1 : 0;
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.dtmfSettings) return;
        for (int i = 0; i < kDtmfDecodeEntryCount; ++i)
            if (GetLE16(DtmfEntry(slot, i) + kDtmfDecodeRevertOffset) == number) ClearDtmfDecodeEntry(&slot, i);
    };
    // Every decode entry is visited, used or not; no HolderLimit applies here.
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.dtmfSettings) return;
        for (int i = 0; i < kDtmfDecodeEntryCount; ++i)
            RenumberField16(DtmfEntry(slot, i) + kDtmfDecodeRevertOffset, change, 0);
    };
    return h;
}

// --- GPS systems: revert channel (16 bits at 0) -----------------------------

ReferenceHolder GpsHolder() {
    ReferenceHolder h;
    h.questionLabel = " GPS settings ";
    // The revert channel is the first 16 bits of each GPS record and is counted only when the
    // channel is digital.
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (slot.views.gpsSystems && ChannelIsDigital(slot, number))
            for (int i = 0; i < mm::kGpsSystemCount; ++i) n += GetLE16(slot.views.gpsSystems[i].b) == number ? 1 : 0;
        return n;
    };
    // A matching GPS system is cleared as a whole, not just its revert channel.
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.gpsSystems || !ChannelIsDigital(slot, number)) return;
        for (int i = 0; i < mm::kGpsSystemCount; ++i)
            if (GetLE16(slot.views.gpsSystems[i].b) == number) ClearGpsSystem(&slot, i);
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.gpsSystems) return;
        // A system still reverting to a deleted (analogue) channel falls back
        // to the current channel rather than pointing at its successor.
        for (int i = 0; i < mm::kGpsSystemCount; ++i) RenumberField16(slot.views.gpsSystems[i].b, change, 0);
    };
    return h;
}

RecordListKind MakeChannelListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_channel_entry";
    k.mimeType = "application/x-quillmere-channels";
    k.recordSize = sizeof(tyt_code_plug_channel_entry);
    k.nameOffset = kChannelNameOffset;
    // Without a channel table, records gives null and capacity gives 0.
    k.records = [](c_codeplug& slot) { return slot.views.channels ? slot.views.channels[0].b : nullptr; };
    k.capacity = [](const c_codeplug& slot) { return slot.views.channels ? int(slot.views.channelCount) : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) { InitChannelAt(&slot, index, name); };
    k.newRecordName = "New channel";
    k.firstRecordName = "Channel 1";
    k.deleteQuestion = "Delete the channel ? ";
    k.questionIcon = MsgIcon::Question;
    k.noStopsWholeDeletion = true;
    // These holders are how insert, delete and move keep the channel numbers in the other lists in
    // step with the channel list.
    k.references = {EmergencyHolder(), ZoneHolder(), ScanListHolder(), DtmfHolder(), GpsHolder()};
    return k;
}

} // namespace

const RecordListKind& ChannelListKind() {
    // Built on the first call and shared by every later caller.
    static const RecordListKind kind = MakeChannelListKind();
    return kind;
}

// These wrappers pass their arguments unchanged to the generic operations, together with the
// channel description.
int InsertChannel(c_codeplug& slot, int position) { return InsertRecord(ChannelListKind(), slot, position); }

int DeleteChannel(c_codeplug& slot, int number, CUserInterface* ask) {
    return DeleteRecord(ChannelListKind(), slot, number, ask);
}

int MoveChannel(c_codeplug& slot, int index, int places) {
    return MoveRecord(ChannelListKind(), slot, index, places);
}
