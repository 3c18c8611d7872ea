/*
 * Finds the six 4-byte one-touch entries in the slot's button block and clears one of them. Both
 * use the same bounds check.
 */
#include "codeplug/settings/one_touch_entry.h"
#include <cstring>
#include "codeplug/codeplug.h"

uint8_t* OneTouchEntry(c_codeplug& slot, int entry) {
    if (slot.Empty() || !slot.views.buttonSettings || entry < 0 || entry >= kOneTouchEntryCount) return nullptr;
    // Entry 2 is at byte 20 + 2*4 = 28 of the block.
    return slot.views.buttonSettings + kOneTouchEntryOffset + entry * kOneTouchEntrySize;
}

void ClearOneTouchEntry(c_codeplug* slot, int entry) {
    if (!slot) return;
    if (uint8_t* e = OneTouchEntry(*slot, entry)) std::memset(e, 0, kOneTouchEntrySize);
}
