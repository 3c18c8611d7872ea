// Channel list operations and the renumbering of every reference into the list.
#include "channel_test_fixture.h"
#include "codeplug/settings/dtmf_decode_entry.h"
#include "codeplug/settings/emergency_system_list.h"
#include "codeplug/settings/gps_system_clear.h"
#include "codeplug/lists/record_list.h"

namespace {

// Checks how channel list operations renumber every stored channel number. It tests
// ListChange::Map on single numbers, the member list helpers, then insert, delete and move of
// channels and of emergency systems on fixture codeplugs. The references covered are zone banks,
// emergency revert channels, scan list members with their priority and designated channels, DTMF
// decode entries and GPS revert channels. Stored numbers are 1-based, and 0 and 0xFFFF are left
// alone. InsertChannel, MoveChannel and the selection calls take zero-based rows, while
// DeleteChannel and DeleteEmergencySystem take 1-based numbers.
TEST(ListChangeTest, MapsReferencesPerOperation) {
    // from and to are zero-based indices, while Map takes and returns 1-based numbers. Move 9 to 6
    // sends number 10 to 7 and shifts 7 .. 9 down to 8 .. 10. Numbers 0, 0xFFFF and those past the
    // capacity pass through, and Delete maps the deleted number to kDeleted.
    struct Case { ListChange change; int in; int out; };
    const Case cases[] = {
        // insert at index 4: 5 and later move up, up to the capacity
        {{ListChange::Insert, 4, 0, 1000}, 4, 4},
        {{ListChange::Insert, 4, 0, 1000}, 5, 6},
        {{ListChange::Insert, 4, 0, 1000}, 1000, 1001},
        {{ListChange::Insert, 4, 0, 1000}, 1001, 1001},
        {{ListChange::Insert, 0, 0, 1000}, 0, 0},
        // move index 9 to index 6 (channel 10 up by 3)
        {{ListChange::Move, 9, 6, 1000}, 10, 7},
        {{ListChange::Move, 9, 6, 1000}, 7, 8},
        {{ListChange::Move, 9, 6, 1000}, 9, 10},
        {{ListChange::Move, 9, 6, 1000}, 11, 11},
        {{ListChange::Move, 9, 6, 1000}, 6, 6},
        // move index 2 down to index 5
        {{ListChange::Move, 2, 5, 1000}, 3, 6},
        {{ListChange::Move, 2, 5, 1000}, 6, 5},
        {{ListChange::Move, 2, 5, 1000}, 0xFFFF, 0xFFFF},
        // delete number 5
        {{ListChange::Delete, 4, 0, 1000}, 5, ListChange::kDeleted},
        {{ListChange::Delete, 4, 0, 1000}, 4, 4},
        {{ListChange::Delete, 4, 0, 1000}, 6, 5},
        {{ListChange::Delete, 4, 0, 1000}, 1001, 1001},
        {{ListChange::Delete, 4, 0, 1000}, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.change.Map(c.in), c.out) << "type " << c.change.type << " from " << c.change.from << " in " << c.in;
}

TEST(MemberListTest, RemoveAndRenumberPack) {
    std::vector<uint16_t> m = {3, 5, 9, 5, 0, 0};
    // Every copy of the value is removed and the rest packed to the front, with zeros filling the
    // tail; the call returns false when the value is absent.
    EXPECT_TRUE(RemoveMember(m, 5));
    EXPECT_EQ(m, (std::vector<uint16_t>{3, 9, 0, 0, 0, 0}));
    EXPECT_FALSE(RemoveMember(m, 7));

    // after a delete the list is packed; invalid values are dropped with it
    std::vector<uint16_t> d = {3, 5, 0, 9, 2000};
    // Deleting index 4 drops member 5, turns 9 into 8, and drops both the empty 0 and the
    // out-of-range 2000 before packing.
    EXPECT_TRUE(RenumberMembers(d, ListChange{ListChange::Delete, 4, 0, 1000}));
    EXPECT_EQ(d, (std::vector<uint16_t>{3, 8, 0, 0, 0}));
}

class ChannelOpsTest : public ChannelListTest {};

TEST_F(ChannelOpsTest, InsertRenumbersZonesEmergencyAndScanLists) {
    Make(MODEL_MD390, 9);
    SetZoneBank(0, 0, {3, 5, 9});
    AddEmergency(2, "Sys2", 5);
    PutLE16(Gps(0), 4);
    InitScanListRecord(&S().views.scanLists[0], "Scan");
    PutLE16(ScanList(1) + 42, 5);
    PutLE16(ScanList(1) + 44, 2);
    PutLE16(ScanList(1) + 32, 5);     // priority channel 1
    PutLE16(ScanList(1) + 34, 0);     // "Selected" stays
    PutLE16(ScanList(1) + 36, 0xFFFF);
    PutLE16(DtmfDecode(0) + 20, 9);

    // Inserting at index 4 makes a new channel 5. Each stored number from 5 up moves by one (zone
    // 5 -> 6, 9 -> 10, revert 5 -> 6, DTMF 9 -> 10), while 4, 2, 0 and 0xFFFF stay.
    EXPECT_EQ(InsertChannel(S(), 4), 4);
    EXPECT_EQ(ChannelName(5), "New channel");
    EXPECT_EQ(ChannelName(6), "Ch5");
    EXPECT_EQ(ChannelName(10), "Ch9");
    EXPECT_EQ(Prefix(ZoneBank(0, 0), 4), (std::vector<uint16_t>{3, 6, 10, 0}));
    EXPECT_EQ(EmergencyRevert(2), 6);
    EXPECT_EQ(GetLE16(Gps(0)), 4);
    EXPECT_EQ(GetLE16(ScanList(1) + 42), 6);
    EXPECT_EQ(GetLE16(ScanList(1) + 44), 2);
    EXPECT_EQ(GetLE16(ScanList(1) + 32), 6);
    EXPECT_EQ(GetLE16(ScanList(1) + 34), 0);
    EXPECT_EQ(GetLE16(ScanList(1) + 36), 0xFFFF);
    EXPECT_EQ(GetLE16(DtmfDecode(0) + 20), 10);

    // inserting at the top leaves a GPS revert channel of 0 alone
    PutLE16(Gps(1), 0);
    // At index 0 every number from 1 up moves, so GPS 0 goes from 4 to 5.
    EXPECT_EQ(InsertChannel(S(), 0), 0);
    EXPECT_EQ(GetLE16(Gps(1)), 0);
    EXPECT_EQ(GetLE16(Gps(0)), 5);
}

TEST_F(ChannelOpsTest, AddAppendsAndFullListIsRefused) {
    Make(MODEL_MD390, 3);
    // -1 and a row past the used ones both append, returning the new zero-based index.
    EXPECT_EQ(InsertChannel(S(), -1), 3);
    EXPECT_EQ(InsertChannel(S(), 500), 4);   // a row beyond the list appends
    EXPECT_EQ(ChannelName(5), "New channel");
    for (int i = 0; i < 1000; ++i) InitChannelAt(&S(), i, "X" + std::to_string(i));
    EXPECT_EQ(InsertChannel(S(), 0), kListFull);
    c_codeplug empty;
    // A default c_codeplug has no list to insert into.
    EXPECT_EQ(InsertChannel(empty, 0), kListNoCodeplug);
}

TEST_F(ChannelOpsTest, DeleteRenumbersAndPacksBothZoneBanks) {
    Make(MODEL_UV390, 9);
    SetZoneBank(0, 0, {3, 5, 9});
    SetZoneBank(0, 1, {4, 6});
    // a bank A member held in the zone extension record
    std::vector<uint16_t> big(20, 1);
    big[17] = 7;
    SetZoneBank(1, 0, big);
    WriteNameField(S().views.zones[0].b, 16, "Z1");
    WriteNameField(S().views.zones[1].b, 16, "Z2");
    AddEmergency(1, "A", 2);
    AddEmergency(2, "B", 7);

    // Deleting channel 5 turns bank A {3, 5, 9} into {3, 8} and bank B {4, 6} into {4, 5}, each
    // packed with zeros. Revert 2 stays and revert 7 becomes 6.
    EXPECT_EQ(DeleteChannel(S(), 5, nullptr), 0);
    EXPECT_EQ(Prefix(ZoneBank(0, 0), 4), (std::vector<uint16_t>{3, 8, 0, 0}));
    EXPECT_EQ(Prefix(ZoneBank(0, 1), 3), (std::vector<uint16_t>{4, 5, 0}));
    EXPECT_EQ(ZoneBank(1, 0)[17], 6);
    EXPECT_EQ(EmergencyRevert(1), 2);
    EXPECT_EQ(EmergencyRevert(2), 6);
    EXPECT_EQ(ChannelName(5), "Ch6");
    EXPECT_EQ(ChannelName(8), "Ch9");
    EXPECT_EQ(ChannelName(9), "");
    // the freed record at the end is a blank channel again
    tyt_code_plug_channel_entry blank;
    InitChannelRecord(S().model, S().image[310], &blank, "");
    // Compared with a freshly initialised record with an empty name, built for the same model and
    // image byte.
    EXPECT_EQ(0, memcmp(Channel(S().views.channelCount), blank.b, 64));
}

TEST_F(ChannelOpsTest, DeleteClearsScanListPriorityAndDesignatedChannels) {
    Make(MODEL_MD390, 9);
    InitScanListRecord(&S().views.scanLists[0], "Scan");
    uint8_t* s = ScanList(1);
    // Members {5, 7, 5}: both 5s go and 7 becomes 6, packed to the front.
    PutLE16(s + 42, 5); PutLE16(s + 44, 7); PutLE16(s + 46, 5);
    PutLE16(s + 32, 5);        // priority 1 -> None
    PutLE16(s + 34, 7);        // priority 2 -> 6
    PutLE16(s + 36, 5);        // tx designated -> Last Active Channel

    EXPECT_EQ(DeleteChannel(S(), 5, nullptr), 0);
    EXPECT_EQ(GetLE16(s + 42), 6);
    EXPECT_EQ(GetLE16(s + 44), 0);
    EXPECT_EQ(GetLE16(s + 32), 0xFFFF);
    EXPECT_EQ(GetLE16(s + 34), 6);
    EXPECT_EQ(GetLE16(s + 36), 0xFFFF);
}

TEST_F(ChannelOpsTest, DeleteQuestionCountsHoldersAndNoChangesNothing) {
    Make(MODEL_MD390, 9);
    SetDigital(5);
    AddEmergency(1, "A", 1);
    AddEmergency(2, "B", 2);
    AddEmergency(3, "C", 5);
    SetZoneBank(0, 0, {5});
    SetZoneBank(1, 0, {1, 5});
    InitScanListRecord(&S().views.scanLists[0], "Scan");
    PutLE16(ScanList(1) + 42, 5);
    PutLE16(DtmfDecode(2) + 20, 5);
    PutLE16(Gps(3), 5);
    // Channel 5 is digital and held by emergency system 3, zones 0 and 1, scan list 1, DTMF entry
    // 2 and GPS entry 3; the question gives these counts.
    const std::vector<uint8_t> before = S().image;

    ui.answers = {false};
    // No returns kListAnsweredNo before anything is written.
    EXPECT_EQ(DeleteChannel(S(), 5, &ui), kListAnsweredNo);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "\"Ch5\" is used in .. \n\n1 emergency system \n2 zones \n1 scan list \n1 DTMF setting \n"
              "1 GPS setting \n\nDelete the channel ? ");
    EXPECT_EQ(ui.questionIcons[0], MsgIcon::Question);
    EXPECT_TRUE(S().image == before);

    ui.answers = {true};
    // Yes deletes channel 5 and clears every holder: emergency system 3 itself is removed, and the
    // other holders have their reference zeroed or the member dropped.
    EXPECT_EQ(DeleteChannel(S(), 5, &ui), 0);
    // emergency system 3 went, the others stayed
    EXPECT_EQ(ReadNameField(Emergency(1), 16, -1), "A");
    EXPECT_EQ(ReadNameField(Emergency(2), 16, -1), "B");
    EXPECT_FALSE(IsRecordUsed(Emergency(3)));
    EXPECT_EQ(ZoneBank(0, 0)[0], 0);
    EXPECT_EQ(Prefix(ZoneBank(1, 0), 2), (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(GetLE16(ScanList(1) + 42), 0);
    EXPECT_EQ(DtmfDecode(2)[16], 0);
    EXPECT_EQ(GetLE16(DtmfDecode(2) + 20), 0);
    EXPECT_EQ(GetLE16(Gps(3)), 0);
    EXPECT_EQ(Gps(3)[3], 0xFF);
}

TEST_F(ChannelOpsTest, AnalogueChannelDeleteAsksOnlyForZonesAndClearsStrayRefs) {
    Make(MODEL_MD390, 9);
    AddEmergency(1, "A", 5);       // analogue target: not counted, cleared to 0
    PutLE16(Gps(0), 5);            // not counted; must not slide onto channel 6
    PutLE16(Gps(1), 7);
    // An analogue channel is not counted for emergency systems or GPS, so the question is empty
    // and none is asked, even with a ui.
    EXPECT_EQ(DeleteQuestion(ChannelListKind(), S(), 5), "");
    EXPECT_EQ(DeleteChannel(S(), 5, &ui), 0);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ReadNameField(Emergency(1), 16, -1), "A");
    // The stray references are cleared to 0 instead of being shifted onto channel 6, while GPS 1's
    // 7 shifts to 6.
    EXPECT_EQ(EmergencyRevert(1), 0);
    EXPECT_EQ(GetLE16(Gps(0)), 0);
    EXPECT_EQ(GetLE16(Gps(1)), 6);
}

TEST_F(ChannelOpsTest, DeletingTheOnlyChannelLeavesChannel1) {
    Make(MODEL_UV390, 1);
    // The only channel is replaced by a fresh record named Channel 1.
    EXPECT_EQ(DeleteChannel(S(), 1, nullptr), 0);
    tyt_code_plug_channel_entry expected;
    InitChannelRecord(S().model, S().image[310], &expected, "Channel 1");
    EXPECT_EQ(0, memcmp(Channel(1), expected.b, 64));
    EXPECT_FALSE(IsRecordUsed(Channel(2) + 32));
    // Numbers are 1-based and bounded by the UV390's 3000 records, so 0 and 3001 are refused.
    EXPECT_EQ(DeleteChannel(S(), 0, nullptr), kListNoCodeplug);
    EXPECT_EQ(DeleteChannel(S(), 3001, nullptr), kListNoCodeplug);
}

TEST_F(ChannelOpsTest, DeleteSelectionStopsAtNo) {
    Make(MODEL_MD390, 6);
    for (int n : {2, 4, 6}) SetZoneBank(n, 0, {uint16_t(n)});
    ui.answers = {true, false};
    // rows 1, 3, 5 (channels 2, 4, 6): 6 goes, No at 4 stops before 2
    EXPECT_EQ(DeleteSelection(ChannelListKind(), S(), {1, 3, 5}, &ui), 1);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ChannelName(2), "Ch2");
    EXPECT_EQ(ChannelName(4), "Ch4");
    EXPECT_EQ(ChannelName(6), "");
}

TEST_F(ChannelOpsTest, DeletingASelectionEqualsDeletingOneByOne) {
    // Every kind of reference, spread over the list, on both layouts.
    for (int32_t model : {MODEL_MD390, MODEL_UV390}) {
        Make(model, 60);
        for (int n = 1; n <= 60; n += 3) SetDigital(n);
        for (int z = 0; z < 6; ++z) {
            WriteNameField(S().views.zones[z].b, 16, "Z" + std::to_string(z));
            std::vector<uint16_t> a, b;
            for (int m = 0; m < 20; ++m) a.push_back(uint16_t((z * 7 + m * 5) % 60 + 1));
            for (int m = 0; m < 9; ++m) b.push_back(uint16_t((z * 3 + m * 11) % 60 + 1));
            SetZoneBank(z, 0, a);
            if (S().views.zoneExtensions) SetZoneBank(z, 1, b);
        }
        for (int l = 0; l < 4; ++l) {
            InitScanListRecord(&S().views.scanLists[l], "S" + std::to_string(l));
            for (int m = 0; m < 31; ++m) PutLE16(ScanList(l + 1) + 42 + 2 * m, uint16_t((l * 13 + m * 7) % 60 + 1));
            PutLE16(ScanList(l + 1) + 32, uint16_t(l * 9 + 1));
            PutLE16(ScanList(l + 1) + 36, uint16_t(l * 9 + 4));
        }
        for (int e = 1; e <= 5; ++e) AddEmergency(e, "E" + std::to_string(e), uint16_t(e * 6 + 1));
        // Byte 10 holds the emergency system number that the emergency system tests renumber.
        for (int n = 1; n <= 60; ++n) Channel(n)[10] = uint8_t(n % 6);
        for (int d = 0; d < 8; ++d) PutLE16(DtmfDecode(d) + 20, uint16_t(d * 7 + 2));
        for (int g = 0; g < 16; ++g) PutLE16(Gps(g), uint16_t(g * 4 + 1));

        const std::vector<int> rows = {0, 3, 6, 7, 8, 12, 24, 30, 31, 45, 58, 59};
        const std::vector<uint8_t> start = S().image;
        // Deleting from the highest row keeps the lower rows' numbers valid.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) ASSERT_EQ(DeleteChannel(S(), *it + 1, nullptr), 0);
        const std::vector<uint8_t> oneByOne = S().image;
        std::copy(start.begin(), start.end(), S().image.begin());
        CScriptedUserInterface yes(true);
        EXPECT_EQ(DeleteSelection(ChannelListKind(), S(), rows, &yes), int(rows.size()));
        EXPECT_GT(yes.questions, 0);
        EXPECT_TRUE(S().image == oneByOne) << "model " << model;
    }
}

TEST_F(ChannelOpsTest, MoveRenumbersEveryReference) {
    Make(MODEL_UV390, 12);
    SetZoneBank(0, 0, {10, 7, 8, 9, 11});
    SetZoneBank(0, 1, {9});
    WriteNameField(S().views.zones[0].b, 16, "Z");
    AddEmergency(1, "A", 10);
    InitScanListRecord(&S().views.scanLists[0], "Scan");
    PutLE16(ScanList(1) + 42, 7);
    PutLE16(ScanList(1) + 32, 10);
    PutLE16(DtmfDecode(0) + 20, 8);
    PutLE16(Gps(5), 10);

    // Moves index 9 (Ch10) up 3 places to index 6 and returns its new 1-based number 7. Numbers 7
    // .. 9 shift down by one and 10 becomes 7.
    EXPECT_EQ(MoveChannel(S(), 9, 3), 7);
    EXPECT_EQ(ChannelName(7), "Ch10");
    EXPECT_EQ(ChannelName(8), "Ch7");
    EXPECT_EQ(ChannelName(10), "Ch9");
    EXPECT_EQ(Prefix(ZoneBank(0, 0), 5), (std::vector<uint16_t>{7, 8, 9, 10, 11}));
    EXPECT_EQ(ZoneBank(0, 1)[0], 10);
    EXPECT_EQ(EmergencyRevert(1), 7);
    EXPECT_EQ(GetLE16(ScanList(1) + 42), 8);
    EXPECT_EQ(GetLE16(ScanList(1) + 32), 7);
    EXPECT_EQ(GetLE16(DtmfDecode(0) + 20), 9);
    EXPECT_EQ(GetLE16(Gps(5)), 7);

    // a used channel never moves past the end of the used ones, nor a blank
    // one in among them
    EXPECT_EQ(MoveChannel(S(), 0, -100), 12);
    EXPECT_EQ(MoveChannel(S(), 20, 15), 13);
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(IsRecordUsed(Channel(n) + 32), n <= 12) << n;
}

TEST_F(ChannelOpsTest, MoveSelectionDistances) {
    struct Case { std::vector<int> rows; int places; int moved; std::vector<int> after; };
    // Rows are zero-based and positive places move upwards. The selection moves as a block,
    // limited by its top row at 0 or its bottom row at the last used row 19: {3, 5} up 10 moves
    // only 3, and down 20 only 14. rows is updated in place.
    const Case cases[] = {
        {{0, 5}, 10, 0, {0, 5}},
        {{3, 5}, 10, 3, {0, 2}},
        {{3, 5}, -1, 1, {4, 6}},
        {{3, 5}, -10, 10, {13, 15}},
        {{3, 5}, -20, 14, {17, 19}},
        {{19}, -1, 0, {19}},
    };
    for (const auto& c : cases) {
        Make(MODEL_MD390, 20);
        std::vector<int> rows = c.rows;
        std::vector<std::string> names;
        for (int r : c.rows) names.push_back(ChannelName(r + 1));
        EXPECT_EQ(MoveSelection(ChannelListKind(), S(), rows, c.places), c.moved);
        EXPECT_EQ(rows, c.after);
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(ChannelName(rows[i] + 1), names[i]);
    }
}

TEST_F(ChannelOpsTest, EmergencySystemDeleteRenumbersChannels) {
    Make(MODEL_MD390, 10);
    AddEmergency(1, "One", 0);
    AddEmergency(2, "Two", 0);
    AddEmergency(3, "Three", 0);
    for (int n : {5, 7, 9}) SetDigital(n);
    Channel(5)[10] = 2; Channel(7)[10] = 2; Channel(9)[10] = 3;
    Channel(3)[10] = 2;   // analogue: not asked about and keeps its number

    ui.answers = {true};
    // System 2 is held by digital channels 5 and 7, which are cleared to 0. Channel 9's 3 becomes
    // 2, and the analogue channel 3 is neither counted nor changed.
    EXPECT_EQ(DeleteEmergencySystem(S(), 2, &ui), 0);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "\"Two\" is used in .. \n\n2 channels \n\nDelete the emergency system ? ");
    EXPECT_EQ(ui.questionIcons[0], MsgIcon::Information);
    EXPECT_EQ(Channel(5)[10], 0);
    EXPECT_EQ(Channel(7)[10], 0);
    EXPECT_EQ(Channel(9)[10], 2);
    EXPECT_EQ(Channel(3)[10], 2);
    EXPECT_EQ(ReadNameField(Emergency(2), 16, -1), "Three");

    ui.answers = {false};
    Channel(9)[10] = 1;
    // Both No and an out-of-range number return -1.
    EXPECT_EQ(DeleteEmergencySystem(S(), 1, &ui), -1);
    EXPECT_EQ(DeleteEmergencySystem(S(), 33, nullptr), -1);
    // the last ones go without a question; the list is never left empty
    EXPECT_EQ(DeleteEmergencySystem(S(), 2, nullptr), 0);
    EXPECT_EQ(DeleteEmergencySystem(S(), 1, nullptr), 0);
    EXPECT_EQ(ReadNameField(Emergency(1), 16, -1), "System 1");
    EXPECT_EQ(Channel(9)[10], 0);
}

TEST_F(ChannelOpsTest, EmergencySystemMoveRenumbersChannelsInUse) {
    Make(MODEL_MD390, 5);
    for (int i = 1; i <= 4; ++i) AddEmergency(i, "S" + std::to_string(i), 0);
    Channel(1)[10] = 4; Channel(2)[10] = 2; Channel(3)[10] = 3; Channel(4)[10] = 1;
    // Moves index 3 (system 4) up 2 places to number 2: references 4 -> 2, 2 -> 3 and 3 -> 4,
    // while 1 is unchanged.
    EXPECT_EQ(MoveEmergencySystem(S(), 3, 2), 2);
    EXPECT_EQ(Channel(1)[10], 2);
    EXPECT_EQ(Channel(2)[10], 3);
    EXPECT_EQ(Channel(3)[10], 4);
    EXPECT_EQ(Channel(4)[10], 1);
}

TEST_F(ChannelOpsTest, ClearOperationsWriteBlankRecords) {
    Make(MODEL_MD9600, 1);
    memset(DtmfDecode(1), 0x33, 24);
    // Writes the fixed blank pattern of a DTMF decode entry, whatever the record held.
    ClearDtmfDecodeEntry(&S(), 1);
    const uint8_t dtmf[24] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    EXPECT_EQ(0, memcmp(DtmfDecode(1), dtmf, 24));
    memset(Gps(2), 0x44, 16);
    ClearGpsSystem(&S(), 2);
    const uint8_t gps[16] = {0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, memcmp(Gps(2), gps, 16));
    // out of range entries are ignored
    const std::vector<uint8_t> before = S().image;
    // Index 8 of the DTMF decode entries and 16 of the GPS systems lie past the end; these, and a
    // null codeplug, change nothing.
    ClearDtmfDecodeEntry(&S(), 8);
    ClearGpsSystem(&S(), 16);
    ClearGpsSystem(nullptr, 0);
    EXPECT_TRUE(S().image == before);
}

} // namespace
