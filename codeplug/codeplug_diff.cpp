/*
 * Compares two codeplugs section by section over the registered text sections and returns one
 * readable line per difference. A section present in only one codeplug gives a single line. A
 * block section is compared field by field. For a list section, the used records of the first
 * codeplug are matched to those of the second, first by equal number and name and then by name
 * alone. Matched records are reported as moved when their numbers differ, then compared field by
 * field. Unmatched records are reported as removed or added.
 */
#include "codeplug_diff.h"
#include <map>
#include "codeplug.h"
#include "field_text.h"
#include "text_sections.h"

namespace {

// Numbers are 1-based, so index 11 of a section with noun "channel" and name "Repeater 1" gives
// "channel 12 Repeater 1". An empty name adds no trailing blank.
std::string RecordLabel(const TextSection& s, int index, const std::string& name) {
    return s.recordNoun + " " + std::to_string(index + 1) + (name.empty() ? "" : " " + name);
}

// One record (or block) of a section in each codeplug.
struct Side {
    // The codeplug that reference lists are resolved against, and the field table of that
    // codeplug's model.
    c_codeplug& slot;
    const FieldTable& table;
    int index;   // -1: a block
    // Raw bytes of the record, from the section's RecordAt. For a block this is record 0.
    const uint8_t* record;
};

// A reference list is shown as the bracketed member list that the section resolves for this side's
// record index. Any other field is read straight from the record bytes.
std::string ValueText(const TextSection& s, const Side& side, const FieldDesc& f) {
    if (f.codec == FieldCodec::ReferenceList) return "[" + MemberListText(s.Members(side.slot, side.index, f)) + "]";
    return FieldValueToText(side.record, f);
}

// Fields are paired by name rather than position, so tables of two models line up. A field only in
// the first table reads "-> (none)". The values are compared as text, so two encodings that print
// the same count as equal.
void DiffFields(const TextSection& s, const Side& a, const Side& b, const std::string& label, std::vector<std::string>& out) {
    for (const FieldDesc& f : a.table.fields) {
        const FieldDesc* g = b.table.Find(f.name);
        const std::string va = ValueText(s, a, f);
        if (!g) {
            out.push_back(label + ": " + f.name + " " + va + " -> (none)");
            continue;
        }
        const std::string vb = ValueText(s, b, *g);
        if (va != vb) out.push_back(label + ": " + f.name + " " + va + " -> " + vb);
    }
    // The second pass reports only fields the first table lacks, since fields in both were
    // compared above.
    for (const FieldDesc& g : b.table.fields)
        if (!a.table.Find(g.name)) out.push_back(label + ": " + g.name + " (none) -> " + ValueText(s, b, g));
}

} // namespace

std::vector<std::string> DiffCodeplugs(c_codeplug& a, c_codeplug& b) {
    std::vector<std::string> out;
    for (const TextSection& s : TextSections()) {
        // A section without a table callback, or whose callback gives null for a model (as
        // ListSection does at zero capacity), counts as absent.
        const FieldTable* ta = s.table ? s.table(a) : nullptr;
        const FieldTable* tb = s.table ? s.table(b) : nullptr;
        // Present means both a field table and a non-null records pointer.
        const bool inA = ta && s.records(a), inB = tb && s.records(b);
        if (!inA && !inB) continue;
        // Present on one side only: one line and no field detail.
        if (inA != inB) {
            out.push_back(s.key + ": only in the " + (inA ? "first" : "second") + " codeplug");
            continue;
        }
        if (!s.IsList()) {
            // A block has no record number, so its index is -1 and its label is the section key.
            DiffFields(s, {a, *ta, -1, s.RecordAt(a, 0)}, {b, *tb, -1, s.RecordAt(b, 0)}, s.key, out);
            continue;
        }
        // Without a name field the names are empty strings, so records match by position alone.
        const FieldDesc* nameA = ta->Find(s.nameField);
        const FieldDesc* nameB = tb->Find(s.nameField);
        // Only the used records take part; the trailing unused ones are never compared.
        const int usedA = s.UsedCount(a), usedB = s.UsedCount(b);
        auto name = [&](c_codeplug& slot, const FieldDesc* f, int i) {
            return f ? GetFieldName(s.RecordAt(slot, i), *f) : std::string();
        };
        std::vector<std::string> namesA(static_cast<size_t>(usedA)), namesB(static_cast<size_t>(usedB));
        for (int i = 0; i < usedA; ++i) namesA[size_t(i)] = name(a, nameA, i);
        for (int i = 0; i < usedB; ++i) namesB[size_t(i)] = name(b, nameB, i);

        // Same number and name first; then by name, in order, among the rest.
        std::vector<int> match(size_t(usedA), -1);
        std::vector<bool> taken(size_t(usedB), false);
        // Pass one pairs equal numbers with equal names. With A = [X, Y] and B = [Y, X] nothing
        // pairs here; pass two then gives X to B's 2 and Y to B's 1, and both are reported as
        // moved.
        for (int i = 0; i < usedA && i < usedB; ++i)
            if (namesA[size_t(i)] == namesB[size_t(i)]) {
                match[size_t(i)] = i;
                taken[size_t(i)] = true;
            }
        // A multimap keeps each B record with a duplicate name as its own candidate. Erasing a
        // candidate once it is taken means no B record matches twice.
        std::multimap<std::string, int> freeB;
        for (int j = 0; j < usedB; ++j)
            if (!taken[size_t(j)]) freeB.emplace(namesB[size_t(j)], j);
        // Records of A pick in ascending order, so earlier ones get the first choice among equal
        // names.
        for (int i = 0; i < usedA; ++i) {
            if (match[size_t(i)] >= 0) continue;
            auto it = freeB.find(namesA[size_t(i)]);
            if (it == freeB.end()) continue;
            match[size_t(i)] = it->second;
            taken[size_t(it->second)] = true;
            freeB.erase(it);
        }
        for (int i = 0; i < usedA; ++i) {
            const std::string label = RecordLabel(s, i, namesA[size_t(i)]);
            const int j = match[size_t(i)];
            if (j < 0) {
                out.push_back(label + ": removed");
                continue;
            }
            // The move line comes first, then the field differences under the same first-codeplug
            // label.
            if (j != i) out.push_back(label + ": moved to " + std::to_string(j + 1));
            DiffFields(s, {a, *ta, i, s.RecordAt(a, i)}, {b, *tb, j, s.RecordAt(b, j)}, label, out);
        }
        // Leftover B records are labelled with their own number and name in the second codeplug.
        for (int j = 0; j < usedB; ++j)
            if (!taken[size_t(j)]) out.push_back(RecordLabel(s, j, namesB[size_t(j)]) + ": added");
    }
    // Empty when every section agrees.
    return out;
}
