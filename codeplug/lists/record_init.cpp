#include "codeplug/lists/record_init.h"
#include <cstring>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"

void InitChannelRecord(int32_t model, int bandACode, tyt_code_plug_channel_entry* record, const std::string& name) {
    uint8_t* r = record->b;
    const bool big = Is832KModel(model);
    std::memset(r, 0xFF, sizeof record->b);
    WriteNameField(r + 32, 16, TrimName(name));
    // Fixed bytes of the default channel: analogue, 12.5 kHz, slot 1, colour
    // code 1, 60 s time-out, and the per-layout power/squelch/tail fields.
    const uint8_t fixed[16] = {0x61, 0x14, 0x00, 0xE1, uint8_t(big ? 0x29 : 0x01), uint8_t(big ? 0xC0 : 0xC3),
                               0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, uint8_t(big ? 0x01 : 0xFF)};
    std::memcpy(r, fixed, sizeof fixed);
    const uint32_t f = BandDefaultFrequency(bandACode);
    PutLE32(r + 16, f);
    PutLE32(r + 20, f);
    std::memset(r + 24, 0xFF, 4);
    r[28] = 0;
    r[29] = 0;
    r[30] = big ? 0xFE : 0xFF;
    r[31] = 0xFF;
}

void InitChannelAt(c_codeplug* slot, int index, const std::string& name) {
    if (!slot || slot->image.empty() || !slot->views.channels) return;
    if (index < 0 || index >= slot->views.channelCount) return;
    InitChannelRecord(slot->model, slot->image[mm::kBandA], &slot->views.channels[index], name);
}

void MakeRepeaterChannel(int32_t model, int bandACode, tyt_code_plug_channel_entry* record, const std::string& name,
                         int timeSlot, int colourCode, uint64_t rxHz, uint64_t txHz) {
    InitChannelRecord(model, bandACode, record, name);
    uint8_t* r = record->b;
    colourCode = colourCode < 0 ? 0 : colourCode > 15 ? 15 : colourCode;
    timeSlot = timeSlot < 1 ? 1 : timeSlot > 2 ? 2 : timeSlot;
    SetBits(r[1], 4, 4, unsigned(colourCode));
    SetBits(r[1], 2, 2, unsigned(timeSlot));
    SetBits(r[0], 0, 2, 2);   // digital
    if (auto rx = FrequencyFromHz(rxHz)) PutLE32(r + 16, *rx);
    if (auto tx = FrequencyFromHz(txHz)) PutLE32(r + 20, *tx);
}

void InitScanListRecord(tyt_code_plug_scanlist_entry* record, const std::string& name) {
    uint8_t* r = record->b;
    std::memset(r, 0xFF, sizeof record->b);
    r[38] = 0xF1;   // sign-bit/hold time defaults
    r[39] = 20;     // 500 ms
    r[40] = 8;      // 2000 ms
    std::memset(r + 42, 0, 62);   // 31 member slots, none
    WriteNameField(r, 16, TrimName(name));
}

void InitContactRecord(tyt_code_plug_contact_entry* record, const std::string& name) {
    uint8_t* r = record->b;
    std::memset(r, 0xFF, sizeof record->b);
    const std::string n = TrimName(name);
    if (n.empty()) {
        r[3] = 0xC0;
        return;
    }
    r[0] = r[1] = r[2] = 0;
    r[3] = 0xC1;   // group call, receive tone off
    WriteNameField(r + 4, 16, n);
}

void InitGroupRecord(tyt_code_plug_group_entry* record, const std::string& name) {
    std::memset(record->b, 0, sizeof record->b);
    WriteNameField(record->b, 16, TrimName(name));
}

void InitTextMessageRecord(tyt_code_plug_text_message_entry* record, const std::string& text) {
    std::memset(record->b, 0, sizeof record->b);
    WriteNameField(record->b, 144, TrimName(text));
}

void SetTextMessage(c_codeplug* slot, int index, const std::string& text) {
    if (!slot || slot->image.empty() || !slot->views.textMessages) return;
    if (index < 0 || index >= mm::kTextMessageCount) return;
    InitTextMessageRecord(&slot->views.textMessages[index], text);
}

void InitEmergencySystemRecord(tyt_code_plug_emergency_system_entry* record, const std::string& name) {
    uint8_t* r = record->b;
    std::memset(r, 0xFF, sizeof record->b);
    r[32] = 0xCD;   // alarm type 1, alarm mode 0, other bits left at 1
    r[33] = 15;
    r[34] = 5;
    r[35] = 10;
    r[36] = 0;
    r[37] = 0;
    WriteNameField(r, 16, TrimName(name));
}

void InitEmergencySystem(c_codeplug* slot, int index, const std::string& name) {
    if (!slot || slot->image.empty() || !slot->views.emergencySystems) return;
    if (index < 0 || index >= mm::kEmergencySystemCount) return;
    InitEmergencySystemRecord(&slot->views.EmergencySystemRecords()[index], name);
}
