/*
 * Walks every section this model has. Block sections are checked as one record, and list sections
 * record by record over their used records. For each record it flags references and member numbers
 * that point past the target list's used records, flags names repeated within a list, and then
 * runs the section's own check hook. The used count of each referenced list is computed when first
 * needed and shared by all sections through one map, so a list that many records refer to is
 * counted only once.
 */
#include "codeplug/text/codeplug_check.h"
#include <map>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/text/text_sections.h"

namespace {

// Used records per list, counted once.
using UsedCounts = std::map<const TextSection*, int>;

// Looks the count up in the cache, asking the target section only the first time that target is
// seen.
int Used(c_codeplug& slot, const TextSection* target, UsedCounts& used) {
    auto it = used.find(target);
    if (it == used.end()) it = used.emplace(target, target->UsedCount(slot)).first;
    return it->second;
}

void CheckReferences(const TextSectionList& sections, c_codeplug& slot, const TextSection& s, int index,
                     const FieldTable& table, const uint8_t* record, const std::string& label, UsedCounts& used, std::vector<std::string>& out) {
    for (const FieldDesc& f : table.fields) {
        if (f.codec != FieldCodec::Reference && f.codec != FieldCodec::ReferenceList) continue;
        const TextSection* target = sections.Find(f.refersTo);
        if (!target || !target->IsList()) continue;
        if (f.codec == FieldCodec::ReferenceList) {
            // Members are record numbers of the list; the unused ones among them.
            for (uint16_t m : sections.Members(s, slot, index, f))
                if (m > Used(slot, target, used))
                    out.push_back(label + ": " + target->recordNoun + " " + std::to_string(m) + " in " + f.name +
                                  " is not in use");
            continue;
        }
        const int64_t v = GetField(record, f);
        // Zero is skipped before any other test, so it is never compared with the capacity or the
        // used count.
        if (v == 0) continue;
        const int capacity = target->capacity(slot);
        if (v > capacity) continue;   // above the list's size: the radio reads it as none
        if (FieldItemText(f, v)) continue;   // "None", "Selected": no record
        // With 10 contacts used out of a capacity of 1024, a value of 12 is reported here, while
        // 1025 was already skipped above.
        if (v > Used(slot, target, used))
            out.push_back(label + ": " + f.name + " refers to " + target->recordNoun + " " + std::to_string(v) +
                          ", which is not in use");
    }
}

} // namespace

std::vector<std::string> CheckCodeplug(const TextSectionList& sections, c_codeplug& slot) {
    std::vector<std::string> out;
    UsedCounts used;
    for (const TextSection& s : sections) {
        const FieldTable* table = s.table ? s.table(slot) : nullptr;
        // Sections that have no table or record accessor, or that give no records for this model,
        // are left out entirely.
        if (!table || !s.records || !s.records(slot)) continue;
        if (!s.IsList()) {
            // A block is checked as the single record at index 0 and labelled by its key. Index -1
            // is passed on to the member lookup and to the check hook.
            CheckReferences(sections, slot, s, -1, *table, s.RecordAt(slot, 0), s.key, used, out);
            if (s.check) s.check(slot, -1, s.key, out);
            continue;
        }
        const FieldDesc* name = table->Find(s.nameField);
        std::map<std::string, int> firstWithName;
        // Only the used records are checked, and the numbers in labels are 1-based.
        const int count = s.UsedCount(slot);
        for (int i = 0; i < count; ++i) {
            const uint8_t* record = s.RecordAt(slot, i);
            const std::string n = name ? GetFieldName(record, *name) : std::string();
            const std::string label = s.recordNoun + " " + std::to_string(i + 1) + (n.empty() ? "" : " " + n);
            if (name) {
                // The first record with each name keeps its place in the map, and a later one is
                // reported against it: "channel 7 Home: the name is used by channel 3 too". Empty
                // names are counted like any other name.
                auto [it, fresh] = firstWithName.emplace(n, i);
                if (!fresh)
                    out.push_back(label + ": the name is used by " + s.recordNoun + " " + std::to_string(it->second + 1) +
                                  " too");
            }
            CheckReferences(sections, slot, s, i, *table, record, label, used, out);
            if (s.check) s.check(slot, i, label, out);
        }
    }
    return out;
}

std::string CheckQuestion(const std::vector<std::string>& findings) {
    // With 23 findings, the text lists the first 20 and ends with "... and 3 more".
    constexpr size_t kShown = 20;
    std::string text = "The check found problems in this codeplug:\n\n";
    for (size_t i = 0; i < findings.size() && i < kShown; ++i) text += findings[i] + "\n";
    if (findings.size() > kShown) text += "... and " + std::to_string(findings.size() - kShown) + " more\n";
    return text + "\nWrite it to the radio anyway ? ";
}
