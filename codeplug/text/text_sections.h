#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "codeplug/fields/field_table.h"

struct c_codeplug;
struct RecordListKind;

// One record list or settings block of the codeplug as the text export and
// import, the comparison of two codeplugs and the check see it. Each record
// kind describes its section from its field table; everything else is generic
// over the field tables and gets the sections as a TextSectionList.
struct TextSection {
    std::string key;            // stable lower-case key in the text: "channels", "general settings"
    std::string recordNoun;     // "channel" (comparison lines); empty for a block
    int order = 0;              // position in the text: lower first
    // The field table for the slot's model (tables may differ between layouts).
    std::function<const FieldTable*(const c_codeplug&)> table;
    // The first record (or the block) in the slot's image; null when the model has none.
    std::function<uint8_t*(c_codeplug&)> records;
    // Lists whose records each own an extension record elsewhere (zones): the
    // extension of record `index`, read by the fields' extension slots. Empty
    // or null: none.
    std::function<uint8_t*(c_codeplug&, int index)> extensionAt;
    // Records the list holds; 0 for a block.
    std::function<int(const c_codeplug&)> capacity;
    // Lists: a blank record named `name` at `index` (new records start from it;
    // an empty name leaves the record unused, past the end of the list).
    std::function<void(c_codeplug&, int index, const std::string& name)> initRecord;
    // Lists: the name field; a record is used when its name is (the first
    // unused record ends the list).
    std::string nameField = "name";
    // The section's own checks of record `index` (-1 for a block), adding one
    // line per finding, each starting with `label` ("channel 3 Home").
    std::function<void(c_codeplug&, int index, const std::string& label, std::vector<std::string>& findings)> check;

    bool IsList() const { return !recordNoun.empty(); }
    // Used records of a list (1 for a block that exists, 0 otherwise).
    int UsedCount(c_codeplug& slot) const;
    uint8_t* RecordAt(c_codeplug& slot, int index) const;
    uint8_t* ExtensionAt(c_codeplug& slot, int index) const;
};

// The sections of the codeplug as text, in text order (lower `order` first;
// keys are unique, a later section with a key replaces the earlier one).
class TextSectionList {
public:
    TextSectionList() = default;
    explicit TextSectionList(std::vector<TextSection> sections);

    std::vector<TextSection>::const_iterator begin() const { return sections.begin(); }
    std::vector<TextSection>::const_iterator end() const { return sections.end(); }
    size_t size() const { return sections.size(); }
    const TextSection* Find(const std::string& key) const;

    // The capacity of the list a reference field points into; without that
    // list among the sections, the highest 16-bit value short of 0xFFFF.
    int ReferencedCapacity(c_codeplug& slot, const FieldDesc& f) const;
    // The members of a ReferenceList field of `section`'s record `index` (-1
    // with a block): the slots holding a record number of the list the field
    // refers to, up to the first that does not.
    std::vector<uint16_t> Members(const TextSection& section, c_codeplug& slot, int index,
                                  const FieldDesc& f) const;

private:
    std::vector<TextSection> sections;
};

// The members of a list of references as text: "3, 7, 12" ("" when empty).
std::string MemberListText(const std::vector<uint16_t>& members);

// A section over one of the record-list kinds: its records, capacity and
// blank records are the kind's; `table` gives the slot's field table (null
// when the slot has no such list).
TextSection RecordListSection(const RecordListKind& kind, std::string key, std::string recordNoun, int order,
                              std::function<const FieldTable*(const c_codeplug&)> table);
