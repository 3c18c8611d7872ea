/*
 * Reads and writes the fields of a channel or VFO record by byte and bit position. Where the 256
 * KiB and 832 KiB layouts differ, the model chooses the position. Plain bit fields come from one
 * position table and inverted toggles from a second; privacy, contact, frequencies, tones and DCDM
 * are decoded case by case. The merge functions run GetChannelField over several records and give
 * either one shared value or "mixed". WriteChannelField runs SetChannelField on each listed row;
 * rows outside the channel table are skipped, and a slot without channel views gives an empty
 * merge or writes nothing.
 */
#include "channel_fields.h"
#include "codeplug/codeplug.h"
#include "codeplug/radio_model.h"
#include "codeplug/records.h"

namespace {

// The byte's index in the record, the position of the field's lowest bit, and its bit count.
struct Bits { int byte, first, count; };

// The plain bit fields; the others are handled one by one below.
bool PlainBits(ChannelField f, int32_t model, Bits& b) {
    const bool big = Is832KModel(model);
    switch (f) {
    case ChannelField::Mode: b = {0, 0, 2}; return true;
    case ChannelField::Bandwidth: b = {0, 2, 2}; return true;
    case ChannelField::AutoScan: b = {0, 4, 1}; return true;
    // The 832 KiB layout keeps a whole level byte at 15; the 256 KiB layout keeps a single bit at
    // 0.5.
    case ChannelField::Squelch: b = big ? Bits{15, 0, 8} : Bits{0, 5, 1}; return true;
    case ChannelField::LoneWorker: b = {0, 7, 1}; return true;
    case ChannelField::TalkAround: b = {1, 0, 1}; return true;
    case ChannelField::RxOnly: b = {1, 1, 1}; return true;
    case ChannelField::TimeSlot: b = {1, 2, 2}; return true;
    case ChannelField::ColourCode: b = {1, 4, 4}; return true;
    case ChannelField::PrivateCallConfirmed: b = {2, 6, 1}; return true;
    case ChannelField::DataCallConfirmed: b = {2, 7, 1}; return true;
    case ChannelField::RxRelFreq: b = {3, 0, 2}; return true;
    case ChannelField::EmergencyAlarmAck: b = {3, 3, 1}; return true;
    case ChannelField::TxRelFreq: b = {4, 0, 2}; return true;
    case ChannelField::ReverseBurst: b = {4, 2, 1}; return true;
    case ChannelField::QtReverse: b = big ? Bits{5, 0, 2} : Bits{4, 3, 1}; return true;
    case ChannelField::Vox: b = {4, 4, 1}; return true;
    case ChannelField::TxPower: b = big ? Bits{30, 0, 2} : Bits{4, 5, 1}; return true;
    case ChannelField::AdmitCriteria: b = {4, 6, 2}; return true;
    case ChannelField::InCallCriteria: b = {5, 4, 2}; return true;
    case ChannelField::NonQt: b = {5, 6, 2}; return true;
    case ChannelField::TxTimeout: b = {8, 0, 8}; return true;
    case ChannelField::TxRekeyDelay: b = {9, 0, 8}; return true;
    case ChannelField::EmergencySystem: b = {10, 0, 8}; return true;
    case ChannelField::ScanList: b = {11, 0, 8}; return true;
    case ChannelField::GroupList: b = {12, 0, 8}; return true;
    case ChannelField::GpsSystem: b = {13, 0, 5}; return true;
    case ChannelField::RxSignalling: b = {28, 0, 8}; return true;
    case ChannelField::TxSignalling: b = {29, 0, 8}; return true;
    case ChannelField::FrequencyStep: b = {32, 0, 4}; return true;
    default: break;
    }
    // Decode1..Decode8 map to bits 0..7 of byte 14 by their distance from Decode1, so Decode3
    // gives bit 2; this needs the eight enumerators to stay contiguous and in order.
    if (f >= ChannelField::Decode1 && f <= ChannelField::Decode8) {
        b = {14, int(f) - int(ChannelField::Decode1), 1};
        return true;
    }
    return false;
}

// Toggles stored with 0 meaning on.
bool InvertedBit(ChannelField f, Bits& b) {
    switch (f) {
    case ChannelField::CompressedUdpHeader: b = {3, 6, 1}; return true;
    case ChannelField::DisplayPttId: b = {3, 7, 1}; return true;
    case ChannelField::TxGpsInfo: b = {31, 0, 1}; return true;
    case ChannelField::RxGpsInfo: b = {31, 1, 1}; return true;
    default: return false;
    }
}

} // namespace

int64_t GetChannelField(const uint8_t* r, int32_t model, ChannelField f) {
    Bits b;
    if (PlainBits(f, model, b)) return GetBits(r[b.byte], b.first, b.count);
    // A stored 1 reads as 0 (off) and a stored 0 as 1 (on).
    if (InvertedBit(f, b)) return GetBits(r[b.byte], b.first, 1) ? 0 : 1;
    switch (f) {
    // The type sits in bits 4-5 of byte 2 and the index in bits 0-3; type 2 with index 5 reads as
    // 205.
    case ChannelField::Privacy: return int64_t(GetBits(r[2], 4, 2)) * 100 + GetBits(r[2], 0, 4);
    case ChannelField::Contact: return GetLE16(r + 6);
    case ChannelField::RxFrequency: return GetLE32(r + 16);
    case ChannelField::TxFrequency: return GetLE32(r + 20);
    case ChannelField::RxTone:
    case ChannelField::TxTone: {
        const uint16_t t = GetLE16(r + (f == ChannelField::RxTone ? 24 : 26));
        // A stored 0 is reported as 0xFFFF, so both read as one value; writing stores the value as
        // given.
        return t == 0 ? 0xFFFF : t;
    }
    case ChannelField::Dcdm:
        // Bit 3 set means Off whatever bit 4 holds; otherwise bit 4 chooses MS (2) over Leader
        // (1).
        if (r[31] & 0x08) return 0;
        return (r[31] & 0x10) ? 2 : 1;
    default: return 0;
    }
}

void SetChannelField(uint8_t* r, int32_t model, ChannelField f, int64_t v) {
    Bits b;
    if (PlainBits(f, model, b)) { SetBits(r[b.byte], b.first, b.count, unsigned(v)); return; }
    if (InvertedBit(f, b)) { SetBits(r[b.byte], b.first, 1, v ? 0u : 1u); return; }
    switch (f) {
    case ChannelField::Privacy: {
        unsigned type = 0, index = 0;
        // Any value outside 100..115 and 200..207 stores type 0 with index 0; 203 stores type 2
        // with index 3.
        if (v >= 100 && v <= 115) { type = 1; index = unsigned(v - 100); }
        else if (v >= 200 && v <= 207) { type = 2; index = unsigned(v - 200); }
        SetBits(r[2], 4, 2, type);
        SetBits(r[2], 0, 4, index);
        break;
    }
    case ChannelField::Contact: PutLE16(r + 6, uint16_t(v)); break;
    case ChannelField::RxFrequency: PutLE32(r + 16, uint32_t(v)); break;
    case ChannelField::TxFrequency: PutLE32(r + 20, uint32_t(v)); break;
    case ChannelField::RxTone: PutLE16(r + 24, uint16_t(v)); break;
    case ChannelField::TxTone: PutLE16(r + 26, uint16_t(v)); break;
    case ChannelField::Dcdm:
        // Off sets only bit 3 and leaves bit 4 as it was; Leader clears both bits; any other value
        // clears bit 3 and sets bit 4.
        if (v == 0) r[31] |= 0x08;
        else if (v == 1) r[31] &= uint8_t(~0x18);
        else { r[31] &= uint8_t(~0x08); r[31] |= 0x10; }
        break;
    default: break;
    }
}

MergedField MergeChannelField(const c_codeplug& slot, const std::vector<int>& rows, ChannelField field) {
    MergedField m;
    const auto& v = slot.views;
    if (!v.channels) return m;
    for (int row : rows) {
        // Rows outside the channel table are ignored, so a list that is empty or holds no valid
        // row leaves any false.
        if (row < 0 || row >= v.channelCount) continue;
        const int64_t x = GetChannelField(v.channels[row].b, slot.model, field);
        if (!m.any) { m.any = true; m.value = x; }
        else if (x != m.value) { m.mixed = true; break; }
    }
    return m;
}

std::vector<MergedField> MergeAllChannelFields(const std::vector<const uint8_t*>& records, int32_t model) {
    std::vector<MergedField> all(static_cast<size_t>(ChannelField::Count));
    size_t mixedCount = 0;
    for (const uint8_t* r : records) {
        for (size_t f = 0; f < all.size(); ++f) {
            MergedField& m = all[f];
            // A field already mixed is skipped, so mixedCount counts each field once and can reach
            // all.size() only when every field differs somewhere.
            if (m.mixed) continue;
            const int64_t x = GetChannelField(r, model, ChannelField(f));
            if (!m.any) { m.any = true; m.value = x; }
            else if (x != m.value) { m.mixed = true; ++mixedCount; }
        }
        // Once every field is mixed, no later record can change the result.
        if (mixedCount == all.size()) break;   // nothing more to learn
    }
    return all;
}

std::vector<MergedField> MergeAllChannelFields(const c_codeplug& slot, const std::vector<int>& rows) {
    std::vector<const uint8_t*> records;
    const auto& v = slot.views;
    if (v.channels) {
        records.reserve(rows.size());
        for (int row : rows)
            if (row >= 0 && row < v.channelCount) records.push_back(v.channels[row].b);
    }
    return MergeAllChannelFields(records, slot.model);
}

void WriteChannelField(c_codeplug& slot, const std::vector<int>& rows, ChannelField field, int64_t value) {
    const auto& v = slot.views;
    if (!v.channels) return;
    for (int row : rows)
        if (row >= 0 && row < v.channelCount) SetChannelField(v.channels[row].b, slot.model, field, value);
}
