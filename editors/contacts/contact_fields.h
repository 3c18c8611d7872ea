#pragma once
#include "codeplug/field_table.h"

// The fields of the contact, RX group list and text message records, read by
// the editors, the command line listing and the contact files.
const FieldTable& ContactFieldTable();     // "dmr id", "call type", "rx tone", "name"
const FieldTable& GroupListFieldTable();   // "name", "member 1" .. "member 32"
const FieldTable& TextMessageFieldTable(); // "text"

// Shortcuts for the fields every user of a contact needs.
const FieldDesc& ContactDmrIdField();
const FieldDesc& ContactCallTypeField();
const FieldDesc& ContactRxToneField();
const FieldDesc& ContactNameField();
