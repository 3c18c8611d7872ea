#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Field splitting shared by the CSV importers. A double quote switches a
// quoted state on and off and is not kept; outside quotes ',', ';' and '|' end
// a field, which is stored trimmed (even when empty). At the end of the line
// an open quote discards every field; otherwise the last field is stored when
// it is not empty.
//
// Splitting stops storing after `maxFields` + 1 fields: a line with more
// fields than its format uses gives exactly `maxFields` + 1 of them, so the
// caller sees that there are too many while memory stays proportional to the
// line (a line of commas would otherwise cost a string per comma).
struct CsvSplitRules {
    size_t maxFields = 0;
    // Bytes below 0x20 (and, with dropNonAscii, at or above 0x80) are left out.
    bool dropControl = false;
    bool dropNonAscii = false;
    // Control bytes (below 32, and 127) read as spaces (when not dropped);
    // the bytes of UTF-8 characters are kept.
    bool controlAsSpace = false;
    // The last field is kept when it is non-empty before trimming (instead of after).
    bool lastFieldUntrimmedTest = false;
};
std::vector<std::string> SplitCsvFields(std::string_view line, const CsvSplitRules& rules);
