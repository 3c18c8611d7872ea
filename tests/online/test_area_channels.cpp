// Repeaters of an area made into channels, zones and scan lists in one undo
// step, on a 256 KiB and an 832 KiB codeplug.
#include <gtest/gtest.h>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"
#include "online/area_channels.h"

namespace {
// Frequencies are rounded to whole hertz, and the offset is rounded away from zero: -7.6 MHz gives
// -7599999.99… - 0.5, which truncates to -7600000 instead of -7599999.
t_repeater_database_file_entry Repeater(const std::string& call, const std::string& city, const std::string& state,
                                        double mhz, double offsetMhz, int cc, const std::string& slots) {
    t_repeater_database_file_entry r{};
    r.dmrId = 262000;
    SetEntryText(r.callsign, call);
    SetEntryText(r.city, city);
    SetEntryText(r.state, state);
    SetEntryText(r.country, "Germany");
    r.txFrequency = int32_t(mhz * 1e6 + 0.5);
    r.offset = int32_t(offsetMhz * 1e6 + (offsetMhz < 0 ? -0.5 : 0.5));
    r.colourCode = cc;
    SetEntryText(r.timeSlot, slots);
    return r;
}

// 20 repeaters in Berlin, two in Bonn (one slot each), a VHF repeater in
// Dresden, two in Leipzig (one without a frequency, one an existing
// channel has on slot 1) and one in Saxony without a city.
std::vector<t_repeater_database_file_entry> Fixture() {
    std::vector<t_repeater_database_file_entry> list;
    // 20 Berlin repeaters 12.5 kHz apart, 439.0000 to 439.2375 MHz, each on both slots: 40
    // channels when each slot gets its own channel.
    for (int i = 0; i < 20; ++i)
        list.push_back(Repeater("DB0B" + std::string(1, char('A' + i)), "Berlin", "Berlin", 439.0 + 0.0125 * i, -7.6, 1, "TS1 TS2"));
    list.push_back(Repeater("DB0BN", "Bonn", "Nordrhein-Westfalen", 438.9, -7.6, 2, "TS1"));
    list.push_back(Repeater("DB0BO", "Bonn", "Nordrhein-Westfalen", 438.8, -7.6, 2, "TS2"));
    list.push_back(Repeater("DB0DD", "Dresden", "Sachsen", 145.6, -0.6, 1, "TS1 TS2"));
    // With no frequency this repeater is always reported as lacking a transmit frequency.
    list.push_back(Repeater("DB0LZ", "Leipzig", "Sachsen", 0, 0, 1, ""));
    // 438.2125 MHz with a -7.6 MHz offset on colour code 3 matches the "Mine" channel made in
    // AreaSlot, so only its slot 2 is new.
    list.push_back(Repeater("DB0LE", "Leipzig", "Sachsen", 438.2125, -7.6, 3, "TS1 TS2"));
    // "1+2" reads as both slots, and with no city this repeater is grouped under its state.
    list.push_back(Repeater("DB0SN", "", "Sachsen", 434.0, -1.6, 4, "1+2"));
    return list;
}

// A codeplug built from the model's template, with the band bytes set, one existing channel and a
// zone named "Berlin", all closed by an undo step called "fixture", so that undoing an addition
// returns exactly to this image. The counts of channels, zones and scan lists show where the new
// records start.
struct AreaSlot {
    CCommon common;
    c_codeplug& slot;
    std::vector<t_repeater_database_file_entry> repeaters = Fixture();
    int channels0 = 0, zones0 = 0, scanLists0 = 0;

    explicit AreaSlot(int32_t model) : slot(common.slotList[0]) {
        const auto* tpl = common.TemplateForModel(model);
        common.SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data());
        slot.image[mm::kBandA] = 2;   // 400-480 MHz
        slot.image[mm::kBandB] = 0;   // 136-174 MHz, on the dual-band radios
        // An existing channel: DB0LE's slot 1 is already there.
        channels0 = UsedCount(ChannelListKind(), slot);
        // Post-increment leaves channels0 just past "Mine", where the new channels begin.
        MakeRepeaterChannel(slot.model, 2, &slot.views.channels[channels0++], "Mine", 1, 3, 438212500, 430612500);
        zones0 = UsedCount(ZoneListKind(), slot);
        // This existing "Berlin" zone is why the single new Berlin zone on the 832 KiB radio is
        // named "Berlin 2".
        ZoneListKind().initRecord(slot, zones0++, "Berlin");
        scanLists0 = UsedCount(ScanListKind(), slot);
        NoteEdit(slot, "fixture");
    }
    // The pointers are into `repeaters` and are valid only until that vector is reassigned or the
    // fixture ends.
    std::vector<const t_repeater_database_file_entry*> All() const {
        std::vector<const t_repeater_database_file_entry*> all;
        for (const auto& r : repeaters) all.push_back(&r);
        return all;
    }
    // The leading :: reaches the free function that this member's name hides.
    std::string ChannelName(int index) { return ::ChannelName(slot.views.channels[index].b); }
    std::vector<std::string> NewZoneNames() {
        std::vector<std::string> names;
        // Names are read through 16 characters, so "Nordrhein-Westfalen" comes back as
        // "Nordrhein-Westfa".
        for (int i = zones0; i < UsedCount(ZoneListKind(), slot); ++i) names.push_back(ReadNameField(slot.views.zones[i].b, 16, -1));
        return names;
    }
    // Returns 1-based channel numbers from the zone's first bank; zero entries are empty places
    // and are skipped.
    std::vector<int> Members(int zone) {
        std::vector<int> m;
        for (uint16_t c : ReadZoneBank(slot, zone, 0))
            if (c) m.push_back(c);
        return m;
    }
};

std::vector<int> Range(int first, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i);
    return v;
}
} // namespace

TEST(AreaChannels, TimeSlotsAndAreaNames) {
    // Texts that name neither slot, such as "" and "TS12", give both slots.
    const std::pair<const char*, std::vector<int>> slots[] = {
        {"TS1 TS2", {1, 2}}, {"TS1", {1}}, {"ts2", {2}}, {"2", {2}}, {"1+2", {1, 2}}, {"", {1, 2}}, {"TS12", {1, 2}}, {"Slot 1", {1}},
    };
    for (const auto& [text, expected] : slots) {
        t_repeater_database_file_entry r{};
        SetEntryText(r.timeSlot, text);
        EXPECT_EQ(LinkedTimeSlots(r), expected) << text;
    }
    const auto a = Repeater("A", "Dresden", "Sachsen", 439, 0, 1, ""), b = Repeater("B", "Leipzig", "sachsen ", 439, 0, 1, ""),
               c = Repeater("C", "Berlin", "Berlin", 439, 0, 1, "");
    EXPECT_EQ(AreaName({&a}), "Dresden");
    // "sachsen " with different case and a trailing space still counts as the same state, so the
    // name widens from city to state to country, and past a single country to a general phrase.
    EXPECT_EQ(AreaName({&a, &b}), "Sachsen");
    EXPECT_EQ(AreaName({&a, &b, &c}), "Germany");
    t_repeater_database_file_entry d = c;
    SetEntryText(d.country, "Poland");
    EXPECT_EQ(AreaName({&a, &d}), "the selected repeaters");
}

// On the single-band 256 KiB radio: zones split at 16 channels, the VHF
// repeater left out; everything in one step that undo takes back whole.
TEST(AreaChannels, ZonesSplitAtSixteenOnA256KiBRadio) {
    AreaSlot s(MODEL_MD390);
    const std::vector<uint8_t> before = s.slot.image;
    AreaOptions o;
    o.scanLists = true;
    o.contact = 1;
    o.groupList = 1;
    // 45 = 40 Berlin + 2 Bonn + DB0LE slot 2 + 2 for DB0SN. Dresden's 145.6 MHz is outside the one
    // band, and DB0LZ has no frequency. Zones: Berlin splits 16/16/8, then Bonn, Leipzig and
    // Sachsen, which is 6.
    const AreaReport r = AddChannelsForArea(s.slot, s.All(), o);
    EXPECT_EQ(r.Text(),
              "Created 45 channels, 6 zones and 6 scan lists for Germany.\n"
              "Left out:\n"
              "  1 repeater without a transmit frequency\n"
              "  1 repeater outside the radio's bands (400-480 MHz)\n"
              "  1 channel already in the codeplug (same frequencies, colour code and slot)");
    EXPECT_EQ(s.slot.history.UndoName(), "channels for Germany: 45 channels, 6 zones, 6 scan lists");
    EXPECT_EQ(UsedCount(ChannelListKind(), s.slot), s.channels0 + 45);
    EXPECT_EQ(s.NewZoneNames(), (std::vector<std::string>{"Berlin 1", "Berlin 2", "Berlin 3", "Bonn", "Leipzig", "Sachsen"}));
    // Member numbers are 1-based, so channel index first - 1 is the first new channel.
    const int first = s.channels0 + 1;   // 1-based number of the first new channel
    EXPECT_EQ(s.Members(s.zones0), Range(first, 16));
    EXPECT_EQ(s.Members(s.zones0 + 1), Range(first + 16, 16));
    EXPECT_EQ(s.Members(s.zones0 + 2), Range(first + 32, 8));
    EXPECT_EQ(s.Members(s.zones0 + 3), Range(first + 40, 2));   // Bonn: one slot each
    EXPECT_EQ(s.ChannelName(first - 1), "DB0BA S1");
    EXPECT_EQ(s.ChannelName(first), "DB0BA S2");
    // Index first + 39 is the 41st new channel, the first one after Berlin's 40.
    EXPECT_EQ(s.ChannelName(first + 39), "DB0BN S1");
    EXPECT_EQ(s.ChannelName(first + 40), "DB0BO S2");
    EXPECT_EQ(s.ChannelName(first + 41), "DB0LE S2");   // its slot 1 is the existing channel
    // The 42nd new channel is DB0BO on its only slot.
    const uint8_t* bonn = s.slot.views.channels[first + 40].b;
    EXPECT_EQ(GetBits(bonn[1], 2, 2), 2u);   // slot 2
    EXPECT_EQ(GetBits(bonn[1], 4, 4), 2u);   // colour code 2
    EXPECT_EQ(GetLE32(bonn + 16), 0x43880000u);   // receives 438.80000
    // 431.2 MHz is the receive frequency 438.8 MHz plus the -7.6 MHz offset.
    EXPECT_EQ(GetLE32(bonn + 20), 0x43120000u);   // transmits 431.20000
    EXPECT_EQ(GetLE16(bonn + 6), 1);               // contact 1
    EXPECT_EQ(bonn[12], 1);                        // RX group list 1
    // Each zone's scan list holds its channels, and its channels select it.
    for (int z = 0; z < 6; ++z) {
        const uint8_t* list = s.slot.views.scanLists[s.scanLists0 + z].b;
        EXPECT_EQ(ReadNameField(list, 16, -1), s.NewZoneNames()[size_t(z)]);
        std::vector<int> members;
        for (uint16_t c : ReadScanListMembers(list))
            if (c) members.push_back(c);
        EXPECT_EQ(members, s.Members(s.zones0 + z));
        // Byte 11 of each member channel holds the 1-based number of its zone's scan list.
        for (int c : members) EXPECT_EQ(s.slot.views.channels[c - 1].b[11], s.scanLists0 + z + 1);
    }
    // One undo restores the image byte for byte and brings back the "fixture" name, which proves
    // the addition was a single step.
    ASSERT_TRUE(UndoEdit(s.slot));
    EXPECT_EQ(s.slot.image, before);
    EXPECT_EQ(s.slot.history.UndoName(), "fixture");
}

// On the dual-band 832 KiB radio: one zone of 64 takes Berlin whole, the VHF
// repeater fits band B, and a scan list keeps 31 of a zone's channels.
TEST(AreaChannels, ZonesOfSixtyFourOnAn832KiBRadio) {
    AreaSlot s(MODEL_UV390);
    const std::vector<uint8_t> before = s.slot.image;
    AreaOptions o;
    o.scanLists = true;
    o.areaName = "Saxony and more";
    // 47 = the earlier 45 + Dresden's two channels on band B. The given area name replaces
    // "Germany". Berlin's one zone of 40 overflows its 31-member scan list by 9.
    const AreaReport r = AddChannelsForArea(s.slot, s.All(), o);
    EXPECT_EQ(r.Text(),
              "Created 47 channels, 5 zones and 5 scan lists for Saxony and more.\n"
              "Left out:\n"
              "  1 repeater without a transmit frequency\n"
              "  1 channel already in the codeplug (same frequencies, colour code and slot)\n"
              "  9 channels beyond their zone's scan list (a scan list holds 31)");
    // The zone named "Berlin" was there: the new one is numbered past it.
    EXPECT_EQ(s.NewZoneNames(), (std::vector<std::string>{"Berlin 2", "Bonn", "Dresden", "Leipzig", "Sachsen"}));
    const int first = s.channels0 + 1;
    // Berlin, Bonn (first + 40, first + 41) and then Dresden from first + 42, which is index first
    // + 41 on the next check.
    EXPECT_EQ(s.Members(s.zones0), Range(first, 40));   // 16 in the zone record, 24 in its extension
    EXPECT_EQ(ReadZoneBank(s.slot, s.zones0, 1), std::vector<uint16_t>(64, 0));   // bank B stays empty
    EXPECT_EQ(s.Members(s.zones0 + 2), Range(first + 42, 2));
    EXPECT_EQ(GetLE32(s.slot.views.channels[first + 41].b + 16), 0x14560000u);   // Dresden on 145.60000
    // With no contact in the options, the field stays 0.
    EXPECT_EQ(GetLE16(s.slot.views.channels[first].b + 6), 0);   // no contact chosen
    EXPECT_EQ(MemberCount(ReadScanListMembers(s.slot.views.scanLists[s.scanLists0].b), 3000), 31);
    EXPECT_EQ(s.slot.history.UndoName(), "channels for Saxony and more: 47 channels, 5 zones, 5 scan lists");
    ASSERT_TRUE(UndoEdit(s.slot));
    EXPECT_EQ(s.slot.image, before);
}

TEST(AreaChannels, GroupingAndChannelsPerRepeater) {
    struct Case {
        AreaZoneBy zoneBy;
        bool perSlot;
        int channels;
        std::vector<std::string> zones;
    } cases[] = {
        {AreaZoneBy::State, true, 45, {"Berlin 1", "Berlin 2", "Berlin 3", "Nordrhein-Westfa", "Sachsen"}},
        {AreaZoneBy::One, true, 45, {"Germany 1", "Germany 2", "Germany 3"}},
        {AreaZoneBy::City, false, 23, {"Berlin 1", "Berlin 2", "Bonn", "Sachsen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zones.front());
        AreaSlot s(MODEL_MD390);
        AreaOptions o;
        o.zoneBy = c.zoneBy;
        o.channelPerSlot = c.perSlot;
        const AreaReport r = AddChannelsForArea(s.slot, s.All(), o);
        EXPECT_EQ(r.channels, c.channels);
        EXPECT_EQ(s.NewZoneNames(), c.zones);
        EXPECT_EQ(UsedCount(ScanListKind(), s.slot), s.scanLists0);   // no scan lists asked for
        if (!c.perSlot) {
            EXPECT_EQ(s.ChannelName(s.channels0), "DB0BA");
            // Index channels0 + 21 is the 22nd new channel, DB0BO, which takes slot 2, its only
            // slot.
            EXPECT_EQ(GetBits(s.slot.views.channels[s.channels0 + 21].b[1], 2, 2), 2u);   // DB0BO on its only slot, 2
        }
    }
}

// Full lists: what does not fit is counted, and what is made still is one step.
TEST(AreaChannels, NoSpaceLeftIsReported) {
    AreaSlot s(MODEL_MD390);
    // Leaves exactly 3 free channel places and no free zones or scan lists.
    for (int i = s.channels0; i < s.slot.views.channelCount - 3; ++i) InitChannelAt(&s.slot, i, "Full " + std::to_string(i));
    for (int i = s.zones0; i < s.slot.views.zoneCount; ++i) ZoneListKind().initRecord(s.slot, i, "Z" + std::to_string(i));
    for (int i = s.scanLists0; i < s.slot.views.scanListCount; ++i) ScanListKind().initRecord(s.slot, i, "S" + std::to_string(i));
    NoteEdit(s.slot, "fill");
    const std::vector<uint8_t> before = s.slot.image;
    AreaOptions o;
    o.scanLists = true;
    const AreaReport r = AddChannelsForArea(s.slot, s.All(), o);
    // Only DB0BA S1, DB0BA S2 and DB0BB S1 fit (45 - 3 = 42 left out). Their one zone has no room,
    // and without a zone no scan list is made either.
    EXPECT_EQ(r.Text(),
              "Created 3 channels, 0 zones and 0 scan lists for Germany.\n"
              "Left out:\n"
              "  1 repeater without a transmit frequency\n"
              "  1 repeater outside the radio's bands (400-480 MHz)\n"
              "  1 channel already in the codeplug (same frequencies, colour code and slot)\n"
              "  42 channels: no channel space left (the list holds 1000)\n"
              "  1 zone: no zone space left (the list holds 250); 3 channels are in no zone");
    // Index 999 is the last place of the 1000-channel list, filled by the third new channel.
    EXPECT_EQ(s.ChannelName(999), "DB0BB S1");
    ASSERT_TRUE(UndoEdit(s.slot));
    EXPECT_EQ(s.slot.image, before);

    AreaSlot empty(MODEL_MD390);
    empty.repeaters = {Repeater("X", "Oslo", "", 145.0, 0, 1, "")};
    EXPECT_EQ(AddChannelsForArea(empty.slot, empty.All(), {}).Text(),
              "Created 0 channels and 0 zones for Oslo.\nLeft out:\n  1 repeater outside the radio's bands (400-480 MHz)");
    EXPECT_EQ(empty.slot.history.UndoName(), "fixture");   // nothing made, no step
    CCommon none;
    // A default CCommon's first slot holds no codeplug, which gets its own message.
    EXPECT_EQ(AddChannelsForArea(none.slotList[0], empty.All(), {}).Text(), "No codeplug to add channels to.");
}
