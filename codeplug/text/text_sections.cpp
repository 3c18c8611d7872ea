/*
 * Keeps the codeplug's sections in text order and finds each one's records in a slot's image. The
 * constructor drops any earlier section with the same key and inserts each section by `order`.
 * Record access goes through the section's callbacks for table, records and capacity, and returns
 * null whenever one is missing or the index is out of range. Used-record counts and reference
 * members build on that record access.
 */
#include "codeplug/text/text_sections.h"
#include <algorithm>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/lists/record_list.h"

TextSectionList::TextSectionList(std::vector<TextSection> list) {
    for (TextSection& section : list) {
        // Removing before inserting lets a later section with the same key replace the earlier
        // one, wherever that one sat.
        std::erase_if(sections, [&](const TextSection& s) { return s.key == section.key; });
        // upper_bound places the section after others of equal order, so ties keep their given
        // order: with orders 10, 20, a second 10 lands between them.
        const auto at = std::upper_bound(sections.begin(), sections.end(), section.order,
                                         [](int order, const TextSection& s) { return order < s.order; });
        sections.insert(at, std::move(section));
    }
}

const TextSection* TextSectionList::Find(const std::string& key) const {
    for (const auto& s : sections)
        if (s.key == key) return &s;
    return nullptr;
}

uint8_t* TextSection::RecordAt(c_codeplug& slot, int index) const {
    const FieldTable* t = table ? table(slot) : nullptr;
    uint8_t* base = records ? records(slot) : nullptr;
    // A block has capacity 0 or none; max(1, …) still admits its index 0.
    if (!t || !base || index < 0 || index >= std::max(1, capacity ? capacity(slot) : 0)) return nullptr;
    return base + size_t(index) * size_t(t->size);
}

int TextSection::UsedCount(c_codeplug& slot) const {
    const FieldTable* t = table ? table(slot) : nullptr;
    if (!t || !records || !records(slot)) return 0;
    if (!IsList()) return 1;
    const FieldDesc* name = t->Find(nameField);
    const int n = capacity ? capacity(slot) : 0;
    // Without a name field no record can be told unused, so the whole capacity counts.
    if (!name) return n;
    int used = 0;
    while (used < n && IsRecordUsed(RecordAt(slot, used) + name->offset)) ++used;
    return used;
}

uint8_t* TextSection::ExtensionAt(c_codeplug& slot, int index) const {
    if (!extensionAt || index < 0) return nullptr;
    return extensionAt(slot, index);
}

std::vector<uint16_t> TextSectionList::Members(const TextSection& section, c_codeplug& slot, int index,
                                               const FieldDesc& f) const {
    // A block's index -1 reads record 0, while ExtensionAt gets -1 and so yields null.
    const uint8_t* record = section.RecordAt(slot, std::max(index, 0));
    if (!record) return {};
    return ::Members(GetReferenceSlots(record, section.ExtensionAt(slot, index), f), ReferencedCapacity(slot, f));
}

int TextSectionList::ReferencedCapacity(c_codeplug& slot, const FieldDesc& f) const {
    const TextSection* target = Find(f.refersTo);
    // A target without a capacity callback, or not a list, also falls back to 0xFFFE.
    return target && target->IsList() && target->capacity ? target->capacity(slot) : 0xFFFE;
}

std::string MemberListText(const std::vector<uint16_t>& members) {
    std::string text;
    for (uint16_t m : members) text += (text.empty() ? "" : ", ") + std::to_string(m);
    return text;
}

TextSection RecordListSection(const RecordListKind& kind, std::string key, std::string recordNoun, int order,
                              std::function<const FieldTable*(const c_codeplug&)> table) {
    TextSection s;
    s.key = std::move(key);
    s.recordNoun = std::move(recordNoun);
    s.order = order;
    s.table = std::move(table);
    s.records = kind.records;
    s.capacity = kind.capacity;
    s.initRecord = kind.initRecord;
    return s;
}
