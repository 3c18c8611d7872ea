/*
 * Builds the field tables of the contact, RX group list and text message records. It offers typed
 * accessors for the contact's DMR ID, call type, receive tone and name. It also wraps the three
 * lists as text sections for the text listing and the diff. Each table is built once on first use,
 * and the contact accessors index its fields by position.
 */
#include "contact_fields.h"
#include <string>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/contacts/text_message_list.h"
#include "codeplug/records.h"

namespace {

FieldTable MakeContactTable() {
    FieldTable t{"contact", int(sizeof(tyt_code_plug_contact_entry)), {}};
    // 24 bits of ID, so the largest is 2^24 − 1 = 16777215, the kHighestDmrId of the header.
    FieldDesc id = MakeField("dmr id", 0, 0, 24);
    FieldDesc type = MakeField("call type", 3, 0, 3);
    // Eight texts cover every value of the 3-wide field; 6 and 7 read "Unknown".
    type.texts = NumberedTexts({"-", "Group call", "Private call", "All call", "Displatch call", "PC call", "Unknown",
                                "Unknown"});
    FieldDesc tone = MakeField("rx tone", 3, 5, 1);
    tone.texts = NumberedTexts({"No", "Yes"});
    // 16 units of 16 each, the size of the stored contact name.
    FieldDesc name = MakeField("name", 4, 0, 16 * kContactNameUnits, FieldCodec::Name);
    t.fields = {id, type, tone, name};
    return t;
}

FieldTable MakeGroupListTable() {
    FieldTable t{"rx group list", int(sizeof(tyt_code_plug_group_entry)), {}};
    t.fields.push_back(MakeField("name", 0, 0, 16 * 16, FieldCodec::Name));
    // The members are contact numbers; "contacts" is the key of the section they refer to.
    t.fields.push_back(ReferenceListFieldDesc("members", kGroupMemberOffset, kGroupMemberSlots, "contacts"));
    return t;
}

} // namespace

const FieldTable& ContactFieldTable() {
    // Built once; the references returned stay valid for the program's lifetime.
    static const FieldTable t = MakeContactTable();
    return t;
}

const FieldTable& GroupListFieldTable() {
    static const FieldTable t = MakeGroupListTable();
    return t;
}

const FieldTable& TextMessageFieldTable() {
    static const FieldTable t{"text message", int(sizeof(tyt_code_plug_text_message_entry)),
                              {MakeField("text", 0, 0, 16 * kTextMessageUnits, FieldCodec::Name)}};
    return t;
}

// These index the order {id, type, tone, name} set in MakeContactTable, so reordering that list
// changes what each one returns.
const FieldDesc& ContactDmrIdField() { return ContactFieldTable().fields[0]; }
const FieldDesc& ContactCallTypeField() { return ContactFieldTable().fields[1]; }
const FieldDesc& ContactRxToneField() { return ContactFieldTable().fields[2]; }
const FieldDesc& ContactNameField() { return ContactFieldTable().fields[3]; }

uint32_t ContactDmrId(const uint8_t* record) { return uint32_t(GetField(record, ContactDmrIdField())); }
void SetContactDmrId(uint8_t* record, uint32_t id) { SetField(record, ContactDmrIdField(), id); }
int ContactCallType(const uint8_t* record) { return int(GetField(record, ContactCallTypeField())); }
bool ContactRxTone(const uint8_t* record) { return GetField(record, ContactRxToneField()) != 0; }
// A contact is in use exactly when its name field is named.
bool ContactInUse(const uint8_t* record) { return RecordNamed(record, ContactNameField()); }
std::string ContactName(const uint8_t* record, int numberAsDefault) {
    return GetFieldName(record, ContactNameField(), numberAsDefault);
}

void SetContactCallType(uint8_t* record, int callType, bool rxTone) {
    // Sets the whole byte first, so the bits that no field covers take the values the header
    // gives. The two SetField calls then overwrite the call type and tone bits.
    record[ContactCallTypeField().offset] = 0xC0;
    SetField(record, ContactCallTypeField(), callType);
    SetField(record, ContactRxToneField(), rxTone ? 1 : 0);
}

tyt_code_plug_contact_entry MakeContact(uint32_t dmrId, int callType, const std::string& name) {
    // Zero-initialised before the writes.
    tyt_code_plug_contact_entry c{};   // the DMR ID, the call type's byte and the name fill the record
    SetContactDmrId(c.b, dmrId);
    SetContactCallType(c.b, callType, false);
    SetFieldName(c.b, ContactNameField(), name);
    return c;
}

namespace {
// A list's section with a field table that is the same for every model.
TextSection ListSection(const RecordListKind& kind, std::string key, std::string noun, int order,
                        const FieldTable& table) {
    // kind and table are captured by reference. Each caller below passes objects from static
    // accessors, which outlive the returned section.
    return RecordListSection(kind, std::move(key), std::move(noun), order, [&kind, &table](const c_codeplug& slot) {
        // No table at zero capacity, which DiffCodeplugs reads as the section being absent.
        return kind.capacity(slot) > 0 ? &table : nullptr;
    });
}
} // namespace

TextSection ContactTextSection() {
    TextSection s = ListSection(ContactListKind(), "contacts", "contact", 160, ContactFieldTable());
    // Adds one line for each contact whose DMR ID is 0; such a contact is still listed.
    s.check = [](c_codeplug& slot, int index, const std::string& label, std::vector<std::string>& out) {
        if (GetField(slot.views.contacts[index].b, ContactDmrIdField()) == 0)
            out.push_back(label + ": " + ContactDmrIdField().name + " is 0");
    };
    return s;
}

TextSection GroupListTextSection() {
    return ListSection(GroupListKind(), "rx group lists", "rx group list", 200, GroupListFieldTable());
}

TextSection TextMessageTextSection() {
    TextSection s = ListSection(TextMessageListKind(), "text messages", "text message", 110, TextMessageFieldTable());
    // Text messages have no "name" field. Their text serves as the name for labels and for the
    // diff's matching.
    s.nameField = "text";
    return s;
}
