/*
 * Builds the field tables for a 64-byte channel record in two layouts: the small one and the one
 * for 832 KiB models such as MODEL_UV390. It also builds a VFO table copied from the big layout.
 * Lookups by name go through ChannelFieldTable, ChannelField or CommonChannelField, and the last
 * two abort on a name the tables lack. The record helpers keep their descriptors in function
 * statics after the first call. ChannelTextSection and VfoTextSection hand these tables to the
 * text sections, the channel section with CheckChannel as its check.
 */
#include "channel_table.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include <optional>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/text/text_sections.h"

namespace {

// A one-bit field whose items are Off for 0 and On for 1. Passing inverted selects
// FieldCodec::Inverted instead of Unsigned, as the header and GPS bits below do.
FieldDesc Toggle(const std::string& name, int offset, int bit, bool inverted = false) {
    return MakeField(name, offset, bit, 1, inverted ? FieldCodec::Inverted : FieldCodec::Unsigned, NumberedTexts({"Off", "On"}));
}

// A reference always starts at bit 0 of its byte. refersTo names the list whose records the stored
// value picks, for example contact to contacts.
FieldDesc Reference(const std::string& name, int offset, int bitCount, const std::string& list) {
    FieldDesc f = MakeField(name, offset, 0, bitCount, FieldCodec::Reference);
    f.refersTo = list;
    return f;
}

// Makes one item per value from 0 to count-1, with the text given by the function; Texts(38,
// TxTimeoutText) gives items 0 .. 37.
std::vector<FieldValueText> Texts(int count, std::string (*text)(uint8_t)) {
    std::vector<FieldValueText> v;
    for (int i = 0; i < count; ++i) v.push_back({i, text(uint8_t(i))});
    return v;
}

// Items "0 " .. "count-1 ": the number followed by a blank, as the selectors show it.
std::vector<FieldValueText> NumberTexts(int count) {
    std::vector<FieldValueText> v;
    for (int i = 0; i < count; ++i) v.push_back({i, std::to_string(i) + " "});
    return v;
}

// The privacy selector: "None " (type 0), "Basic 1 " .. "Basic 16 " (type 1,
// index 0..15) and "Enhanced 1 " .. "Enhanced 8 " (type 2, index 0..7),
// carrying type * 100 + index over the type and key fields.
FieldDesc PrivacyField(const FieldDesc& type, const FieldDesc& key) {
    FieldDesc f = MakeField("privacy", 2, 0, 6);
    auto add = [&](int64_t typeValue, int64_t index, std::string text) {
        // Take Basic 3, which is type 1 and index 2. Then bits = 1 << 4 | 2 = 0x12, mask = 3 << 4
        // | 15 = 0x3F, and the item value is 1 * 100 + 2 = 102.
        const uint32_t bits = uint32_t(typeValue << type.firstBit | index << key.firstBit);
        const uint32_t mask = uint32_t(((1u << type.bitCount) - 1) << type.firstBit | ((1u << key.bitCount) - 1) << key.firstBit);
        f.patterns.push_back({typeValue * 100 + index, mask, bits});
        f.texts.push_back({typeValue * 100 + index, std::move(text)});
    };
    add(0, 0, "None ");
    for (int i = 0; i < 16; ++i) add(1, i, "Basic " + std::to_string(i + 1) + " ");
    for (int i = 0; i < 8; ++i) add(2, i, "Enhanced " + std::to_string(i + 1) + " ");
    return f;
}

// Bit 3 set reads "Off " whatever bit 4 holds; bit 3 clear: bit 4 set "MS ",
// clear "Leader ". Writing changes only the bits the value's pattern masks.
FieldDesc DcdmField() {
    FieldDesc f = MakeField("dcdm switch", 31, 3, 2, FieldCodec::Unsigned, {{0, "Off "}, {1, "Leader "}, {2, "MS "}});
    f.patterns = {{0, 0b01, 0b01}, {2, 0b11, 0b10}, {1, 0b11, 0b00}};
    return f;
}

// big selects the 832 KiB layout. A field may sit in a different place in each layout: tx power is
// byte 30 bits 0-1 in the big one and byte 4 bit 5 in the small one. Some fields exist only in the
// big layout.
FieldTable MakeTable(bool big) {
    FieldTable t{"channel", 64, {}, {}};
    auto& f = t.fields;
    // 16 characters of 16 bits each take 32 bytes from offset 32, which is the second half of the
    // 64-byte record.
    f.push_back(MakeField("name", 32, 0, 16 * 16, FieldCodec::Name));
    f.push_back(MakeField("mode", 0, 0, 2, FieldCodec::Unsigned, {{1, "Analogue"}, {2, "Digital"}}));
    f.back().shownAs = {{0, 1}};   // the editor shows 0 as analogue
    f.push_back(MakeField("rx frequency", 16, 0, 32, FieldCodec::Frequency));
    f.push_back(MakeField("tx frequency", 20, 0, 32, FieldCodec::Frequency));
    f.push_back(MakeField("bandwidth", 0, 2, 2, FieldCodec::Unsigned, {{0, "12.5kHz"}, {1, "20kHz"}, {2, "25kHz"}}));
    f.back().shownAs = {{1, 2}};   // the editor shows 1 as 25 kHz
    f.push_back(big ? MakeField("tx power", 30, 0, 2, FieldCodec::Unsigned, {{0, "Low"}, {2, "Mid"}, {3, "High"}})
                    : MakeField("tx power", 4, 5, 1, FieldCodec::Unsigned, {{0, "Low"}, {1, "High"}}));
    // The squelch track bar: position 0 is the first item.
    f.push_back(big ? MakeField("squelch", 15, 0, 8, FieldCodec::Unsigned, NumberTexts(10))
                    : MakeField("squelch", 0, 5, 1, FieldCodec::Unsigned, {{1, "Normal "}, {0, "Hard "}}));
    f.push_back(MakeField("rx ref frequency", 3, 0, 2, FieldCodec::Unsigned, NumberedTexts({"Low", "Mid", "High"})));
    f.push_back(MakeField("tx ref frequency", 4, 0, 2, FieldCodec::Unsigned, NumberedTexts({"Low", "Mid", "High"})));
    f.push_back(MakeField("repeater slot", 1, 2, 2, FieldCodec::Unsigned, {{1, "1"}, {2, "2"}}));
    f.push_back(MakeField("colour code", 1, 4, 4, FieldCodec::Unsigned, NumberTexts(16)));
    f.push_back(Reference("contact", 6, 16, "contacts"));
    f.push_back(Reference("group list", 12, 8, "rx group lists"));
    f.push_back(Reference("scan list", 11, 8, "scan lists"));
    f.push_back(Reference("emergency system", 10, 8, "emergency systems"));
    f.push_back(MakeField("admit criteria", 4, 6, 2, FieldCodec::Unsigned,
                      NumberedTexts({"Always ", "Channel Free ", "Correct CTCSS / CDCSS ", "Colour Code "})));
    f.push_back(MakeField("in call criteria", 5, 4, 2, FieldCodec::Unsigned,
                      big ? NumberedTexts({"Always ", "Follow Admit Criteria ", "Tx Interrupt "})
                          : NumberedTexts({"Always ", "Follow Admit Criteria "})));
    f.push_back(MakeField("privacy type", 2, 4, 2, FieldCodec::Unsigned, NumberedTexts({"None", "Basic", "Enhanced"})));
    f.push_back(MakeField("privacy key", 2, 0, 4));
    // f[f.size() - 2] and f.back() are privacy type and privacy key only because those two were
    // pushed just before. A field pushed between them would combine the wrong fields.
    t.combined.push_back(PrivacyField(f[f.size() - 2], f.back()));
    f.push_back(MakeField("rx tone", 24, 0, 16, FieldCodec::Tone));
    f.back().shownAs = {{0x0000, 0xFFFF}};   // the editor shows 0x0000 as no tone
    f.push_back(MakeField("tx tone", 26, 0, 16, FieldCodec::Tone));
    f.back().shownAs = {{0x0000, 0xFFFF}};
    f.push_back(big ? MakeField("qt reverse", 5, 0, 2, FieldCodec::Unsigned, NumberedTexts({"180 deg ", "120 deg ", "240 deg ", "Silent "}))
                    : MakeField("qt reverse", 4, 3, 1, FieldCodec::Unsigned, NumberedTexts({"180 deg ", "120 deg "})));
    f.push_back(MakeField("rx signalling system", 28, 0, 8, FieldCodec::Unsigned,
                      NumberedTexts({"Off ", "DTMF 1 ", "DTMF 2 ", "DTMF 3 ", "DTMF 4 "})));
    f.push_back(MakeField("tx signalling system", 29, 0, 8, FieldCodec::Unsigned,
                      NumberedTexts({"Off ", "DTMF 1 ", "DTMF 2 ", "DTMF 3 ", "DTMF 4 "})));
    f.push_back(MakeField("tx timeout", 8, 0, 8, FieldCodec::Unsigned, Texts(38, TxTimeoutText)));
    f.push_back(MakeField("tx timeout rekey delay", 9, 0, 8, FieldCodec::Unsigned, Texts(256, TxRekeyDelayText)));
    f.push_back(Reference("gps system", 13, 5, "gps systems"));
    // These two fields exist only in the big table, so CommonChannelField aborts on either name.
    if (big) {
        f.push_back(DcdmField());
        f.push_back(MakeField("non qt/dqt turn off freq", 5, 6, 2, FieldCodec::Unsigned, {{0, "259.2 Hz "}, {1, "55.2 Hz "}, {3, "None "}}));
    }
    f.push_back(Toggle("auto scan", 0, 4));
    f.push_back(Toggle("lone worker", 0, 7));
    f.push_back(Toggle("allow talk around", 1, 0));
    f.push_back(Toggle("rx only", 1, 1));
    f.push_back(Toggle("private call confirmed", 2, 6));
    f.push_back(Toggle("data call confirmed", 2, 7));
    f.push_back(Toggle("emergency alarm ack", 3, 3));
    f.push_back(Toggle("compressed udp data header", 3, 6, true));
    f.push_back(Toggle("display ptt id", 3, 7, true));
    f.push_back(Toggle("reverse burst/turn off code", 4, 2));
    f.push_back(Toggle("vox", 4, 4));
    f.push_back(Toggle("tx gps info", 31, 0, true));
    f.push_back(Toggle("rx gps info", 31, 1, true));
    // decode 1 .. decode 8 are bits 0 .. 7 of byte 14.
    for (int i = 0; i < 8; ++i) f.push_back(Toggle("decode " + std::to_string(i + 1), 14, i));
    return t;
}

// Appends one line to out for each problem. One problem is a digital channel (mode 2) with contact
// 0. The other is a non-zero rx or tx frequency outside the radio's bands; that check is skipped
// when the image is too short to hold kBandB.
void CheckChannel(c_codeplug& slot, int index, const std::string& label, std::vector<std::string>& out) {
    const FieldTable& t = ChannelFieldTable(slot.model);
    const uint8_t* r = slot.views.channels[index].b;
    auto value = [&](const char* name) { return GetField(r, *t.Find(name)); };
    if (value("mode") == 2 && value("contact") == 0) out.push_back(label + ": digital channel without a contact");
    if (slot.image.size() <= mm::kBandB) return;
    const BandLimits a = BandRange(slot.image[mm::kBandA]);
    // A small-layout model has only band A. b then stays BandLimits{}, and inB is tested only when
    // b.high is non-zero.
    const BandLimits b = Is832KModel(slot.model) ? BandRange(slot.image[mm::kBandB]) : BandLimits{};
    if (a.high == 0) return;   // an unknown band code says nothing about the radio
    for (const char* field : {"rx frequency", "tx frequency"}) {
        const auto hz = FrequencyHertz(uint32_t(value(field)));
        if (!hz || *hz == 0) continue;
        const bool inA = *hz >= a.low && *hz <= a.high, inB = b.high && *hz >= b.low && *hz <= b.high;
        if (!inA && !inB)
            out.push_back(label + ": " + field + " " + FieldValueToText(r, *t.Find(field)) + " outside the radio's bands");
    }
}

} // namespace

// Both tables are built on the first call. Every model that Is832KModel rejects gets the small
// table.
const FieldTable& ChannelFieldTable(int32_t model) {
    static const FieldTable small = MakeTable(false), big = MakeTable(true);
    return Is832KModel(model) ? big : small;
}

// The channel table is searched first and then the VFO table, so frequency step resolves too.
// Because the VFO table ignores the model, a big-only field is found even for a small model.
const FieldDesc& ChannelField(int32_t model, std::string_view name) {
    const FieldDesc* f = ChannelFieldTable(model).Find(name);
    if (!f) f = VfoFieldTable(model).Find(name);
    if (!f) {   // the callers name fields of the table: a wrong name is a fault of the program
        std::fprintf(stderr, "no channel field \"%.*s\"\n", int(name.size()), name.data());
        std::abort();
    }
    return *f;
}

// Aborts unless both layouts hold the field at the same offset, first bit, width and codec. The
// returned descriptor is the small layout's, with its item texts.
const FieldDesc& CommonChannelField(std::string_view name) {
    const FieldDesc* small = ChannelFieldTable(MODEL_MD390).Find(name);
    const FieldDesc* big = ChannelFieldTable(MODEL_UV390).Find(name);
    if (!small || !big || small->offset != big->offset || small->firstBit != big->firstBit ||
        small->bitCount != big->bitCount || small->codec != big->codec) {
        std::fprintf(stderr, "channel field \"%.*s\" differs between the layouts\n", int(name.size()), name.data());
        std::abort();
    }
    return *small;
}

// The descriptor is looked up once, on the first call, so a layout mismatch aborts there.
// ChannelInUse and ChannelName below do the same.
int64_t ChannelMode(const uint8_t* record) {
    static const FieldDesc& mode = CommonChannelField("mode");
    return GetField(record, mode);
}

bool ChannelInUse(const uint8_t* record) {
    static const FieldDesc& name = CommonChannelField("name");
    return RecordNamed(record, name);
}

std::string ChannelName(const uint8_t* record, int numberAsDefault) {
    static const FieldDesc& name = CommonChannelField("name");
    return GetFieldName(record, name, numberAsDefault);
}

// The field is looked up by name on every call, and an unknown name aborts the program.
int64_t GetChannelField(const uint8_t* record, int32_t model, std::string_view name) {
    return GetField(record, ChannelField(model, name));
}

void SetChannelField(uint8_t* record, int32_t model, std::string_view name, int64_t value) {
    SetField(record, ChannelField(model, name), value);
}

// Order 300 places the channels before the VFOs at 310.
TextSection ChannelTextSection() {
    TextSection s = RecordListSection(ChannelListKind(), "channels", "channel", 300,
                                      [](const c_codeplug& slot) -> const FieldTable* {
                                          return slot.views.channels ? &ChannelFieldTable(slot.model) : nullptr;
                                      });
    s.check = CheckChannel;
    return s;
}

// Copies the big channel table without the name field, keeping its 64-byte size and combined
// privacy field. The const_cast edits only this copy's bandwidth. frequency step then uses bits 0
// .. 3 of byte 32, where a channel keeps its name.
const FieldTable& VfoFieldTable(int32_t model) {
    static const FieldTable big = [] {
        const FieldTable& channel = ChannelFieldTable(MODEL_UV390);
        FieldTable t{"vfo channel", 64, {}, channel.combined};
        for (const FieldDesc& f : channel.fields)
            if (f.codec != FieldCodec::Name) t.fields.push_back(f);
        // The VFO editor shows a mode of 0 as analogue too, but a bandwidth
        // of 1 as 12.5 kHz.
        const_cast<FieldDesc*>(t.Find("bandwidth"))->shownAs = {{1, 0}};
        t.fields.push_back(MakeField("frequency step", 32, 0, 4, FieldCodec::Unsigned,
                                 NumberedTexts({"2.5kHz ", "5kHz ", "6.25kHz ", "8.33kHz ", "10kHz ", "12.5kHz ",
                                                "20kHz ", "25kHz ", "30kHz ", "50kHz "})));
        return t;
    }();
    (void)model;   // the VFOs exist only in the 832 KiB layout
    return big;
}

TextSection VfoTextSection() {
    TextSection s;
    s.key = "vfo channels";
    s.recordNoun = "vfo channel";
    s.order = 310;
    // Without VFOs in the slot, the table is null and the capacity is 0.
    s.table = [](const c_codeplug& slot) -> const FieldTable* {
        return slot.views.vfos ? &VfoFieldTable(slot.model) : nullptr;
    };
    s.records = [](c_codeplug& slot) { return slot.views.vfos ? slot.views.vfos[0].b : nullptr; };
    s.capacity = [](const c_codeplug& slot) { return slot.views.vfos ? slot.views.vfoCount : 0; };
    s.initRecord = [](c_codeplug&, int, const std::string&) {};   // a VFO left out keeps its bytes
    s.nameField = {};   // both VFOs are always there
    return s;
}
