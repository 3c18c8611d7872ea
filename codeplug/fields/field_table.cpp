/*
 * Reads and writes codeplug fields from their descriptions. ReadRaw and WriteRaw find a field's
 * bits: either a slice of its first byte, or whole little-endian bytes from its offset. GetField
 * and SetField turn those bits into values through the field's patterns or its codec. The text,
 * merge and name helpers build on GetField, and the reference-list helpers handle 16-bit slots
 * split between a record and an optional extension record.
 */
#include "codeplug/fields/field_table.h"
#include <algorithm>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"

// Bcd fields allow one 9 per 4-bit digit, so 16 bits give 9999. Other fields allow 2^bitCount - 1,
// so 12 bits give 4095. From 63 bits up the result is INT64_MAX, so the shift never reaches the
// sign bit.
int64_t FieldDesc::Highest() const {
    if (codec == FieldCodec::Bcd) {
        int64_t v = 0;
        for (int i = 0; i < bitCount / 4; ++i) v = v * 10 + 9;
        return v;
    }
    if (bitCount >= 63) return INT64_MAX;
    return (int64_t(1) << bitCount) - 1;
}

// The first pair whose stored value matches wins. A value without a pair is shown as it is stored.
int64_t FieldDesc::Shown(int64_t value) const {
    for (const auto& [stored, shown] : shownAs)
        if (stored == value) return shown;
    return value;
}

// Plain fields are searched before combined ones, so a name found in both resolves to the plain
// field. Returns nullptr when no name matches.
const FieldDesc* FieldTable::Find(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    for (const auto& f : combined)
        if (f.name == fieldName) return &f;
    return nullptr;
}

FieldDesc MakeField(std::string name, int offset, int firstBit, int bitCount, FieldCodec codec,
                    std::vector<FieldValueText> texts) {
    FieldDesc f;
    f.name = std::move(name);
    f.offset = offset;
    f.firstBit = firstBit;
    f.bitCount = bitCount;
    f.codec = codec;
    f.texts = std::move(texts);
    return f;
}

namespace {

// A field narrower than 8 bits, or one not starting at bit 0, is read from the first byte only.
// Otherwise bitCount/8 whole bytes are joined with the last byte highest, so bytes 0x34 0x12 read
// 0x1234.
uint64_t ReadRaw(const uint8_t* base, const FieldDesc& f) {
    const uint8_t* p = base + f.offset;
    if (f.bitCount < 8 || f.firstBit != 0) return GetBits(p[0], f.firstBit, f.bitCount);
    uint64_t v = 0;
    for (int i = f.bitCount / 8 - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The sub-byte branch changes only the field's bits and keeps the rest of that byte. The byte
// branch writes the low byte first and drops any bits of v beyond bitCount/8 bytes.
void WriteRaw(uint8_t* base, const FieldDesc& f, uint64_t v) {
    uint8_t* p = base + f.offset;
    if (f.bitCount < 8 || f.firstBit != 0) {
        SetBits(p[0], f.firstBit, f.bitCount, unsigned(v));
        return;
    }
    for (int i = 0; i < f.bitCount / 8; ++i, v >>= 8) p[i] = uint8_t(v);
}

} // namespace

uint64_t GetFieldBits(const uint8_t* base, const FieldDesc& f) { return ReadRaw(base, f); }

void SetFieldBits(uint8_t* base, const FieldDesc& f, uint64_t bits) { WriteRaw(base, f, bits); }

// Patterns take precedence over the codec. When no pattern matches, the result is -1 - raw, which
// is always negative (raw 5 gives -6). Bcd reads its digits from the highest nibble down, so raw
// 0x1234 in 16 bits gives 1234.
int64_t GetField(const uint8_t* base, const FieldDesc& f) {
    const uint64_t raw = ReadRaw(base, f);
    if (!f.patterns.empty()) {
        for (const FieldPattern& p : f.patterns)
            if ((raw & p.mask) == p.bits) return p.value;
        return -1 - int64_t(raw);
    }
    switch (f.codec) {
    case FieldCodec::Inverted: return raw ? 0 : 1;
    case FieldCodec::Bcd: {
        int64_t v = 0;
        for (int i = f.bitCount / 4 - 1; i >= 0; --i) v = v * 10 + int64_t((raw >> (4 * i)) & 0xF);
        return v;
    }
    default: return int64_t(raw);
    }
}

// An exact value match overrides any earlier choice, so a later exact match wins. A value with no
// match takes the first pattern whose value is 0. When neither exists, nothing is written. Only
// the bits under the chosen mask change.
void SetField(uint8_t* base, const FieldDesc& f, int64_t value) {
    if (!f.patterns.empty()) {
        const FieldPattern* chosen = nullptr;
        for (const FieldPattern& p : f.patterns)
            if (p.value == value || (!chosen && p.value == 0)) chosen = &p;
        if (chosen) WriteRaw(base, f, (ReadRaw(base, f) & ~uint64_t(chosen->mask)) | chosen->bits);
        return;
    }
    switch (f.codec) {
    case FieldCodec::Inverted: WriteRaw(base, f, value ? 0 : 1); return;
    case FieldCodec::Bcd: {
        uint64_t raw = 0;
        // Digits are placed lowest nibble first, so 1234 in 16 bits becomes 0x1234. Digits beyond
        // bitCount/4 are dropped: 12345 becomes 0x2345.
        for (int i = 0; i < f.bitCount / 4; ++i, value /= 10) raw |= uint64_t(value % 10) << (4 * i);
        WriteRaw(base, f, raw);
        return;
    }
    default: WriteRaw(base, f, uint64_t(value)); return;
    }
}

std::string GetFieldName(const uint8_t* base, const FieldDesc& f, int numberAsDefault) {
    return ReadNameField(base + f.offset, f.bitCount / 16, numberAsDefault);
}

bool RecordNamed(const uint8_t* record, const FieldDesc& nameField) { return IsRecordUsed(record + nameField.offset); }

void SetFieldName(uint8_t* base, const FieldDesc& f, const std::string& utf8) {
    WriteNameField(base + f.offset, f.bitCount / 16, utf8);
}

// Reading stops at the first value that differs from the first record's. With no records, `any`
// stays false and `value` stays 0.
MergedField MergeField(const std::vector<const uint8_t*>& records, const FieldDesc& f, bool shown) {
    MergedField m;
    for (const uint8_t* r : records) {
        const int64_t x = shown ? f.Shown(GetField(r, f)) : GetField(r, f);
        if (!m.any) {
            m.any = true;
            m.value = x;
        } else if (x != m.value) {
            m.mixed = true;
            break;
        }
    }
    return m;
}

std::optional<std::string> FieldItemText(const FieldDesc& f, int64_t value) {
    for (const auto& t : f.texts)
        if (t.value == value) return TrimName(t.text);
    return std::nullopt;
}

// The stored text is trimmed, but `text` is compared as given, so callers must pass it already
// trimmed.
std::optional<int64_t> FieldItemValue(const FieldDesc& f, std::string_view text) {
    for (const auto& t : f.texts)
        if (TrimName(t.text) == text) return t.value;
    return std::nullopt;
}

// Bytes are listed across ByteCount(), which also covers firstBit, as space-separated pairs such
// as "0A FF". The default case falls back to the decimal number, which is negative when no pattern
// matched.
std::string FieldText(const uint8_t* base, const FieldDesc& f) {
    if (f.show) return f.show(base + f.offset);
    switch (f.codec) {
    case FieldCodec::Name: return GetFieldName(base, f);
    case FieldCodec::Bytes: {
        static const char hex[] = "0123456789ABCDEF";
        std::string out;
        for (int i = 0; i < f.ByteCount(); ++i) {
            const uint8_t b = base[f.offset + i];
            if (i) out += ' ';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        return out;
    }
    case FieldCodec::Frequency: return FormatFrequency(uint32_t(GetField(base, f)), '.');
    case FieldCodec::Tone: return ToneText(uint16_t(GetField(base, f)));
    default: {
        const int64_t v = GetField(base, f);
        if (auto t = FieldItemText(f, v)) return *t;
        return std::to_string(v);
    }
    }
}

// {"Off", "On"} with first 0 gives 0 "Off" and 1 "On".
std::vector<FieldValueText> NumberedTexts(std::initializer_list<const char*> texts, int64_t first) {
    std::vector<FieldValueText> out;
    for (const char* t : texts) out.push_back({first++, t});
    return out;
}

FieldDesc NameFieldDesc(int offset, int units) {
    FieldDesc f;
    f.name = "name";
    f.offset = offset;
    f.bitCount = 16 * units;
    f.codec = FieldCodec::Name;
    return f;
}

FieldDesc ReferenceFieldDesc(const std::string& name, int offset, int bitCount, const std::string& refersTo) {
    FieldDesc f;
    f.name = name;
    f.offset = offset;
    f.bitCount = bitCount;
    f.codec = FieldCodec::Reference;
    f.refersTo = refersTo;
    return f;
}

FieldDesc ReferenceListFieldDesc(const std::string& name, int offset, int count, const std::string& refersTo,
                                 int extensionOffset, int extensionCount) {
    // bitCount describes one 16-bit slot. `count` and the extension values give the number of
    // slots.
    FieldDesc f = ReferenceFieldDesc(name, offset, 16, refersTo);
    f.codec = FieldCodec::ReferenceList;
    f.count = count;
    f.extensionOffset = extensionOffset;
    f.extensionCount = extensionCount;
    return f;
}

int ReferenceSlotCount(const FieldDesc& f, bool withExtension) {
    return f.count + (withExtension ? f.extensionCount : 0);
}

std::vector<uint16_t> GetReferenceSlots(const uint8_t* record, const uint8_t* extension, const FieldDesc& f) {
    std::vector<uint16_t> slots;
    slots.reserve(size_t(ReferenceSlotCount(f, extension != nullptr)));
    for (int i = 0; i < f.count; ++i) slots.push_back(GetLE16(record + f.offset + 2 * i));
    if (extension)
        for (int i = 0; i < f.extensionCount; ++i) slots.push_back(GetLE16(extension + f.extensionOffset + 2 * i));
    return slots;
}

// Writes min(capacity, slots.size()) slots. Surplus entries are ignored, and slots beyond a
// shorter vector keep their bytes. An index i at or past `count` goes to extension slot i - count:
// with count 64, i = 70 lands on extension slot 6.
void SetReferenceSlots(uint8_t* record, uint8_t* extension, const FieldDesc& f, const std::vector<uint16_t>& slots) {
    const int n = std::min(ReferenceSlotCount(f, extension != nullptr), int(slots.size()));
    for (int i = 0; i < n; ++i) {
        uint8_t* p = i < f.count ? record + f.offset + 2 * i : extension + f.extensionOffset + 2 * (i - f.count);
        PutLE16(p, slots[size_t(i)]);
    }
}

// Checks the same slots as GetReferenceSlots in the same order, without building a vector.
bool ReferenceSlotsHold(const uint8_t* record, const uint8_t* extension, const FieldDesc& f, int number) {
    for (int i = 0; i < f.count; ++i)
        if (GetLE16(record + f.offset + 2 * i) == number) return true;
    if (extension)
        for (int i = 0; i < f.extensionCount; ++i)
            if (GetLE16(extension + f.extensionOffset + 2 * i) == number) return true;
    return false;
}
