/*
 * Splits one CSV line into trimmed fields in a single pass over its bytes, following the filtering
 * and limit settings of CsvSplitRules.
 */
#include "codeplug/io/csv_fields.h"
#include "codeplug/fields/field_codecs.h"

std::vector<std::string> SplitCsvFields(std::string_view line, const CsvSplitRules& rules) {
    const size_t limit = rules.maxFields + 1;
    std::vector<std::string> fields;
    std::string current;
    bool quoted = false;
    for (char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if (rules.dropControl && b < 0x20) continue;
        if (rules.dropNonAscii && b >= 0x80) continue;
        // This runs after the drop tests, so with dropControl set no byte below 32 is left to turn
        // into a space, and only 127 can.
        if (rules.controlAsSpace && (b < 32 || b == 127)) ch = ' ';
        if (ch == '"') {
            quoted = !quoted;
            continue;
        }
        const bool full = fields.size() >= limit;
        if (!quoted && (ch == ',' || ch == ';' || ch == '|')) {
            if (!full) fields.push_back(TrimName(current));
            current.clear();
            continue;
        }
        // Past the limit only the quoting is followed, to the end of the line.
        if (!full) current += ch;
    }
    // An unclosed quote means the line cannot be split, so nothing is returned even when fields
    // were already stored.
    if (quoted) return {};
    if (fields.size() < limit) {
        std::string last = TrimName(current);
        if (!(rules.lastFieldUntrimmedTest ? current.empty() : last.empty())) fields.push_back(std::move(last));
    }
    return fields;
}
