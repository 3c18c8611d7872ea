// Contact, RX group list and text message list operations with every
// reference into those lists.
#include <cstring>
#include <functional>
#include "contact_test_fixture.h"
#include "codeplug/lists/record_list.h"

namespace {

// Where a contact number is held, and what the holder reads afterwards.
struct Holders {
    // One field for each place that can store a contact number; Read fills them in this same
    // order.
    uint16_t digitalOneTouch, analogueOneTouch, quick, member, channel, gps;
};

class ContactReferenceTest : public ContactListTest {
protected:
    // Writes c into all six holders. Entry 0 is marked digital (0x10) and entry 1 analogue (0x28).
    // The others are quick key 0, slot 0 of group 1, channel 1 (made digital) at byte 6 and GPS
    // system 0 at byte 4.
    void SetAllHolders(uint16_t c) {
        OneTouch(0)[0] = 0x10;   // digital call
        PutLE16(OneTouch(0) + 2, c);
        OneTouch(1)[0] = 0x28;   // analogue
        PutLE16(OneTouch(1) + 2, c);
        PutLE16(QuickContact(0), c);
        SetMembers(1, {c});
        SetDigital(1);
        PutLE16(Channel(1) + 6, c);
        PutLE16(Gps(0) + 4, c);
    }
    Holders Read() {
        return {GetLE16(OneTouch(0) + 2), GetLE16(OneTouch(1) + 2), GetLE16(QuickContact(0)), Member(1, 0),
                GetLE16(Channel(1) + 6), GetLE16(Gps(0) + 4)};
    }
};

TEST_F(ContactReferenceTest, EveryHolderFollowsInsertDeleteAndMove) {
    struct Case {
        const char* what;
        std::function<void(c_codeplug&)> op;
        uint16_t before;
        Holders after;
    };
    // Rows are 0-based and references 1-based; 0 means no contact, and numbers past the list are
    // left alone. In "move row 4 up 2", contact 5 becomes 3 and contacts 3..4 move down by one. A
    // move of 10 stops at the top. A negative count moves down: row 1 down 3 sends contact 2 to 5,
    // and 4 becomes 3. The analogue one-touch entry is never renumbered by a move.
    const Case cases[] = {
        {"insert at row 2, ref 3", [](c_codeplug& s) { InsertContact(s, 2); }, 3, {4, 4, 4, 4, 4, 4}},
        {"insert at row 2, ref 2", [](c_codeplug& s) { InsertContact(s, 2); }, 2, {2, 2, 2, 2, 2, 2}},
        {"insert at row 0, ref 0", [](c_codeplug& s) { InsertContact(s, 0); }, 0, {0, 0, 0, 0, 0, 0}},
        {"insert, ref above capacity", [](c_codeplug& s) { InsertContact(s, 0); }, 1001, {1001, 1001, 1001, 1001, 1001, 1001}},
        {"delete 3, ref 3", [](c_codeplug& s) { DeleteContact(s, 3, nullptr); }, 3, {0, 0, 0, 0, 0, 0}},
        {"delete 3, ref 5", [](c_codeplug& s) { DeleteContact(s, 3, nullptr); }, 5, {4, 4, 4, 4, 4, 4}},
        {"delete 3, ref 2", [](c_codeplug& s) { DeleteContact(s, 3, nullptr); }, 2, {2, 2, 2, 2, 2, 2}},
        // a move leaves entries that call no contact alone
        {"move row 4 up 2, ref 5", [](c_codeplug& s) { MoveContact(s, 4, 2); }, 5, {3, 5, 3, 3, 3, 3}},
        {"move row 4 up 2, ref 3", [](c_codeplug& s) { MoveContact(s, 4, 2); }, 3, {4, 3, 4, 4, 4, 4}},
        {"move row 2 up 10, ref 1", [](c_codeplug& s) { MoveContact(s, 2, 10); }, 1, {2, 1, 2, 2, 2, 2}},
        {"move row 1 down 3, ref 4", [](c_codeplug& s) { MoveContact(s, 1, -3); }, 4, {3, 4, 3, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        // Each case rebuilds 8 contacts and 2 group lists, so no case sees changes left by the one
        // before.
        Make(MODEL_MD390, 8, 2);
        SetAllHolders(c.before);
        c.op(S());
        const Holders h = Read();
        EXPECT_EQ(h.digitalOneTouch, c.after.digitalOneTouch) << c.what;
        EXPECT_EQ(h.analogueOneTouch, c.after.analogueOneTouch) << c.what;
        EXPECT_EQ(h.quick, c.after.quick) << c.what;
        EXPECT_EQ(h.member, c.after.member) << c.what;
        EXPECT_EQ(h.channel, c.after.channel) << c.what;
        EXPECT_EQ(h.gps, c.after.gps) << c.what;
    }
}

TEST_F(ContactReferenceTest, DeleteResetsTheHoldersAsTheirEditorsDo) {
    Make(MODEL_MD390, 8, 2);
    SetAllHolders(3);
    OneTouch(0)[1] = 7;
    EXPECT_EQ(DeleteContact(S(), 3, nullptr), 0);
    // The digital one-touch entry is cleared as a whole, including its byte 1. The analogue entry
    // keeps its type byte, the GPS system goes blank, and the contacts after the deleted one move
    // up by one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(OneTouch(0)[i], 0) << i;   // the whole entry cleared
    EXPECT_EQ(OneTouch(1)[0], 0x28);                                  // analogue entry kept
    EXPECT_EQ(GetLE16(Gps(0)), 0);                                    // blank GPS system
    EXPECT_EQ(ContactName(3), "C4");
    EXPECT_EQ(ContactName(7), "C8");
    EXPECT_FALSE(IsRecordUsed(Contact(8) + 4));
}

// The question counts only digital holders; the analogue channel 4, which also holds 2, is not
// counted.
TEST_F(ContactReferenceTest, DeleteAsksWithEveryKindOfHolderCounted) {
    Make(MODEL_MD390, 8, 2);
    WriteNameField(Contact(2) + 4, 16, "Base");
    SetMembers(2, {2});
    for (int ch : {1, 3}) { SetDigital(ch); PutLE16(Channel(ch) + 6, 2); }
    PutLE16(Channel(4) + 6, 2);   // analogue: not counted
    ui.answers = {false};
    // Answering No returns -3 and keeps the contact. In the second question, the one-touch entry
    // is counted as a side button and the quick key as a key pad contact.
    EXPECT_EQ(DeleteContact(S(), 2, &ui), -3);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "\"Base\" is used in .. \n\n1 group \n2 channels \n\nDelete the contact ? ");
    EXPECT_EQ(ContactName(2), "Base");

    SetAllHolders(5);
    ui.answers = {true};
    EXPECT_EQ(DeleteContact(S(), 5, &ui), 0);
    EXPECT_EQ(ui.questions[1], "\"C5\" is used in .. \n\n1 side button \n1 key pad contact \n1 group \n"
                               "1 channel \n1 GPS setting \n\nDelete the contact ? ");
    // the analogue channel's contact goes with the contact, without a question
    EXPECT_EQ(DeleteContact(S(), 2, &ui), -3);
    ui.answers = {true};
    EXPECT_EQ(DeleteContact(S(), 2, &ui), 0);
    EXPECT_EQ(GetLE16(Channel(4) + 6), 0);
}

TEST_F(ContactReferenceTest, LimitsAndTheLastContact) {
    Make(MODEL_MD390, 1);
    // 0 gives -2, and 1001 is past the 1000 records and gives -1. Deleting the only contact resets
    // it to "Contact 1" with ID 0 and byte 3 0xC1 instead of leaving the list empty.
    EXPECT_EQ(DeleteContact(S(), 0, nullptr), -2);
    EXPECT_EQ(DeleteContact(S(), 1001, nullptr), -1);
    EXPECT_EQ(DeleteContact(S(), 1, nullptr), 0);
    EXPECT_EQ(ContactName(1), "Contact 1");
    EXPECT_EQ(ContactDmrId(Contact(1)), 0u);
    EXPECT_EQ(Contact(1)[3], 0xC1);

    Make(MODEL_MD390, 1000);
    // A full list refuses an insert with -2, and a codeplug with no image gives -1.
    EXPECT_EQ(InsertContact(S(), 0), -2);
    c_codeplug empty;
    EXPECT_EQ(InsertContact(empty, 0), -1);
}

TEST_F(ContactReferenceTest, DeclinedSelectionStopsAndDuplicatesInAGroupLeaveNoGap) {
    Make(MODEL_MD390, 6, 1);
    for (int ch : {1, 2}) SetDigital(ch);
    PutLE16(Channel(1) + 6, 2);
    PutLE16(Channel(2) + 6, 4);
    ui.answers = {true, false};
    // Rows 1, 3 and 5 are contacts 2, 4 and 6, handled from the highest down. Contact 6 has no
    // holder and goes without a question, and contact 4 gets Yes. The No for contact 2 stops the
    // run, so two are deleted.
    EXPECT_EQ(DeleteSelection(ContactListKind(), S(), {1, 3, 5}, &ui), 2);   // 6 and 4 go, No at 2
    EXPECT_EQ(ContactName(2), "C2");
    EXPECT_EQ(ContactName(4), "C5");

    Make(MODEL_MD390, 6, 1);
    // Both copies of 3 are removed, the slots close up, and 5 becomes 4: the result is {2, 4, 0,
    // ...}.
    SetMembers(1, {3, 2, 3, 5});
    DeleteContact(S(), 3, nullptr);
    EXPECT_EQ(Member(1, 0), 2);
    EXPECT_EQ(Member(1, 1), 4);
    EXPECT_EQ(Member(1, 2), 0);
}

TEST_F(ContactReferenceTest, InsertWithARecordCopiesIt) {
    Make(MODEL_UV380, 3, 1);
    EXPECT_EQ(S().views.contactCount, 10000);
    SetMembers(1, {1, 3});
    tyt_code_plug_contact_entry r;
    InitContactRecord(&r, "World");
    SetContactDmrId(r.b, 91);
    // The returned value is the row the record was placed in. Existing references 1 and 3 each
    // move up by one.
    EXPECT_EQ(InsertContact(S(), 0, &r), 0);
    EXPECT_EQ(ContactName(1), "World");
    EXPECT_EQ(ContactDmrId(Contact(1)), 91u);
    EXPECT_EQ(Member(1, 0), 2);
    EXPECT_EQ(Member(1, 1), 4);
    // Four rows are in use, so a row of 99 appends at row 4.
    EXPECT_EQ(InsertContact(S(), 99), 4);   // past the used rows: appended
}

// --- RX group lists ---------------------------------------------------------------

class GroupListOpsTest : public ContactListTest {};

TEST_F(GroupListOpsTest, DeleteClearsDigitalAndAnalogueChannelsAndRenumbers) {
    Make(MODEL_MD390, 4, 4);
    SetDigital(1);
    // Byte 12 of a channel holds its group-list number.
    Channel(1)[12] = 2;
    Channel(2)[12] = 3;   // analogue
    Channel(3)[12] = 2;   // analogue naming the deleted list
    ui.answers = {true};
    // Only the digital channel counts in the question. The analogue channel that names group 2 is
    // still cleared, and the analogue reference to 3 becomes 2.
    EXPECT_EQ(DeleteGroup(S(), 2, &ui), 0);
    EXPECT_EQ(ui.questions.at(0), "\"G2\" is used in .. \n\n1 channel \n\nDelete the group ? ");
    EXPECT_EQ(Channel(1)[12], 0);
    EXPECT_EQ(Channel(2)[12], 2);
    EXPECT_EQ(Channel(3)[12], 0);
    EXPECT_EQ(GroupName(2), "G3");
}

TEST_F(GroupListOpsTest, DeclinedSelectionGoesOnWithTheNextList) {
    Make(MODEL_MD390, 4, 4);
    for (int ch : {1, 2}) SetDigital(ch);
    Channel(1)[12] = 4;
    Channel(2)[12] = 2;
    ui.answers = {false, true};
    // Rows 1 and 3 are G2 and G4, asked from the highest down. The No for G4 keeps it and the run
    // goes on; G2 gets Yes. Channel 1's reference to 4 becomes 3.
    EXPECT_EQ(DeleteSelection(GroupListKind(), S(), {1, 3}, &ui), 1);
    EXPECT_EQ(GroupName(1), "G1");
    EXPECT_EQ(GroupName(2), "G3");
    EXPECT_EQ(GroupName(3), "G4");
    EXPECT_EQ(Channel(1)[12], 3);
    // For groups a No gives -1, while for contacts it gives -3.
    EXPECT_EQ(DeleteGroup(S(), 3, &ui), -1);   // queue dry: No
    EXPECT_EQ(GroupName(3), "G4");
    EXPECT_EQ(DeleteGroup(S(), 0, &ui), -2);
}

TEST_F(GroupListOpsTest, InsertMoveAndTheLastList) {
    Make(MODEL_MD390, 4, 3);
    Channel(1)[12] = 1;
    Channel(2)[12] = 3;
    EXPECT_EQ(InsertGroup(S(), 0), 0);
    EXPECT_EQ(GroupName(1), "New group");
    EXPECT_EQ(Channel(1)[12], 2);
    EXPECT_EQ(Channel(2)[12], 4);
    // After the insert the lists are New, G1, G2, G3; row 3 is G3, and a move of 10 stops at the
    // top. Channel 2 follows G3 from 4 to 1, and channel 1 follows G1 from 2 to 3.
    EXPECT_EQ(MoveGroup(S(), 3, 10), 1);   // G3 to the top
    EXPECT_EQ(GroupName(1), "G3");
    EXPECT_EQ(Channel(2)[12], 1);
    EXPECT_EQ(Channel(1)[12], 3);

    Make(MODEL_MD390, 4, 1);
    SetMembers(1, {1, 2});
    // Deleting the only group list resets it to "Group 1" with no members instead of removing it.
    EXPECT_EQ(DeleteGroup(S(), 1, nullptr), 0);
    EXPECT_EQ(GroupName(1), "Group 1");
    EXPECT_EQ(GroupMemberCount(S(), 0), 0);
}

TEST_F(GroupListOpsTest, MemberSlotsAndTheirRemoval) {
    Make(MODEL_MD390, 40, 1);
    SetMembers(1, {5, 0, 7});
    // The count stops at the first empty slot, so the 7 after the gap is not counted.
    EXPECT_EQ(GroupMemberCount(S(), 0), 1);
    // Removing member 5 compacts what is left: the 7 after the gap comes up.
    auto slots = ReadGroupMembers(S(), 0);
    ASSERT_EQ(slots.size(), 32u);
    // The removal compacts what is left and pads with 0 to keep the same length; numbers above the
    // contact count given are dropped too.
    RemoveGroupMemberSlots(slots, {0}, S().views.contactCount);
    WriteGroupMembers(S(), 0, slots);
    EXPECT_EQ(Member(1, 0), 7);
    EXPECT_EQ(Member(1, 1), 0);
    EXPECT_EQ(GroupMemberCount(S(), 0), 1);
    // Numbers beyond the contact list go as well.
    slots = {3, 2000, 4};
    RemoveGroupMemberSlots(slots, {}, 1000);
    EXPECT_EQ(slots, (std::vector<uint16_t>{3, 4, 0}));
    // There is no group list at index 250, so an empty vector comes back.
    EXPECT_TRUE(ReadGroupMembers(S(), 250).empty());
}

// --- text messages -----------------------------------------------------------------

class TextMessageOpsTest : public ContactListTest {
protected:
    // Byte 0 is the entry type, byte 1 the message number and bytes 2..3 contact 1.
    void SetEntry(int entry, uint8_t byte0, uint8_t number) {
        OneTouch(entry)[0] = byte0;
        OneTouch(entry)[1] = number;
        PutLE16(OneTouch(entry) + 2, 1);
    }
};

TEST_F(TextMessageOpsTest, DeleteClearsTheEntryAndRenumbersOnlyMessageEntries) {
    Make(MODEL_MD390, 2, 0, 5);
    SetEntry(0, 0x11, 2);
    SetEntry(1, 0x11, 4);
    SetEntry(2, 0x10, 4);   // digital call: byte 1 is no message
    SetEntry(3, 0x29, 4);   // analogue
    ui.answers = {true};
    // Only type 0x11 entries carry a message number. Entry 0, which held message 2, is cleared
    // whole, and entry 1 goes from 4 to 3. The digital-call and analogue entries keep their byte
    // 1.
    EXPECT_EQ(DeleteTextMessage(S(), 2, &ui), 0);
    EXPECT_EQ(ui.questions.at(0), "\"M2\" is used in .. \n\n1 one touch button access \n\nDelete the text message ? ");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(OneTouch(0)[i], 0);
    EXPECT_EQ(OneTouch(1)[1], 3);
    EXPECT_EQ(OneTouch(2)[1], 4);
    EXPECT_EQ(OneTouch(3)[1], 4);
    EXPECT_EQ(Message(2), "M3");
    EXPECT_EQ(DeleteTextMessage(S(), 1, &ui), 0);   // unreferenced: no question
    EXPECT_EQ(ui.questions.size(), 1u);
}

TEST_F(TextMessageOpsTest, InsertRenumbersAndEveryFreeRecordIsZeroedOnDelete) {
    Make(MODEL_MD390, 2, 0, 3);
    SetEntry(0, 0x11, 1);
    SetEntry(1, 0x11, 2);
    // Inserting at row 1 creates message 2 and returns its row. The reference to 2 moves to 3,
    // while 1 stays as it is.
    EXPECT_EQ(InsertTextMessage(S(), 1), 1);
    EXPECT_EQ(Message(2), "New text message");
    EXPECT_EQ(OneTouch(0)[1], 1);
    EXPECT_EQ(OneTouch(1)[1], 3);
    // -1 appends after the four messages, at row 4, and the text is trimmed.
    EXPECT_EQ(InsertTextMessage(S(), -1, "  Hi there "), 4);
    EXPECT_EQ(Message(5), "Hi there");

    // Record 10 lies past the used messages. Filling it with 0xFF shows that the delete zeroes
    // every free record, not just the one that was freed.
    std::memset(S().views.textMessages[10].b, 0xFF, 288);
    EXPECT_EQ(DeleteTextMessage(S(), 5, nullptr), 0);
    for (int i = 4; i < 50; ++i)
        for (int b = 0; b < 288; ++b) ASSERT_EQ(S().views.textMessages[i].b[b], 0) << i << " " << b;
}

TEST_F(TextMessageOpsTest, LastMessageBecomesHelloAndAFullListRefuses) {
    Make(MODEL_MD390, 2, 0, 1);
    // Number 51 is past the 50 records and gives -1, and 0 gives -2. Deleting the last message
    // resets it to "Hello".
    EXPECT_EQ(DeleteTextMessage(S(), 51, nullptr), -1);
    EXPECT_EQ(DeleteTextMessage(S(), 0, nullptr), -2);
    EXPECT_EQ(DeleteTextMessage(S(), 1, nullptr), 0);
    EXPECT_EQ(Message(1), "Hello");
    Make(MODEL_MD390, 2, 0, 50);
    EXPECT_EQ(InsertTextMessage(S(), 0), -2);
    EXPECT_EQ(Message(1), "M1");
}

} // namespace
