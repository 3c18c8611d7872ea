// The zones and scan lists join the text export, import, comparison and check.
#include "codeplug/scan_lists.h"
#include "codeplug/text_sections.h"
#include "codeplug/zone_list.h"

namespace {
TextSectionRegistration zones(ZoneTextSection);
TextSectionRegistration scanLists(ScanListTextSection);
}
