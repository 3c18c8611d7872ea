#pragma once
#include <vector>
#include "codeplug/text/text_sections.h"

// The settings blocks and settings lists in the codeplug as text, the
// comparison of two codeplugs and the check, described by the same field
// tables as their editors:
//   basic information, programming stamp, general settings, menu items,
//   buttons (side buttons, one-touch entries, quick contacts), basic privacy
//   keys, enhanced privacy keys, emergency settings, emergency systems,
//   dtmf systems, dtmf encode entries, dtmf decode entries, gps systems.
// The lists of records without names (privacy keys, DTMF and GPS records)
// always hold all their records; a text that lists fewer leaves the others
// as they are.
std::vector<TextSection> SettingsTextSections();

// The text tables where they differ from the editor's own: the editor's
// fields, with the texts the tabs show for the model string, serial number,
// bands, names, keys and DTMF digits; the general settings those of the
// model's layout.
const FieldTable& BasicInfoTextTable();
const FieldTable& GeneralSettingsTextTable(int32_t model);
