#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "codeplug/lists/record_list.h"
#include "codeplug/references/reference_holders.h"

// The references into a record list, stated as data: which holders refer to
// it through which fields of their tables, and what inserting, moving and
// deleting a record of the list does to them.

// Which holders a renumbering visits.
enum class Visit {
    All,               // every holder
    UsedOnMove,        // a move only the holders in use
    UsedUnlessDelete,  // insert and move only the holders in use, delete every one
};

// Whose reference is renumbered.
enum class Renumbers {
    Every,              // every visited holder's
    OnlyCalling,        // only a holder that `calls` the list
    OnlyCallingOnMove,  // insert and delete every one's; a move only a calling one's
};

// What deleting the referenced record does to a holder that names it (before
// the renumbering; `Nothing` leaves it to the renumbering).
enum class OnDelete {
    Nothing,
    ClearField,      // the field becomes `cleared`
    ResetHolder,     // the holder becomes its blank entry (HolderList::reset)
    DeleteHolder,    // the holder leaves its own list (HolderList::remove)
    DropMembers,     // every slot naming it leaves the member list; the rest move up
    DropFirstMember, // the first slot naming it leaves the member list
};

struct DeclaredReference {
    std::string list;                  // the list referred to, as the tables' `refersTo` names it
    const HolderList* holders = nullptr;
    // The holder's fields that are meant; empty: every field of its table that refers to `list`.
    std::vector<std::string> fields;
    // Text after the count in the delete question (" zones "); empty: not counted.
    std::string questionLabel;
    // Whether a holder uses its reference now (a digital channel, a one-touch
    // entry by its mode); null: always. Only such holders are counted and dropped.
    bool (*calls)(const uint8_t* holder) = nullptr;
    // Whether deleting record `number` concerns the holders at all (a revert
    // channel only when the channel is digital); null: always.
    bool (*concerns)(c_codeplug& slot, int number) = nullptr;
    OnDelete onDelete = OnDelete::Nothing;
    Visit visit = Visit::All;
    Renumbers renumbers = Renumbers::Every;
    uint16_t cleared = 0;              // a reference to a deleted record becomes this
    bool keepsDeleted = false;         // ... or keeps its number
    bool clearsStrayOnDelete = false;  // a delete clears a value above the list's capacity too
    // Member lists after a delete: valid members first and zeros after (true),
    // or only the deleted members leave (false).
    bool packsMembers = true;
};

// The declared references into `list`, in the order the delete question names them.
const std::vector<DeclaredReference>& ReferencesInto(std::string_view list);

// The fields of the holders' table that the declaration means.
std::vector<const FieldDesc*> DeclaredFields(const DeclaredReference& ref, const c_codeplug& slot);

// Holders that deleting record `number` concerns (the count of the question).
int CountHolders(const DeclaredReference& ref, c_codeplug& slot, int number);
// The same for every record number at once: element n is the count for number n (1 .. capacity).
std::vector<int> CountHoldersOfEach(const DeclaredReference& ref, c_codeplug& slot, int capacity);
// Applies `onDelete` for the records `numbers` (ascending), before they go.
void DropHolders(const DeclaredReference& ref, c_codeplug& slot, const std::vector<int>& numbers);
// Renumbers the holders' references after an insert, move or delete.
void RenumberHolders(const DeclaredReference& ref, c_codeplug& slot, const ListChange& change);
