/*
 * Describes the text messages to the generic record-list routines. A message's text takes the
 * place of a record name, and its first field is the text field. Insertion lets the generic
 * routine place the record and then writes the caller's trimmed text into it.
 */
#include "codeplug/contacts/text_message_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"

namespace {

RecordListKind MakeTextMessageListKind() {
    RecordListKind k;
    k.recordSize = sizeof(tyt_code_plug_text_message_entry);
    const FieldDesc& text = TextMessageFieldTable().fields.front();
    k.nameOffset = text.offset;
    // The text field's width in bits divided by 16 gives its length in 16-bit units.
    k.nameUnits = text.bitCount / 16;
    k.records = [](c_codeplug& slot) { return slot.views.textMessages ? slot.views.textMessages[0].b : nullptr; };
    // Unlike contacts, the capacity is the fixed message count whenever the view exists.
    k.capacity = [](const c_codeplug& slot) { return slot.views.textMessages ? mm::kTextMessageCount : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& text) { SetTextMessage(&slot, index, text); };
    k.newRecordName = "New text message";
    k.firstRecordName = "Hello";
    k.deleteQuestion = "Delete the text message ? ";
    k.noStopsWholeDeletion = true;
    k.listName = "text messages";
    return k;
}

} // namespace

const RecordListKind& TextMessageListKind() {
    static const RecordListKind kind = MakeTextMessageListKind();
    return kind;
}

int InsertTextMessage(c_codeplug& slot, int position, const std::string& text) {
    const int index = InsertRecord(TextMessageListKind(), slot, position);
    const std::string trimmed = TrimName(text);
    // Blank or all-space text leaves the record as InsertRecord initialised it, with the kind's
    // new-record name. The text is written only into a slot that was actually inserted.
    if (index >= 0 && !trimmed.empty()) SetTextMessage(&slot, index, trimmed);
    return index;
}

int DeleteTextMessage(c_codeplug& slot, int number, CUserInterface* ask) {
    // As with contacts, -2 applies only while the list exists.
    if (HasList(TextMessageListKind(), slot) && number < 1) return -2;
    return DeleteRecord(TextMessageListKind(), slot, number, ask);
}
