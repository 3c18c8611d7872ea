// The record lists in the codeplug as text on a full 832 KiB codeplug (10000
// contacts, 250 zones with both banks full, every scan list and RX group list
// full, 50 text messages, 3000 channels; the settings blocks and VFOs too):
// export, import onto the same codeplug, and the comparison of two such
// codeplugs.
#include <benchmark/benchmark.h>
#include <string>
#include "codeplug/codeplug.h"
#include "codeplug/codeplug_diff.h"
#include "codeplug/codeplug_text.h"
#include "codeplug/contact_references.h"
#include "codeplug/group_list_references.h"
#include "codeplug/member_list.h"
#include "codeplug/memory_map.h"
#include "codeplug/record_init.h"
#include "codeplug/scan_lists.h"
#include "codeplug/text_message_references.h"
#include "codeplug/text_sections.h"
#include "codeplug/zone_list.h"
#include "editors/channels/channel_table.h"
#include "editors/contacts/contact_fields.h"
#include "editors/settings/settings_text.h"

namespace {

// Member slots filled with distinct numbers from `first`, within 1 .. `of`.
void Fill(std::vector<uint16_t>& slots, int first, int of) {
    // Slot k gets (first + k) mod `of`, plus one, passed to AddMember with `of`; so the numbers
    // wrap within 1 .. `of`. For example, with first = 10 and of = 8, slot 0 gets 3, slot 1 gets
    // 4, and slot 6 wraps to 1.
    for (size_t k = 0; k < slots.size(); ++k) AddMember(slots, int((first + int(k)) % of) + 1, of);
}

// Zone and scan list members index channels, and group list members index contacts. The offsets
// per record (z * 11 + bank * 64, i * 7, i * 13) give neighbouring records different member sets.
void FillLists(c_codeplug& s) {
    const auto& v = s.views;
    for (int i = 0; i < v.contactCount; ++i) {
        ContactListKind().initRecord(s, i, "Contact " + std::to_string(i + 1));
        // DMR IDs rise by one per contact from 3100000, so contact 0 has 3100000 and contact 9999
        // has 3109999.
        SetContactDmrId(v.contacts[i].b, uint32_t(3100000 + i));
    }
    for (int z = 0; z < v.zoneCount; ++z) {
        ZoneListKind().initRecord(s, z, "Zone " + std::to_string(z + 1));
        for (int bank = 0; bank < ZoneBankCount(s); ++bank) {
            // The bank is read back first, so the size of its slot vector sets how many members
            // Fill writes before the bank is written again.
            auto slots = ReadZoneBank(s, z, bank);
            Fill(slots, z * 11 + bank * 64, v.channelCount);
            WriteZoneBank(s, z, bank, slots);
        }
    }
    for (int i = 0; i < v.scanListCount; ++i) {
        ScanListKind().initRecord(s, i, "Scan " + std::to_string(i + 1));
        auto slots = ReadScanListMembers(v.scanLists[i].b);
        Fill(slots, i * 7, v.channelCount);
        WriteScanListMembers(v.scanLists[i].b, slots);
    }
    for (int i = 0; i < v.groupListCount; ++i) {
        GroupListKind().initRecord(s, i, "Group " + std::to_string(i + 1));
        auto slots = ReadGroupMembers(s, i);
        Fill(slots, i * 13, v.contactCount);
        WriteGroupMembers(s, i, slots);
    }
    // Text messages are counted by the fixed mm::kTextMessageCount and not by a count in the
    // views.
    for (int i = 0; i < mm::kTextMessageCount; ++i)
        TextMessageListKind().initRecord(s, i, "Message " + std::to_string(i + 1));
}

// Two codeplug slots are built the same way, and then slot 1 is changed in one channel byte and
// one zone bank. This gives the diff benchmark a known, small set of differences.
struct FullLists {
    CCommon common;
    FullLists() {
        for (auto make : {ChannelTextSection, ZoneTextSection, ScanListTextSection, ContactTextSection,
                          GroupListTextSection, TextMessageTextSection})
            RegisterTextSection(make());
        RegisterTextSection(VfoTextSection());   // and every settings block: the whole codeplug
        RegisterSettingsTextSections();
        for (int slot : {0, 1}) {
            const auto* tpl = common.TemplateForModel(MODEL_UV390);
            // Both slots start from the UV390 template with an empty file name, so they share one
            // layout before filling.
            common.SetCodeplug(slot, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
            c_codeplug& s = common.slots[size_t(slot)];
            for (int i = 0; i < s.views.channelCount; ++i) {
                InitChannelAt(&s, i, "Channel " + std::to_string(i + 1));
                // Byte 24 takes i truncated to 8 bits, so the value repeats every 256 channels.
                s.views.channels[i].b[24] = uint8_t(i);   // a tone
            }
            FillLists(s);
        }
        // This needs a channel count above 1234; the 3000 channels of this codeplug meet that.
        common.slots[1].views.channels[1234].b[16] = 0x55;   // one frequency differs
        // Zone 100, bank 1 is overwritten with the single member 7, which replaces what FillLists
        // put there.
        WriteZoneBank(common.slots[1], 100, 1, {7});             // and one zone member
    }
};

void BM_ExportFullLists(benchmark::State& state) {
    FullLists cp;
    size_t size = 0;
    // Every iteration exports the unchanged slot 0, so only the last size is kept for the counter.
    for (auto _ : state) size = ExportCodeplugText(cp.common.slots[0]).size();
    state.counters["text_bytes"] = double(size);
}
BENCHMARK(BM_ExportFullLists)->Unit(benchmark::kMillisecond);

void BM_ImportFullLists(benchmark::State& state) {
    FullLists cp;
    // The export runs once, outside the timed loop. Each iteration then imports that same text
    // onto slot 0, the codeplug it came from.
    const std::string text = ExportCodeplugText(cp.common.slots[0]);
    for (auto _ : state) benchmark::DoNotOptimize(ImportCodeplugText(text, cp.common.slots[0]).size());
}
BENCHMARK(BM_ImportFullLists)->Unit(benchmark::kMillisecond);

void BM_DiffFullLists(benchmark::State& state) {
    // Each iteration compares slot 0 with slot 1 afresh; taking the size inside DoNotOptimize
    // keeps the result from being dropped.
    FullLists cp;
    for (auto _ : state) benchmark::DoNotOptimize(DiffCodeplugs(cp.common.slots[0], cp.common.slots[1]).size());
}
BENCHMARK(BM_DiffFullLists)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
