/*
 * Builds the text sections for the settings blocks and the nameless settings lists. They are used
 * to write and read a codeplug as text, to compare codeplugs and to check them. Each section pairs
 * a key and an order number with a field table and a function that finds its bytes in the slot.
 * Blocks report capacity 0, and fixed lists report their full record count. The editors' tables
 * are copied and given show/store callbacks where the text differs: model string, serial, bands,
 * names, keys and DTMF digits. Check callbacks add reference problems for the buttons, emergency
 * systems, DTMF decode entries and GPS systems.
 */
#include "settings_text.h"
#include <cctype>
#include <cstring>
#include <map>
#include "codeplug/settings/basic_info.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/settings/dtmf_decode_entry.h"
#include "codeplug/codeplug.h"
#include "codeplug/settings/emergency_system_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/settings/general_settings.h"
#include "codeplug/settings/gps_system_clear.h"
#include "codeplug/memory_map.h"
#include "codeplug/records.h"
#include "codeplug/references/reference_items.h"
#include "codeplug/settings/button_settings.h"
#include "codeplug/settings/dtmf_digits.h"
#include "codeplug/settings/dtmf_fields.h"
#include "codeplug/settings/emergency_fields.h"
#include "codeplug/settings/gps_systems.h"
#include "codeplug/settings/menu_items.h"
#include "codeplug/settings/privacy_keys.h"

namespace {

// Band B's code is the next byte, as StoreBandOf adds `which`.
constexpr int kBandACodeOffset = 0x11;   // in the basic information block
constexpr int kModelStringBytes = 16;
constexpr uint8_t kNoBand = 0xFF;          // a single-band radio's range B

// ---- texts of the fields the codecs cannot read ----------------------------

// Up to 16 printable ASCII characters, then 0x00 and 0xFF up to the end, as
// the radio's own model string is stored.
std::string ModelStringShown(const uint8_t* field) {
    // Reading stops at the first 0x00 or 0xFF. Non-printable bytes before that point are skipped.
    std::string s;
    for (int i = 0; i < kModelStringBytes && field[i] != 0x00 && field[i] != 0xFF; ++i)
        if (field[i] >= 0x20 && field[i] <= 0x7E) s += char(field[i]);   // the text stays ASCII
    return s;
}

std::string StoreModelString(uint8_t* field, const std::string& text) {
    // Both tests run before anything is written, so a refused text leaves the old bytes.
    if (text.size() > size_t(kModelStringBytes)) return "the model string holds at most 16 characters";
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return "the model string holds only printable ASCII characters";
    // "AB" is stored as 'A', 'B', 0x00 and then thirteen 0xFF bytes. A 16-character text has no
    // terminator.
    std::memset(field, 0xFF, kModelStringBytes);
    std::memcpy(field, text.data(), text.size());
    if (text.size() < size_t(kModelStringBytes)) field[text.size()] = 0x00;
    return {};
}

std::string StoreSerial(uint8_t* field, const std::string& text) {
    // Only ASCII letters and digits count toward the 16, so separators are not counted.
    // WriteSerialNumber still gets the whole text.
    std::string plain;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) plain += c;
    if (plain.size() > size_t(basic_info::kSerialBytes)) return "the serial number holds at most 16 letters and digits";
    WriteSerialNumber(field, text);
    return {};
}

// A band: the tab's item text (with or without its trailing blank) or, for a
// code the tab has no item for, the number.
std::string BandShown(const uint8_t* field) {
    if (field[0] == kNoBand) return "None";
    const std::string item = BandItemText(field[0]);
    // A code that BandItemText has no text for is shown as its decimal number.
    return item.empty() ? std::to_string(field[0]) : TrimName(item);
}

// `block` is the start of the basic information block, and `which` is 0 for band A and 1 for band
// B.
std::string StoreBandOf(uint8_t* block, int which, const std::string& text) {
    // Item texts are tried first, so an item wins over "None" or a number.
    for (int code = 0; code < basic_info::kBandCodeCount; ++code)
        if (TrimName(BandItemText(code)) == TrimName(text)) {
            StoreBand(block, which, code);   // the code and its limits, as the tab stores a choice
            return {};
        }
    const std::string t = TrimName(text);
    if (t == "None") {
        // "None" writes only the 0xFF code.
        block[kBandACodeOffset + which] = kNoBand;   // the limits stay as the text gives them
        return {};
    }
    std::string known;
    for (int code = 0; code < basic_info::kBandCodeCount; ++code) known += TrimName(BandItemText(code)) + ", ";
    known += "None";
    // Only 1 to 3 decimal digits up to 255 pass, so std::stoi only sees digits here. "42" is
    // stored as code 42 and leaves the limits alone; "300" is refused.
    if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos || std::stoi(t) > 255)
        return QuotedValue(text) + " is not a band (" + known + ")";
    block[kBandACodeOffset + which] = uint8_t(std::stoi(t));   // a code of its own: only the code
    return {};
}

// The store callback receives the field's own address. Subtracting its offset gives the block
// start, and band B's field is one byte further on.
std::string StoreBandA(uint8_t* field, const std::string& text) { return StoreBandOf(field - kBandACodeOffset, 0, text); }
std::string StoreBandB(uint8_t* field, const std::string& text) { return StoreBandOf(field - kBandACodeOffset - 1, 1, text); }

// Radio name and boot-up lines: 8-bit characters in UTF-16 units, as the
// general tab writes them.
std::string StoreEightBit(uint8_t* field, int units, const std::string& text) {
    if (const std::string problem = NameTextProblem(text); !problem.empty())
        return QuotedValue(text) + " holds " + problem;
    // The text is written into a scratch buffer one unit longer than the field and read back. If
    // the trimmed result has more than `units` units, the text does not fit.
    std::vector<uint8_t> probe(size_t(units) * 2 + 2, 0);
    WriteNameField(probe.data(), units + 1, text);
    const std::u16string wide = ReadNameUnits(probe.data(), units + 1);
    if (TrimName16(wide).size() > size_t(units))
        return QuotedValue(text) + " does not fit " + std::to_string(units) + " characters";
    // The field itself is written only after the probe passes.
    WriteEightBitText(field, units, wide);
    return {};
}
std::string StoreIntroLine(uint8_t* field, const std::string& text) {
    return StoreEightBit(field, general_settings::kIntroUnits, text);
}
std::string StoreRadioName(uint8_t* field, const std::string& text) {
    return StoreEightBit(field, general_settings::kNameUnits, text);
}

std::string StoreKey(uint8_t* field, const FieldDesc& key, const std::string& text) {
    // One hex digit per 4 bits: 4 digits for a basic key, 32 for an enhanced key.
    const int digits = key.bitCount / 4;
    // `field - key.offset` gives the record start, because StorePrivacyKey adds the offset back.
    // The length test here runs on the untrimmed text.
    if (text.size() > size_t(digits) || !StorePrivacyKey(field - key.offset, key, text))
        return QuotedValue(text) + " is no key (up to " + std::to_string(digits) + " hexadecimal digits)";
    return {};
}
std::string StoreBasicKey(uint8_t* field, const std::string& text) {
    return StoreKey(field, BasicPrivacyKeyFields().fields[0], text);
}
std::string StoreEnhancedKey(uint8_t* field, const std::string& text) {
    return StoreKey(field, EnhancedPrivacyKeyFields().fields[0], text);
}

// Byte 0 is passed to DecodeDtmfDigits together with the digit bytes that follow it. StoreDtmf
// writes both through EncodeDtmfDigits.
std::string DtmfShown(const uint8_t* field) { return DecodeDtmfDigits(field + 1, field[0]); }
std::string StoreDtmf(uint8_t* field, const std::string& text) {
    const std::string t = TrimName(text);
    if (t.size() > size_t(kDtmfMaxDigits)) return "a DTMF code has at most 30 digits";
    // Each byte is widened through unsigned char, so bytes of 0x80 and above do not turn negative.
    for (char c : t)
        if (!DtmfCharAccepted(char32_t(static_cast<unsigned char>(c))))
            return QuotedValue(text) + " is no DTMF code (0-9, A-D, *, #)";
    EncodeDtmfDigits(field + 1, field, t);
    return {};
}

// A copy of an editor's table with the text forms of some of its fields.
FieldTable WithStores(const FieldTable& base,
                      std::initializer_list<std::pair<const char*, std::string (*)(uint8_t*, const std::string&)>> stores) {
    // The base table is copied. Every field with a matching name gets that store.
    FieldTable t = base;
    for (const auto& [name, store] : stores)
        for (FieldDesc& f : t.fields)
            if (f.name == name) f.store = store;
    return t;
}

FieldTable WithDtmfStores(const FieldTable& base) {
    FieldTable t = base;
    for (FieldDesc& f : t.fields)
        if (f.codec == FieldCodec::DtmfDigits) {
            f.show = DtmfShown;
            f.store = StoreDtmf;
        }
    return t;
}

const FieldTable& DtmfSystemTextTable() {
    // Each text table is a function-local static, built once from the editor's table.
    static const FieldTable t = WithDtmfStores(DtmfSystemFields());
    return t;
}
const FieldTable& DtmfEncodeTextTable() {
    static const FieldTable t = WithDtmfStores(DtmfEncodeFields());
    return t;
}
const FieldTable& DtmfDecodeTextTable() {
    static const FieldTable t = WithDtmfStores(DtmfDecodeFields());
    return t;
}
const FieldTable& BasicKeyTextTable() {
    static const FieldTable t = WithStores(BasicPrivacyKeyFields(), {{"key", StoreBasicKey}});
    return t;
}
const FieldTable& EnhancedKeyTextTable() {
    static const FieldTable t = WithStores(EnhancedPrivacyKeyFields(), {{"key", StoreEnhancedKey}});
    return t;
}

// The button block with its keys in lower case ("upper side button short
// press"), one table per button panel.
const FieldTable& ButtonsTextTable(int32_t model) {
    // The cache is keyed by button panel, not by model. Models that share a panel share the table
    // built for whichever of them asked first.
    static std::map<int, FieldTable> tables;
    const int panel = ButtonPanelOfModel(model);
    auto it = tables.find(panel);
    if (it == tables.end()) {
        FieldTable t = ButtonSettingsTable(model);
        for (FieldDesc& f : t.fields) {
            // Field names are lower-cased for the text keys.
            for (char& c : f.name) c = char(std::tolower(static_cast<unsigned char>(c)));
            // A one-touch entry calls its contact only in digital mode: the
            // block's check looks at it then (entries without a function keep
            // whatever number they held).
            if (f.name.rfind("one touch ", 0) == 0) f.refersTo.clear();
        }
        it = tables.emplace(panel, std::move(t)).first;
    }
    return it->second;
}

// ---- checks ------------------------------------------------------------------

bool ChannelUsed(const c_codeplug& slot, int number) {
    // `number` is 1-based, so channel 1 is channels[0]. Channel 0 or one past channelCount is not
    // used.
    return slot.views.channels && number >= 1 && number <= slot.views.channelCount &&
           ChannelInUse(slot.views.channels[number - 1].b);
}
bool ContactUsed(const c_codeplug& slot, int number) {
    return slot.views.contacts && number >= 1 && number <= slot.views.contactCount &&
           RecordNamed(slot.views.contacts[number - 1].b, ContactNameField());
}
bool TextMessageUsed(const c_codeplug& slot, int64_t number) {
    // A text message counts as used when its first field is named.
    return slot.views.textMessages && number >= 1 && number <= mm::kTextMessageCount &&
           RecordNamed(slot.views.textMessages[number - 1].b, TextMessageFieldTable().fields.front());
}

// A channel reference that the radio only follows to channels of one mode.
void CheckChannelMode(const c_codeplug& slot, int64_t number, int64_t mode, const std::string& what,
                      std::vector<std::string>& out) {
    if (!ChannelUsed(slot, int(number))) return;   // unused ones: the reference check says so
    const uint8_t* channel = slot.views.channels[number - 1].b;
    // Only a used channel reaches this point, so a mode mismatch is the only problem reported
    // here.
    if (ChannelMode(channel) != mode)
        out.push_back(what + " channel " + std::to_string(number) + " " + ChannelName(channel) + " is not " +
                      (mode == kChannelModeDigital ? "a digital" : "an analogue") + " channel");
}

// The loop stops at the first null entry. An empty slot or a missing button view therefore reports
// nothing.
void CheckButtons(c_codeplug& slot, int, const std::string& label, std::vector<std::string>& out) {
    for (int i = 0; i < buttons::kOneTouchCount; ++i) {
        const uint8_t* e = OneTouchEntry(slot, i);
        if (!e) return;
        const std::string entry = label + ": one touch " + std::to_string(i + 1);
        const int64_t mode = OneTouchEntryMode(e);
        const int64_t item = GetField(e, OneTouchField("item"));
        // In digital mode, contact 0, a number past contactCount and an unnamed contact are each
        // reported separately.
        if (mode == buttons::ModeDigital) {
            const int64_t contact = GetField(e, OneTouchField("contact"));
            if (contact == 0) out.push_back(entry + " calls no contact");
            else if (contact > slot.views.contactCount)
                out.push_back(entry + " refers to contact " + std::to_string(contact) + ", which does not exist");
            else if (!ContactUsed(slot, int(contact)))
                out.push_back(entry + " refers to contact " + std::to_string(contact) + ", which is not in use");
            // `item` is the text message number here, and the number of a DTMF encode entry in
            // analogue mode.
            if (OneTouchEntryCallType(e) == buttons::CallTypeTextMessage && !TextMessageUsed(slot, item))
                out.push_back(entry + " sends text message " + std::to_string(item) + ", which is not in use");
        } else if (mode == buttons::ModeAnalogue) {
            // The encode entry is 1-based: item 3 is record 2.
            uint8_t* encode = DtmfEncodeRecord(slot, int(item) - 1);
            if (!encode) out.push_back(entry + " sends DTMF encode entry " + std::to_string(item) + ", which does not exist");
            else if (!DtmfEncodeUsed(encode)) out.push_back(entry + " sends DTMF encode entry " + std::to_string(item) + ", which is empty");
        } else if (mode != buttons::ModeNone) {
            out.push_back(entry + " has the unknown mode " + std::to_string(mode));
        }
    }
}

void CheckEmergencySystem(c_codeplug& slot, int index, const std::string& label, std::vector<std::string>& out) {
    const FieldDesc& revert = EmergencySystemField(EmergencyColumn::RevertChannel);
    // An emergency system may only revert to a digital channel.
    CheckChannelMode(slot, GetField(EmergencySystemRecord(slot, index), revert), kChannelModeDigital,
                     label + ": revert", out);
}

void CheckGpsSystem(c_codeplug& slot, int index, const std::string& label, std::vector<std::string>& out) {
    const uint8_t* r = slot.views.gpsSystems[index].b;
    // A GPS system's revert channel must be digital. A revert value that is not a used channel is
    // left to the reference check.
    CheckChannelMode(slot, GetField(r, GpsRevertChannelField()), kChannelModeDigital, label + ": revert", out);
}

void CheckDtmfDecode(c_codeplug& slot, int index, const std::string& label, std::vector<std::string>& out) {
    const uint8_t* r = DtmfDecodeRecord(slot, index);
    const auto& fields = DtmfDecodeFields().fields;
    // A DTMF decode entry may only revert to an analogue channel.
    CheckChannelMode(slot, GetField(r, fields[size_t(DtmfDecodeColumn::RevertChannel)]), kChannelModeAnalogue,
                     label + ": revert", out);
    const int64_t ack = GetField(r, fields[size_t(DtmfDecodeColumn::Ack)]);
    // Only acks from 1 to kDtmfEncodeCount are checked. Any other value reports nothing here.
    if (ack >= 1 && ack <= kDtmfEncodeCount && !DtmfEncodeUsed(DtmfEncodeRecord(slot, int(ack) - 1)))
        out.push_back(label + ": ack refers to DTMF encode entry " + std::to_string(ack) + ", which is empty");
}

// ---- sections ------------------------------------------------------------------

uint8_t* ImageAt(c_codeplug& slot, size_t offset, int size) {
    // Null for an empty slot, or when the image ends before offset + size.
    return slot.Empty() || slot.image.size() < offset + size_t(size) ? nullptr : slot.image.data() + offset;
}

TextSection Block(const char* key, int order, const FieldTable* (*table)(const c_codeplug&),
                  uint8_t* (*records)(c_codeplug&)) {
    TextSection s;
    s.key = key;
    s.order = order;
    s.table = table;
    s.records = records;
    // A block is a single record, not a list, and reports capacity 0.
    s.capacity = [](const c_codeplug&) { return 0; };
    return s;
}

// A list whose records have no names: all `count` records are in use.
TextSection FixedList(const char* key, const char* noun, int order, const FieldTable& table, uint8_t* (*records)(c_codeplug&),
                      int count) {
    TextSection s;
    s.key = key;
    s.recordNoun = noun;
    s.order = order;
    // The table is captured by reference, so it must outlive the section. The callers pass
    // references returned by accessors.
    s.table = [&table](const c_codeplug&) { return &table; };
    s.records = records;
    // An empty slot has no records. Otherwise all `count` records count as present.
    s.capacity = [count](const c_codeplug& slot) { return slot.Empty() ? 0 : count; };
    s.initRecord = [](c_codeplug&, int, const std::string&) {};   // records left out keep their bytes
    // No name field: these records are told apart by position only.
    s.nameField = {};
    return s;
}

} // namespace

const FieldTable& BasicInfoTextTable() {
    // Built once. The fields are copied from the editor's table and then given their text
    // callbacks.
    static const FieldTable table = [] {
        const FieldTable& editor = BasicInfoTable();
        FieldTable t{editor.name, editor.size, {}};
        // The limits go before the bands: a band chosen in the text sets its
        // limits as the tab does, whatever limits the text still holds.
        for (const char* name : {"model string", "model code", "band a limits", "band b limits", "band a", "band b",
                                 "feature code", "serial number", "hardware version", "mcu version", "unique device id"})
            t.fields.push_back(*editor.Find(name));
        for (FieldDesc& f : t.fields) {
            // The comma operator sets show and store in one statement.
            if (f.name == "model string") f.show = ModelStringShown, f.store = StoreModelString;
            if (f.name == "serial number") f.store = StoreSerial;
            if (f.name == "band a") f.show = BandShown, f.store = StoreBandA;
            if (f.name == "band b") f.show = BandShown, f.store = StoreBandB;
        }
        return t;
    }();
    return table;
}

const FieldTable& GeneralSettingsTextTable(int32_t model) {
    auto withTextStores = [](int32_t m) {
        return WithStores(GeneralSettingsTableOfModel(m), {{"intro line 1", StoreIntroLine},
                                                           {"intro line 2", StoreIntroLine},
                                                           {"radio name", StoreRadioName}});
    };
    // Two tables are built: the UV390 layout for 832K models and the MD380 layout for every other
    // model.
    static const FieldTable large = withTextStores(MODEL_UV390), small = withTextStores(MODEL_MD380);
    return Is832KModel(model) ? large : small;
}

std::vector<TextSection> SettingsTextSections() {
    std::vector<TextSection> out;
    // Each section gets its key, an order number and two lambdas. One picks the field table, some
    // by slot.model. The other finds the bytes and gives null when the image is too short.
    out.push_back(Block(
        "basic information", 10, [](const c_codeplug&) { return &BasicInfoTextTable(); },
        [](c_codeplug& slot) { return ImageAt(slot, basic_info::kBlockOffset, BasicInfoTable().size); }));
    out.push_back(Block(
        "programming stamp", 11, [](const c_codeplug&) { return &ProgrammingStampTable(); },
        [](c_codeplug& slot) { return ImageAt(slot, basic_info::kStampOffset, ProgrammingStampTable().size); }));
    out.push_back(Block(
        "general settings", 20, [](const c_codeplug& slot) { return &GeneralSettingsTextTable(slot.model); },
        [](c_codeplug& slot) { return ImageAt(slot, general_settings::kBlockOffset, general_settings::kBlockSize); }));
    out.push_back(Block(
        "menu items", 30, [](const c_codeplug&) { return &MenuItemsTable(); },
        [](c_codeplug& slot) { return ImageAt(slot, menu_items::kBlockOffset, menu_items::kBlockSize); }));
    TextSection buttonsBlock = Block(
        "buttons", 40, [](const c_codeplug& slot) { return &ButtonsTextTable(slot.model); },
        [](c_codeplug& slot) { return slot.Empty() ? nullptr : slot.views.buttonSettings; });
    buttonsBlock.check = CheckButtons;
    out.push_back(std::move(buttonsBlock));
    out.push_back(FixedList("basic privacy keys", "basic privacy key", 50, BasicKeyTextTable(),
                            [](c_codeplug& slot) { return BasicPrivacyKey(slot, 0); }, kBasicKeyCount));
    out.push_back(FixedList("enhanced privacy keys", "enhanced privacy key", 51, EnhancedKeyTextTable(),
                            [](c_codeplug& slot) { return EnhancedPrivacyKey(slot, 0); }, kEnhancedKeyCount));
    out.push_back(Block(
        "emergency settings", 60, [](const c_codeplug&) { return &EmergencySettingsFields(); },
        [](c_codeplug& slot) { return EmergencySettingsBlock(slot); }));

    TextSection systems;
    systems.key = "emergency systems";
    systems.recordNoun = "emergency system";
    systems.order = 61;
    systems.table = [](const c_codeplug&) { return &EmergencySystemFields(); };
    systems.records = [](c_codeplug& slot) { return EmergencySystemRecord(slot, 0); };
    // Capacity depends on the emergency systems view, not on Empty().
    systems.capacity = [](const c_codeplug& slot) { return slot.views.emergencySystems ? mm::kEmergencySystemCount : 0; };
    // New records are set up by the emergency system list's own initRecord, whereas the fixed
    // lists' init does nothing.
    systems.initRecord = EmergencySystemListKind().initRecord;
    systems.check = CheckEmergencySystem;
    out.push_back(std::move(systems));

    out.push_back(FixedList("dtmf systems", "dtmf system", 70, DtmfSystemTextTable(),
                            [](c_codeplug& slot) { return DtmfSystemRecord(slot, 0); }, kDtmfSystemCount));
    out.push_back(FixedList("dtmf encode entries", "dtmf encode entry", 71, DtmfEncodeTextTable(),
                            [](c_codeplug& slot) { return DtmfEncodeRecord(slot, 0); }, kDtmfEncodeCount));
    TextSection decode = FixedList("dtmf decode entries", "dtmf decode entry", 72, DtmfDecodeTextTable(),
                                   [](c_codeplug& slot) { return DtmfDecodeRecord(slot, 0); }, kDtmfDecodeEntryCount);
    decode.check = CheckDtmfDecode;
    out.push_back(std::move(decode));
    // Null for an empty slot or when there is no GPS view.
    TextSection gps = FixedList("gps systems", "gps system", 80, GpsSystemFields(), [](c_codeplug& slot) {
        return slot.Empty() || !slot.views.gpsSystems ? nullptr : slot.views.gpsSystems[0].b;
    }, mm::kGpsSystemCount);
    gps.check = CheckGpsSystem;
    out.push_back(std::move(gps));
    return out;
}
