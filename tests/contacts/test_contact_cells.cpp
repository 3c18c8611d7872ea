// The contact list's cell texts and the search over them.
#include "contact_test_fixture.h"
#include "codeplug/contacts/contact_cells.h"

namespace {

class ContactCellTest : public ContactListTest {};

// The second argument is the 0-based row, so contact 2 is passed as 1. Its all-space name is shown
// as "no_name-2". Byte 3 holds the call type in its low bits and the receive tone in bit 0x20:
// 0xE2 reads as Private call with the tone on. A type of 7 has no text and is shown as "Unknown",
// and an unset tone gives an empty cell.
TEST_F(ContactCellTest, CellTextsAndSearch) {
    Make(MODEL_MD390, 4);
    WriteNameField(Contact(2) + 4, 16, "                ");
    Contact(3)[3] = 0xE2;   // private call, tone on
    WriteNameField(Contact(4) + 4, 16, "\xC3\x89tienne");   // Étienne
    Contact(4)[3] = 0xC7;
    EXPECT_EQ(ContactCellText(Contact(2), 1, ContactColumn::Name), u"no_name-2");
    EXPECT_EQ(ContactCellText(Contact(3), 2, ContactColumn::Type), u"Private call");
    EXPECT_EQ(ContactCellText(Contact(3), 2, ContactColumn::RxTone), u"Yes");
    EXPECT_EQ(ContactCellText(Contact(1), 0, ContactColumn::RxTone), u"");
    EXPECT_EQ(ContactCellText(Contact(4), 3, ContactColumn::Type), u"Unknown");
    EXPECT_EQ(ContactCellText(Contact(4), 3, ContactColumn::DmrId), u"1004");

    struct Case { std::u16string text; std::vector<int> rows; };
    const Case cases[] = {
        {u"", {}},
        {u"group", {0, 1}},
        {u"yes", {2}},
        {u"no_name", {1}},
        {u"1003", {2}},
        {u"4", {3}},            // the number 4 and the ID 1004
        {u"\u00e9ti", {3}},     // folded like the name
        {u"zzz", {}},
    };
    // The expected rows are 0-based. An empty search matches nothing, and "group" matches only the
    // two group-call rows, 0 and 1.
    for (const auto& c : cases)
        EXPECT_EQ(MatchingContactRows(S(), SearchFold(c.text)), c.rows) << std::string(c.text.begin(), c.text.end());
}

} // namespace
