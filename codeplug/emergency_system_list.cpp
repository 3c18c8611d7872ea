/*
 * Describes the emergency-system record list to the generic record-list code: the record size,
 * where the records and their names lie, how many there are, how a new one is set up, and the one
 * kind of reference into the list, which is the system byte of each channel.
 * EmergencySystemListKind builds this description once. The delete and move entry points pass it
 * to DeleteRecord and MoveRecord, which use ChannelHolder to count, clear or renumber the channels
 * that name a system as systems are deleted or moved.
 */
#include "emergency_system_list.h"
#include "channel_references.h"
#include "codeplug.h"
#include "field_codecs.h"
#include "memory_map.h"
#include "record_init.h"
#include "records.h"

namespace {

constexpr int kChannelEmergencySystem = 10;   // channel byte 10: system number, 0 none

// Channels select a system by byte 10. Only digital channels use it, so only
// they are counted and cleared when their system goes.
ReferenceHolder ChannelHolder() {
    ReferenceHolder h;
    h.questionLabel = " channels ";
    // Counts only digital channels that name the system, including unused channel slots whose byte
    // happens to match, so the delete question reports how many channels will lose it.
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        const auto& v = slot.views;
        if (v.channels)
            for (int i = 0; i < v.channelCount; ++i)
                if (v.channels[i].b[kChannelEmergencySystem] == number && ChannelMode(v.channels[i].b) == kChannelModeDigital)
                    ++n;
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        const auto& v = slot.views;
        if (v.channels)
            for (int i = 0; i < v.channelCount; ++i)
                if (v.channels[i].b[kChannelEmergencySystem] == number && ChannelMode(v.channels[i].b) == kChannelModeDigital)
                    v.channels[i].b[kChannelEmergencySystem] = 0;
    };
    // Runs Map on each channel's system byte, so a system moved from 3 to 5 makes every channel
    // that named 3 name 5. A number that is not a reference, or that maps to kDeleted, is left
    // unchanged.
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        const auto& v = slot.views;
        if (!v.channels) return;
        for (int i = 0; i < v.channelCount; ++i) {
            uint8_t* rec = v.channels[i].b;
            // Insert and move look at the channels in use, delete at all of them.
            if (change.type != ListChange::Delete && !IsRecordUsed(rec + kChannelNameOffset)) continue;
            uint8_t& field = rec[kChannelEmergencySystem];
            const int n = change.Map(field);
            // An analogue channel still naming the deleted system keeps its number.
            if (change.IsReference(field) && n != ListChange::kDeleted) field = uint8_t(n);
        }
    };
    return h;
}

RecordListKind MakeEmergencySystemListKind() {
    RecordListKind k;
    k.recordSize = sizeof(tyt_code_plug_emergency_system_entry);
    k.nameOffset = 0;
    k.records = [](c_codeplug& slot) {
        return slot.views.emergencySystems ? slot.views.EmergencySystemRecords()[0].b : nullptr;
    };
    // When the codeplug has no emergency-system view, the capacity is zero and records() returns
    // null, so the list is simply empty.
    k.capacity = [](const c_codeplug& slot) { return slot.views.emergencySystems ? mm::kEmergencySystemCount : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) { InitEmergencySystem(&slot, index, name); };
    k.newRecordName = "New system";
    k.firstRecordName = "System 1";
    k.deleteQuestion = "Delete the emergency system ? ";
    k.questionIcon = MsgIcon::Information;
    k.noStopsWholeDeletion = false;
    k.deletesOneByOne = true;
    k.references = {ChannelHolder()};
    return k;
}

} // namespace

const RecordListKind& EmergencySystemListKind() {
    // Built on the first call only; every later call returns the same object.
    static const RecordListKind kind = MakeEmergencySystemListKind();
    return kind;
}

int DeleteEmergencySystem(c_codeplug& slot, int number, CUserInterface* ask) {
    // Any nonzero result of DeleteRecord becomes -1, so callers see only 0 or -1.
    return DeleteRecord(EmergencySystemListKind(), slot, number, ask) == 0 ? 0 : -1;
}

// Returns whatever MoveRecord returns, unchanged.
int MoveEmergencySystem(c_codeplug& slot, int index, int places, std::vector<bool>* selection) {
    return MoveRecord(EmergencySystemListKind(), slot, index, places, selection);
}
