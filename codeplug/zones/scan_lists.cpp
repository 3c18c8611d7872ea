/*
 * Describes the scan list record as a field table and connects scan list records to the generic
 * record list and text listing code. The table holds the name, three channel references that also
 * accept the Selected and None values, two timings shown in milliseconds and the 31 member slots.
 * The member slots are read and written through the table's members field. The text section adds a
 * check that names priority channels missing from their list's members.
 */
#include "codeplug/zones/scan_lists.h"
#include <algorithm>
#include <string>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"

namespace {

constexpr int kMembersOffset = 42;

// Stored value n is shown as n times step. With first 2 and step 25, value 2 reads "50 ms" and 255
// reads "6375 ms".
std::vector<FieldValueText> MillisecondTexts(int first, int last, int step) {
    std::vector<FieldValueText> t;
    for (int n = first; n <= last; ++n) t.push_back({n, std::to_string(n * step) + " ms"});
    return t;
}

FieldTable MakeScanListTable() {
    FieldTable t{"scan list", int(sizeof(tyt_code_plug_scanlist_entry)), {}};
    t.fields.push_back(NameFieldDesc(0, 16));
    auto channel = [](const char* name, int offset, const char* noneText) {
        FieldDesc f = ReferenceFieldDesc(name, offset, 16, "channels");
        // The two values that name no channel get labels of their own. For the tx designated
        // channel, None reads "Last Active Channel".
        f.texts = {{kScanListSelected, "Selected"}, {kScanListNone, noneText}};
        return f;
    };
    t.fields.push_back(channel("priority channel 1", 32, "None"));
    t.fields.push_back(channel("priority channel 2", 34, "None"));
    t.fields.push_back(channel("tx designated channel", 36, "Last Active Channel"));
    auto timing = [](const char* name, int offset, int first, int last, int step) {
        FieldDesc f;
        f.name = name;
        f.offset = offset;
        f.texts = MillisecondTexts(first, last, step);
        // The limits match the range of the value texts, so every allowed value has a text.
        f.minValue = first;
        f.maxValue = last;
        return f;
    };
    t.fields.push_back(timing("signalling hold time", 39, 2, 255, 25));
    // Values 3..31 read as 750 to 7750 ms.
    t.fields.push_back(timing("priority sample time", 40, 3, 31, 250));
    // The 31 member slots start at offset 42.
    t.fields.push_back(ReferenceListFieldDesc("members", kMembersOffset, kScanListMemberSlots, "channels"));
    return t;
}

RecordListKind MakeScanListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_scanlist_entry";
    k.mimeType = "application/x-quillmere-scan-lists";
    k.recordSize = sizeof(tyt_code_plug_scanlist_entry);
    // Taken from the table's name field, so the list code and the editor agree on where the name
    // lies.
    k.nameOffset = ScanListField("name").offset;
    k.records = [](c_codeplug& slot) { return slot.views.scanLists ? slot.views.scanLists[0].b : nullptr; };
    k.capacity = [](const c_codeplug& slot) { return slot.views.scanLists ? int(slot.views.scanListCount) : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) {
        // Indexes outside the list are ignored.
        if (slot.views.scanLists && index >= 0 && index < slot.views.scanListCount)
            InitScanListRecord(&slot.views.scanLists[index], name);
    };
    k.newRecordName = "New scan list";
    k.firstRecordName = "Scan List 1";
    k.deleteQuestion = "Delete the scan list ? ";
    k.questionIcon = MsgIcon::Question;
    k.noStopsWholeDeletion = false;
    k.listName = "scan lists";
    return k;
}

} // namespace

const FieldTable& ScanListFieldTable() {
    static const FieldTable t = MakeScanListTable();
    return t;
}

const RecordListKind& ScanListKind() {
    static const RecordListKind kind = MakeScanListKind();
    return kind;
}

// Find's result is used without a check, so only names present in the table may be passed.
const FieldDesc& ScanListField(const char* name) { return *ScanListFieldTable().Find(name); }

namespace {
const FieldDesc& ScanMembersField() {
    // The lookup runs once, and later calls reuse the reference into the static table.
    static const FieldDesc& members = ScanListField("members");
    return members;
}
} // namespace

std::vector<uint16_t> ReadScanListMembers(const uint8_t* record) {
    // Scan lists have no extension record, so all slots lie in the record itself.
    return GetReferenceSlots(record, nullptr, ScanMembersField());
}

void WriteScanListMembers(uint8_t* record, const std::vector<uint16_t>& slots) {
    SetReferenceSlots(record, nullptr, ScanMembersField(), slots);
}

TextSection ScanListTextSection() {
    TextSection s = RecordListSection(ScanListKind(), "scan lists", "scan list", 260,
                                      [](const c_codeplug& slot) -> const FieldTable* {
                                          return slot.views.scanLists ? &ScanListFieldTable() : nullptr;
                                      });
    // For each priority channel, a value other than Selected or None must appear among the members
    // that Members derives from the slots and the channel count. Label "Scan List 1", priority
    // channel 1 = 7 and members {3, 5} give "Scan List 1: priority channel 1 is channel 7, which
    // is not a member".
    s.check = [](c_codeplug& slot, int index, const std::string& label, std::vector<std::string>& out) {
        const uint8_t* r = slot.views.scanLists[index].b;
        const std::vector<uint16_t> members = Members(ReadScanListMembers(r), slot.views.channelCount);
        for (const char* name : {"priority channel 1", "priority channel 2"}) {
            const int64_t v = GetField(r, ScanListField(name));
            if (v == kScanListSelected || v == kScanListNone) continue;
            if (std::find(members.begin(), members.end(), v) == members.end())
                out.push_back(label + ": " + name + " is channel " + std::to_string(v) + ", which is not a member");
        }
    };
    return s;
}
