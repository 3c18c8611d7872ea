/*
 * Builds the field tables and table views of the radio's button block. A model maps to one of four
 * button panels, and each panel fixes which bytes hold its buttons' short and long press functions
 * and which function codes its lists offer. ButtonSettingsTable joins these with the long-press
 * duration and the per-entry tables of the six one-touch entries and ten quick-contact keys, and
 * caches one table per panel. The row-text, cell-choice and apply functions read and write entries
 * in place through the slot's buttonSettings view. They turn contact, text-message and DTMF-encode
 * numbers into names through the contact, message and DTMF tables, and they check the slot and
 * index first, falling back to a bare row, no list or false.
 */
#include "codeplug/settings/button_settings.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/memory_map.h"
#include "codeplug/settings/dtmf_fields.h"

namespace {

// Function codes and their texts; a panel whose column is null lacks the code.
struct FunctionRow {
    // The byte value a button's press field stores when this function is chosen.
    int code;
    // One text per panel, indexed by panel minus one; PanelFunctions builds each panel's list from
    // its own column.
    const char* text[4];
};
// Rows are in ascending code order, and PanelFunctions keeps that order, inserting the one-touch
// codes 7 .. 12 just before code 13.
const FunctionRow kFunctions[] = {
    {0, {"Unassigned (Default)", "Unassigned (Default)", "Unassigned (Default)", "Unassigned (Default)"}},
    {1, {"All Alert Tones On/Off", "All Alert Tones On/Off", "All Alert Tones On/Off", "All Alert Tones On/Off"}},
    {2, {"Emergency On", "Emergency On", "Emergency On", "Emergency On"}},
    {3, {"Emergency Off", "Emergency Off", "Emergency Off", "Emergency Off"}},
    {4, {"High/Low Tx Power", "Tx Power Select", "Tx Power Seleect", "High/Low Tx Power"}},
    {5, {"Monitor", "Monitor", "Monitor", "Monitor"}},
    {6, {"Nuisense Delete", nullptr, nullptr, nullptr}},
    {13, {"Repeater/TalkAround", "Repeater/TalkAround", "Repeater/TalkAround", "Repeater/TalkAround"}},
    {14, {"Scan On/Off", "Scan On/Off", "Scan On/Off", "Scan On/Off"}},
    {21, {"Tight/Normal Squelch", "Tight/Normal Squelch", "Tight/Normal Squelch", "Tight/Normal Squelch"}},
    {22, {"Privacy On/Off", "Privacy On/Off", "Privacy On/Off", "Privacy On/Off"}},
    {23, {"VOX On/Off", "VOX On/Off", "VOX On/Off", "VOX On/Off"}},
    {24, {"Zone Select", "Zone +", "Zone +", "Zone +"}},
    {25, {"Zone Toggle", nullptr, nullptr, nullptr}},
    {26, {"Battery Indicator", "Battery Indicator", nullptr, "Battery Indicator"}},
    {30, {"Manual Dial For Private", nullptr, nullptr, nullptr}},
    {31, {"Lone Work On/Off", "Lone Work On/Off", "Lone Work On/Off", "Lone Work On/Off"}},
    {34, {nullptr, "Record On/Off (firmware)", "Record On/Off (firmware)", "Record On/Off (firmware)"}},
    {35, {nullptr, "Record Playback (firmware)", "Record Playback (firmware)", "Record Playback (firmware)"}},
    {36, {nullptr, "Delete all recordings (firmware)", "Delete all recordings (firmware)", "Delete all recordings (firmware)"}},
    {38, {"1750Hz Tone", "1750Hz Tone", "1750Hz Tone", "1750Hz Tone"}},
    {47, {nullptr, "Switch Up/Down Screen", "Switch Up/Down Screen", "Switch Up/Down Screen"}},
    {48, {nullptr, "Right Key", "Right Key", "Right Key"}},
    {49, {nullptr, "Left Key", "Left Key", "Left Key"}},
    {55, {nullptr, "Zone -", "Zone -", "Zone -"}},
};

// Panels 1 and 2 have two side buttons whose functions sit in bytes 2/3 (upper) and 4/5 (lower);
// component names look like "Type2P1ShortPressComboBox".
std::vector<ButtonDesc> SidePair(int panel) {
    const std::string p = "Type" + std::to_string(panel);
    return {{"Upper Side Button", p + "P1ShortPressComboBox", p + "P1LongPressComboBox", 2, 3},
            {"Lower Side Button", p + "P2ShortPressComboBox", p + "P2LongPressComboBox", 4, 5}};
}

// Gives each label the next byte pair from firstByte, short then long: panel 3 from 8 gives P1
// 8/9, P2 10/11, P3 12/13, P4 14/15, and panel 4 from 0 ends with P2 at 10/11.
std::vector<ButtonDesc> Numbered(int panel, std::initializer_list<const char*> labels, int firstByte) {
    std::vector<ButtonDesc> out;
    int i = 1, b = firstByte;
    for (const char* l : labels) {
        const std::string p = "Type" + std::to_string(panel) + "P" + std::to_string(i++);
        out.push_back({l, p + "ShortPressComboBox", p + "LongPressComboBox", b, b + 1});
        b += 2;
    }
    return out;
}

// The entry's fields, as the one-touch entry's table describes them.
struct OneTouchFields {
    // These refer to the FieldDescs inside OneTouchEntryTable's function-static table, so they
    // stay valid for the program's life.
    const FieldDesc &mode, &callType, &analogue, &item, &contact;
    // The call type, the bit beside it and the analogue flag: a choice of
    // mode or call type writes them together.
    FieldDesc callTypeAndFlags;
};
// Built once on first use; every one-touch read and write in this file goes through these
// descriptors.
const OneTouchFields& Fields() {
    static const OneTouchFields f = [] {
        const FieldDesc &callType = OneTouchField("call type"), &analogue = OneTouchField("analogue");
        FieldDesc flags = callType;
        flags.name = "call type and flags";
        // The span runs from call type's first bit to the end of the analogue field: with call
        // type at bits 0-1 and analogue at bit 3, bitCount = 3 + 1 - 0 = 4, which also covers bit
        // 2.
        flags.bitCount = analogue.firstBit + analogue.bitCount - callType.firstBit;
        return OneTouchFields{OneTouchField("mode"), callType, analogue, OneTouchField("item"), OneTouchField("contact"),
                              flags};
    }();
    return f;
}
// The quick-contact table's only field, the key's 16-bit contact number.
const FieldDesc& QuickContactField() { return QuickContactTable().fields.front(); }

// The views are read only; the entry accessors take the slot as it is.
uint8_t* Entry(const c_codeplug& s, int entry) { return OneTouchEntry(const_cast<c_codeplug&>(s), entry); }
// Null when the slot has no button block or the key is outside 0 .. 9, as QuickContactEntry
// decides.
uint8_t* Key(const c_codeplug& s, int key) { return QuickContactEntry(const_cast<c_codeplug&>(s), key); }
// The precondition of every entry accessor here: a loaded slot that has a button block view.
bool HasButtons(const c_codeplug& s) { return !s.Empty() && s.views.buttonSettings; }

// Takes a 1-based number and does no range check of its own; ContactText and NamedContacts keep it
// within 1 .. contactCount.
const uint8_t* Contact(const c_codeplug& s, int number) { return s.views.contacts[number - 1].b; }

// Gives "" for 0 or an out-of-range number (QuickContactRowTexts then shows "None"), and
// "no_name-N" for a contact whose name is empty.
std::string ContactText(const c_codeplug& s, int number) {
    if (!s.views.contacts || number < 1 || number > s.views.contactCount) return "";
    // Even a name that ends at its first unit is shown by number: the radio
    // still holds the reference.
    const std::string name = GetFieldName(Contact(s, number), ContactNameField(), number);
    return name.empty() ? "no_name-" + std::to_string(number) : name;
}

// Each item's value is the contact number that choosing it stores; unnamed contacts are left out,
// so they can be shown but not chosen.
std::vector<FieldValueText> NamedContacts(const c_codeplug& s) {
    std::vector<FieldValueText> out;
    for (int n = 1; s.views.contacts && n <= s.views.contactCount; ++n)
        if (RecordNamed(Contact(s, n), ContactNameField()))
            out.push_back({n, GetFieldName(Contact(s, n), ContactNameField(), n)});
    return out;
}

// The name field of a text message record, its table's first field.
const FieldDesc& MessageText() { return TextMessageFieldTable().fields.front(); }

// Values are message numbers 1 .. kTextMessageCount; messages without a name are not offered.
std::vector<FieldValueText> NamedMessages(const c_codeplug& s) {
    std::vector<FieldValueText> out;
    for (int n = 1; s.views.textMessages && n <= mm::kTextMessageCount; ++n)
        if (RecordNamed(s.views.textMessages[n - 1].b, MessageText()))
            out.push_back({n, GetFieldName(s.views.textMessages[n - 1].b, MessageText())});
    return out;
}

// Turns the 1-based encode number into the 0-based record index; null when the index is out of
// range or the slot has no DTMF view.
const uint8_t* EncodeEntry(const c_codeplug& s, int number) {
    return DtmfEncodeRecord(const_cast<c_codeplug&>(s), number - 1);
}

// The encode entry's digit text, or "" when the entry cannot be found.
std::string EncodeEntryDigits(const c_codeplug& s, int number) {
    const uint8_t* e = EncodeEntry(s, number);
    return e ? FieldText(e, DtmfEncodeFields().fields.front()) : "";
}

// Only encode entries whose count byte is non-zero are offered, each valued by its 1-based number.
std::vector<FieldValueText> UsedEncodeEntries(const c_codeplug& s) {
    std::vector<FieldValueText> out;
    for (int n = 1; s.views.dtmfSettings && n <= kDtmfEncodeCount; ++n)
        if (DtmfEncodeUsed(EncodeEntry(s, n))) out.push_back({n, EncodeEntryDigits(s, n)});
    return out;
}

int64_t Mode(const uint8_t* e) { return OneTouchEntryMode(e); }
int64_t CallType(const uint8_t* e) { return OneTouchEntryCallType(e); }
int64_t Item(const uint8_t* e) { return GetField(e, Fields().item); }
// An analogue entry's item byte read as an encode number, clamped so that item 0 shows and selects
// encode 1, and 200 selects the last entry.
int64_t EncodeNumber(const uint8_t* e) { return std::clamp<int64_t>(Item(e), 1, kDtmfEncodeCount); }

// current becomes the index of the last item whose value equals the stored value, and stays -1
// when none matches.
CellChoices Choose(std::vector<FieldValueText> items, int64_t current) {
    CellChoices c;
    c.offered = true;
    c.items = std::move(items);
    for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i].value == current) c.current = int(i);
    return c;
}

} // namespace

// Trailing spaces of the label are dropped, so "P1 " gives "P1 short press".
std::string ButtonFieldName(const ButtonDesc& button, bool longPress) {
    std::string name = button.label;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name + (longPress ? " long press" : " short press");
}

// Unknown models give 0, which PanelButtons and PanelFunctions answer with empty lists.
int ButtonPanelOfModel(int32_t model) {
    switch (model) {
    case MODEL_MD380: case MODEL_MD390: case MODEL_TP660: return 1;
    case MODEL_UV380: case MODEL_UV390: return 2;
    case MODEL_MD9600: return 3;
    case MODEL_MD2017: case MODEL_DM1701: return 4;
    default: return 0;
    }
}

// Panel 0 or any number outside 1 .. 4 gets the empty list, so the table then has no button
// fields.
const std::vector<ButtonDesc>& PanelButtons(int panel) {
    static const std::vector<ButtonDesc> none;
    static const std::vector<ButtonDesc> panels[4] = {
        SidePair(1), SidePair(2), Numbered(3, {"P1 ", "P2 ", "P3 ", "P4 "}, 8),
        Numbered(4, {"Top Button ", "Side Button 1 ", "Side Button 2 ", "Side Button 3 ", "P1 ", "P2 "}, 0)};
    return panel >= 1 && panel <= 4 ? panels[panel - 1] : none;
}

// The four lists are built once; a panel number outside 1 .. 4 gets the empty list.
const std::vector<FieldValueText>& PanelFunctions(int panel) {
    static const std::vector<FieldValueText> none;
    static const auto lists = [] {
        std::array<std::vector<FieldValueText>, 4> l;
        for (int p = 0; p < 4; ++p) {
            for (const auto& row : kFunctions) {
                if (row.code == 13)   // the one-touch buttons precede the repeater switch
                    for (int k = 1; k <= buttons::kOneTouchCount; ++k)
                        l[size_t(p)].push_back({6 + k, "One Touch Access " + std::to_string(k)});
                // A null column drops the code from that panel: panel 2 runs 0 .. 5, then 7 .. 12,
                // then 13, with no code 6.
                if (row.text[p]) l[size_t(p)].push_back({row.code, row.text[p]});
            }
        }
        return l;
    }();
    return panel >= 1 && panel <= 4 ? lists[size_t(panel - 1)] : none;
}

// Byte 0 holds call type (bits 0-1), the analogue flag (bit 3) and mode (bits 4-5); byte 1 holds
// the item and bytes 2-3 the contact number.
const FieldTable& OneTouchEntryTable() {
    static const FieldTable t = [] {
        FieldTable e{"one touch entry", buttons::kOneTouchSize, {}};
        e.fields.push_back(MakeField("mode", 0, 4, 2, FieldCodec::Unsigned, NumberedTexts({"None", "Digital", "Analogue"})));
        e.fields.push_back(MakeField("call type", 0, 0, 2));
        e.fields.push_back(MakeField("analogue", 0, 3, 1));
        // The text message an entry sends; shown as a plain number, since it
        // is a message number only while the entry sends a text message.
        FieldDesc item = MakeField("item", 1, 0, 8);
        item.refersTo = "text messages";
        e.fields.push_back(item);
        e.fields.push_back(ReferenceFieldDesc("contact", 2, 16, "contacts"));
        return e;
    }();
    return t;
}

// One 16-bit contact number per key, which 0 or an out-of-range number leaves showing "None".
const FieldTable& QuickContactTable() {
    static const FieldTable t{
        "quick contact", buttons::kQuickContactSize, {ReferenceFieldDesc("contact", 0, 16, "contacts")}};
    return t;
}

const FieldDesc& OneTouchField(std::string_view name) {
    const FieldDesc* f = OneTouchEntryTable().Find(name);
    if (!f) {   // the callers name fields of the table: a wrong name is a fault of the program
        // string_view need not end in a null, so the length is passed through "%.*s".
        std::fprintf(stderr, "no one-touch field \"%.*s\"\n", int(name.size()), name.data());
        std::abort();
    }
    return *f;
}

int64_t OneTouchEntryMode(const uint8_t* entry) { return GetField(entry, Fields().mode); }
int64_t OneTouchEntryCallType(const uint8_t* entry) { return GetField(entry, Fields().callType); }

// Entry 2, for example, starts at block byte 20 + 2 * 4 = 28.
uint8_t* OneTouchEntry(c_codeplug& slot, int entry) {
    if (!HasButtons(slot) || entry < 0 || entry >= buttons::kOneTouchCount) return nullptr;
    return slot.views.buttonSettings + buttons::kOneTouchOffset + entry * buttons::kOneTouchSize;
}

// Key 3, for example, starts at block byte 44 + 3 * 2 = 50.
uint8_t* QuickContactEntry(c_codeplug& slot, int key) {
    if (!HasButtons(slot) || key < 0 || key >= buttons::kQuickContactCount) return nullptr;
    return slot.views.buttonSettings + buttons::kQuickContactOffset + key * buttons::kQuickContactSize;
}

// A null slot, a slot without buttons or an index outside 0 .. 5 leaves everything unchanged.
void ClearOneTouchEntry(c_codeplug* slot, int entry) {
    if (!slot) return;
    if (uint8_t* e = OneTouchEntry(*slot, entry)) std::memset(e, 0, buttons::kOneTouchSize);
}

// Tables are cached by panel, not by model, so MD380 and MD390 share one; the returned reference
// stays valid because map nodes do not move when others are added.
const FieldTable& ButtonSettingsTable(int32_t model) {
    static std::map<int, FieldTable> tables;
    const int panel = ButtonPanelOfModel(model);
    auto it = tables.find(panel);
    if (it != tables.end()) return it->second;
    FieldTable t{"buttons", buttons::kBlockSize, {}};
    for (const auto& b : PanelButtons(panel)) {
        t.fields.push_back(MakeField(ButtonFieldName(b, false), b.shortByte, 0, 8, FieldCodec::Unsigned, PanelFunctions(panel)));
        t.fields.push_back(MakeField(ButtonFieldName(b, true), b.longByte, 0, 8, FieldCodec::Unsigned, PanelFunctions(panel)));
    }
    std::vector<FieldValueText> durations;
    // Byte values 4 .. 15 are quarter seconds: 4 shows "1000 ms" and 6 shows "1500 ms".
    for (int n = 4; n <= 15; ++n) durations.push_back({n, std::to_string(n * 250) + " ms"});
    t.fields.push_back(
        MakeField("long press duration", buttons::kLongPressOffset, 0, 8, FieldCodec::Unsigned, durations));
    // The entries and keys as the tables of one entry and one key describe them.
    auto append = [&t](const FieldTable& part, const std::string& prefix, int offset) {
        for (FieldDesc f : part.fields) {
            f.name = prefix + " " + f.name;
            f.offset += offset;
            t.fields.push_back(std::move(f));
        }
    };
    for (int i = 0; i < buttons::kOneTouchCount; ++i)
        append(OneTouchEntryTable(), "one touch " + std::to_string(i + 1),
               buttons::kOneTouchOffset + buttons::kOneTouchSize * i);
    // Keys are named from 0 ("key 0" .. "key 9"), while one-touch entries are named from 1.
    for (int k = 0; k < buttons::kQuickContactCount; ++k)
        append(QuickContactTable(), "key " + std::to_string(k),
               buttons::kQuickContactOffset + buttons::kQuickContactSize * k);
    return tables.emplace(panel, std::move(t)).first->second;
}

// The number cell is always filled, 1-based; the other cells stay empty for a missing block, a bad
// index or an unknown mode such as 3.
std::vector<std::string> OneTouchRowTexts(const c_codeplug& s, int entry) {
    std::vector<std::string> row(buttons::OneTouchColumnCount);
    row[buttons::ColNumber] = std::to_string(entry + 1);
    if (!HasButtons(s) || entry < 0 || entry >= buttons::kOneTouchCount) return row;
    const uint8_t* e = Entry(s, entry);
    switch (Mode(e)) {
    case buttons::ModeNone:
        row[buttons::ColMode] = "None";
        break;
    case buttons::ModeDigital:
        row[buttons::ColMode] = "Digital";
        row[buttons::ColContact] = ContactText(s, int(GetField(e, Fields().contact)));
        // In a digital entry, call type values 2 and 3 leave the call type cell empty.
        if (CallType(e) == buttons::CallTypeCall) row[buttons::ColCallType] = "Call";
        if (CallType(e) == buttons::CallTypeTextMessage) {
            row[buttons::ColCallType] = "Text Message";
            const int64_t message = Item(e);
            // The message name is shown only for a number within 1 .. kTextMessageCount; anything
            // else leaves the item cell empty.
            if (s.views.textMessages && message >= 1 && message <= mm::kTextMessageCount)
                row[buttons::ColItem] = GetFieldName(s.views.textMessages[message - 1].b, MessageText());
        }
        break;
    case buttons::ModeAnalogue:
        row[buttons::ColMode] = "Analogue";
        // Analogue call type values 0 .. 3 are shown as DTMF-1 .. DTMF-4.
        row[buttons::ColCallType] = "DTMF-" + std::to_string(CallType(e) + 1);
        row[buttons::ColItem] = EncodeEntryDigits(s, int(EncodeNumber(e)));
        break;
    default:
        break;
    }
    return row;
}

std::vector<std::string> QuickContactRowTexts(const c_codeplug& s, int key) {
    // The key label is 0-based ("Key 0"), matching the table's field names.
    std::vector<std::string> row{"Key " + std::to_string(key), ""};
    if (!HasButtons(s) || key < 0 || key >= buttons::kQuickContactCount) return row;
    const std::string name = ContactText(s, int(GetField(Key(s, key), QuickContactField())));
    row[1] = name.empty() ? "None" : name;
    return row;
}

// Which columns offer a list depends on the mode: mode always; contact only in digital mode; call
// type in digital or analogue mode; item for a digital text message or analogue mode.
CellChoices OneTouchCellChoices(const c_codeplug& s, int entry, int column) {
    if (!HasButtons(s) || entry < 0 || entry >= buttons::kOneTouchCount) return {};
    const uint8_t* e = Entry(s, entry);
    const int64_t mode = Mode(e);
    switch (column) {
    case buttons::ColMode: return Choose(Fields().mode.texts, mode);
    case buttons::ColContact:
        if (mode == buttons::ModeDigital) return Choose(NamedContacts(s), GetField(e, Fields().contact));
        break;
    case buttons::ColCallType:
        // Values 0 and 1 match CallTypeCall and CallTypeTextMessage, which ApplyOneTouchChoice
        // accepts.
        if (mode == buttons::ModeDigital) return Choose(NumberedTexts({"Call", "Text Message"}), CallType(e));
        if (mode == buttons::ModeAnalogue)
            return Choose(NumberedTexts({"DTMF-1", "DTMF-2", "DTMF-3", "DTMF-4"}), CallType(e));
        break;
    case buttons::ColItem:
        if (mode == buttons::ModeDigital && CallType(e) == buttons::CallTypeTextMessage)
            return Choose(NamedMessages(s), Item(e));
        // The current item follows the clamped encode number; if that entry is unused, no item is
        // selected.
        if (mode == buttons::ModeAnalogue) return Choose(UsedEncodeEntries(s), EncodeNumber(e));
        break;
    default:
        break;
    }
    return {};
}

CellChoices QuickContactCellChoices(const c_codeplug& s, int key) {
    if (!HasButtons(s) || key < 0 || key >= buttons::kQuickContactCount) return {};
    // Value 0 leads the list as "None", ahead of the named contacts.
    std::vector<FieldValueText> items{{0, "None"}};
    for (auto& c : NamedContacts(s)) items.push_back(std::move(c));
    const int64_t stored = GetField(Key(s, key), QuickContactField());
    CellChoices c = Choose(std::move(items), stored);
    // A number that names an existing but unnamed contact leaves no item selected, while 0 or a
    // number past contactCount selects "None".
    if (c.current < 0 && (stored < 1 || stored > s.views.contactCount)) c.current = 0;   // shown as "None"
    return c;
}

// The entry is copied first so the result reports real change: a choice that writes the same bytes
// back returns false.
bool ApplyOneTouchChoice(c_codeplug& s, int entry, int column, int64_t value) {
    if (!HasButtons(s) || entry < 0 || entry >= buttons::kOneTouchCount) return false;
    uint8_t* e = Entry(s, entry);
    uint8_t before[buttons::kOneTouchSize];
    std::memcpy(before, e, buttons::kOneTouchSize);
    const OneTouchFields& f = Fields();
    const int64_t mode = Mode(e);
    // The call type with the bits beside it: an analogue entry carries its flag.
    auto setCallType = [&](int64_t callType, bool analogue) {
        // Zeroing the whole span first also clears the bit between call type and the analogue
        // flag.
        SetField(e, f.callTypeAndFlags, 0);
        SetField(e, f.callType, callType);
        SetField(e, f.analogue, analogue ? 1 : 0);
    };
    switch (column) {
    case buttons::ColMode:
        if (value < buttons::ModeNone || value > buttons::ModeAnalogue) return false;
        SetField(e, f.mode, value);
        // A new mode resets the rest: choosing Digital gives call type 0, flag 0, contact 1 and
        // item 1, while choosing Analogue sets the flag and contact 0.
        setCallType(0, value == buttons::ModeAnalogue);
        SetField(e, f.contact, value == buttons::ModeDigital ? 1 : 0);
        SetField(e, f.item, 1);
        break;
    case buttons::ColContact:
        // Only a digital entry takes a contact, and only a number within 1 .. contactCount.
        if (mode != buttons::ModeDigital || value < 1 || value > s.views.contactCount) return false;
        SetField(e, f.contact, value);
        break;
    case buttons::ColCallType:
        if (mode == buttons::ModeDigital && (value == buttons::CallTypeCall || value == buttons::CallTypeTextMessage))
            setCallType(value, false);
        else if (mode == buttons::ModeAnalogue && value >= 0 && value <= 3) setCallType(value, true);
        else return false;
        break;
    case buttons::ColItem:
        // For a digital entry that is not a text message, the item becomes 1 whatever the value.
        if (mode == buttons::ModeDigital && CallType(e) != buttons::CallTypeTextMessage) SetField(e, f.item, 1);
        else if (mode == buttons::ModeDigital && value >= 1 && value <= mm::kTextMessageCount)
            SetField(e, f.item, value);
        else if (mode == buttons::ModeAnalogue && value >= 1 && value <= kDtmfEncodeCount) SetField(e, f.item, value);
        else return false;
        break;
    default:
        return false;
    }
    return std::memcmp(e, before, buttons::kOneTouchSize) != 0;
}

bool ApplyQuickContactChoice(c_codeplug& s, int key, int64_t value) {
    // Negative values are rejected; a value above contactCount is stored as 0, meaning "None".
    if (!HasButtons(s) || key < 0 || key >= buttons::kQuickContactCount || value < 0) return false;
    uint8_t* p = Key(s, key);
    const int64_t stored = value > s.views.contactCount ? 0 : value;
    // Writing is skipped when the key already holds that number, so the caller sees false.
    if (GetField(p, QuickContactField()) == stored) return false;
    SetField(p, QuickContactField(), stored);
    return true;
}
