/*
 * Resets one GPS system record to its blank bytes, and does nothing without an image or for an
 * index outside 0 .. kGpsSystemCount-1.
 */
#include "codeplug/settings/gps_system_clear.h"
#include <cstring>
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"

void ClearGpsSystem(c_codeplug* slot, int system) {
    if (!slot || slot->Empty() || !slot->views.gpsSystems || system < 0 || system >= mm::kGpsSystemCount) return;
    uint8_t* g = slot->views.gpsSystems[system].b;
    std::memset(g, 0xFF, kGpsSystemRecordSize);
    // Bytes 0-2 and 4-5 become 0, while byte 3 and bytes 6-15 stay 0xFF.
    g[0] = 0; g[1] = 0; g[2] = 0; g[4] = 0; g[5] = 0;
}
