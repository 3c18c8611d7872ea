#pragma once
#include <string>
#include <vector>

struct c_codeplug;
class TextSectionList;

// One difference between two codeplugs: where it is (the section, the record
// in each codeplug) and what it is.
struct CodeplugDifference {
    std::string section;       // the section's key: "channels", "general settings"
    std::string record;        // "channel 12 Repeater 1"; the key for a block or a whole section
    std::string what;          // "rx frequency 439.12500 -> 439.22500", "added", "moved to 4"
    int indexA = -1;           // the record's index in the first codeplug (-1: not there, or a block)
    int indexB = -1;           // and in the second
    std::string Line() const { return record + ": " + what; }
};

// The differences of two codeplugs field by field over the text sections,
// in section order, then record order of the first codeplug, then the
// records only the second one has. List records are matched by number
// while their names agree, else by name, so a record that only moved is
// reported as moved. Empty when the two agree.
std::vector<CodeplugDifference> CompareCodeplugs(const TextSectionList& sections, c_codeplug& a, c_codeplug& b);

// The same as lines: "channel 12 Repeater 1: rx frequency 439.12500 ->
// 439.22500", "channel 14 Home: added", "channel 3 Old: removed",
// "channel 5 Net: moved to 4", "general settings: radio name A -> B",
// "general settings: time zone added (utc)" (a field only the second
// codeplug's model has).
std::vector<std::string> DiffCodeplugs(const TextSectionList& sections, c_codeplug& a, c_codeplug& b);
