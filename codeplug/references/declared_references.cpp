/*
 * Applies a record list's declared references to a slot: it finds which holder fields point into
 * the list, counts the holders a deletion concerns, acts on them before a delete, and renumbers
 * them after an insert, move or delete. Each public function first takes the fields from
 * DeclaredFields, then walks the holders through HolderList's count, record and extension
 * callbacks. A delete calls DropHolders while the records still exist, then RenumberHolders with
 * the ListChange. Plain fields and member lists (the ReferenceList codec) follow separate paths
 * throughout.
 */
#include "codeplug/references/declared_references.h"
#include <algorithm>
#include "codeplug/codeplug.h"

namespace {

bool IsMemberList(const FieldDesc& f) { return f.codec == FieldCodec::ReferenceList; }

uint8_t* ExtensionOf(const HolderList& h, c_codeplug& slot, int index) {
    return h.extension ? h.extension(slot, index) : nullptr;
}

// A member-list field is tested through its reference slots; a plain field holds the number only
// when equal to it.
bool Holds(const uint8_t* record, const uint8_t* extension, const FieldDesc& f, int number) {
    return IsMemberList(f) ? ReferenceSlotsHold(record, extension, f, number) : GetField(record, f) == number;
}

// A null `calls` means every holder counts as using its reference.
bool Calls(const DeclaredReference& ref, const uint8_t* record) { return !ref.calls || ref.calls(record); }

void RenumberField(uint8_t* record, const FieldDesc& f, const DeclaredReference& ref, const ListChange& change) {
    const int64_t c = GetField(record, f);
    // With clearsStrayOnDelete, a delete also clears an out-of-range value, e.g. 3001 in a
    // 3000-record list becomes `cleared`; the field is written only when it differs.
    if (change.type == ListChange::Delete && ref.clearsStrayOnDelete && c > change.capacity) {
        if (c != ref.cleared) SetField(record, f, ref.cleared);
        return;
    }
    // Zero and any other value outside 1 .. capacity is left as it is.
    if (!change.IsReference(int(c))) return;
    int n = change.Map(int(c));
    if (n == c) return;
    // A reference to the deleted record keeps its number when keepsDeleted is set and otherwise
    // becomes `cleared`.
    if (n == ListChange::kDeleted) {
        if (ref.keepsDeleted) return;
        n = ref.cleared;
    }
    SetField(record, f, n);
}

void RenumberMemberList(uint8_t* record, uint8_t* extension, const FieldDesc& f, const DeclaredReference& ref,
                        const ListChange& change) {
    std::vector<uint16_t> slots = GetReferenceSlots(record, extension, f);
    // Packing is left to RenumberMembers, and the slots are written back only when it reports a
    // change.
    if (ref.packsMembers) {
        if (RenumberMembers(slots, change)) SetReferenceSlots(record, extension, f, slots);
        return;
    }
    // Only the members naming a deleted record leave; every other slot keeps its order.
    std::vector<uint16_t> renumbered;
    renumbered.reserve(slots.size());
    for (uint16_t c : slots) {
        const int n = change.IsReference(c) ? change.Map(c) : c;
        if (n != ListChange::kDeleted) renumbered.push_back(uint16_t(n));
    }
    // Zeros pad the end so the slot count stays the same; zeros already inside the list keep their
    // places.
    renumbered.resize(slots.size(), 0);
    if (renumbered != slots) SetReferenceSlots(record, extension, f, renumbered);
}

} // namespace

std::vector<const FieldDesc*> DeclaredFields(const DeclaredReference& ref, const c_codeplug& slot) {
    std::vector<const FieldDesc*> fields;
    for (const FieldDesc& f : ref.holders->table(slot).fields) {
        // Only fields whose refersTo names this list qualify; an empty ref.fields keeps all of
        // them.
        if (f.refersTo != ref.list) continue;
        if (ref.fields.empty() || std::find(ref.fields.begin(), ref.fields.end(), f.name) != ref.fields.end())
            fields.push_back(&f);
    }
    return fields;
}

int CountHolders(const DeclaredReference& ref, c_codeplug& slot, int number) {
    // When `concerns` rejects the number, no holder is counted.
    if (ref.concerns && !ref.concerns(slot, number)) return 0;
    const HolderList& h = *ref.holders;
    const auto fields = DeclaredFields(ref, slot);
    const int count = h.count(slot);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = h.record(slot, i);
        if (!Calls(ref, record)) continue;
        const uint8_t* extension = ExtensionOf(h, slot, i);
        for (const FieldDesc* f : fields)
            if (Holds(record, extension, *f, number)) { ++n; break; }
    }
    return n;
}

std::vector<int> CountHoldersOfEach(const DeclaredReference& ref, c_codeplug& slot, int capacity) {
    std::vector<int> counts(size_t(capacity) + 1, 0);
    // Holders are visited in ascending order, so countedBy[v] == i means holder i has already
    // counted v.
    std::vector<int> countedBy(size_t(capacity) + 1, -1);   // a holder counts once per number
    const HolderList& h = *ref.holders;
    const auto fields = DeclaredFields(ref, slot);
    const int count = h.count(slot);
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = h.record(slot, i);
        if (!Calls(ref, record)) continue;
        auto note = [&](int64_t v) {
            if (v < 1 || v > capacity || countedBy[size_t(v)] == i) return;
            countedBy[size_t(v)] = i;
            ++counts[size_t(v)];
        };
        const uint8_t* extension = ExtensionOf(h, slot, i);
        for (const FieldDesc* f : fields) {
            if (IsMemberList(*f))
                for (uint16_t v : GetReferenceSlots(record, extension, *f)) note(v);
            else
                note(GetField(record, *f));
        }
    }
    // `concerns` is applied after counting, and only to numbers with a nonzero count.
    if (ref.concerns)
        for (int n = 1; n <= capacity; ++n)
            if (counts[size_t(n)] && !ref.concerns(slot, n)) counts[size_t(n)] = 0;
    return counts;
}

void DropHolders(const DeclaredReference& ref, c_codeplug& slot, const std::vector<int>& numbers) {
    if (ref.onDelete == OnDelete::Nothing || numbers.empty()) return;
    const HolderList& h = *ref.holders;
    const auto fields = DeclaredFields(ref, slot);
    // The numbers must be ascending, so back() is the largest and sizes the goes table.
    const int top = numbers.back();
    std::vector<char> goes(size_t(top) + 1, 0);
    // A number counts as going only when `concerns` allows it (or is null).
    for (int n : numbers) goes[size_t(n)] = !ref.concerns || ref.concerns(slot, n);
    auto going = [&](int64_t v) { return v >= 1 && v <= top && goes[size_t(v)]; };
    const int count = h.count(slot);

    if (ref.onDelete == OnDelete::DeleteHolder) {
        // Each deletion renumbers the holders' own referrers, so they go one
        // at a time: the highest number first, the last holder first.
        for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
            if (!goes[size_t(*it)]) continue;
            // Scanning from the last holder down keeps the indices of the holders still to visit
            // valid after a removal; remove takes the 1-based number i + 1.
            for (int i = count - 1; i >= 0; --i) {
                const uint8_t* record = h.record(slot, i);
                if (!Calls(ref, record)) continue;
                const uint8_t* extension = ExtensionOf(h, slot, i);
                if (std::any_of(fields.begin(), fields.end(), [&](const FieldDesc* f) { return Holds(record, extension, *f, *it); }))
                    h.remove(slot, i + 1, nullptr);
            }
        }
        return;
    }

    std::vector<int> droppedBy(size_t(top) + 1, -1);   // DropFirstMember: the holder that dropped it
    for (int i = 0; i < count; ++i) {
        uint8_t* record = h.record(slot, i);
        if (!Calls(ref, record)) continue;
        uint8_t* extension = ExtensionOf(h, slot, i);
        bool reset = false;
        for (const FieldDesc* f : fields) {
            // A plain field is written only under ClearField and marks the holder under
            // ResetHolder; the member-dropping modes leave it alone.
            if (!IsMemberList(*f)) {
                if (!going(GetField(record, *f))) continue;
                if (ref.onDelete == OnDelete::ClearField) SetField(record, *f, ref.cleared);
                reset = reset || ref.onDelete == OnDelete::ResetHolder;
                continue;
            }
            std::vector<uint16_t> slots = GetReferenceSlots(record, extension, *f);
            // Under ResetHolder, any going member resets the whole holder, and the slots
            // themselves are not edited.
            if (ref.onDelete == OnDelete::ResetHolder) {
                reset = reset || std::any_of(slots.begin(), slots.end(), going);
                continue;
            }
            std::vector<uint16_t> kept;
            kept.reserve(slots.size());
            for (uint16_t v : slots) {
                // DropMembers removes every going slot. DropFirstMember removes only the first one
                // per holder, because droppedBy[v] then equals i: deleting 4 turns [4, 4, 7] into
                // [4, 7, 0].
                if (going(v) && (ref.onDelete == OnDelete::DropMembers || droppedBy[v] != i)) {
                    droppedBy[v] = i;
                    continue;
                }
                kept.push_back(v);
            }
            if (kept.size() == slots.size()) continue;
            // The kept slots are padded with zeros back to the original length before being
            // written.
            kept.resize(slots.size(), 0);
            SetReferenceSlots(record, extension, *f, kept);
        }
        // Holders with going references are reset only when the HolderList provides a reset
        // callback.
        if (reset && h.reset) h.reset(slot, i);
    }
}

void RenumberHolders(const DeclaredReference& ref, c_codeplug& slot, const ListChange& change) {
    const HolderList& h = *ref.holders;
    const auto fields = DeclaredFields(ref, slot);
    const bool move = change.type == ListChange::Move;
    // UsedOnMove limits only moves to holders in use; UsedUnlessDelete limits inserts and moves,
    // so a delete still visits every holder.
    const bool usedOnly = (ref.visit == Visit::UsedOnMove && move) ||
                          (ref.visit == Visit::UsedUnlessDelete && change.type != ListChange::Delete);
    const bool callingOnly = ref.renumbers == Renumbers::OnlyCalling ||
                             (ref.renumbers == Renumbers::OnlyCallingOnMove && move);
    // With usedOnly, the loop visits only the first HoldersInUse holders.
    const int limit = usedOnly ? HoldersInUse(h, slot) : h.count(slot);
    for (int i = 0; i < limit; ++i) {
        uint8_t* record = h.record(slot, i);
        if (callingOnly && !Calls(ref, record)) continue;
        uint8_t* extension = ExtensionOf(h, slot, i);
        for (const FieldDesc* f : fields) {
            if (IsMemberList(*f)) RenumberMemberList(record, extension, *f, ref, change);
            else RenumberField(record, *f, ref, change);
        }
    }
}
