// list FILE zones / scan-lists: number, name and members (channel numbers,
// comma-separated) of every used zone or scan list; zones show bank A, then
// bank B where the codeplug has one.
#include <vector>
#include "list_registry.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"

namespace {
std::string MemberText(const std::vector<uint16_t>& slots, int channelCapacity) {
    std::string text;
    for (uint16_t m : Members(slots, channelCapacity)) text += (text.empty() ? "" : ",") + std::to_string(m);
    return text;
}

void ListRecords(const RecordListKind& kind, c_codeplug& slot, std::ostream& out,
                 const std::function<void(int index, std::ostream& out)>& members) {
    const int used = UsedCount(kind, slot);
    for (int i = 0; i < used; ++i) {
        out << i + 1 << '\t' << ReadNameField(RecordAt(kind, slot, i) + kind.nameOffset, kind.nameUnits, i + 1);
        members(i, out);
        out << '\n';
    }
}

void ListZones(c_codeplug& slot, std::ostream& out) {
    ListRecords(ZoneListKind(), slot, out, [&](int zone, std::ostream& o) {
        for (int bank = 0; bank < ZoneBankCount(slot); ++bank)
            o << '\t' << MemberText(ReadZoneBank(slot, zone, bank), slot.views.channelCount);
    });
}

void ListScanLists(c_codeplug& slot, std::ostream& out) {
    ListRecords(ScanListKind(), slot, out, [&](int index, std::ostream& o) {
        o << '\t' << MemberText(ReadScanListMembers(slot.views.scanLists[index].b), slot.views.channelCount);
    });
}

ListerRegistration zones("zones", ListZones);
ListerRegistration scanLists("scan-lists", ListScanLists);
} // namespace
