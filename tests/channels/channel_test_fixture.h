/*
 * Test fixture that loads a model's template image into slot 0 through CCommon, then reads and
 * writes raw record bytes in the current codeplug's views. Make must run before any accessor,
 * because the accessors all go through Current(). Channel, emergency and scan-list helpers take
 * 1-based numbers, while zone, GPS and DTMF helpers take 0-based indices. Zone members are
 * little-endian 16-bit slots split between the zone record and its extension.
 */
#pragma once
#include <deque>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"
#include "codeplug/user_interface.h"
#include "queued_user_interface.h"

// A blank codeplug of the given model in slot 0 with `used` channels named Ch1..ChN.
class ChannelListTest : public ::testing::Test {
protected:
    QueuedUserInterface ui;
    CCommon common{&ui};

    c_codeplug& Make(int32_t model, int used) {
        const auto* tpl = common.TemplateForModel(model);
        EXPECT_NE(tpl, nullptr);
        common.currentSlot = 0;
        EXPECT_EQ(common.SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()), 0);
        c_codeplug& s = common.Current();
        // Every channel slot is initialised; with used=2, slots get Ch1, Ch2, then empty names for
        // the rest.
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < used ? "Ch" + std::to_string(i + 1) : "");
        return s;
    }
    c_codeplug& S() { return common.Current(); }
    uint8_t* Channel(int number) { return S().views.channels[number - 1].b; }
    std::string ChannelName(int number) { return ReadNameField(Channel(number) + 32, 16, -1); }
    void SetDigital(int number) { SetBits(Channel(number)[0], 0, 2, 2); }

    // Zone bank A (bank 0) or B (bank 1) as a list of slot values.
    std::vector<uint16_t> ZoneBank(int zone, int bank) {
        std::vector<uint16_t> m;
        auto& v = S().views;
        if (bank == 0) {
            // Bank A holds 16 slots at offset 32 of the zone record, plus 48 more from the
            // extension when one exists (64 in total); otherwise only 16.
            for (int i = 0; i < 16; ++i) m.push_back(GetLE16(v.zones[zone].b + 32 + 2 * i));
            if (v.zoneExtensions) for (int i = 0; i < 48; ++i) m.push_back(GetLE16(v.zoneExtensions[zone].b + 2 * i));
        } else {
            // Bank B is read from the extension at offset 96 with no null check, so it needs a
            // model with extensions.
            for (int i = 0; i < 64; ++i) m.push_back(GetLE16(v.zoneExtensions[zone].b + 96 + 2 * i));
        }
        return m;
    }
    void SetZoneBank(int zone, int bank, std::vector<uint16_t> members) {
        // The length matches ZoneBank, so members is padded with zeros or truncated to fit.
        const size_t n = bank == 0 ? (S().views.zoneExtensions ? 64 : 16) : 64;
        members.resize(n, 0);
        auto& v = S().views;
        for (size_t i = 0; i < n; ++i) {
            // With bank 0 and i=20, the value lands in the extension record at byte 8.
            uint8_t* p = bank == 1 ? v.zoneExtensions[zone].b + 96 + 2 * i
                       : i < 16    ? v.zones[zone].b + 32 + 2 * i
                                   : v.zoneExtensions[zone].b + 2 * (i - 16);
            PutLE16(p, members[i]);
        }
    }
    static std::vector<uint16_t> Prefix(const std::vector<uint16_t>& m, size_t n) {
        // n is clamped to the vector size, so asking for more than exists returns the whole list.
        return std::vector<uint16_t>(m.begin(), m.begin() + long(std::min(n, m.size())));
    }
    uint8_t* Emergency(int number) { return S().views.EmergencySystemRecords()[number - 1].b; }
    uint16_t EmergencyRevert(int number) { return GetLE16(Emergency(number) + 36); }
    void AddEmergency(int number, const std::string& name, uint16_t revert) {
        InitEmergencySystem(&S(), number - 1, name);
        // The revert value is written after initialisation, so it replaces whatever
        // InitEmergencySystem left at offset 36.
        PutLE16(Emergency(number) + 36, revert);
    }
    uint8_t* ScanList(int number) { return S().views.scanLists[number - 1].b; }
    uint8_t* DtmfDecode(int entry) { return S().views.dtmfSettings + 704 + 24 * entry; }
    uint8_t* Gps(int system) { return S().views.gpsSystems[system].b; }
};
