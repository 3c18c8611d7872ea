/*
 * Describes the contact list to the generic record-list routines and routes insert, delete and
 * move through them. One static kind gives the record size, where the name sits, how to reach the
 * slot's contact array and its count, and how to initialise a record. Each public function passes
 * that kind along with the slot.
 */
#include "codeplug/contacts/contact_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/lists/record_init.h"

namespace {

RecordListKind MakeContactListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_contact_entry";
    k.mimeType = "application/x-quillmere-contacts";
    k.recordSize = sizeof(tyt_code_plug_contact_entry);
    k.nameOffset = ContactNameField().offset;
    k.nameUnits = ContactNameField().bitCount / 16;
    // Points at the first contact's bytes, or null when the slot has no contact view; capacity is
    // 0 in that case too.
    k.records = [](c_codeplug& slot) { return slot.views.contacts ? slot.views.contacts[0].b : nullptr; };
    k.capacity = [](const c_codeplug& slot) { return slot.views.contacts ? int(slot.views.contactCount) : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) {
        InitContactRecord(&slot.views.contacts[index], name);
    };
    k.newRecordName = "New contact";
    k.firstRecordName = "Contact 1";
    k.deleteQuestion = "Delete the contact ? ";
    k.noStopsWholeDeletion = true;
    k.listName = "contacts";
    return k;
}

} // namespace

const RecordListKind& ContactListKind() {
    // Built once on the first call and shared by every later call.
    static const RecordListKind kind = MakeContactListKind();
    return kind;
}

const char* ContactCallTypeText(int callType) {
    static const char* const kTexts[] = {"-", "Group call", "Private call", "All call", "Displatch call", "PC call"};
    // Call types 0 to 5 index the table; anything else, negative included, gives "Unknown".
    return callType >= 0 && callType <= 5 ? kTexts[callType] : "Unknown";
}

int InsertContact(c_codeplug& slot, int position, const tyt_code_plug_contact_entry* record) {
    const int index = InsertRecord(ContactListKind(), slot, position);
    // The given record replaces the one InsertRecord initialised, and only when the insertion
    // succeeded; a negative code comes back untouched.
    if (index >= 0 && record) slot.views.contacts[index] = *record;
    return index;
}

int DeleteContact(c_codeplug& slot, int number, CUserInterface* ask) {
    // A number below 1 gives -2 only while the list exists; without a codeplug, DeleteRecord gives
    // its own code.
    if (HasList(ContactListKind(), slot) && number < 1) return -2;
    return DeleteRecord(ContactListKind(), slot, number, ask);
}

int MoveContact(c_codeplug& slot, int index, int places) {
    return MoveRecord(ContactListKind(), slot, index, places);
}
