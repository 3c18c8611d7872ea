#pragma once
#include <cstdint>
#include <vector>
#include "codeplug/fields/field_table.h"

struct c_codeplug;
class CUserInterface;

// Records that hold references into a record list: where they are in a slot,
// the field table that says which of their fields refer to which list, and
// how one is reset or deleted when the record it names goes.
struct HolderList {
    const char* name;
    int (*count)(const c_codeplug&);                      // 0 when the slot lacks them
    uint8_t* (*record)(c_codeplug&, int index);
    uint8_t* (*extension)(c_codeplug&, int index);        // null: none
    int nameOffset;                                       // the in-use test; -1: fixed entries
    const FieldTable& (*table)(const c_codeplug&);
    void (*reset)(c_codeplug&, int index);                // writes the blank entry; may be null
    int (*remove)(c_codeplug&, int number, CUserInterface*);   // deletes holder `number`; may be null
};

namespace holders {
extern const HolderList kChannels;
extern const HolderList kZones;
extern const HolderList kScanLists;
extern const HolderList kGroupLists;
extern const HolderList kEmergencySystems;
extern const HolderList kDtmfDecodeEntries;
extern const HolderList kGpsSystems;
extern const HolderList kOneTouchEntries;
extern const HolderList kQuickContacts;
}

// Every holder list above.
const std::vector<const HolderList*>& AllHolderLists();

// How many holders from the first are in use, up to the first not in use
// (fixed entries are always in use).
int HoldersInUse(const HolderList& holders, c_codeplug& slot);
