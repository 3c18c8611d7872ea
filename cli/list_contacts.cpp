// list kinds of the contacts subsystem: contacts, group-lists, text-messages.
#include <ostream>
#include "list_registry.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/contacts/text_message_list.h"
#include "codeplug/contacts/contact_fields.h"

namespace {

// number, DMR ID, call type, receive tone, name
void ListContacts(c_codeplug& slot, std::ostream& out) {
    const int rows = UsedCount(ContactListKind(), slot);
    for (int i = 0; i < rows; ++i) {
        const uint8_t* r = slot.views.contacts[i].b;
        // Call type prints the item text for its stored value. The receive tone prints "Yes" for
        // any nonzero value and "No" for zero.
        out << i + 1 << '\t' << GetField(r, ContactDmrIdField()) << '\t'
            << *FieldItemText(ContactCallTypeField(), GetField(r, ContactCallTypeField())) << '\t'
            << (GetField(r, ContactRxToneField()) ? "Yes" : "No") << '\t' << GetFieldName(r, ContactNameField())
            << '\n';
    }
}

// number, name, member contact numbers separated by commas
void ListGroupLists(c_codeplug& slot, std::ostream& out) {
    const int rows = UsedCount(GroupListKind(), slot);
    // The first field of the group list table is used as the name.
    const FieldTable& table = GroupListFieldTable();
    for (int i = 0; i < rows; ++i) {
        out << i + 1 << '\t' << GetFieldName(slot.views.groupLists[i].b, table.fields[0]) << '\t';
        const int members = GroupMemberCount(slot, i);
        // Members are joined by commas without spaces. A group list with no members ends in a tab
        // and then a newline.
        for (int m = 0; m < members; ++m) out << (m ? "," : "") << GroupMember(slot, i, m);
        out << '\n';
    }
}

// number, text
void ListTextMessages(c_codeplug& slot, std::ostream& out) {
    const int rows = UsedCount(TextMessageListKind(), slot);
    for (int i = 0; i < rows; ++i)
        out << i + 1 << '\t' << GetFieldName(slot.views.textMessages[i].b, TextMessageFieldTable().fields[0]) << '\n';
}

// Each of the three kinds registers under its own name, so "list FILE contacts" and the others
// find it by that name.
ListerRegistration regContacts("contacts", ListContacts);
ListerRegistration regGroups("group-lists", ListGroupLists);
ListerRegistration regMessages("text-messages", ListTextMessages);
} // namespace
