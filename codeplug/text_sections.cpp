/*
 * Keeps one process-wide list of text sections sorted by their order value and answers lookups by
 * key with a linear search. Registering a key first removes any section with that key, so each key
 * appears at most once. Each section reaches its records only through its table, records and
 * capacity callbacks. A pointer from FindTextSection points into the vector, so a later register
 * or unregister can move or free the section it points to.
 */
#include "text_sections.h"
#include <algorithm>
#include "codeplug.h"
#include "field_codecs.h"

namespace {
std::vector<TextSection>& Registry() {
    static std::vector<TextSection> sections;
    return sections;
}
} // namespace

const std::vector<TextSection>& TextSections() { return Registry(); }

const TextSection* FindTextSection(const std::string& key) {
    for (const auto& s : Registry())
        if (s.key == key) return &s;
    return nullptr;
}

void UnregisterTextSection(const std::string& key) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const TextSection& s) { return s.key == key; }), r.end());
}

void RegisterTextSection(TextSection section) {
    UnregisterTextSection(section.key);
    auto& r = Registry();
    // upper_bound puts the new section after any sections with the same order, so equal orders
    // keep the order in which they were registered.
    const auto at = std::upper_bound(r.begin(), r.end(), section.order,
                                     [](int order, const TextSection& s) { return order < s.order; });
    r.insert(at, std::move(section));
}

uint8_t* TextSection::RecordAt(c_codeplug& slot, int index) const {
    const FieldTable* t = table ? table(slot) : nullptr;
    uint8_t* base = records ? records(slot) : nullptr;
    // The bound is at least 1, so a section with no capacity callback, or a capacity of 0, still
    // reaches record 0.
    if (!t || !base || index < 0 || index >= std::max(1, capacity ? capacity(slot) : 0)) return nullptr;
    return base + size_t(index) * size_t(t->size);
}

int TextSection::UsedCount(c_codeplug& slot) const {
    const FieldTable* t = table ? table(slot) : nullptr;
    if (!t || !records || !records(slot)) return 0;
    // A single record that is not a list counts as one used record.
    if (!IsList()) return 1;
    const FieldDesc* name = t->Find(nameField);
    const int n = capacity ? capacity(slot) : 0;
    if (!name) return n;
    int used = 0;
    while (used < n && IsRecordUsed(RecordAt(slot, used) + name->offset)) ++used;
    return used;
}
