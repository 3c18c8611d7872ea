// Zones and scan lists in the record-list engine: insert, delete and move
// with their references, the delete questions, the member-list rules and the
// paste between codeplugs of both sizes.
#include <gtest/gtest.h>
#include "codeplug/lists/clipboard_block.h"
#include "codeplug/lists/member_list.h"
#include "zone_test_fixture.h"

namespace {

using V = std::vector<uint16_t>;

// --- zones: the extension record travels with its zone -----------------------

struct ZoneOpCase {
    // Printed with each failed expectation to name the case.
    const char* what;
    // Runs the operation and checks its return value inside the lambda.
    std::function<void(c_codeplug&)> op;
    std::vector<std::string> names;   // zones 1..5 afterwards
    int bankOwner[5];                 // whose banks zone 1..5 holds afterwards (0: empty)
};

// Joins the fixture's helpers with the parameter; GetParam gives the ZoneOpCase being run.
class ZoneOps : public ZoneListTest, public ::testing::WithParamInterface<ZoneOpCase> {};

TEST_P(ZoneOps, ExtensionRecordsMoveWithTheirZones) {
    // A UV390 codeplug with 200 channels, 4 zones and no scan lists, so every zone has a bank B
    // and an extension record.
    MakeWith(MODEL_UV390, 200, 4, 0);
    // Zone k holds bank A 1..64 offset by k and bank B 65..128 offset by k.
    for (int z = 0; z < 4; ++z) {
        V a, b;
        // With z counted from 0, zone z+1 gets bank A z+1..z+64 and bank B z+65..z+128; zone 3 (z
        // = 2) thus holds 3..66 and 67..130, so a bank's first member tells whose banks a zone now
        // holds.
        for (int i = 0; i < 64; ++i) { a.push_back(uint16_t(z + 1 + i)); b.push_back(uint16_t(z + 65 + i)); }
        SetZoneBank(z, 0, a);
        SetZoneBank(z, 1, b);
    }
    GetParam().op(S());
    // Five zones are checked although four were used, so an emptied or newly inserted fifth zone
    // is covered too.
    for (int z = 0; z < 5; ++z) {
        EXPECT_EQ(ZoneName(z + 1), GetParam().names[size_t(z)]) << GetParam().what << " zone " << z + 1;
        const int owner = GetParam().bankOwner[z];
        const V a = ZoneBank(z, 0), b = ZoneBank(z, 1);
        if (owner == 0) {
            // An owner of 0 means both banks are 64 zero slots, as for a new or cleared zone.
            EXPECT_EQ(a, V(64, 0)) << GetParam().what;
            EXPECT_EQ(b, V(64, 0)) << GetParam().what;
        } else {
            EXPECT_EQ(a[0], owner) << GetParam().what;
            // Member 64 of bank A lies past the 16 slots kept in the zone record, so this checks
            // that the extension record moved with its zone.
            EXPECT_EQ(a[63], owner + 63) << GetParam().what << " member 64 of bank A";
            EXPECT_EQ(b[0], owner + 64) << GetParam().what;
            EXPECT_EQ(b[63], owner + 127) << GetParam().what;
        }
    }
}

// Insert and add return the 0-based index of the new zone; DeleteSelection takes 0-based indices
// and returns how many it deleted; DeleteRecord takes the zone's number; MoveRecord takes an index
// and a step, positive meaning up, and returns the new 1-based position, e.g. index 3 up by 3
// gives 1, and index 0 down by 10 stops at the fourth used zone and gives 4.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneOps,
    ::testing::Values(
        ZoneOpCase{"insert above zone 3",
                   [](c_codeplug& s) { EXPECT_EQ(InsertRecord(ZoneListKind(), s, 2), 2); },
                   {"Z1", "Z2", "New zone", "Z3", "Z4"}, {1, 2, 0, 3, 4}},
        ZoneOpCase{"add", [](c_codeplug& s) { EXPECT_EQ(InsertRecord(ZoneListKind(), s, -1), 4); },
                   {"Z1", "Z2", "Z3", "Z4", "New zone"}, {1, 2, 3, 4, 0}},
        ZoneOpCase{"delete zone 2", [](c_codeplug& s) { EXPECT_EQ(DeleteRecord(ZoneListKind(), s, 2, nullptr), 0); },
                   {"Z1", "Z3", "Z4", "", ""}, {1, 3, 4, 0, 0}},
        ZoneOpCase{"delete zones 1 and 3",
                   [](c_codeplug& s) { EXPECT_EQ(DeleteSelection(ZoneListKind(), s, {0, 2}, nullptr), 2); },
                   {"Z2", "Z4", "", "", ""}, {2, 4, 0, 0, 0}},
        ZoneOpCase{"move zone 4 up by 3", [](c_codeplug& s) { EXPECT_EQ(MoveRecord(ZoneListKind(), s, 3, 3), 1); },
                   {"Z4", "Z1", "Z2", "Z3", ""}, {4, 1, 2, 3, 0}},
        ZoneOpCase{"move zone 1 down by 10 stops at the last used zone",
                   [](c_codeplug& s) { EXPECT_EQ(MoveRecord(ZoneListKind(), s, 0, -10), 4); },
                   {"Z2", "Z3", "Z4", "Z1", ""}, {2, 3, 4, 1, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ZoneListTest, DeletingZonesAsksNothingAndLeavesZone1WhenEmpty) {
    // An MD390 with 10 channels and one zone whose bank A holds 1, 2, 3.
    MakeWith(MODEL_MD390, 10, 1, 0);
    SetZoneBank(0, 0, {1, 2, 3});
    // A queued no that is never taken: zone deletion asks nothing, so the zone still goes.
    ui.answers = {false};
    EXPECT_EQ(DeleteSelection(ZoneListKind(), S(), {0}, &ui), 1);
    EXPECT_TRUE(ui.questions.empty());
    // Deleting the only zone leaves a fresh zone 1 named "Zone 1" with 16 empty slots, so the used
    // count stays 1.
    EXPECT_EQ(ZoneName(1), "Zone 1");
    EXPECT_EQ(ZoneBank(0, 0), V(16, 0));
    EXPECT_EQ(UsedCount(ZoneListKind(), S()), 1);
}

TEST_F(ZoneListTest, ZoneOperationsRenumberNothing) {
    // Channel 1 points at scan list 2 and list 1 holds members 3, 2, 1; none of these refer to
    // zones, so the zone move, insert and delete must leave them as they were.
    MakeWith(MODEL_MD390, 10, 3, 2);
    ChannelScanList(1) = 2;
    SetScanMembers(1, {3, 2, 1});
    MoveRecord(ZoneListKind(), S(), 2, 2);
    InsertRecord(ZoneListKind(), S(), 0);
    DeleteRecord(ZoneListKind(), S(), 1, nullptr);
    EXPECT_EQ(ChannelScanList(1), 2);
    EXPECT_EQ(Prefix(ScanMembers(1), 4), (V{3, 2, 1, 0}));
}

// --- scan lists: channels follow their scan list by number --------------------

TEST_F(ZoneListTest, ScanListDeleteAsksWithChannelCountAndRenumbers) {
    MakeWith(MODEL_MD390, 12, 0, 5);
    // Channels 5 and 9 point at list 3, channel 2 at list 4 and channel 3 at list 1; channels 20
    // and 21 lie beyond the 12 in use.
    ChannelScanList(5) = 3;
    ChannelScanList(9) = 3;
    ChannelScanList(2) = 4;
    ChannelScanList(3) = 1;
    Channel(20)[11] = 3;   // not in use, but counted and cleared all the same
    Channel(21)[11] = 4;
    ui.answers = {true};
    // Channels 5, 9 and 20 make the count of 3 in the question; after the yes, references to list
    // 3 become 0, those to list 4 drop to 3 and those to list 1 stay.
    EXPECT_EQ(DeleteRecord(ScanListKind(), S(), 3, &ui), 0);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "\"S3\" is used in .. \n\n3 channels \n\nDelete the scan list ? ");
    EXPECT_EQ(Channel(20)[11], 0);
    EXPECT_EQ(Channel(21)[11], 3);
    EXPECT_EQ(ChannelScanList(5), 0);
    EXPECT_EQ(ChannelScanList(9), 0);
    EXPECT_EQ(ChannelScanList(2), 3);
    EXPECT_EQ(ChannelScanList(3), 1);
    // Lists above the deleted one shift down, so S4 is now list 3 and list 5 is empty.
    EXPECT_EQ(ScanListName(3), "S4");
    EXPECT_EQ(ScanListName(5), "");
}

TEST_F(ZoneListTest, ScanListNoSkipsOnlyThatList) {
    MakeWith(MODEL_MD390, 12, 0, 4);
    ChannelScanList(1) = 2;
    ChannelScanList(2) = 3;
    ChannelScanList(3) = 4;
    // Bottom-up: list 4 (Yes), list 3 (No, kept), list 2 (Yes).
    ui.answers = {true, false, true};
    // Indices 1, 2 and 3 are lists 2, 3 and 4; the return value 2 counts only the lists actually
    // deleted.
    EXPECT_EQ(DeleteSelection(ScanListKind(), S(), {1, 2, 3}, &ui), 2);
    EXPECT_EQ(ui.questions.size(), 3u);
    EXPECT_EQ(ScanListName(1), "S1");
    EXPECT_EQ(ScanListName(2), "S3");
    EXPECT_EQ(ScanListName(3), "");
    EXPECT_EQ(ChannelScanList(2), 2);   // followed S3 to its new place
    // Channels that pointed at the deleted lists 2 and 4 are cleared.
    EXPECT_EQ(ChannelScanList(1), 0);
    EXPECT_EQ(ChannelScanList(3), 0);
}

TEST_F(ZoneListTest, ScanListInsertRenumbersEveryChannelAndMoveTheUsedOnes) {
    // A UV390 with 6 channels in use and 3 scan lists.
    MakeWith(MODEL_UV390, 6, 0, 3);
    ChannelScanList(1) = 1;
    ChannelScanList(2) = 2;
    ChannelScanList(3) = 3;
    ChannelScanList(4) = 0;
    Channel(10)[11] = 2;   // not in use: an insert renumbers it, a move leaves it
    // Inserting at index 1 makes the new record list 2, so every reference to list 2 or higher
    // goes up by one: 1, 2, 3, 0 becomes 1, 3, 4, 0, and channel 10's 2 becomes 3.
    EXPECT_EQ(InsertRecord(ScanListKind(), S(), 1), 1);
    EXPECT_EQ(ScanListName(2), "New scan list");
    EXPECT_EQ((std::vector<int>{ChannelScanList(1), ChannelScanList(2), ChannelScanList(3), ChannelScanList(4)}),
              (std::vector<int>{1, 3, 4, 0}));
    EXPECT_EQ(Channel(10)[11], 3);
    // Moving list 2 to position 1 swaps the references to 1 and 2.
    EXPECT_EQ(MoveRecord(ScanListKind(), S(), 1, 1), 1);
    EXPECT_EQ((std::vector<int>{ChannelScanList(1), ChannelScanList(2), ChannelScanList(3)}),
              (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Channel(10)[11], 3);
}

TEST_F(ZoneListTest, DeletingTheOnlyScanListLeavesScanList1) {
    MakeWith(MODEL_MD390, 3, 0, 1);
    // The only list is reset to "Scan List 1" with 31 empty member slots instead of being removed.
    EXPECT_EQ(DeleteRecord(ScanListKind(), S(), 1, &ui), 0);
    EXPECT_EQ(ScanListName(1), "Scan List 1");
    EXPECT_EQ(ScanMembers(1), V(31, 0));
}

TEST_F(ZoneListTest, ANewScanListReadsItsDefaultsThroughTheFieldTable) {
    MakeWith(MODEL_MD390, 3, 0, 1);
    // Appending after the single list returns index 1, that is, list 2.
    ASSERT_EQ(InsertRecord(ScanListKind(), S(), -1), 1);
    const uint8_t* rec = ScanList(2);
    // Turns each stored field value into the text the field table gives it.
    auto text = [&](const char* field) { return FieldItemText(ScanListField(field), GetField(rec, ScanListField(field))); };
    EXPECT_EQ(text("priority channel 1"), "None");
    EXPECT_EQ(text("priority channel 2"), "None");
    EXPECT_EQ(text("tx designated channel"), "Last Active Channel");
    EXPECT_EQ(text("signalling hold time"), "500 ms");
    EXPECT_EQ(text("priority sample time"), "2000 ms");
    // Two raw bytes of the new record are checked besides the decoded fields.
    EXPECT_EQ(rec[38], 0xF1);
    EXPECT_EQ(rec[41], 0xFF);
    const auto& hold = ScanListField("signalling hold time").texts;
    const auto& sample = ScanListField("priority sample time").texts;
    // The last hold time entry pairs value 255 with 6375 ms, which is 255 × 25.
    ASSERT_EQ(hold.size(), 254u);
    EXPECT_EQ(hold.front().text, "50 ms");
    EXPECT_EQ(hold.back().text, "6375 ms");
    EXPECT_EQ(hold.back().value, 255);
    // The sample times run from 750 ms to 7750 ms over 29 entries, 250 ms apart; the form test's
    // 1000 ms stored as 4 matches 4 × 250.
    ASSERT_EQ(sample.size(), 29u);
    EXPECT_EQ(sample.front().text, "750 ms");
    EXPECT_EQ(sample.back().text, "7750 ms");
}

// --- member lists ----------------------------------------------------------------

struct MemberCase {
    const char* what;
    // Member slots before the operation; 0 marks an empty slot.
    V slots;
    std::function<void(V&)> op;
    // The whole slot vector expected afterwards, gaps included.
    V expected;
};

class MemberOps : public ::testing::TestWithParam<MemberCase> {};

TEST_P(MemberOps, KeepTheListPacked) {
    // The operation works on a copy taken from the parameter.
    V slots = GetParam().slots;
    GetParam().op(slots);
    EXPECT_EQ(slots, GetParam().expected) << GetParam().what;
}

// The argument 1000 is the channel capacity, and a slot holding 0 or more than 1000 counts as not
// valid. AddMember fills the first such slot and returns false for a duplicate or a full list;
// RemoveMembersAt keeps the valid members left in order and packs them to the front; MoveMembers
// returns how many steps the members moved and rewrites the positions, e.g. index 3 up by 10 moves
// 3 steps to 0; DropMembersFromFirstUnused clears the first member the predicate rejects, 9 here,
// and every slot after it.
INSTANTIATE_TEST_SUITE_P(
    Members, MemberOps,
    ::testing::Values(
        MemberCase{"add fills the first slot that is not valid", {5, 0, 7, 0},
                   [](V& s) { EXPECT_TRUE(AddMember(s, 9, 1000)); }, {5, 9, 7, 0}},
        MemberCase{"add skips a channel already a member", {5, 9, 0, 0},
                   [](V& s) { EXPECT_FALSE(AddMember(s, 9, 1000)); }, {5, 9, 0, 0}},
        MemberCase{"add overwrites a slot above the channel capacity", {5, 1001, 3, 0},
                   [](V& s) { EXPECT_TRUE(AddMember(s, 2, 1000)); }, {5, 2, 3, 0}},
        MemberCase{"add to a full list does nothing", {1, 2, 3},
                   [](V& s) { EXPECT_FALSE(AddMember(s, 4, 1000)); }, {1, 2, 3}},
        MemberCase{"remove the first of three", {4, 5, 6, 0},
                   [](V& s) { RemoveMembersAt(s, {0}, 1000); }, {5, 6, 0, 0}},
        MemberCase{"remove packs a member written after a gap", {4, 5, 0, 6},
                   [](V& s) { RemoveMembersAt(s, {1}, 1000); }, {4, 6, 0, 0}},
        MemberCase{"remove the last of two before a gap", {4, 5, 0, 6, 0, 7},
                   [](V& s) { RemoveMembersAt(s, {0, 1}, 1000); }, {6, 7, 0, 0, 0, 0}},
        MemberCase{"remove packs out slots above the channel capacity", {4, 5, 1001, 6},
                   [](V& s) { RemoveMembersAt(s, {0}, 1000); }, {5, 6, 0, 0}},
        MemberCase{"move the last member to the top", {1, 2, 3, 4, 0},
                   [](V& s) { std::vector<int> p{3}; EXPECT_EQ(MoveMembers(s, 1000, p, 10), 3); EXPECT_EQ(p, std::vector<int>{0}); },
                   {4, 1, 2, 3, 0}},
        MemberCase{"move down never passes the last member", {1, 2, 3, 4, 0},
                   [](V& s) { std::vector<int> p{0, 1}; EXPECT_EQ(MoveMembers(s, 1000, p, -10), 2); },
                   {3, 4, 1, 2, 0}},
        MemberCase{"the first member cannot move up", {1, 2, 3},
                   [](V& s) { std::vector<int> p{0, 2}; EXPECT_EQ(MoveMembers(s, 1000, p, 1), 0); }, {1, 2, 3}},
        MemberCase{"unused channels and what follows are dropped", {1, 2, 9, 3, 0},
                   [](V& s) { DropMembersFromFirstUnused(s, 1000, [](int c) { return c <= 8; }); }, {1, 2, 0, 0, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ZoneListTest, SeventeenthMemberOfBankAGoesIntoTheExtensionRecord) {
    // A UV390 with 20 channels and one zone; its bank A has 64 slots.
    MakeWith(MODEL_UV390, 20, 1, 0);
    V bank = ReadZoneBank(S(), 0, 0);
    ASSERT_EQ(bank.size(), 64u);
    for (int c = 1; c <= 17; ++c) ASSERT_TRUE(AddMember(bank, c, S().views.channelCount));
    WriteZoneBank(S(), 0, 0, bank);
    // Bank A's first 16 members live in the zone record from offset 32, two bytes each, so member
    // 16 sits at 32 + 2 × 15 = 62, and member 17 is the first little-endian word of the extension
    // record.
    EXPECT_EQ(GetLE16(S().views.zoneExtensions[0].b), 17);
    EXPECT_EQ(GetLE16(S().views.zones[0].b + 32 + 30), 16);
    EXPECT_EQ(ZoneBankCapacity(S()), 64);
    // The MD390 has 16-slot banks and only bank A.
    MakeWith(MODEL_MD390, 20, 1, 0);
    EXPECT_EQ(ZoneBankCapacity(S()), 16);
    EXPECT_EQ(ZoneBankCount(S()), 1);
}

// --- paste between codeplugs of both sizes ----------------------------------------

class ZonePasteTest : public ZoneListTest {
protected:
    // Zone 1 of a slot of `from` (channels 1..`fromChannels` used) with
    // bank A 1..20 and bank B 21..30, pasted into slot 1 of `to`.
    int CopyZone(int32_t from, int fromChannels, int32_t to, int toChannels) {
        // Builds zone 1 of the source model, with bank B only when that model has extension
        // records, and copies it into a clipboard block.
        MakeWith(from, fromChannels, 1, 0);
        V a, b;
        for (int c = 1; c <= 20; ++c) a.push_back(uint16_t(c));
        for (int c = 21; c <= 30; ++c) b.push_back(uint16_t(c));
        SetZoneBank(0, 0, a);
        if (S().views.zoneExtensions) SetZoneBank(0, 1, b);
        const auto block = BuildClipboardBlock(ZoneListKind(), S(), {0});
        MakeWith(to, toChannels, 1, 0);
        // The target's own zone 1 holds 1 and 2, so the paste lands at index 1 as zone 2 and the
        // existing zone can be checked untouched.
        SetZoneBank(0, 0, {1, 2});
        int pasted = 0;
        // Returns the 0-based index of the first pasted zone, 1 in every test here.
        const int first = PasteClipboardBlock(ZoneListKind(), S(), block.data(), block.size(), &ui, &pasted);
        EXPECT_EQ(pasted, 1);
        return first;
    }
};

TEST_F(ZonePasteTest, From256KiBGivesEmptyBankBAndNoMembersBeyond16) {
    // The source bank holds only 16 slots, so the pasted bank A ends after member 16 and bank B is
    // empty.
    ASSERT_EQ(CopyZone(MODEL_MD390, 40, MODEL_UV390, 40), 1);
    const V a = ZoneBank(1, 0);
    EXPECT_EQ(Prefix(a, 17), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0}));
    EXPECT_EQ(ZoneBank(1, 1), V(64, 0));
    EXPECT_EQ(ZoneName(2), "Z1");
}

TEST_F(ZonePasteTest, From832KiBKeepsBankAMembers1To16) {
    // Going down to 16 slots keeps members 1..16 and drops 17..20.
    ASSERT_EQ(CopyZone(MODEL_UV390, 40, MODEL_MD390, 40), 1);
    EXPECT_EQ(ZoneBank(1, 0), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_F(ZonePasteTest, Between832KiBCodeplugsTheExtensionTravels) {
    // Both models have extension records, so all 20 bank A members and the 10 of bank B arrive.
    ASSERT_EQ(CopyZone(MODEL_UV390, 40, MODEL_MD2017, 40), 1);
    EXPECT_EQ(Prefix(ZoneBank(1, 0), 21), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0}));
    EXPECT_EQ(Prefix(ZoneBank(1, 1), 11), (V{21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 0}));
}

TEST_F(ZonePasteTest, MembersNamingUnusedChannelsAreClearedInEveryZone) {
    // The target uses only channels 1..8: bank A is cut at 9, bank B with 21..30 is cleared
    // entirely, and the target's own zone 1 keeps 1, 2.
    ASSERT_EQ(CopyZone(MODEL_UV390, 40, MODEL_UV390, 8), 1);
    EXPECT_EQ(Prefix(ZoneBank(1, 0), 9), (V{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(ZoneBank(1, 1), V(64, 0));   // 21..30 are not in use
    EXPECT_EQ(Prefix(ZoneBank(0, 0), 3), (V{1, 2, 0}));
}

TEST_F(ZoneListTest, PastedScanListsKeepTheirNumbers) {
    // With 2000 channels, member 1500 is valid at the source; the MD390 target has only 5, yet the
    // members and the 16-bit value at offset 32 keep 1500.
    MakeWith(MODEL_UV390, 2000, 0, 1);
    SetScanMembers(1, {1500, 3, 2});
    PutLE16(ScanList(1) + 32, 1500);
    const auto block = BuildClipboardBlock(ScanListKind(), S(), {0});
    MakeWith(MODEL_MD390, 5, 0, 1);
    int pasted = 0;
    ASSERT_EQ(PasteClipboardBlock(ScanListKind(), S(), block.data(), block.size(), &ui, &pasted), 1);
    EXPECT_EQ(Prefix(ScanMembers(2), 4), (V{1500, 3, 2, 0}));
    EXPECT_EQ(GetLE16(ScanList(2) + 32), 1500);
}

// --- bad input from a file ---------------------------------------------------------

TEST_F(ZoneListTest, OddMembersFromAFileSurviveEveryOperation) {
    // A UV390 with 5 channels, 3 zones and 3 scan lists.
    MakeWith(MODEL_UV390, 5, 3, 3);
    // Out of range, repeated, unused channels, gaps; every slot in use.
    V odd(64, 0xFFFF);
    // Slot 2 is a gap, 9000 is beyond any channel and 0xFFFF fills the rest, so MemberCount with a
    // capacity of 3000 stops at the gap and counts the two 3s.
    odd[0] = 3; odd[1] = 3; odd[2] = 0; odd[3] = 9000; odd[4] = 4;
    for (int z = 0; z < 3; ++z) { SetZoneBank(z, 0, odd); SetZoneBank(z, 1, odd); }
    for (int l = 1; l <= 3; ++l) SetScanMembers(l, V(31, 0xFFFF));
    EXPECT_EQ(MemberCount(ZoneBank(0, 0), 3000), 2);
    EXPECT_EQ(DeleteChannel(S(), 3, nullptr), 0);
    // Both 3s went; the valid 4 (now 3) moved up, the rest is packed away.
    EXPECT_EQ(Prefix(ZoneBank(0, 0), 3), (V{3, 0, 0}));
    // Inserting a channel at index 0 shifts every member up by one, so zone 2's bank B, also
    // packed to a single 3 by the delete, now starts with 4.
    EXPECT_EQ(InsertChannel(S(), 0), 0);
    EXPECT_EQ(Prefix(ZoneBank(1, 1), 2), (V{4, 0}));
    // Moving zone 3 up by 2 returns position 1; after deleting scan list 2 the used counts are 3
    // zones and 2 scan lists.
    EXPECT_EQ(MoveRecord(ZoneListKind(), S(), 2, 2), 1);
    EXPECT_EQ(DeleteRecord(ScanListKind(), S(), 2, &ui), 0);
    EXPECT_EQ(UsedCount(ZoneListKind(), S()), 3);
    EXPECT_EQ(UsedCount(ScanListKind(), S()), 2);
}

} // namespace
