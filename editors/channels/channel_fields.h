#pragma once
#include <cstdint>
#include <vector>

struct c_codeplug;

// The fields of a channel (or VFO) record as the editors show and write them.
// Values are the stored bits, except where noted.
enum class ChannelField {
    Mode,                 // 0.0-1
    Bandwidth,            // 0.2-3
    AutoScan,             // 0.4
    Squelch,              // 256 KiB: bit 0.5 (1 Normal, 0 Hard); 832 KiB: byte 15 (level)
    LoneWorker,           // 0.7
    TalkAround,           // 1.0
    RxOnly,               // 1.1
    TimeSlot,             // 1.2-3
    ColourCode,           // 1.4-7
    Privacy,              // type * 100 + index (0, 100..115, 200..207)
    PrivateCallConfirmed, // 2.6
    DataCallConfirmed,    // 2.7
    RxRelFreq,            // 3.0-1
    EmergencyAlarmAck,    // 3.3
    CompressedUdpHeader,  // 3.6, 1 = on (stored inverted)
    DisplayPttId,         // 3.7, 1 = on (stored inverted)
    TxRelFreq,            // 4.0-1
    ReverseBurst,         // 4.2
    QtReverse,            // 256 KiB: 4.3; 832 KiB: 5.0-1
    Vox,                  // 4.4
    TxPower,              // 256 KiB: 4.5; 832 KiB: 30.0-1
    AdmitCriteria,        // 4.6-7
    InCallCriteria,       // 5.4-5
    NonQt,                // 5.6-7
    Contact,              // 6..7
    TxTimeout,            // 8
    TxRekeyDelay,         // 9
    EmergencySystem,      // 10
    ScanList,             // 11
    GroupList,            // 12
    GpsSystem,            // 13.0-4
    Decode1, Decode2, Decode3, Decode4, Decode5, Decode6, Decode7, Decode8,   // 14.0 .. 14.7
    RxFrequency,          // 16..19 (BCD)
    TxFrequency,          // 20..23
    RxTone,               // 24..25, 0x0000 read as 0xFFFF
    TxTone,               // 26..27, 0x0000 read as 0xFFFF
    RxSignalling,         // 28
    TxSignalling,         // 29
    TxGpsInfo,            // 31.0, 1 = on (stored inverted)
    RxGpsInfo,            // 31.1, 1 = on (stored inverted)
    Dcdm,                 // 31.3-4: 0 Off, 1 Leader, 2 MS
    FrequencyStep,        // VFO records: 32.0-3
    Count
};

int64_t GetChannelField(const uint8_t* record, int32_t model, ChannelField field);
// Writes only the field's bits.
void SetChannelField(uint8_t* record, int32_t model, ChannelField field, int64_t value);

// The value of a field over several records: all equal, or mixed.
struct MergedField {
    bool any = false;     // at least one record
    bool mixed = false;
    int64_t value = 0;    // valid when any && !mixed
    bool Single() const { return any && !mixed; }
};
MergedField MergeChannelField(const c_codeplug& slot, const std::vector<int>& rows, ChannelField field);
// Every field at once (one pass over the records).
std::vector<MergedField> MergeAllChannelFields(const c_codeplug& slot, const std::vector<int>& rows);
// The same over any channel-layout records (the VFO editor uses it).
std::vector<MergedField> MergeAllChannelFields(const std::vector<const uint8_t*>& records, int32_t model);
// Writes the value into every listed channel of the slot.
void WriteChannelField(c_codeplug& slot, const std::vector<int>& rows, ChannelField field, int64_t value);
