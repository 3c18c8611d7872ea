/*
 * Test fixture that builds a codeplug with numbered zones and scan lists, then reads and writes
 * their names and members by 1-based number.
 */
#pragma once
#include <string>
#include <vector>
#include "channel_test_fixture.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"

// Channel list fixture plus zones and scan lists named Z1.. and S1..
class ZoneListTest : public ChannelListTest {
protected:
    c_codeplug& MakeWith(int32_t model, int channels, int zones, int scanLists) {
        c_codeplug& s = Make(model, channels);
        // Every zone and scan-list slot is initialized, and those past the requested count get an
        // empty name, so zones=2 gives Z1, Z2, then blanks.
        for (int i = 0; i < s.views.zoneCount; ++i)
            ZoneListKind().initRecord(s, i, i < zones ? "Z" + std::to_string(i + 1) : "");
        for (int i = 0; i < s.views.scanListCount; ++i)
            ScanListKind().initRecord(s, i, i < scanLists ? "S" + std::to_string(i + 1) : "");
        return s;
    }
    std::string ZoneName(int number) { return ReadNameField(S().views.zones[number - 1].b, 16, -1); }
    std::string ScanListName(int number) { return ReadNameField(ScanList(number), 16, -1); }
    std::vector<uint16_t> ScanMembers(int number) { return ReadScanListMembers(ScanList(number)); }
    void SetScanMembers(int number, std::vector<uint16_t> m) {
        // Pads with zeros to the full slot count, or truncates a longer list to it.
        m.resize(kScanListMemberSlots, 0);
        WriteScanListMembers(ScanList(number), m);
    }
    uint8_t& ChannelScanList(int channel) { return Channel(channel)[11]; }
};
