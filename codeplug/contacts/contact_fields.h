#pragma once
#include <cstdint>
#include <string>
#include "codeplug/fields/field_table.h"
#include "codeplug/records.h"
#include "codeplug/text/text_sections.h"

// The fields of the contact, RX group list and text message records, read by
// the editors, the command line listing and the contact files.
const FieldTable& ContactFieldTable();     // "dmr id", "call type", "rx tone", "name"
const FieldTable& GroupListFieldTable();   // "name", "members" (32 contact slots)
const FieldTable& TextMessageFieldTable(); // "text"

// Shortcuts for the fields every user of a contact needs.
const FieldDesc& ContactDmrIdField();
const FieldDesc& ContactCallTypeField();
const FieldDesc& ContactRxToneField();
const FieldDesc& ContactNameField();

// Typed reads and writes of those fields.
constexpr uint32_t kHighestDmrId = 16777215;
constexpr int kContactNameUnits = 16;
// The values of "call type" the program makes contacts with.
constexpr int kGroupCall = 1;
constexpr int kPrivateCall = 2;
uint32_t ContactDmrId(const uint8_t* record);
void SetContactDmrId(uint8_t* record, uint32_t id);
int ContactCallType(const uint8_t* record);
bool ContactRxTone(const uint8_t* record);
// Whether a contact is in use (it has a name), and its name.
bool ContactInUse(const uint8_t* record);
std::string ContactName(const uint8_t* record, int numberAsDefault = -1);
// Writes the call type's byte whole: the call type, the receive tone, and the
// byte's other bits as the radio keeps them (6 and 7 set, 3 and 4 clear).
void SetContactCallType(uint8_t* record, int callType, bool rxTone);
// A whole contact record: the DMR ID, the call type (tone off) and the name.
tyt_code_plug_contact_entry MakeContact(uint32_t dmrId, int callType, const std::string& name);

// The three lists in the codeplug as text. The check names contacts whose DMR
// ID is 0.
TextSection ContactTextSection();
TextSection GroupListTextSection();
TextSection TextMessageTextSection();
