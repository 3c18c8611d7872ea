/*
 * Edits the fixed-capacity record lists of a codeplug slot, each described by a RecordListKind.
 * Used records lie together from index 0, and the first record whose name marks it unused ends the
 * list. Insert, delete and move shift raw record bytes, and any parallel extension records, with
 * MoveBlock. Each shift is then described as a ListChange, so RenumberAll can update every
 * declared reference into the list through RenumberHolders. Deletion may first ask the user when
 * references hold a record, then drops the holders, closes the gaps and reblanks freed records.
 * Indices are 0-based and record numbers 1-based.
 */
#include "codeplug/lists/record_list.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/references/declared_references.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"

// Translates a 1-based record number across a change. On Insert, every number from from+1 to
// capacity goes up one: inserting at index 2 turns 3 into 4 and leaves 2. On Move, record from+1
// becomes to+1 and the numbers between shift one towards the gap: a move from 1 to 4 maps 2 → 5, 3
// → 2, 4 → 3 and 5 → 4.
int ListChange::Map(int c) const {
    if (type == Insert) return (c >= from + 1 && c <= capacity) ? c + 1 : c;
    if (!IsReference(c)) return c;
    if (type == Move) {
        if (c == from + 1) return to + 1;
        const int lo = std::min(from, to) + 1, hi = std::max(from, to) + 1;
        if (c >= lo && c <= hi) return to < from ? c + 1 : c - 1;
        return c;
    }
    // Several deletions: with deleted numbers 2 and 5, number 5 maps to kDeleted, 4 maps to 3 (one
    // deletion below it) and 7 maps to 5.
    if (deletedNumbers && !deletedNumbers->empty()) {
        const auto& d = *deletedNumbers;
        const auto it = std::lower_bound(d.begin(), d.end(), c);
        if (it != d.end() && *it == c) return kDeleted;
        return c - int(it - d.begin());
    }
    const int number = from + 1;   // Delete
    if (c == number) return kDeleted;
    return c > number ? c - 1 : c;
}

bool HasList(const RecordListKind& kind, c_codeplug& slot) {
    // A list exists only for a non-empty slot with a model, a record array and a positive
    // capacity. The callers check this before any RecordAt.
    return !slot.Empty() && slot.model != 0 && kind.records(slot) != nullptr && kind.capacity(slot) > 0;
}

uint8_t* RecordAt(const RecordListKind& kind, c_codeplug& slot, int index) {
    return kind.records(slot) + size_t(index) * kind.recordSize;
}

static uint8_t* ExtensionsOf(const RecordListKind& kind, c_codeplug& slot) {
    return (kind.extensionSize > 0 && kind.extensions) ? kind.extensions(slot) : nullptr;
}

bool IsUsedAt(const RecordListKind& kind, c_codeplug& slot, int index) {
    return IsRecordUsed(RecordAt(kind, slot, index) + kind.nameOffset);
}

int UsedCount(const RecordListKind& kind, c_codeplug& slot) {
    if (!HasList(kind, slot)) return 0;
    const int capacity = kind.capacity(slot);
    int used = 0;
    while (used < capacity && IsUsedAt(kind, slot, used)) ++used;
    return used;
}

// Moves `count` records (with their extensions) from index `src` to `dst`.
static void MoveBlock(const RecordListKind& kind, c_codeplug& slot, int dst, int src, int count) {
    if (count <= 0) return;
    uint8_t* base = kind.records(slot);
    // memmove is needed because the source and target ranges overlap when records shift by one
    // row.
    std::memmove(base + size_t(dst) * kind.recordSize, base + size_t(src) * kind.recordSize,
                 size_t(count) * kind.recordSize);
    if (uint8_t* ext = ExtensionsOf(kind, slot))
        std::memmove(ext + size_t(dst) * kind.extensionSize, ext + size_t(src) * kind.extensionSize,
                     size_t(count) * kind.extensionSize);
}

static void RenumberAll(const RecordListKind& kind, c_codeplug& slot, const ListChange& change) {
    for (const auto& ref : ReferencesInto(kind.listName)) RenumberHolders(ref, slot, change);
}

// The question for record `number` given the holder counts of each declared
// reference ("" when nothing uses it).
static std::string QuestionFor(const RecordListKind& kind, c_codeplug& slot, int number,
                               const std::vector<int>& counts) {
    const auto& refs = ReferencesInto(kind.listName);
    std::string lines;
    // Only a reference with a question label and at least one holder adds a line, using the
    // singular label when the count is 1. If no reference adds a line, the question is empty and
    // no confirmation is needed.
    for (size_t r = 0; r < refs.size(); ++r)
        if (!refs[r].questionLabel.empty() && counts[r] > 0) {
            const std::string& label = refs[r].questionLabel;   // " zones "; one is " zone "
            lines += std::to_string(counts[r]) + (counts[r] == 1 ? SingularOf(label) : label) + "\n";
        }
    if (lines.empty()) return {};
    const std::string name = ReadNameField(RecordAt(kind, slot, number - 1) + kind.nameOffset, kind.nameUnits, number);
    return "\"" + name + "\" is used in .. \n\n" + lines + "\n" + kind.deleteQuestion;
}

int InsertRecord(const RecordListKind& kind, c_codeplug& slot, int position) {
    if (!HasList(kind, slot)) return kListNoCodeplug;
    const int capacity = kind.capacity(slot);
    const int used = UsedCount(kind, slot);
    if (used >= capacity) return kListFull;
    // Only used rows can be inserted before; anything else appends, so the
    // used records stay contiguous.
    int p = position;
    // A position that is negative, at or past capacity, or past the used records appends at
    // `used`.
    if (p < 0 || p >= capacity || p > used) p = used;
    if (p < used) {
        // Example: capacity 5, 3 used, p = 1. References to numbers 2..5 go up one. Records 1..3
        // then shift to 2..4, overwriting the unused last record, and the new record is written at
        // 1.
        RenumberAll(kind, slot, ListChange{ListChange::Insert, p, 0, capacity});
        MoveBlock(kind, slot, p + 1, p, capacity - 1 - p);
    }
    kind.initRecord(slot, p, kind.newRecordName);
    return p;
}

std::string DeleteQuestion(const RecordListKind& kind, c_codeplug& slot, int number) {
    if (!HasList(kind, slot) || number < 1 || number > kind.capacity(slot)) return {};
    std::vector<int> counts;
    for (const auto& ref : ReferencesInto(kind.listName))
        counts.push_back(ref.questionLabel.empty() ? 0 : CountHolders(ref, slot, number));
    return QuestionFor(kind, slot, number, counts);
}

int DeleteRecord(const RecordListKind& kind, c_codeplug& slot, int number, CUserInterface* ask) {
    if (!HasList(kind, slot)) return kListNoCodeplug;
    // `number` is 1-based. A question is asked only when some reference holds the record, and a No
    // leaves the list unchanged.
    if (number < 1 || number > kind.capacity(slot)) return kListNoCodeplug;
    if (ask) {
        const std::string question = DeleteQuestion(kind, slot, number);
        if (!question.empty() && !ask->AskYesNo(question, kind.questionIcon)) return kListAnsweredNo;
    }
    DeleteRecords(kind, slot, {number});
    return 0;
}

int DeleteRecords(const RecordListKind& kind, c_codeplug& slot, std::vector<int> numbers) {
    if (!HasList(kind, slot)) return 0;
    const int capacity = kind.capacity(slot);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    numbers.erase(std::remove_if(numbers.begin(), numbers.end(), [&](int n) { return n < 1 || n > capacity; }),
                  numbers.end());
    if (numbers.empty()) return 0;
    // Kinds that delete one by one go from the highest number down, so at each step the lower
    // numbers still name the same records.
    if (kind.deletesOneByOne && numbers.size() > 1) {
        for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) DeleteRecords(kind, slot, {*it});
        return int(numbers.size());
    }

    // Holders of each deleted record go first, highest number first, while
    // every record is still at its old place.
    for (const auto& ref : ReferencesInto(kind.listName)) DropHolders(ref, slot, numbers);

    // Close the gaps in one pass; the freed records at the end become blank.
    int write = numbers.front() - 1;
    size_t next = 0;
    // Example: capacity 6, numbers 2 and 4. Rows 2, 4 and 5 move to 1, 2 and 3, `write` ends at 4,
    // and rows 4 and 5 are reinitialised.
    for (int read = numbers.front() - 1; read < capacity; ++read) {
        if (next < numbers.size() && numbers[next] == read + 1) { ++next; continue; }
        if (write != read) MoveBlock(kind, slot, write, read, 1);
        ++write;
    }
    for (int i = write; i < capacity; ++i) kind.initRecord(slot, i, "");

    // Every record not in use becomes the blank record just written at the end.
    const uint8_t* blank = RecordAt(kind, slot, capacity - 1);
    uint8_t* ext = ExtensionsOf(kind, slot);
    const uint8_t* blankExt = ext ? ext + size_t(capacity - 1) * kind.extensionSize : nullptr;
    bool anyUsed = false;
    for (int i = 0; i < write; ++i) {
        uint8_t* rec = RecordAt(kind, slot, i);
        if (IsRecordUsed(rec + kind.nameOffset)) { anyUsed = true; continue; }
        if (std::memcmp(rec, blank, kind.recordSize) != 0) std::memcpy(rec, blank, kind.recordSize);
        if (ext) {
            uint8_t* e = ext + size_t(i) * kind.extensionSize;
            if (std::memcmp(e, blankExt, kind.extensionSize) != 0) std::memcpy(e, blankExt, kind.extensionSize);
        }
    }
    // A list is never left without a used record: if none remains, record 0 gets the kind's
    // first-record name.
    if (!anyUsed) kind.initRecord(slot, 0, kind.firstRecordName);

    ListChange change{ListChange::Delete, numbers.front() - 1, 0, capacity};
    // With one number, the change's `from` is enough. With several, Map searches the sorted local
    // `numbers`, which lives until RenumberAll returns.
    if (numbers.size() > 1) change.deletedNumbers = &numbers;
    RenumberAll(kind, slot, change);
    return int(numbers.size());
}

int MoveRecord(const RecordListKind& kind, c_codeplug& slot, int index, int places, std::vector<bool>* selection) {
    if (!HasList(kind, slot)) return index + 1;
    const int capacity = kind.capacity(slot);
    if (index < 0 || index >= capacity || places == 0) return index + 1;
    // A used record stays among the used ones and an unused one among the
    // unused ones, so the list keeps no gaps.
    const int used = UsedCount(kind, slot);
    const int first = index < used ? 0 : used;
    const int last = index < used ? used - 1 : capacity - 1;
    // Positive places move towards index 0. Example: 4 used, index 3, places 5 gives t = clamp(−2,
    // 0, 3) = 0, so records 0..2 move down one and the saved record goes to 0.
    const int t = std::clamp(index - places, first, std::max(last, first));
    if (t == index) return index + 1;

    // The record and its extension are copied out first because MoveBlock overwrites row `index`.
    std::vector<uint8_t> rec(RecordAt(kind, slot, index), RecordAt(kind, slot, index) + kind.recordSize);
    uint8_t* ext = ExtensionsOf(kind, slot);
    std::vector<uint8_t> extRec;
    if (ext) extRec.assign(ext + size_t(index) * kind.extensionSize, ext + size_t(index + 1) * kind.extensionSize);
    if (t < index) MoveBlock(kind, slot, t + 1, t, index - t);
    else MoveBlock(kind, slot, index, index + 1, t - index);
    std::memcpy(RecordAt(kind, slot, t), rec.data(), rec.size());
    if (ext) std::memcpy(ext + size_t(t) * kind.extensionSize, extRec.data(), extRec.size());

    // The selection flags move the same way as the records, but only when the vector covers both
    // rows.
    if (selection && int(selection->size()) > std::max(index, t)) {
        const bool mark = (*selection)[index];
        if (t < index) std::move_backward(selection->begin() + t, selection->begin() + index, selection->begin() + index + 1);
        else std::move(selection->begin() + index + 1, selection->begin() + t + 1, selection->begin() + index);
        (*selection)[t] = mark;
    }
    RenumberAll(kind, slot, ListChange{ListChange::Move, index, t, capacity});
    // Returns the record's new 1-based number, or its old number when nothing moved.
    return t + 1;
}

// Clamps a block move so the block stays within rows 0 .. count − 1. For example, first = 2 with
// places 5 gives 2, and last = 3 with count 6 and places −4 gives −2.
int SelectionMoveDistance(int first, int last, int count, int places) {
    if (places > 0) return std::max(0, std::min(places, first));
    if (places < 0) return -std::max(0, std::min(-places, count - 1 - last));
    return 0;
}

int MoveSelection(const RecordListKind& kind, c_codeplug& slot, std::vector<int>& selected, int places) {
    if (!HasList(kind, slot) || selected.empty() || places == 0) return 0;
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    const int rows = UsedCount(kind, slot);
    if (selected.front() < 0 || selected.back() >= rows) return 0;
    const int d = SelectionMoveDistance(selected.front(), selected.back(), rows, places);
    // Moving up handles the top row first and moving down the bottom row first, so each MoveRecord
    // call passes only unselected rows and the block keeps its order. Each call renumbers
    // references on its own.
    if (d > 0)
        for (int& row : selected) { MoveRecord(kind, slot, row, d); row -= d; }
    else
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) { MoveRecord(kind, slot, *it, d); *it -= d; }
    return std::abs(d);
}

int DeleteSelection(const RecordListKind& kind, c_codeplug& slot, const std::vector<int>& selected,
                    CUserInterface* ask) {
    if (!HasList(kind, slot)) return 0;
    std::vector<int> rows(selected);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int capacity = kind.capacity(slot);
    // Asked bottom-up as if deleted one by one: deleting a record never
    // changes what the question says about a record before it, so the holders
    // are counted once, the answers gathered and the records then go in one pass.
    std::vector<std::vector<int>> countsOfEach;
    // countsOfEach[r][number] holds reference r's holder count for each record number. References
    // without a label get zeros, sized capacity + 1 so the vector can be indexed by number.
    if (ask)
        for (const auto& ref : ReferencesInto(kind.listName))
            countsOfEach.push_back(ref.questionLabel.empty() ? std::vector<int>(size_t(capacity) + 1, 0)
                                                             : CountHoldersOfEach(ref, slot, capacity));
    std::vector<int> numbers;
    std::vector<int> counts(countsOfEach.size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int number = *it + 1;
        if (number < 1 || number > capacity) continue;
        if (ask) {
            for (size_t r = 0; r < countsOfEach.size(); ++r) counts[r] = countsOfEach[r][size_t(number)];
            const std::string question = QuestionFor(kind, slot, number, counts);
            // With noStopsWholeDeletion, a No ends the questions, but the records already accepted
            // (all numbered after this one) are still deleted.
            if (!question.empty() && !ask->AskYesNo(question, kind.questionIcon)) {
                if (kind.noStopsWholeDeletion) break;
                continue;
            }
        }
        numbers.push_back(number);
    }
    return DeleteRecords(kind, slot, numbers);
}

bool RemoveMember(std::vector<uint16_t>& members, int number) {
    // Each occurrence goes; the members after it move up and zeros fill the end.
    const auto end = std::remove(members.begin(), members.end(), uint16_t(number));
    if (end == members.end()) return false;
    std::fill(end, members.end(), uint16_t(0));
    return true;
}

bool RenumberMembers(std::vector<uint16_t>& members, const ListChange& change) {
    bool changed = false;
    for (auto& m : members) {
        if (!change.IsReference(m)) continue;
        const int n = change.Map(m);
        if (n == m) continue;
        m = n == ListChange::kDeleted ? 0 : uint16_t(n);
        changed = true;
    }
    // After a deletion the list is packed: only values the change counts as references are kept,
    // in order, and zeros fill the end.
    if (changed && change.type == ListChange::Delete) {
        std::vector<uint16_t> packed;
        packed.reserve(members.size());
        for (auto m : members) if (change.IsReference(m)) packed.push_back(m);
        packed.resize(members.size(), 0);
        members.swap(packed);
    }
    return changed;
}
