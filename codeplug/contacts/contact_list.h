#pragma once
#include <cstdint>
#include "codeplug/lists/record_list.h"
#include "codeplug/records.h"

struct c_codeplug;
class CUserInterface;

// The contact list as a record-list kind. One-touch entries and number-key
// quick contacts of the buttons block, RX group list members, the channels'
// contact and the GPS systems' contact refer to contacts.
const RecordListKind& ContactListKind();

// Contact record fields.
constexpr int kContactNameOffset = 4;
constexpr int kContactNameUnits = 16;
constexpr uint32_t kHighestDmrId = 16777215;
inline uint32_t ContactDmrId(const uint8_t* r) { return uint32_t(r[0]) | uint32_t(r[1]) << 8 | uint32_t(r[2]) << 16; }
inline void SetContactDmrId(uint8_t* r, uint32_t id) { r[0] = uint8_t(id); r[1] = uint8_t(id >> 8); r[2] = uint8_t(id >> 16); }
inline int ContactCallType(const uint8_t* r) { return r[3] & 0x07; }
inline bool ContactRxTone(const uint8_t* r) { return (r[3] & 0x20) != 0; }
// The call type's display text ("Group call", ... "Unknown").
const char* ContactCallTypeText(int callType);

// InsertContact returns the index used, -1 (no codeplug) or -2 (full). With a
// record given its 36 bytes are copied, else the contact is "New contact".
int InsertContact(c_codeplug& slot, int position, const tyt_code_plug_contact_entry* record = nullptr);
// Returns 0, -1 (no codeplug or number above the capacity), -2 (number below 1) or -3 (answered No).
int DeleteContact(c_codeplug& slot, int number, CUserInterface* ask);
// places > 0 moves towards the start; returns the new 1-based number.
int MoveContact(c_codeplug& slot, int index, int places);
