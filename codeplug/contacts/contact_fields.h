#pragma once
#include "codeplug/fields/field_table.h"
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

// The three lists in the codeplug as text. The check names contacts whose DMR
// ID is 0.
TextSection ContactTextSection();
TextSection GroupListTextSection();
TextSection TextMessageTextSection();
