/*
 * Compares two codeplugs section by section and turns each disagreement into a CodeplugDifference.
 * A section present in only one codeplug gives a single entry. A block section goes straight to
 * Differences::Fields, and a list section goes through CompareList, which pairs the records of the
 * two lists before their fields are compared. Differences holds the output vector and a per-table
 * cache of whether every field can be compared by bytes, and one instance serves all sections of
 * one comparison. DiffCodeplugs only flattens the result into text lines.
 */
#include "codeplug/text/codeplug_diff.h"
#include <cstring>
#include <unordered_map>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/text/text_sections.h"

namespace {

// Whether a field's text depends on its own bytes alone (offset, ByteCount),
// so that equal bytes show equal texts.
bool TextFromOwnBytes(const FieldDesc& f) {
    // A field with a show function is compared by its rendered text instead of its bytes, as is
    // any codec that the switch does not list.
    if (f.show) return false;
    switch (f.codec) {
    case FieldCodec::Unsigned:
    case FieldCodec::Inverted:
    case FieldCodec::Frequency:
    case FieldCodec::Tone:
    case FieldCodec::Bcd:
    case FieldCodec::Name:
    case FieldCodec::Reference:
    case FieldCodec::Bytes:
    case FieldCodec::DtmfDigits:
        return true;
    case FieldCodec::ReferenceList:   // members also live in the zone extension
        return false;
    }
    return false;
}

bool SameBytes(const uint8_t* ra, const uint8_t* rb, const FieldDesc& f) {
    // Only the field's own span, from its offset for ByteCount bytes, is compared.
    return std::memcmp(ra + f.offset, rb + f.offset, size_t(f.ByteCount())) == 0;
}

// An empty text (a blank intro line) shows as "" so the line still reads.
std::string Shown(const std::string& value) { return value.empty() ? "\"\"" : value; }

// The index is 0-based and the label 1-based: with noun "channel", index 4 and name Home give
// "channel 5 Home".
std::string RecordLabel(const TextSection& s, int index, const std::string& name) {
    return s.recordNoun + " " + std::to_string(index + 1) + (name.empty() ? "" : " " + name);
}

class Differences {
public:
    Differences(const TextSectionList& sections, std::vector<CodeplugDifference>& out)
        : sections(sections), out(out) {}

    void Add(const TextSection& s, const std::string& record, std::string what, int indexA, int indexB) {
        out.push_back({s.key, record, std::move(what), indexA, indexB});
    }

    void Fields(const TextSection& s, c_codeplug& a, const FieldTable& ta, const uint8_t* ra, c_codeplug& b,
                const FieldTable& tb, const uint8_t* rb, const std::string& label, int indexA, int indexB) {
        // Member lists are read through the section's Members lookup at each codeplug's own index,
        // and every other field is rendered from its record bytes.
        auto valueA = [&](const FieldDesc& f) {
            if (f.codec == FieldCodec::ReferenceList) return "[" + MemberListText(sections.Members(s, a, indexA, f)) + "]";
            return FieldValueToText(ra, f);
        };
        auto valueB = [&](const FieldDesc& f) {
            if (f.codec == FieldCodec::ReferenceList) return "[" + MemberListText(sections.Members(s, b, indexB, f)) + "]";
            return FieldValueToText(rb, f);
        };
        // Equal bytes under the same table show the same texts: most records
        // of two versions of one codeplug end here. Under two tables (two
        // models) each side reads through its own, and a field only one side
        // has is added or removed, never compared as a number.
        const bool sameTable = &ta == &tb;
        // The whole record is compared at once only when every field of the table can be compared
        // by bytes. OwnBytesOnly answers that from its cache.
        if (sameTable && OwnBytesOnly(ta) && std::memcmp(ra, rb, size_t(ta.size)) == 0) return;
        for (const FieldDesc& f : ta.fields) {
            // Under two tables, the second side's field is found by name, so a field at another
            // offset in the other model is still paired.
            const FieldDesc* g = sameTable ? &f : tb.Find(f.name);
            if (sameTable && TextFromOwnBytes(f) && SameBytes(ra, rb, f)) continue;
            const std::string va = valueA(f);
            if (!g) {
                Add(s, label, f.name + " removed (" + Shown(va) + ")", indexA, indexB);
                continue;
            }
            const std::string vb = valueB(*g);
            // Fields are compared as texts, so equal values stored differently by two models give
            // no entry.
            if (va != vb) Add(s, label, f.name + " " + Shown(va) + " -> " + Shown(vb), indexA, indexB);
        }
        if (sameTable) return;
        // This second pass runs only for two tables, and it finds the fields that only the second
        // model has.
        for (const FieldDesc& g : tb.fields)
            if (!ta.Find(g.name)) Add(s, label, g.name + " added (" + Shown(valueB(g)) + ")", indexA, indexB);
    }

private:
    // Caches the answer per table address. Tables are compared by identity here, just as sameTable
    // does.
    bool OwnBytesOnly(const FieldTable& t) {
        auto it = ownBytes.find(&t);
        if (it == ownBytes.end()) {
            bool all = true;
            for (const FieldDesc& f : t.fields) all = all && TextFromOwnBytes(f);
            it = ownBytes.emplace(&t, all).first;
        }
        return it->second;
    }

    const TextSectionList& sections;
    std::vector<CodeplugDifference>& out;
    std::unordered_map<const FieldTable*, bool> ownBytes;
};

void CompareList(const TextSection& s, c_codeplug& a, const FieldTable& ta, c_codeplug& b, const FieldTable& tb,
                 Differences& diff) {
    const FieldDesc* nameA = ta.Find(s.nameField);
    const FieldDesc* nameB = tb.Find(s.nameField);
    // Only used records take part, so records past the used count of either list are never
    // compared.
    const int usedA = s.UsedCount(a), usedB = s.UsedCount(b);
    auto name = [&](c_codeplug& slot, const FieldDesc* f, int i) {
        return f ? GetFieldName(s.RecordAt(slot, i), *f) : std::string();
    };
    std::vector<std::string> namesA(static_cast<size_t>(usedA)), namesB(static_cast<size_t>(usedB));
    for (int i = 0; i < usedA; ++i) namesA[size_t(i)] = name(a, nameA, i);
    for (int i = 0; i < usedB; ++i) namesB[size_t(i)] = name(b, nameB, i);

    // Same number and name first; then by name, in order, among the rest.
    std::vector<int> match(static_cast<size_t>(usedA), -1);
    std::vector<bool> taken(static_cast<size_t>(usedB), false);
    bool allMatched = true;
    for (int i = 0; i < usedA; ++i) {
        // A record stays paired with the record at its own number while the names there agree. One
        // mismatch is enough to start the name pass below.
        if (i < usedB && namesA[size_t(i)] == namesB[size_t(i)]) {
            match[size_t(i)] = i;
            taken[size_t(i)] = true;
        } else {
            allMatched = false;
        }
    }
    if (!allMatched) {
        // Free records of the second list by name, each name's in list order.
        std::unordered_map<std::string, std::vector<int>> freeB;
        // The free records are pushed from the end, so the back of each vector is its lowest
        // number. Example: B names X Z Y with indexes 1 and 2 free gives Y [2] and Z [1]. The A
        // records Y at 1 and Z at 2 then take 2 and 1, and they are reported as "moved to 3" and
        // "moved to 2".
        for (int j = usedB - 1; j >= 0; --j)
            if (!taken[size_t(j)]) freeB[namesB[size_t(j)]].push_back(j);
        for (int i = 0; i < usedA; ++i) {
            if (match[size_t(i)] >= 0) continue;
            auto it = freeB.find(namesA[size_t(i)]);
            // A record whose name has no free match, or whose matches were used up by earlier
            // duplicates, stays unmatched and is reported as removed.
            if (it == freeB.end() || it->second.empty()) continue;
            const int j = it->second.back();
            it->second.pop_back();
            match[size_t(i)] = j;
            taken[size_t(j)] = true;
        }
    }
    for (int i = 0; i < usedA; ++i) {
        const std::string label = RecordLabel(s, i, namesA[size_t(i)]);
        const int j = match[size_t(i)];
        if (j < 0) {
            diff.Add(s, label, "removed", i, -1);
            continue;
        }
        // A moved record still has its fields compared against its new partner.
        if (j != i) diff.Add(s, label, "moved to " + std::to_string(j + 1), i, j);
        diff.Fields(s, a, ta, s.RecordAt(a, i), b, tb, s.RecordAt(b, j), label, i, j);
    }
    // Records of the second list that nothing took are reported last, labelled with their own
    // number and name.
    for (int j = 0; j < usedB; ++j)
        if (!taken[size_t(j)]) diff.Add(s, RecordLabel(s, j, namesB[size_t(j)]), "added", -1, j);
}

} // namespace

std::vector<CodeplugDifference> CompareCodeplugs(const TextSectionList& sections, c_codeplug& a, c_codeplug& b) {
    std::vector<CodeplugDifference> out;
    Differences diff(sections, out);
    for (const TextSection& s : sections) {
        const FieldTable* ta = s.table ? s.table(a) : nullptr;
        const FieldTable* tb = s.table ? s.table(b) : nullptr;
        // A section counts as present only when both its table and its records exist for that
        // codeplug's model.
        const bool inA = ta && s.records(a), inB = tb && s.records(b);
        if (!inA && !inB) continue;
        if (inA != inB) {
            diff.Add(s, s.key, std::string("only in the ") + (inA ? "first" : "second") + " codeplug", -1, -1);
            continue;
        }
        if (!s.IsList()) diff.Fields(s, a, *ta, s.RecordAt(a, 0), b, *tb, s.RecordAt(b, 0), s.key, -1, -1);
        else CompareList(s, a, *ta, b, *tb, diff);
    }
    return out;
}

std::vector<std::string> DiffCodeplugs(const TextSectionList& sections, c_codeplug& a, c_codeplug& b) {
    std::vector<std::string> lines;
    for (const CodeplugDifference& d : CompareCodeplugs(sections, a, b)) lines.push_back(d.Line());
    return lines;
}
