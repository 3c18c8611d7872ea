/*
 * Describes where each field sits in the contact, RX group list and text message records, as field
 * tables built on first use. Each table is a function-local static, so every caller shares one
 * instance. The shortcut accessors reach into the contact table by position.
 */
#include "contact_fields.h"
#include <string>
#include "codeplug/records.h"

namespace {

FieldDesc Field(const std::string& name, int offset, int firstBit, int bitCount, FieldCodec codec = FieldCodec::Unsigned) {
    FieldDesc f;
    f.name = name;
    f.offset = offset;
    f.firstBit = firstBit;
    f.bitCount = bitCount;
    f.codec = codec;
    return f;
}

FieldTable MakeContactTable() {
    FieldTable t{"contact", int(sizeof(tyt_code_plug_contact_entry)), {}};
    // The ID takes 24 bits from byte 0, so call type and the rx tone flag share byte 3: call type
    // in bits 0 to 2, and the tone in bit 5.
    FieldDesc id = Field("dmr id", 0, 0, 24);
    FieldDesc type = Field("call type", 3, 0, 3);
    type.texts = NumberedTexts({"-", "Group call", "Private call", "All call", "Displatch call", "PC call", "Unknown",
                                "Unknown"});
    FieldDesc tone = Field("rx tone", 3, 5, 1);
    // 16 characters of 16 bits each, 256 bits from byte 4.
    FieldDesc name = Field("name", 4, 0, 16 * 16, FieldCodec::Name);
    t.fields = {id, type, tone, name};
    return t;
}

FieldTable MakeGroupListTable() {
    FieldTable t{"rx group list", int(sizeof(tyt_code_plug_group_entry)), {}};
    t.fields.push_back(Field("name", 0, 0, 16 * 16, FieldCodec::Name));
    for (int m = 0; m < 32; ++m) {
        // Member m sits at byte 32 + 2m: member 1 at byte 32, member 32 at byte 94, each a 16-bit
        // reference into contacts.
        FieldDesc f = Field("member " + std::to_string(m + 1), 32 + 2 * m, 0, 16, FieldCodec::Reference);
        f.refersTo = "contacts";
        t.fields.push_back(f);
    }
    return t;
}

} // namespace

const FieldTable& ContactFieldTable() {
    static const FieldTable t = MakeContactTable();
    return t;
}

const FieldTable& GroupListFieldTable() {
    static const FieldTable t = MakeGroupListTable();
    return t;
}

const FieldTable& TextMessageFieldTable() {
    static const FieldTable t{"text message", int(sizeof(tyt_code_plug_text_message_entry)),
                              {Field("text", 0, 0, 144 * 16, FieldCodec::Name)}};
    return t;
}

// These indices follow the order of t.fields in MakeContactTable, so reordering that list changes
// what each shortcut returns.
const FieldDesc& ContactDmrIdField() { return ContactFieldTable().fields[0]; }
const FieldDesc& ContactCallTypeField() { return ContactFieldTable().fields[1]; }
const FieldDesc& ContactRxToneField() { return ContactFieldTable().fields[2]; }
const FieldDesc& ContactNameField() { return ContactFieldTable().fields[3]; }
