// `list` kinds of the settings blocks: emergency-systems, gps-systems and
// dtmf-decode, with the texts the editors show.
#include "list_registry.h"
#include "codeplug/codeplug.h"
#include "codeplug/settings/dtmf_decode_entry.h"
#include "codeplug/settings/emergency_system_list.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/settings/dtmf_fields.h"
#include "codeplug/settings/emergency_fields.h"
#include "codeplug/settings/gps_systems.h"

namespace {
// number, name, revert channel
void ListEmergencySystems(c_codeplug& slot, std::ostream& out) {
    // Only the first UsedCount records are printed, numbered from 1.
    const int used = UsedCount(EmergencySystemListKind(), slot);
    for (int i = 0; i < used; ++i)
        out << i + 1 << '\t' << EmergencySystemText(slot, i, EmergencySystemField(EmergencyColumn::Name)) << '\t'
            << EmergencySystemText(slot, i, EmergencySystemField(EmergencyColumn::RevertChannel)) << '\n';
}

// number, revert channel, contact
void ListGpsSystems(c_codeplug& slot, std::ostream& out) {
    // Without a GPS systems block nothing is printed. With one, all mm::kGpsSystemCount entries
    // are printed, because no used count is checked.
    if (!slot.views.gpsSystems) return;
    for (int i = 0; i < mm::kGpsSystemCount; ++i)
        out << i + 1 << '\t' << GpsRevertChannelText(slot, i) << '\t' << GpsContactText(slot, i) << '\n';
}

// number, code, channel
void ListDtmfDecode(c_codeplug& slot, std::ostream& out) {
    // The code and revert-channel field descriptions are looked up once by column index and reused
    // for every entry.
    const auto& fields = DtmfDecodeFields().fields;
    const FieldDesc& code = fields[size_t(DtmfDecodeColumn::DtmfId)];
    const FieldDesc& channel = fields[size_t(DtmfDecodeColumn::RevertChannel)];
    for (int i = 0; i < kDtmfDecodeEntryCount; ++i) {
        const uint8_t* entry = DtmfDecodeRecord(slot, i);
        // A null record ends the listing, so no later entry is printed.
        if (!entry) return;
        out << i + 1 << '\t' << DtmfFieldText(slot, entry, code) << '\t' << DtmfFieldText(slot, entry, channel) << '\n';
    }
}

// These namespace-scope registrations attach the three listers to the kind names given.
ListerRegistration emergency("emergency-systems", ListEmergencySystems);
ListerRegistration gps("gps-systems", ListGpsSystems);
ListerRegistration dtmf("dtmf-decode", ListDtmfDecode);
} // namespace
