#include <gtest/gtest.h>
#include "codeplug/io/csv_fields.h"

using Fields = std::vector<std::string>;

TEST(CsvFields, SplitsQuotesAndStopsOneFieldPastTheLimit) {
    const struct {
        const char* line;
        CsvSplitRules rules;
        Fields fields;
    } cases[] = {
        {"\"a\" , b;c|d", {.maxFields = 8}, {"a", "b", "c", "d"}},
        {"\"a,b\",c", {.maxFields = 8}, {"a,b", "c"}},
        {"a,,b,", {.maxFields = 8}, {"a", "", "b"}},              // an empty last field is not added
        {"a,\"b", {.maxFields = 8}, {}},                          // an open quote discards the line
        {"a,b,c,d,e,f", {.maxFields = 3}, {"a", "b", "c", "d"}},  // one more than the limit, then no more
        {"a,b,c,d,e,\"f", {.maxFields = 3}, {}},                  // quoting is still followed past the limit
        {"a,b,c", {.maxFields = 3}, {"a", "b", "c"}},
        {"a\x01" "b,c\xE9", {.maxFields = 3, .dropControl = true, .dropNonAscii = true}, {"ab", "c"}},
        {"a\x01" "b,c\xC3\xA9\x7F", {.maxFields = 3, .controlAsSpace = true}, {"a b", "c\xC3\xA9"}},
        {"a,  ", {.maxFields = 3}, {"a"}},
        {"a,  ", {.maxFields = 3, .lastFieldUntrimmedTest = true}, {"a", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCsvFields(c.line, c.rules), c.fields) << c.line;
}

TEST(CsvFields, ALineOfSeparatorsKeepsOnlyTheFieldsAskedFor) {
    const std::string commas(1 << 20, ',');
    const Fields fields = SplitCsvFields(commas, {.maxFields = 52});
    EXPECT_EQ(fields.size(), 53u);
    EXPECT_LE(fields.capacity(), 128u);
}
