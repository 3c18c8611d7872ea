/*
 * Declares the record initialisers. Those taking a record pointer fill that record with defaults
 * and a trimmed name. Those taking a slot and an index find the record in the slot's views and do
 * nothing when the slot, image, view or index is unusable.
 */
#pragma once
#include <cstdint>
#include <string>
#include "codeplug/records.h"

class CCommon;
struct c_codeplug;

// Blank records of each kind, shared by normalisation, the list engine and the editors.
void InitChannelRecord(int32_t model, int bandACode, tyt_code_plug_channel_entry* record, const std::string& name);
void InitChannelAt(c_codeplug* slot, int index, const std::string& name);
// The colour code is clamped to 0–15 and the time slot to 1–2.
void MakeRepeaterChannel(int32_t model, int bandACode, tyt_code_plug_channel_entry* record, const std::string& name,
                         int timeSlot, int colourCode, uint64_t rxHz, uint64_t txHz);
void InitScanListRecord(tyt_code_plug_scanlist_entry* record, const std::string& name);
void InitContactRecord(tyt_code_plug_contact_entry* record, const std::string& name);
void InitGroupRecord(tyt_code_plug_group_entry* record, const std::string& name);
void InitTextMessageRecord(tyt_code_plug_text_message_entry* record, const std::string& text);
void SetTextMessage(c_codeplug* slot, int index, const std::string& text);
void InitEmergencySystemRecord(tyt_code_plug_emergency_system_entry* record, const std::string& name);
void InitEmergencySystem(c_codeplug* slot, int index, const std::string& name);
