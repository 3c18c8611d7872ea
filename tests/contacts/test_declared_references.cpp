// The rules of the references between the record lists: every reference
// field of a holder's table has exactly one rule, and deleting a selection
// asks and does what deleting its records one by one would.
#include <string>
#include <vector>
#include "codeplug/references/declared_references.h"
#include "codeplug/lists/record_list.h"
#include "contact_test_fixture.h"

namespace {

// Lists that can be inserted into, moved and deleted from, as field tables name them.
const char* const kLists[] = {"channels", "contacts", "rx group lists", "scan lists", "emergency systems",
                              "text messages", "zones"};

class DeclaredReferenceTest : public ContactListTest {};

TEST_F(DeclaredReferenceTest, EveryReferenceFieldHasExactlyOneRule) {
    for (int32_t model : {MODEL_MD390, MODEL_UV390, MODEL_MD2017}) {
        Make(model, 4);
        for (const HolderList* holders : AllHolderLists()) {
            for (const FieldDesc& f : holders->table(S()).fields) {
                for (const char* list : kLists) {
                    if (f.refersTo != list) continue;
                    int rules = 0;
                    for (const DeclaredReference& ref : ReferencesInto(list)) {
                        if (ref.holders != holders) continue;
                        for (const FieldDesc* meant : DeclaredFields(ref, S())) rules += meant == &f ? 1 : 0;
                    }
                    EXPECT_EQ(rules, 1) << holders->name << ": " << f.name << " -> " << list << ", model " << model;
                }
            }
        }
        // and every rule means a field (a misspelt field name means none)
        for (const char* list : kLists)
            for (const DeclaredReference& ref : ReferencesInto(list))
                EXPECT_FALSE(DeclaredFields(ref, S()).empty()) << ref.holders->name << " -> " << list;
    }
}

// Answers Yes and keeps every question.
class RecordingUserInterface : public CScriptedUserInterface {
public:
    RecordingUserInterface() : CScriptedUserInterface(true) {}
    bool AskYesNo(const std::string& text, MsgIcon icon, bool defaultYes) override {
        asked.push_back(text);
        return CScriptedUserInterface::AskYesNo(text, icon, defaultYes);
    }
    std::vector<std::string> asked;
};

TEST_F(DeclaredReferenceTest, DeletingSelectedContactsAsksAndDoesWhatDeletingThemOneByOneDoes) {
    Make(MODEL_MD390, 12, 3);
    // one-touch entries calling (digital) and not calling (analogue) their contact
    for (int e = 0; e < 6; ++e) {
        OneTouch(e)[0] = e % 2 ? 0x28 : 0x10;
        PutLE16(OneTouch(e) + 2, uint16_t(2 * e + 1));
    }
    for (int k = 0; k < 10; ++k) PutLE16(QuickContact(k), uint16_t(k % 12 + 1));
    // a contact listed twice, and members on both sides of the deleted ones
    SetMembers(1, {3, 4, 3, 8, 10});
    SetMembers(2, {1, 2, 4, 6, 9, 11});
    SetMembers(3, {5, 5, 5});
    for (int c = 1; c <= 10; ++c) {
        if (c % 3) SetDigital(c);
        PutLE16(Channel(c) + 6, uint16_t(c));
    }
    for (int g = 0; g < 16; ++g) PutLE16(Gps(g) + 4, uint16_t(g % 13));

    const std::vector<int> rows = {0, 2, 4, 6, 8, 11};
    const std::vector<uint8_t> start = S().image;
    RecordingUserInterface oneByOne;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) ASSERT_EQ(DeleteContact(S(), *it + 1, &oneByOne), 0);
    const std::vector<uint8_t> afterOneByOne = S().image;

    std::copy(start.begin(), start.end(), S().image.begin());
    RecordingUserInterface selection;
    EXPECT_EQ(DeleteSelection(ContactListKind(), S(), rows, &selection), int(rows.size()));
    EXPECT_EQ(selection.asked, oneByOne.asked);
    EXPECT_EQ(selection.asked.size(), rows.size());
    EXPECT_TRUE(S().image == afterOneByOne);
    // contact 3 was listed twice in group 1: both went, the others moved up and down
    EXPECT_EQ(Member(1, 0), 2);   // was 4
    EXPECT_EQ(Member(1, 1), 4);   // was 8
    EXPECT_EQ(Member(1, 2), 5);   // was 10
    EXPECT_EQ(Member(1, 3), 0);
}

} // namespace
