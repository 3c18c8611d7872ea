#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "codeplug/user_interface.h"

struct c_codeplug;

// One change of a record list, as seen by the references pointing into it.
// Numbers are 1-based; 0 is "none" and a value above the capacity is no reference.
struct ListChange {
    enum Type { Insert, Move, Delete };
    Type type = Insert;
    int from = 0;        // Insert: new record's index; Move: old index; Delete: deleted number - 1
    int to = 0;          // Move: new index
    int capacity = 0;    // capacity of the changed list
    // Delete of several records at once: their numbers, ascending (else `from` + 1 alone).
    const std::vector<int>* deletedNumbers = nullptr;

    static constexpr int kDeleted = -1;
    // The new number of a reference c, kDeleted when it pointed at the deleted record.
    int Map(int c) const;
    // Whether c is a reference into the list at all (1 .. capacity).
    bool IsReference(int c) const { return c >= 1 && c <= capacity; }
};

// Everything the list operations need to know about one kind of record list.
struct RecordListKind {
    std::string clipboardFormat;    // registered format name; empty: no clipboard
    std::string mimeType;           // private MIME type of the format in the GUI
    int recordSize = 0;
    int extensionSize = 0;          // zones: the extension record that travels with each record
    int nameOffset = 0;             // where the used-record test looks
    int nameUnits = 16;             // length of the name field (text messages: 144)
    std::function<uint8_t*(c_codeplug&)> records;
    std::function<int(const c_codeplug&)> capacity;
    std::function<uint8_t*(c_codeplug&)> extensions;   // may be empty or return null
    // Writes the kind's blank record (with its extension) named `name` at `index`.
    std::function<void(c_codeplug&, int index, const std::string& name)> initRecord;
    std::string newRecordName;      // Add and Insert
    std::string firstRecordName;    // given when the list would be left empty
    std::string deleteQuestion;     // last line of the delete question
    MsgIcon questionIcon = MsgIcon::Question;
    bool noStopsWholeDeletion = true;   // false: a No skips only that record
    // Several records go one at a time, highest number first, each with its
    // own renumbering: a reference the kind leaves on a deleted record (an
    // analogue channel's emergency system) moves down with the later deletions.
    bool deletesOneByOne = false;
    // The list's name as the field tables' references name it ("channels"):
    // the references into it are declared under that name.
    std::string listName;
    // Run after a paste (zones validate their members).
    std::function<void(c_codeplug&)> afterPaste;
};

// Result codes of the list operations.
enum RecordListResult {
    kListNoCodeplug = -1,
    kListFull = -2,
    kListAnsweredNo = -3,
};

// Whether the kind's list exists in this slot.
bool HasList(const RecordListKind& kind, c_codeplug& slot);
uint8_t* RecordAt(const RecordListKind& kind, c_codeplug& slot, int index);
bool IsUsedAt(const RecordListKind& kind, c_codeplug& slot, int index);
// Index of the first record not in use (= number of used records).
int UsedCount(const RecordListKind& kind, c_codeplug& slot);

// Inserts a new record at `position` (-1 or out of range: after the last used).
// Returns its index, kListNoCodeplug or kListFull.
int InsertRecord(const RecordListKind& kind, c_codeplug& slot, int position);
// Deletes record `number` (1-based). With `ask` set, a record that others use
// is deleted only after a Yes. Returns 0, kListNoCodeplug (bad number too) or kListAnsweredNo.
int DeleteRecord(const RecordListKind& kind, c_codeplug& slot, int number, CUserInterface* ask);
// Deletes several records without asking: the same as deleting them one by
// one from the highest number down, with the references renumbered once.
// Numbers outside 1 .. capacity are ignored. Returns how many were deleted.
int DeleteRecords(const RecordListKind& kind, c_codeplug& slot, std::vector<int> numbers);
// The delete question for record `number`, or "" when nothing uses it.
std::string DeleteQuestion(const RecordListKind& kind, c_codeplug& slot, int number);
// Moves record `index` by `places` (> 0 towards the start). `selection`, when
// given, holds one mark per record and moves with the records. Returns the new 1-based number.
int MoveRecord(const RecordListKind& kind, c_codeplug& slot, int index, int places,
               std::vector<bool>* selection = nullptr);

// Selections are sorted record indices.
// How far a selection spanning rows first .. last of `count` rows moves for
// `places` (> 0 towards the start): as far as the list allows, signed like `places`.
int SelectionMoveDistance(int first, int last, int count, int places);
// Moves the selected records by `places` (> 0 towards the start) as one block
// as far as the list allows; updates `selected`. Returns the distance moved.
int MoveSelection(const RecordListKind& kind, c_codeplug& slot, std::vector<int>& selected, int places);
// Deletes the selected records bottom-up, asking through `ask`. Returns the
// number of records deleted.
int DeleteSelection(const RecordListKind& kind, c_codeplug& slot, const std::vector<int>& selected,
                    CUserInterface* ask);

// Member lists (zones, scan lists).
// Removes every occurrence of `number`: later members move up one place, the
// last slot becomes 0. Returns whether anything changed.
bool RemoveMember(std::vector<uint16_t>& members, int number);
// Renumbers the valid members (1 .. capacity) and packs the list (valid
// members first, zeros after) when anything changed. Deleted members are dropped.
bool RenumberMembers(std::vector<uint16_t>& members, const ListChange& change);
