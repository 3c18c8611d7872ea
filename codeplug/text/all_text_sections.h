#pragma once
#include "codeplug/text/text_sections.h"

// Every section of the codeplug as text: channels, VFOs, the settings blocks
// and lists, zones, scan lists, contacts, RX group lists and text messages.
TextSectionList AllTextSections();
