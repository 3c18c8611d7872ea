/*
 * Describes the emergency systems to the generic record-list code as a RecordListKind, and
 * forwards delete and move to that code. The kind is built once and shared. Its records and
 * capacity lambdas read the emergencySystems view on every call, so they follow whichever image is
 * loaded, and report capacity 0 when the view is missing.
 */
#include "codeplug/settings/emergency_system_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/settings/emergency_fields.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"

namespace {

RecordListKind MakeEmergencySystemListKind() {
    RecordListKind k;
    // Each record's size is the size of the system entry struct, and the name sits at the offset
    // given by the table's Name field.
    k.recordSize = sizeof(tyt_code_plug_emergency_system_entry);
    k.nameOffset = EmergencySystemField(EmergencyColumn::Name).offset;
    k.records = [](c_codeplug& slot) {
        // Returns the first system record as the start of the array, or null when the view is
        // missing.
        return slot.views.emergencySystems ? slot.views.EmergencySystemRecords()[0].b : nullptr;
    };
    k.capacity = [](const c_codeplug& slot) { return slot.views.emergencySystems ? mm::kEmergencySystemCount : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) { InitEmergencySystem(&slot, index, name); };
    k.newRecordName = "New system";
    k.firstRecordName = "System 1";
    k.deleteQuestion = "Delete the emergency system ? ";
    k.questionIcon = MsgIcon::Information;
    k.noStopsWholeDeletion = false;
    k.deletesOneByOne = true;
    k.listName = "emergency systems";
    return k;
}

} // namespace

const RecordListKind& EmergencySystemListKind() {
    static const RecordListKind kind = MakeEmergencySystemListKind();
    return kind;
}

int DeleteEmergencySystem(c_codeplug& slot, int number, CUserInterface* ask) {
    // Any non-zero result from DeleteRecord becomes -1.
    return DeleteRecord(EmergencySystemListKind(), slot, number, ask) == 0 ? 0 : -1;
}

int MoveEmergencySystem(c_codeplug& slot, int index, int places, std::vector<bool>* selection) {
    return MoveRecord(EmergencySystemListKind(), slot, index, places, selection);
}
