// The codeplug as text on a full 832 KiB codeplug: 3000 channels, 10000
// contacts, 250 zones with both banks full, every scan list and RX group list
// full, 50 text messages, the settings blocks and the VFOs, filled through the
// record-list helpers. Export, import onto the same codeplug, and the
// comparison of two such codeplugs (one channel's frequency, one contact's ID
// and one zone's bank B member differ).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_diff.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/text/all_text_sections.h"
#include "codeplug/contacts/text_message_list.h"
#include "codeplug/text/text_sections.h"
#include "codeplug/zones/zone_list.h"

namespace {

// Member slots filled with distinct numbers from `first`, within 1 .. `of`.
void Fill(std::vector<uint16_t>& slots, int first, int of) {
    // Passes each number (first + k) mod `of`, plus 1, to AddMember with `of` as the limit; e.g.
    // first 2998 with `of` 3000 gives 2999, 3000, then wraps to 1 and 2.
    for (size_t k = 0; k < slots.size(); ++k) AddMember(slots, int((first + int(k)) % of) + 1, of);
}

// Sets up every contact with its own DMR ID from 3100000, every zone bank, scan list and RX group
// list through their read, fill and write helpers, and every text message, so each list is used to
// its full length.
void FillLists(c_codeplug& s) {
    const auto& v = s.views;
    for (int i = 0; i < v.contactCount; ++i) {
        ContactListKind().initRecord(s, i, "Contact " + std::to_string(i + 1));
        SetContactDmrId(v.contacts[i].b, uint32_t(3100000 + i));
    }
    for (int z = 0; z < v.zoneCount; ++z) {
        ZoneListKind().initRecord(s, z, "Zone " + std::to_string(z + 1));
        for (int bank = 0; bank < ZoneBankCount(s); ++bank) {
            auto slots = ReadZoneBank(s, z, bank);
            // Starts 11 apart per zone and 64 apart per bank, so the two banks of a zone begin at
            // different channels.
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
    for (int i = 0; i < mm::kTextMessageCount; ++i)
        TextMessageListKind().initRecord(s, i, "Message " + std::to_string(i + 1));
}

// Both slots get the same template and the same fill, and then slot 1 is changed in three places,
// so only those three differences are there for the diff to find.
struct FullCodeplug {
    CCommon common;
    const TextSectionList sections = AllTextSections();
    FullCodeplug() {
        for (int slot : {0, 1}) {
            const auto* tpl = common.TemplateForModel(MODEL_UV390);
            common.SetCodeplug(slot, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
            c_codeplug& s = common.slotList[size_t(slot)];
            for (int i = 0; i < s.views.channelCount; ++i) {
                ChannelListKind().initRecord(s, i, "Channel " + std::to_string(i + 1));
                // The value wraps modulo 256, so channels 256 apart share it.
                s.views.channels[i].b[24] = uint8_t(i);   // a tone
            }
            FillLists(s);
        }
        c_codeplug& other = common.slotList[1];
        other.views.channels[1234].b[16] = 0x55;                    // one rx frequency
        SetContactDmrId(other.views.contacts[7777].b, 1234567);     // one contact's ID
        std::vector<uint16_t> bank = ReadZoneBank(other, 200, 1);   // one bank B member
        // Member n becomes n % 3000 + 1, the next channel number with 3000 wrapping to 1, so the
        // member always changes and stays in 1..3000.
        bank[63] = uint16_t(bank[63] % 3000 + 1);
        WriteZoneBank(other, 200, 1, bank);
    }
};

void BM_ExportFullCodeplug(benchmark::State& state) {
    FullCodeplug cp;
    size_t size = 0;
    // Only the size of the last export is kept, for the text_bytes counter.
    for (auto _ : state) size = ExportCodeplugText(cp.sections, cp.common.slotList[0]).size();
    state.counters["text_bytes"] = double(size);
}
BENCHMARK(BM_ExportFullCodeplug)->Unit(benchmark::kMillisecond);

void BM_ImportFullCodeplug(benchmark::State& state) {
    FullCodeplug cp;
    // Exported once, outside the timed loop; each iteration imports the text back onto the slot it
    // came from, so any returned error means the round trip failed.
    const std::string text = ExportCodeplugText(cp.sections, cp.common.slotList[0]);
    size_t errors = 0;
    for (auto _ : state) {
        errors = ImportCodeplugText(cp.sections, text, cp.common.slotList[0]).size();
        benchmark::DoNotOptimize(errors);
    }
    // Checked after the loop, so only the errors of the last iteration count.
    if (errors != 0) state.SkipWithError("the exported text was refused");
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_ImportFullCodeplug)->Unit(benchmark::kMillisecond);

void BM_DiffFullCodeplugs(benchmark::State& state) {
    FullCodeplug cp;
    size_t lines = 0;
    for (auto _ : state) {
        lines = DiffCodeplugs(cp.sections, cp.common.slotList[0], cp.common.slotList[1]).size();
        benchmark::DoNotOptimize(lines);
    }
    // No lines would mean the three changes made to slot 1 went unseen.
    if (lines == 0) state.SkipWithError("the two codeplugs compared equal");
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_DiffFullCodeplugs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
