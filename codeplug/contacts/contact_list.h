#pragma once
#include <cstdint>
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/records.h"

struct c_codeplug;
class CUserInterface;

// The contact list as a record-list kind. One-touch entries and number-key
// quick contacts of the buttons block, RX group list members, the channels'
// contact and the GPS systems' contact refer to contacts.
const RecordListKind& ContactListKind();

// The call type's display text ("Group call", ... "Unknown").
const char* ContactCallTypeText(int callType);

// InsertContact returns the index used, -1 (no codeplug) or -2 (full). With a
// record given its 36 bytes are copied, else the contact is "New contact".
int InsertContact(c_codeplug& slot, int position, const tyt_code_plug_contact_entry* record = nullptr);
// Returns 0, -1 (no codeplug or number above the capacity), -2 (number below 1) or -3 (answered No).
int DeleteContact(c_codeplug& slot, int number, CUserInterface* ask);
// places > 0 moves towards the start; returns the new 1-based number.
int MoveContact(c_codeplug& slot, int index, int places);
