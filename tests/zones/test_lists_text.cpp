// The record lists in the codeplug as text: zones (both banks), scan lists,
// contacts, RX group lists and text messages. Round trips for every model
// with the lists filled through the editors' own helpers, import errors with
// their places, comparison of a shifted zone list, and each list's findings.
#include <tuple>
#include "codeplug/text/codeplug_check.h"
#include "codeplug/text/codeplug_diff.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/memory_map.h"
#include "codeplug/radio_model.h"
#include "codeplug/contacts/text_message_list.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/contacts/contact_fields.h"
#include "zone_test_fixture.h"

namespace {

class ListsText : public ZoneListTest {
protected:
    // The sections handed to every export, import, diff and check in these tests; their texts
    // share channel and contact numbers.
    const TextSectionList sections{{ChannelTextSection(), ZoneTextSection(), ScanListTextSection(),
                                    ContactTextSection(), GroupListTextSection(), TextMessageTextSection()}};

    // `count` distinct channel (or contact) numbers from `first`, wrapping within 1 .. `of`.
    static std::vector<int> Numbers(int first, int count, int of) {
        std::vector<int> v;
        for (int k = 0; k < count; ++k) v.push_back((first + k) % of + 1);
        return v;
    }

    // Every list of a slot of `model` filled the way the editors fill them:
    // records through the list kinds' helpers, members through the member
    // lists' add. `full`: every list to its capacity, every member list full.
    c_codeplug& Filled(int32_t model, bool full) {
        // Every member number below wraps within these 100 channels.
        constexpr int kChannels = 100;
        c_codeplug& s = MakeWith(model, kChannels, 0, 0);
        const auto& v = s.views;

        const int zones = full ? v.zoneCount : 12;
        for (int z = 0; z < zones; ++z) {
            ZoneListKind().initRecord(s, z, "Zone " + std::to_string(z + 1));
            for (int bank = 0; bank < ZoneBankCount(s); ++bank) {
                std::vector<uint16_t> slots = ReadZoneBank(s, z, bank);
                // When not full, the member count varies with zone and bank, from 0 up to the
                // bank's capacity. With 16 slots, zone index 3 and bank 0 give 15 % 17 = 15.
                const int n = full ? int(slots.size()) : (z * 5 + bank * 3) % (int(slots.size()) + 1);
                // AddMember has to accept each number; a refusal marks the fill as wrong.
                for (int c : Numbers(z * 7 + bank, n, kChannels)) EXPECT_TRUE(AddMember(slots, c, v.channelCount));
                WriteZoneBank(s, z, bank, slots);
            }
        }

        const int scanLists = full ? v.scanListCount : 10;
        for (int i = 0; i < scanLists; ++i) {
            ScanListKind().initRecord(s, i, "Scan " + std::to_string(i + 1));
            uint8_t* r = ScanList(i + 1);
            std::vector<uint16_t> slots = ReadScanListMembers(r);
            // Not full: list i gets i members, up to the slot count.
            const int n = full ? kScanListMemberSlots : i % (kScanListMemberSlots + 1);
            for (int c : Numbers(i, n, kChannels)) EXPECT_TRUE(AddMember(slots, c, v.channelCount));
            WriteScanListMembers(r, slots);
            // The first member, or Selected when the list is empty.
            const int64_t first = n ? slots[0] : kScanListSelected;
            // Over i % 3, priority channel 1 cycles through the first member, Selected and None.
            SetField(r, ScanListField("priority channel 1"), i % 3 == 0 ? first : i % 3 == 1 ? kScanListSelected : kScanListNone);
            // The last member when the list has members and i is not a multiple of 4; otherwise
            // None.
            SetField(r, ScanListField("priority channel 2"), n && i % 4 ? slots[size_t(n - 1)] : kScanListNone);
            // The third case names channel i % 100 + 1, which need not be a member of the list.
            SetField(r, ScanListField("tx designated channel"),
                     i % 3 == 0 ? kScanListSelected : i % 3 == 1 ? kScanListNone : i % kChannels + 1);
            // These two fields alternate between two raw values from one list to the next.
            SetField(r, ScanListField("signalling hold time"), i % 2 ? 2 : 255);
            SetField(r, ScanListField("priority sample time"), i % 2 ? 3 : 31);
        }

        const int contacts = full ? v.contactCount : 30;
        // Every record up to the capacity is initialised; those from `contacts` on get an empty
        // name.
        for (int i = 0; i < v.contactCount; ++i)
            ContactListKind().initRecord(s, i, i < contacts ? "Contact " + std::to_string(i + 1) : "");
        for (int i = 0; i < contacts; ++i) {
            uint8_t* r = v.contacts[i].b;
            // The DMR ids cycle through 16777215, 1, 0 and the index itself; the export checks
            // look for 16777215.
            SetField(r, ContactDmrIdField(), i % 4 == 0 ? 16777215 : i % 4 == 1 ? 1 : i % 4 == 2 ? 0 : i);
            // The export has to show both "call type: Unknown" and "call type: 7", so the two
            // values that share a text stay apart in the text.
            SetField(r, ContactCallTypeField(), i % 8);   // 6 and 7 share the text "Unknown"
            SetField(r, ContactRxToneField(), i % 2);
        }

        const int groups = full ? v.groupListCount : 8;
        for (int i = 0; i < v.groupListCount; ++i)
            GroupListKind().initRecord(s, i, i < groups ? "Group " + std::to_string(i + 1) : "");
        for (int i = 0; i < groups; ++i) {
            std::vector<uint16_t> slots = ReadGroupMembers(s, i);
            const int n = full ? kGroupMemberSlots : i % (kGroupMemberSlots + 1);
            // Group members are contact numbers from i * 3, wrapping within the named contacts.
            for (int c : Numbers(i * 3, n, contacts)) EXPECT_TRUE(AddMember(slots, c, v.contactCount));
            WriteGroupMembers(s, i, slots);
        }

        const int messages = full ? mm::kTextMessageCount : 5;
        for (int i = 0; i < mm::kTextMessageCount; ++i) {
            // Message 1 fills the whole kTextMessageUnits with 'M'; the others are short.
            std::string text = i == 0 ? std::string(kTextMessageUnits, 'M') : "Message " + std::to_string(i + 1);
            TextMessageListKind().initRecord(s, i, i < messages ? text : "");
        }
        return s;
    }
    std::string Export() { return ExportCodeplugText(sections, S()); }
};

TEST_F(ListsText, ExportImportGivesBackTheImageForEveryModel) {
    for (int32_t model : {MODEL_MD380, MODEL_MD390, MODEL_UV380, MODEL_UV390, MODEL_MD9600, MODEL_MD2017, MODEL_DM1701,
                          MODEL_TP660}) {
        // Every list full on one model of each layout; the others keep the
        // lists shorter (the text reader takes its time).
        const bool full = model == MODEL_MD390 || model == MODEL_UV390;
        c_codeplug& s = Filled(model, full);
        const std::vector<uint8_t> image = s.image;
        const std::string text = Export();

        // The members are channel numbers with the channel's name.
        EXPECT_NE(text.find("\n    bank a:\n      - 8  # Ch8\n"), std::string::npos) << model;
        // A bank b appears exactly on the Is832KModel models.
        EXPECT_EQ(text.find("bank b:") != std::string::npos, Is832KModel(model)) << model;
        // Group index 1 starts at contact Numbers(3, ..), which is 4, with 1 % (slots + 1) = 1
        // member when not full.
        EXPECT_NE(text.find("\n    members:\n      - 4  # Contact 4\n"), std::string::npos) << model;
        EXPECT_NE(text.find("priority channel 1: Selected"), std::string::npos) << model;
        EXPECT_NE(text.find("priority channel 2: None"), std::string::npos) << model;
        EXPECT_NE(text.find("call type: Unknown\n"), std::string::npos) << model;
        EXPECT_NE(text.find("call type: 7\n"), std::string::npos) << model;
        // rx tone is 1 on every odd contact index.
        EXPECT_NE(text.find("rx tone: Yes\n"), std::string::npos) << model;
        EXPECT_NE(text.find("dmr id: 16777215\n"), std::string::npos) << model;

        // Onto itself: byte for byte.
        const auto errors = ImportCodeplugText(sections, text, s);
        // gtest streams the message only on failure, so front() is read only when the list is not
        // empty.
        ASSERT_TRUE(errors.empty()) << model << ": " << errors.front().ToString();
        EXPECT_TRUE(s.image == image) << model;

        // Onto the blank codeplug of the model: the same text comes back.
        Make(model, 1);
        const auto blankErrors = ImportCodeplugText(sections, text, S());
        ASSERT_TRUE(blankErrors.empty()) << model << ": " << blankErrors.front().ToString();
        // The text exported after the import onto the blank equals the first export, so the text
        // carries everything these sections describe.
        EXPECT_EQ(Export(), text) << model;
    }
}

// A codeplug may already point at records not in use (the check reports
// them): its own text reads back onto it unchanged, while a new reference of
// that kind is refused.
TEST_F(ListsText, ReferencesTheBaseAlreadyHoldsNeedNotBeInUse) {
    c_codeplug& s = MakeWith(MODEL_UV390, 5, 1, 0);
    SetZoneBank(0, 0, {1, 9});   // channel 9 is not in use
    SetField(s.views.channels[0].b, *ChannelFieldTable(s.model).Find("contact"), 3);   // nor is contact 3
    const std::vector<uint8_t> image = s.image;
    const std::string text = Export();
    // References that the base already holds pass, even to records not in use.
    const auto errors = ImportCodeplugText(sections, text, s);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    EXPECT_TRUE(s.image == image);

    // Each edit swaps the reference for one to another record not in use. The import has to refuse
    // it with one error and leave the image unchanged.
    for (const auto& [from, to, message] :
         {std::tuple<std::string, std::string, std::string>{"      - 9\n", "      - 8\n", "refers to channel 8"},
          {"contact: 3\n", "contact: 4\n", "refers to contact 4"}}) {
        std::string edited = text;
        // Only the first occurrence is replaced; "      - 9\n" first occurs as the zone's bank
        // member.
        const size_t at = edited.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        edited.replace(at, from.size(), to);
        const auto refused = ImportCodeplugText(sections, edited, s);
        ASSERT_EQ(refused.size(), 1u) << to;
        EXPECT_NE(refused.front().message.find(message), std::string::npos) << refused.front().ToString();
        EXPECT_TRUE(s.image == image);
    }
}

TEST_F(ListsText, MembersArePackedAcrossTheZoneRecordAndItsExtension) {
    MakeWith(MODEL_UV390, 30, 1, 0);
    SetZoneBank(0, 0, {1, 2, 3, 4, 5, 6});
    SetZoneBank(0, 1, {9, 0, 7});   // a hole: the members end at it
    std::string twenty;
    // Builds "20, 19, .., 1": the descending order shows that the members are stored as written,
    // not sorted.
    for (int c = 20; c >= 1; --c) twenty += std::string(twenty.empty() ? "" : ", ") + std::to_string(c);
    // bank b held {9, 0, 7} before; the text replaces it with [4].
    const std::string text = "model: MD-UV390\nzones:\n  - name: \"Z1\"\n    bank a: [" + twenty + "]\n    bank b: [4]\n";
    const auto errors = ImportCodeplugText(sections, text, S());
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();

    std::vector<uint16_t> bankA;
    for (int c = 20; c >= 1; --c) bankA.push_back(uint16_t(c));
    bankA.resize(64, 0);
    EXPECT_EQ(ZoneBank(0, 0), bankA);   // 16 in the zone record, 4 in the extension
    std::vector<uint16_t> bankB = {4};
    bankB.resize(64, 0);
    // The 7 after the hole is gone as well: a named bank is rewritten whole.
    EXPECT_EQ(ZoneBank(0, 1), bankB);

    // A shorter bank leaves nothing of the longer one behind.
    ASSERT_TRUE(ImportCodeplugText(sections, "model: MD-UV390\nzones:\n  - name: \"Z1\"\n    bank a: [30]\n", S()).empty());
    bankA = {30};
    bankA.resize(64, 0);
    EXPECT_EQ(ZoneBank(0, 0), bankA);
    EXPECT_EQ(ZoneBank(0, 1), bankB);   // not named: as it was
}

TEST_F(ListsText, ImportErrorsNameTheirPlaceAndWriteNothing) {
    struct Case {
        int32_t model;
        std::string text;
        int line, column;
        std::string message;
    };
    const std::string zone = "zones:\n  - name: \"Z1\"\n";
    // "[1, 2, .. n]"
    auto numbers = [](int n) {
        std::string t;
        for (int i = 1; i <= n; ++i) t += (i > 1 ? ", " : "") + std::to_string(i);
        return "[" + t + "]";
    };
    const std::vector<Case> cases = {
        {MODEL_UV390, zone + "    bank a:\n      - 1\n      - 4\n", 5, 9, "refers to channel 4, which does not exist"},
        {MODEL_UV390, zone + "    bank a: " + numbers(65) + "\n", 3, 13, "bank a: 65 members, but this model holds 64"},
        {MODEL_MD390, zone + "    bank a: " + numbers(17) + "\n", 3, 13, "bank a: 17 members, but this model holds 16"},
        {MODEL_MD390, zone + "    bank b: []\n", 3, 5, "unknown field \"bank b\" of a zone"},
        {MODEL_UV390, zone + "    bank c: []\n", 3, 5, "unknown field \"bank c\" of a zone"},
        {MODEL_UV390, zone + "    bank b:\n      - x\n", 4, 9, "bank b: \"x\" is no channel number (1 .. 3000)"},
        {MODEL_UV390, zone + "    bank b: [0]\n", 3, 14, "bank b: \"0\" is no channel number (1 .. 3000)"},
        {MODEL_UV390, zone + "    bank b: [-1]\n", 3, 14, "bank b: \"-1\" is no channel number (1 .. 3000)"},
        {MODEL_UV390, zone + "    bank b: [99999999999]\n", 3, 14, "bank b: \"99999999999\" is no channel number"},
        {MODEL_UV390, zone + "    bank b: [[1]]\n", 3, 14, "bank b: expected a channel number"},
        {MODEL_UV390, zone + "    bank a: 3\n", 3, 13, "expected a list of record numbers for \"bank a\""},
        {MODEL_UV390, zone + "    bank a: {1: 2}\n", 3, 13, "expected a list of record numbers for \"bank a\""},
        {MODEL_UV390, "rx group lists:\n  - name: \"G\"\n    members: [1, 3]\n", 3, 18,
         "refers to contact 3, which does not exist"},
        {MODEL_UV390, "scan lists:\n  - name: \"S\"\n    priority channel 1: 9\n", 3, 25,
         "refers to channel 9, which does not exist"},
        {MODEL_UV390, "scan lists:\n  - name: \"S\"\n    members: " + numbers(32) + "\n", 3, 14,
         "members: 32 members, but this model holds 31"},
        {MODEL_UV390, "scan lists:\n  - name: \"S\"\n    signalling hold time: 10 ms\n", 3, 27,
         "signalling hold time: \"10 ms\" is not a value of this field"},
        {MODEL_UV390, "contacts:\n  - name: \"C\"\n    call type: Shout\n", 3, 16,
         "call type: \"Shout\" is not a value of this field"},
        {MODEL_UV390, "contacts:\n  - name: \"C\"\n    dmr id: 16777216\n", 3, 13, "dmr id: value 16777216 outside"},
        {MODEL_UV390, "text messages:\n  - text: \"" + std::string(145, 'x') + "\"\n", 2, 11,
         "does not fit 144 characters"},
        {MODEL_UV390, "text messages:\n  - name: \"Hi\"\n", 2, 5, "a text message needs a text"},
    };
    for (const Case& c : cases) {
        // The base for every case: contacts 1 and 2 are named, so members [1, 3] fails at contact
        // 3.
        MakeWith(c.model, 3, 1, 1);
        for (int i = 0; i < S().views.contactCount; ++i) ContactListKind().initRecord(S(), i, i < 2 ? "C" : "");
        const std::vector<uint8_t> before = S().image;
        // The model line goes first, which shifts the expected line by one.
        const auto errors = ImportCodeplugText(sections, "model: " + ModelDisplayName(c.model) + "\n" + c.text, S());
        ASSERT_EQ(errors.size(), 1u) << c.text;
        // The model line comes first: the case's lines are one further down.
        EXPECT_EQ(errors[0].line, c.line + 1) << c.text;
        EXPECT_EQ(errors[0].column, c.column) << c.text;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message << " / " << c.message;
        // Any error leaves the image as it was: no field of the case text is written.
        EXPECT_TRUE(S().image == before) << c.text;
    }
}

TEST_F(ListsText, DiffMatchesShiftedZonesByName) {
    CScriptedUserInterface yes(true);
    CCommon other(&yes);
    MakeWith(MODEL_UV390, 10, 5, 0);
    for (int z = 0; z < 5; ++z) SetZoneBank(z, 0, {1, uint16_t(z + 2)});
    // `other` receives a copy of S()'s image, so the diff starts out empty.
    other.SetCodeplug(0, MODEL_UV390, "", int64_t(S().image.size()), S().image.data());
    c_codeplug& b = other.slotList[0];
    EXPECT_TRUE(DiffCodeplugs(sections, S(), b).empty());

    ASSERT_EQ(DeleteRecord(ZoneListKind(), b, 2, &yes), 0);   // Z2 goes, Z3.. move up
    WriteZoneBank(b, 2, 1, {7});                                // Z4 gains a bank B member
    std::vector<uint16_t> z5 = ReadZoneBank(b, 3, 0);
    RemoveMembersAt(z5, {0}, b.views.channelCount);             // Z5 loses its first
    WriteZoneBank(b, 3, 0, z5);
    // Zones are matched by name: each zone that moved up is reported once as moved, and then with
    // its changes under its old number. Z4, now at index 2, gains bank b [7]. Z5, now at index 3,
    // had bank a {1, 6} from SetZoneBank(4, ..).
    const std::vector<std::string> expected = {
        "zone 2 Z2: removed",
        "zone 3 Z3: moved to 2",
        "zone 4 Z4: moved to 3",
        "zone 4 Z4: bank b [] -> [7]",
        "zone 5 Z5: moved to 4",
        "zone 5 Z5: bank a [1, 6] -> [6]",
    };
    EXPECT_EQ(DiffCodeplugs(sections, S(), b), expected);
}

TEST_F(ListsText, CheckFindsEachListsProblems) {
    MakeWith(MODEL_UV390, 4, 2, 1);
    S().image[mm::kBandA] = 2;   // 400 .. 480 MHz and 136 .. 174 MHz: the channels' frequencies are fine
    S().image[mm::kBandB] = 0;
    for (int i = 0; i < S().views.contactCount; ++i)
        ContactListKind().initRecord(S(), i, i < 2 ? "C" + std::to_string(i + 1) : "");
    for (int i = 0; i < S().views.groupListCount; ++i) GroupListKind().initRecord(S(), i, i < 1 ? "G1" : "");
    SetField(S().views.contacts[0].b, ContactDmrIdField(), 100);
    SetField(S().views.contacts[1].b, ContactDmrIdField(), 200);
    SetZoneBank(0, 0, {1, 2});
    SetZoneBank(0, 1, {3, 4});
    SetScanMembers(1, {1, 2});
    SetField(ScanList(1), ScanListField("priority channel 1"), 2);
    WriteGroupMembers(S(), 0, [] {
        std::vector<uint16_t> m = {1, 2};
        m.resize(kGroupMemberSlots, 0);
        return m;
    }());
    // The base has to be free of findings, so each line expected below comes from one of the
    // edits.
    const auto clean = CheckCodeplug(sections, S());
    ASSERT_TRUE(clean.empty()) << clean.front();

    SetZoneBank(0, 1, {3, 6});                                   // channel 6 is not in use
    SetScanMembers(1, {1, 2, 5});                                 // nor is channel 5
    SetField(ScanList(1), ScanListField("priority channel 2"), 3);   // in use, but no member
    // A DMR id of 0 is a finding of its own.
    SetField(S().views.contacts[1].b, ContactDmrIdField(), 0);
    WriteGroupMembers(S(), 0, [] {
        std::vector<uint16_t> m = {1, 7};
        m.resize(kGroupMemberSlots, 0);
        return m;
    }());
    const std::vector<std::string> expected = {
        "contact 2 C2: dmr id is 0",
        "rx group list 1 G1: contact 7 in members is not in use",
        "zone 1 Z1: channel 6 in bank b is not in use",
        "scan list 1 S1: channel 5 in members is not in use",
        "scan list 1 S1: priority channel 2 is channel 3, which is not a member",
    };
    // The vector comparison also fixes the order of the findings.
    EXPECT_EQ(CheckCodeplug(sections, S()), expected);
}

} // namespace
