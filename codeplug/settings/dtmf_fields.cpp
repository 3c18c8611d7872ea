/*
 * Describes the DTMF block's system record, encode entries and decode entries as field tables,
 * finds those records in the slot's DTMF view, and turns stored values into display texts and
 * choice lists. Digit fields hold a count byte followed by packed digits, so they go through the
 * DTMF digit codec rather than GetField. Special fields are recognised by address, by comparing
 * the given field with the static tables' own FieldDesc objects. Callers must therefore pass
 * fields taken from these tables, since a copied FieldDesc falls through to the generic texts.
 */
#include "dtmf_fields.h"
#include <cstdio>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/settings/dtmf_decode_entry.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/references/reference_items.h"
#include "codeplug/settings/dtmf_digits.h"

// The tables list only the members each field needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
// Items n = first .. 255 shown as printf(format, n * factor).
std::vector<FieldValueText> Scaled(int first, const char* format, int factor) {
    // Scaled(3, "%d ms", 10), for example, gives value 3 as "30 ms" and 255 as "2550 ms".
    std::vector<FieldValueText> t;
    char buf[32];
    for (int n = first; n <= 255; ++n) {
        std::snprintf(buf, sizeof buf, format, n * factor);
        t.push_back({n, buf});
    }
    return t;
}

// Tenths n = 2 .. 255 as "0.2" .. "25.5", whatever the C library's locale.
std::vector<FieldValueText> Tenths(int first) {
    std::vector<FieldValueText> t;
    // Integer division builds the text, so 25 gives "2.5" with no locale-dependent decimal
    // separator.
    for (int n = first; n <= 255; ++n) t.push_back({n, std::to_string(n / 10) + "." + std::to_string(n % 10)});
    return t;
}

// Puts a special first item ahead of the scaled ones, such as value 0 as "D Key" or "Off".
std::vector<FieldValueText> WithFirst(FieldValueText first, std::vector<FieldValueText> rest) {
    rest.insert(rest.begin(), std::move(first));
    return rest;
}

FieldDesc Byte(const char* name, int offset, std::vector<FieldValueText> texts) {
    return {name, offset, 0, 8, FieldCodec::Unsigned, std::move(texts)};
}

// 128 bits span the count byte plus the 15 digit bytes; show reads byte 0 as the count and the
// bytes after it as the digits.
FieldDesc Digits(const char* name, int offset) {
    FieldDesc f{name, offset, 0, 128, FieldCodec::DtmfDigits};
    f.show = [](const uint8_t* digits) { return DecodeDtmfDigits(digits + 1, digits[0]); };
    return f;
}

// SystemField indexes this vector by DtmfSystemColumn value, so the order of entries decides which
// field each column names; byte 8 packs side tone, ptt id and group code.
FieldTable MakeDtmfSystem() {
    return {"dtmf system", kDtmfSystemSize, {
        {"side tone", 8, 0, 1},
        {"ptt id", 8, 2, 2, FieldCodec::Unsigned, NumberedTexts({"None", "Pre Only", "Post Only", "Pre & Post"})},
        {"group code", 8, 4, 3, FieldCodec::Unsigned, NumberedTexts({"None", "A", "B", "C", "D", "*", "#"})},
        Byte("next sequence", 6, Tenths(2)),
        Byte("auto reset time", 7, Scaled(1, "%d secs", 1)),
        Digits("key-up encode", 16),
        Digits("key-down encode", 32),
        Byte("first digit delay", 0, Scaled(10, "%d ms", 10)),
        Byte("first digit time", 1, Scaled(3, "%d ms", 10)),
        Byte("digit duration time", 2, Scaled(3, "%d ms", 10)),
        Byte("digit interval time", 3, Scaled(3, "%d ms", 10)),
        Byte("star hash digit time", 4, Scaled(3, "%d ms", 10)),
        Byte("d key assignment", 5, WithFirst({0, "D Key"}, Scaled(1, "%d ms", 10))),
    }};
}

// DecodeField indexes this vector by DtmfDecodeColumn value, so the order of these entries must
// follow that enum.
FieldTable MakeDecode() {
    FieldDesc revert{"revert channel", kDtmfDecodeRevertOffset, 0, 16, FieldCodec::Reference};
    revert.refersTo = "channels";
    FieldDesc ack = Byte("ack", 18, {});
    ack.refersTo = "dtmf encode entries";
    return {"dtmf decode entry", kDtmfDecodeEntrySize, {
        Byte("response type", 16, NumberedTexts({"General", "Kill", "Stun", "Active", "Un-Stun"})),
        Byte("decode type", 17, NumberedTexts({"None", "Sel Call"})),
        ack,
        revert,
        Digits("dtmf id", 0),
        Byte("ack delay time", 19, WithFirst({0, "Off"}, Scaled(1, "%d ms", 50))),
    }};
}

const FieldDesc& SystemField(DtmfSystemColumn c) { return DtmfSystemFields().fields[size_t(c)]; }
const FieldDesc& DecodeField(DtmfDecodeColumn c) { return DtmfDecodeFields().fields[size_t(c)]; }
} // namespace

const FieldTable& DtmfSystemFields() {
    static const FieldTable t = MakeDtmfSystem();
    return t;
}

const FieldTable& DtmfEncodeFields() {
    static const FieldTable t{"dtmf encode entry", kDtmfEncodeSize, {Digits("message", 0)}};
    return t;
}

const FieldTable& DtmfDecodeFields() {
    static const FieldTable t = MakeDecode();
    return t;
}

// Null for an empty slot, a missing DTMF view or an index outside 0 .. kDtmfSystemCount - 1.
uint8_t* DtmfSystemRecord(c_codeplug& slot, int index) {
    if (slot.Empty() || !slot.views.dtmfSettings || index < 0 || index >= kDtmfSystemCount) return nullptr;
    return slot.views.dtmfSettings + index * kDtmfSystemSize;
}

uint8_t* DtmfEncodeRecord(c_codeplug& slot, int index) {
    if (slot.Empty() || !slot.views.dtmfSettings || index < 0 || index >= kDtmfEncodeCount) return nullptr;
    return slot.views.dtmfSettings + kDtmfEncodeOffset + index * kDtmfEncodeSize;
}

// A non-zero count byte marks an encode entry as used; the entry pointer must not be null.
bool DtmfEncodeUsed(const uint8_t* entry) { return entry[0] != 0; }

uint8_t* DtmfDecodeRecord(c_codeplug& slot, int index) {
    if (slot.Empty() || !slot.views.dtmfSettings || index < 0 || index >= kDtmfDecodeEntryCount) return nullptr;
    return slot.views.dtmfSettings + kDtmfDecodeEntriesOffset + index * kDtmfDecodeEntrySize;
}

// A null record gives ""; digit fields decode their count and nibbles, and a few fields get their
// own texts before the table's item texts are tried.
std::string DtmfFieldText(c_codeplug& slot, const uint8_t* record, const FieldDesc& f) {
    if (!record) return {};
    if (f.codec == FieldCodec::DtmfDigits) return DecodeDtmfDigits(record + f.offset + 1, record[f.offset]);
    const int64_t v = GetField(record, f);
    if (&f == &SystemField(DtmfSystemColumn::SideTone)) return v ? "Yes" : "";
    if (&f == &SystemField(DtmfSystemColumn::StarHashDigitTime)) return std::to_string(v * 10) + " ms";
    // An ack value of 0 or past the encode count shows "None"; 3 shows "Encode 3".
    if (&f == &DecodeField(DtmfDecodeColumn::Ack)) return v >= 1 && v <= kDtmfEncodeCount ? "Encode " + std::to_string(v) : "None";
    if (&f == &DecodeField(DtmfDecodeColumn::RevertChannel)) {
        const uint8_t* channel = ChannelRecord(slot, int(v));
        // A value with no channel record, such as 0, shows "Selected".
        return channel ? ChannelName(channel, int(v)) : "Selected";
    }
    if (auto text = FieldItemText(f, v)) return *text;
    // Values missing from the table's texts show with their number only for these two fields; any
    // other field shows plain "Unknown".
    if (&f == &DecodeField(DtmfDecodeColumn::ResponseType) || &f == &DecodeField(DtmfDecodeColumn::DecodeType))
        return "Unknown " + std::to_string(v);
    return "Unknown";
}

std::vector<FieldValueText> DtmfFieldItems(c_codeplug& slot, const FieldDesc& f) {
    // Ack offers "None" and then only the used encode entries, each by its 1-based number.
    if (&f == &DecodeField(DtmfDecodeColumn::Ack)) {
        std::vector<FieldValueText> items{{0, "None"}};
        for (int i = 0; i < kDtmfEncodeCount; ++i) {
            const uint8_t* e = DtmfEncodeRecord(slot, i);
            if (e && DtmfEncodeUsed(e)) items.push_back({i + 1, "Encode " + std::to_string(i + 1)});
        }
        return items;
    }
    // The revert channel list offers only analogue channels, with a "Selected" item.
    if (&f == &DecodeField(DtmfDecodeColumn::RevertChannel))
        return ChannelItems(slot, "Selected", false, true,
                            [](const uint8_t* rec) { return ChannelMode(rec) == kChannelModeAnalogue; });
    return f.texts;
}

void SetDtmfField(c_codeplug& slot, uint8_t* record, const FieldDesc& f, int64_t value) {
    if (!record) return;
    // A revert channel outside 1 .. channelCount is stored as 0.
    if (&f == &DecodeField(DtmfDecodeColumn::RevertChannel) && (value < 1 || value > slot.views.channelCount)) value = 0;
    SetField(record, f, value);
}

void StoreDtmfDigits(uint8_t* record, const FieldDesc& f, const std::string& text) {
    // The digits go after the count byte at the field's offset, up to 30 of them.
    if (record) EncodeDtmfDigits(record + f.offset + 1, record + f.offset, text, kDtmfMaxDigits);
}

void StoreDtmfEncodeMessage(c_codeplug& slot, int index, const std::string& text) {
    std::string t = TrimName(text);
    // An empty message for the first encode entry is stored as "#" so that it stays non-empty.
    if (index == 0 && t.empty()) t = "#";
    StoreDtmfDigits(DtmfEncodeRecord(slot, index), DtmfEncodeFields().fields[0], t);
}
