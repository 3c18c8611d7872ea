/*
 * Describes each kind of record that can hold a reference as a HolderList, whose function pointers
 * reach into the slot's views. A caller takes a holder's count, then its record and any extension
 * record by index, and reads the reference fields through the field table the holder gives for
 * that slot. Where a record it names goes, the holder can be reset or removed if it has those
 * functions. A nonnegative nameOffset lets HoldersInUse count the leading records in use, while -1
 * marks fixed entries that always count. AllHolderLists gathers all nine in one order for callers
 * that walk them all.
 */
#include "codeplug/references/reference_holders.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/settings/dtmf_decode_entry.h"
#include "codeplug/settings/emergency_system_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/settings/gps_system_clear.h"
#include "codeplug/memory_map.h"
#include "codeplug/records.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/settings/button_settings.h"
#include "codeplug/settings/dtmf_fields.h"
#include "codeplug/settings/emergency_fields.h"
#include "codeplug/settings/gps_systems.h"
#include "codeplug/zones/zone_list.h"

namespace holders {

// Channels are tested for use by their name field, so HoldersInUse stops at the first channel
// whose name is not in use; the field table depends on the slot's model.
const HolderList kChannels{
    "channels",
    [](const c_codeplug& s) { return s.views.channels ? int(s.views.channelCount) : 0; },
    [](c_codeplug& s, int i) { return s.views.channels[i].b; },
    nullptr,
    CommonChannelField("name").offset,
    [](const c_codeplug& s) -> const FieldTable& { return ChannelFieldTable(s.model); },
    nullptr,
    nullptr,
};

// Zones alone have an extension record per index; with no extension view the extension is null.
const HolderList kZones{
    "zones",
    [](const c_codeplug& s) { return s.views.zones ? int(s.views.zoneCount) : 0; },
    [](c_codeplug& s, int i) { return s.views.zones[i].b; },
    [](c_codeplug& s, int i) -> uint8_t* { return s.views.zoneExtensions ? s.views.zoneExtensions[i].b : nullptr; },
    0,
    [](const c_codeplug& s) -> const FieldTable& { return ZoneFieldTable(s); },
    nullptr,
    nullptr,
};

const HolderList kScanLists{
    "scan lists",
    [](const c_codeplug& s) { return s.views.scanLists ? int(s.views.scanListCount) : 0; },
    [](c_codeplug& s, int i) { return s.views.scanLists[i].b; },
    nullptr,
    0,
    [](const c_codeplug&) -> const FieldTable& { return ScanListFieldTable(); },
    nullptr,
    nullptr,
};

const HolderList kGroupLists{
    "rx group lists",
    [](const c_codeplug& s) { return s.views.groupLists ? int(s.views.groupListCount) : 0; },
    [](c_codeplug& s, int i) { return s.views.groupLists[i].b; },
    nullptr,
    0,
    [](const c_codeplug&) -> const FieldTable& { return GroupListFieldTable(); },
    nullptr,
    nullptr,
};

// The count is the fixed memory-map count whenever the view exists, yet nameOffset 0 still applies
// the in-use test; a holder is deleted through DeleteEmergencySystem rather than reset.
const HolderList kEmergencySystems{
    "emergency systems",
    [](const c_codeplug& s) { return s.views.emergencySystems ? mm::kEmergencySystemCount : 0; },
    [](c_codeplug& s, int i) { return s.views.EmergencySystemRecords()[i].b; },
    nullptr,
    0,
    [](const c_codeplug&) -> const FieldTable& { return EmergencySystemFields(); },
    nullptr,
    [](c_codeplug& s, int number, CUserInterface* ask) { return DeleteEmergencySystem(s, number, ask); },
};

// The entries lie inside the DTMF settings block, entry i at kDtmfDecodeEntriesOffset plus i times
// kDtmfDecodeEntrySize.
const HolderList kDtmfDecodeEntries{
    "dtmf decode entries",
    [](const c_codeplug& s) { return s.views.dtmfSettings ? kDtmfDecodeEntryCount : 0; },
    [](c_codeplug& s, int i) { return s.views.dtmfSettings + kDtmfDecodeEntriesOffset + i * kDtmfDecodeEntrySize; },
    nullptr,
    -1,
    [](const c_codeplug&) -> const FieldTable& { return DtmfDecodeFields(); },
    [](c_codeplug& s, int i) { ClearDtmfDecodeEntry(&s, i); },
    nullptr,
};

const HolderList kGpsSystems{
    "gps systems",
    [](const c_codeplug& s) { return s.views.gpsSystems ? mm::kGpsSystemCount : 0; },
    [](c_codeplug& s, int i) { return s.views.gpsSystems[i].b; },
    nullptr,
    -1,
    [](const c_codeplug&) -> const FieldTable& { return GpsSystemFields(); },
    [](c_codeplug& s, int i) { ClearGpsSystem(&s, i); },
    nullptr,
};

// An empty slot reports no one-touch entries even when the button settings view exists.
const HolderList kOneTouchEntries{
    "one touch entries",
    [](const c_codeplug& s) { return !s.Empty() && s.views.buttonSettings ? buttons::kOneTouchCount : 0; },
    [](c_codeplug& s, int i) { return OneTouchEntry(s, i); },
    nullptr,
    -1,
    [](const c_codeplug&) -> const FieldTable& { return OneTouchEntryTable(); },
    [](c_codeplug& s, int i) { ClearOneTouchEntry(&s, i); },
    nullptr,
};

const HolderList kQuickContacts{
    "quick contacts",
    [](const c_codeplug& s) { return s.views.buttonSettings ? buttons::kQuickContactCount : 0; },
    [](c_codeplug& s, int i) { return QuickContactEntry(s, i); },
    nullptr,
    -1,
    [](const c_codeplug&) -> const FieldTable& { return QuickContactTable(); },
    nullptr,
    nullptr,
};

} // namespace holders

const std::vector<const HolderList*>& AllHolderLists() {
    using namespace holders;
    // Built once, on the first call, and returned by reference for the program's lifetime.
    static const std::vector<const HolderList*> all{&kChannels,          &kZones,       &kScanLists,
                                                    &kGroupLists,        &kEmergencySystems,
                                                    &kDtmfDecodeEntries, &kGpsSystems, &kOneTouchEntries,
                                                    &kQuickContacts};
    return all;
}

// Counts leading records only: with five channels whose third name fails IsRecordUsed, the result
// is 2 even if the fourth and fifth are named. Fixed entries return the full count without reading
// any record.
int HoldersInUse(const HolderList& holders, c_codeplug& slot) {
    const int count = holders.count(slot);
    if (holders.nameOffset < 0) return count;
    int n = 0;
    while (n < count && IsRecordUsed(holders.record(slot, n) + holders.nameOffset)) ++n;
    return n;
}
