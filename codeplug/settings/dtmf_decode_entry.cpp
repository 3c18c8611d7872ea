/*
 * Writes a blank DTMF decode entry into the slot's DTMF block; a null or empty slot, a missing
 * DTMF view or an index outside 0 .. 7 does nothing.
 */
#include "codeplug/settings/dtmf_decode_entry.h"
#include <cstring>
#include "codeplug/codeplug.h"

void ClearDtmfDecodeEntry(c_codeplug* slot, int entry) {
    if (!slot || slot->Empty() || !slot->views.dtmfSettings || entry < 0 || entry >= kDtmfDecodeEntryCount) return;
    uint8_t* e = slot->views.dtmfSettings + kDtmfDecodeEntriesOffset + entry * kDtmfDecodeEntrySize;
    std::memset(e, 0xFF, kDtmfDecodeEntrySize);
    e[0] = 0;
    std::memset(e + 16, 0, 6);
}
