/*
 * Writes default contents into one record of each list kind. Most initialisers fill the record
 * with 0xFF, or with 0 for group and text message records. They then set single fields through
 * field descriptors and finally the trimmed name. The channel record also takes fixed leading
 * bytes that differ between the two layouts chosen by Is832KModel. The slot-based helpers check
 * the slot, its image, its view and the index, then initialise the record in place; they do
 * nothing when a check fails.
 */
#include "codeplug/lists/record_init.h"
#include <cstring>
#include <vector>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/settings/emergency_fields.h"
#include "codeplug/zones/scan_lists.h"

namespace {
// The channel fields a blank or a repeater channel sets, alike in both layouts.
struct ChannelFields {
    const FieldDesc &name, &rx, &tx, &rxSignalling, &txSignalling, &colourCode, &slot, &mode;
};
// The descriptors are looked up by name once, on the first call, and every later call shares them.
const ChannelFields& Channel() {
    static const ChannelFields f{CommonChannelField("name"),         CommonChannelField("rx frequency"),
                                 CommonChannelField("tx frequency"), CommonChannelField("rx signalling system"),
                                 CommonChannelField("tx signalling system"), CommonChannelField("colour code"),
                                 CommonChannelField("repeater slot"), CommonChannelField("mode")};
    return f;
}
} // namespace

void InitChannelRecord(int32_t model, int bandACode, tyt_code_plug_channel_entry* record, const std::string& name) {
    const ChannelFields& c = Channel();
    uint8_t* r = record->b;
    std::memset(r, 0xFF, sizeof record->b);   // no tones, and the fields below
    SetFieldName(r, c.name, TrimName(name));
    // Fixed bytes of the default channel: analogue, 12.5 kHz, slot 1, colour
    // code 1, 60 s time-out, and the per-layout power/squelch/tail fields.
    const bool big = Is832KModel(model);
    const uint8_t fixed[16] = {0x61, 0x14, 0x00, 0xE1, uint8_t(big ? 0x29 : 0x01), uint8_t(big ? 0xC0 : 0xC3),
                               0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, uint8_t(big ? 0x01 : 0xFF)};
    // The fields written below come after this copy, so any of them that lies inside the first 16
    // bytes gets its own value rather than the fixed one.
    std::memcpy(r, fixed, sizeof fixed);
    // Receive and transmit both start on the default frequency of the band code.
    const uint32_t f = BandDefaultFrequency(bandACode);
    SetField(r, c.rx, f);
    SetField(r, c.tx, f);
    SetField(r, c.rxSignalling, 0);
    SetField(r, c.txSignalling, 0);
    if (big) SetChannelField(r, model, "tx power", 2);   // "Mid"
}

void InitChannelAt(c_codeplug* slot, int index, const std::string& name) {
    if (!slot || slot->image.empty() || !slot->views.channels) return;
    if (index < 0 || index >= slot->views.channelCount) return;
    // The band code is the image byte at mm::kBandA. Out-of-range indices and slots without a
    // channel view are left untouched.
    InitChannelRecord(slot->model, slot->image[mm::kBandA], &slot->views.channels[index], name);
}

void MakeRepeaterChannel(int32_t model, int bandACode, tyt_code_plug_channel_entry* record, const std::string& name,
                         int timeSlot, int colourCode, uint64_t rxHz, uint64_t txHz) {
    InitChannelRecord(model, bandACode, record, name);
    uint8_t* r = record->b;
    // Out-of-range values are clamped rather than refused: colour code 20 becomes 15, and time
    // slot 0 becomes 1.
    colourCode = colourCode < 0 ? 0 : colourCode > 15 ? 15 : colourCode;
    timeSlot = timeSlot < 1 ? 1 : timeSlot > 2 ? 2 : timeSlot;
    const ChannelFields& c = Channel();
    SetField(r, c.colourCode, colourCode);
    SetField(r, c.slot, timeSlot);
    SetField(r, c.mode, kChannelModeDigital);
    // A frequency replaces the band default only when FrequencyFromHz gives a value for it.
    if (auto rx = FrequencyFromHz(rxHz)) SetField(r, c.rx, *rx);
    if (auto tx = FrequencyFromHz(txHz)) SetField(r, c.tx, *tx);
}

void InitScanListRecord(tyt_code_plug_scanlist_entry* record, const std::string& name) {
    uint8_t* r = record->b;
    std::memset(r, 0xFF, sizeof record->b);   // no priority channels, last active channel
    r[38] = 0xF1;   // the byte before the timings, as the radio writes it
    SetField(r, ScanListField("signalling hold time"), 20);   // 500 ms
    SetField(r, ScanListField("priority sample time"), 8);    // 2000 ms
    const FieldDesc& members = ScanListField("members");
    // Every member slot is set to 0, which is not a channel number, so the new list has no
    // members.
    SetReferenceSlots(r, nullptr, members, std::vector<uint16_t>(size_t(ReferenceSlotCount(members, false)), 0));
    SetFieldName(r, ScanListField("name"), TrimName(name));
}

void InitContactRecord(tyt_code_plug_contact_entry* record, const std::string& name) {
    uint8_t* r = record->b;
    std::memset(r, 0xFF, sizeof record->b);
    const std::string n = TrimName(name);
    // With an empty trimmed name, only the call type is set to 0 and the name field stays 0xFF. A
    // named contact becomes a group call with DMR ID 0.
    if (n.empty()) {
        SetContactCallType(r, 0, false);
        return;
    }
    SetContactDmrId(r, 0);
    SetContactCallType(r, kGroupCall, false);
    SetFieldName(r, ContactNameField(), n);
}

void InitGroupRecord(tyt_code_plug_group_entry* record, const std::string& name) {
    std::memset(record->b, 0, sizeof record->b);
    SetFieldName(record->b, *GroupListFieldTable().Find("name"), TrimName(name));
}

void InitTextMessageRecord(tyt_code_plug_text_message_entry* record, const std::string& text) {
    std::memset(record->b, 0, sizeof record->b);
    // The text is stored in the first field of the text message table.
    SetFieldName(record->b, TextMessageFieldTable().fields.front(), TrimName(text));
}

void SetTextMessage(c_codeplug* slot, int index, const std::string& text) {
    if (!slot || slot->image.empty() || !slot->views.textMessages) return;
    // Indices run from 0 to mm::kTextMessageCount − 1; any other index is ignored.
    if (index < 0 || index >= mm::kTextMessageCount) return;
    InitTextMessageRecord(&slot->views.textMessages[index], text);
}

void InitEmergencySystemRecord(tyt_code_plug_emergency_system_entry* record, const std::string& name) {
    uint8_t* r = record->b;
    std::memset(r, 0xFF, sizeof record->b);   // the alarm byte's other bits stay set
    // Each default goes through its column's field descriptor, so only that field's bits change
    // within the 0xFF fill.
    auto set = [r](EmergencyColumn column, int64_t value) { SetField(r, EmergencySystemField(column), value); };
    set(EmergencyColumn::AlarmType, 1);   // "Regular"
    set(EmergencyColumn::AlarmMode, 0);
    set(EmergencyColumn::ImpoliteRetries, 15);
    set(EmergencyColumn::PoliteRetries, 5);
    set(EmergencyColumn::HotMicDuration, 10);
    set(EmergencyColumn::RevertChannel, 0);
    SetFieldName(r, EmergencySystemField(EmergencyColumn::Name), TrimName(name));
}

void InitEmergencySystem(c_codeplug* slot, int index, const std::string& name) {
    if (!slot || slot->image.empty() || !slot->views.emergencySystems) return;
    if (index < 0 || index >= mm::kEmergencySystemCount) return;
    // The record is reached through EmergencySystemRecords(), with the index limited to
    // mm::kEmergencySystemCount.
    InitEmergencySystemRecord(&slot->views.EmergencySystemRecords()[index], name);
}
