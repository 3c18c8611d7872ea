#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "codeplug/fields/field_table.h"
#include "conversion_report.h"

// Carries one record or settings block from one model's field table to
// another's, field by field. A field both tables name takes the source's
// value, read through the item texts where the two models code it
// differently ("High" is 1 in one layout and 3 in the other); a value the
// target cannot hold is replaced by the target's blank value and reported; a
// value of a field only the source has is reported. Values equal to the
// source model's blank value are defaults nobody chose: they become the
// target's defaults without a word. Member lists are left to the caller.
// Default values the records of a list could not keep, counted per field and
// value, so that a thousand channels at the source's default power make one
// report line rather than a thousand.
class ReplacedDefaults {
public:
    void Count(const std::string& field, const std::string& from, const std::string& to);
    // "channels: tx power \"Mid\" is not offered by the MD-390; now \"High\" in 998 channels"
    void Report(const std::string& section, const std::string& targetModel, ConversionReport& report) const;

private:
    struct Entry {
        std::string field, from, to;
        int count;
    };
    std::vector<Entry> entries;
};

class FieldConversion {
public:
    enum class Start {
        // List records: the target record starts as a byte copy of the source
        // record, as the clipboard carries records; fields then get their
        // target form, and bits only the source layout uses go back to the
        // target's blank bits once their value has moved elsewhere.
        SourceBytes,
        // Settings blocks: the target starts as its template (or base);
        // only the fields are carried.
        TargetBytes,
    };

    // `skipped`: fields neither carried nor reported (the caller sets them).
    FieldConversion(const FieldTable& source, const FieldTable& target, Start start, const std::string& targetModel,
                    const std::vector<std::string>& skipped = {});

    // Whether converting leaves the start bytes as they are.
    bool Trivial() const { return trivial; }

    // Converts `source` into `target`. The blanks are each model's blank
    // record (or template block), to tell chosen values from defaults.
    // `label` names the record in report lines ("channel 7 \"Hill\""). A
    // default the target cannot keep as its own default is counted in
    // `defaults` (reported on its own line without them).
    void Convert(const uint8_t* source, const uint8_t* sourceBlank, uint8_t* target, const uint8_t* targetBlank,
                 const std::string& section, const std::string& label, ConversionReport& report,
                 ReplacedDefaults* defaults = nullptr) const;

private:
    enum class Kind { Same, Checked, Moved, SourceOnly, TargetOnly };
    struct ByteMask {
        int offset;
        uint8_t bits;
    };
    struct Pair {
        Kind kind = Kind::Same;
        const FieldDesc* source = nullptr;   // null: only the target has the field
        const FieldDesc* target = nullptr;   // null: only the source has it
        // Source bits no field of the target covers: they go back to the
        // target's blank bits once the value lives elsewhere.
        std::vector<ByteMask> orphanBits;
    };

    void ConvertPair(const Pair& p, const uint8_t* source, const uint8_t* sourceBlank, uint8_t* target,
                     const uint8_t* targetBlank, const std::string& section, const std::string& label,
                     ConversionReport& report, ReplacedDefaults* defaults) const;
    void Copy(const FieldDesc& f, const uint8_t* from, uint8_t* to) const;

    std::vector<Pair> pairs;
    Start start;
    std::string targetModel;
    bool trivial = true;
};

// Whether a field can hold a stored value: an item of its list, a value the
// editor shows as another, or a number within its limits.
bool FieldHolds(const FieldDesc& f, int64_t value);
