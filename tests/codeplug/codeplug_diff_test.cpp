// The comparison of two codeplugs over a small list section of its own: which
// record of each codeplug every difference belongs to (the compare window
// selects it from there), and that only the fields' shown values count.
#include <gtest/gtest.h>
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_diff.h"
#include "codeplug/fields/field_table.h"
#include "codeplug/text/text_sections.h"

namespace {

// Records of 12 bytes: a name of 4 UTF-16 units, a byte "value", a byte the
// table does not describe, and two spare bytes.
const FieldTable& ThingTable() {
    static const FieldTable table = [] {
        FieldTable t{"thing", 12, {NameFieldDesc(0, 4)}, {}};
        t.fields.push_back(MakeField("value", 8, 0, 8));
        return t;
    }();
    return table;
}

class CodeplugDiff : public ::testing::Test {
protected:
    // Only this section: the comparison of the bare images sees nothing else.
    static TextSectionList Sections() {
        TextSection s;
        s.key = "things";
        s.recordNoun = "thing";
        s.order = 1;
        s.table = [](const c_codeplug&) { return &ThingTable(); };
        s.records = [](c_codeplug& slot) { return slot.image.data(); };
        s.capacity = [](const c_codeplug& slot) { return int(slot.image.size() / 12); };
        return TextSectionList({s});
    }
    static c_codeplug Things(const std::vector<std::pair<std::string, int>>& things) {
        c_codeplug slot;
        slot.image.assign(12 * 6, 0);
        for (size_t i = 0; i < things.size(); ++i) {
            SetFieldName(slot.image.data() + 12 * i, ThingTable().fields[0], things[i].first);
            slot.image[12 * i + 8] = uint8_t(things[i].second);
        }
        return slot;
    }
    const TextSectionList sections = Sections();
};

TEST_F(CodeplugDiff, EachDifferenceNamesItsRecordInBothCodeplugs) {
    c_codeplug a = Things({{"Alfa", 1}, {"Beta", 2}, {"Gama", 3}});
    c_codeplug b = Things({{"Alfa", 1}, {"Gama", 5}, {"Delt", 0}});
    a.image[9] = 0x77;   // bytes no field shows differ: no difference
    struct Expected {
        std::string record, what;
        int indexA, indexB;
    };
    const std::vector<Expected> expected = {
        {"thing 2 Beta", "removed", 1, -1},
        {"thing 3 Gama", "moved to 2", 2, 1},
        {"thing 3 Gama", "value 3 -> 5", 2, 1},
        {"thing 3 Delt", "added", -1, 2},
    };
    const auto found = CompareCodeplugs(sections, a, b);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].section, "things");
        EXPECT_EQ(found[i].record, expected[i].record);
        EXPECT_EQ(found[i].what, expected[i].what);
        EXPECT_EQ(found[i].indexA, expected[i].indexA) << found[i].Line();
        EXPECT_EQ(found[i].indexB, expected[i].indexB) << found[i].Line();
        EXPECT_EQ(DiffCodeplugs(sections, a, b)[i], expected[i].record + ": " + expected[i].what);
    }

    // Records of one name that moved: matched in their order, so their
    // values agree and only the moves show.
    c_codeplug twice = Things({{"Same", 1}, {"Same", 2}, {"Last", 0}});
    c_codeplug shifted = Things({{"Last", 0}, {"Zed", 0}, {"Same", 1}, {"Same", 2}});
    EXPECT_EQ(DiffCodeplugs(sections, twice, shifted),
              std::vector<std::string>({"thing 1 Same: moved to 3", "thing 2 Same: moved to 4", "thing 3 Last: moved to 1",
                                        "thing 2 Zed: added"}));
    EXPECT_TRUE(CompareCodeplugs(sections, a, a).empty());
}

} // namespace
