// Converting a full 832 KiB codeplug (3000 channels, 10000 contacts, 250
// zones of 64 + 64 members, 250 scan lists of 31 members, 250 RX group lists
// of 32 contacts) to another 832 KiB model, and down to an MD-390, where most
// of it is left out and named in the report.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/conversion/model_conversion.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/text/all_text_sections.h"
#include "codeplug/user_interface.h"
#include "codeplug/zones/zone_list.h"

namespace {

struct FullCodeplug {
    CScriptedUserInterface ui{true};
    CCommon common{&ui};
    TextSectionList sections = AllTextSections();

    FullCodeplug() {
        const auto* tpl = common.TemplateForModel(MODEL_UV390);
        common.SetCodeplug(0, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
        c_codeplug& s = common.Current();
        for (int i = 0; i < s.views.contactCount; ++i) {
            InitContactRecord(&s.views.contacts[i], "Contact " + std::to_string(i + 1));
            SetContactDmrId(s.views.contacts[i].b, uint32_t(2000000 + i));
        }
        for (int i = 0; i < s.views.channelCount; ++i) {
            InitChannelAt(&s, i, "Channel " + std::to_string(i + 1));
            uint8_t* channel = s.views.channels[i].b;
            SetChannelField(channel, s.model, "mode", 2);
            // The contact is (i*7) mod 10000 + 1 and both lists are i mod 250 + 1, which keeps
            // every reference in a filled range; e.g. channel 1500 points at contact 501 and at
            // lists 1.
            SetChannelField(channel, s.model, "contact", (i * 7) % 10000 + 1);
            SetChannelField(channel, s.model, "group list", i % 250 + 1);
            SetChannelField(channel, s.model, "scan list", i % 250 + 1);
        }
        for (int z = 0; z < s.views.zoneCount; ++z) {
            ZoneListKind().initRecord(s, z, "Zone " + std::to_string(z + 1));
            std::vector<uint16_t> a(64), b(64);
            for (int m = 0; m < 64; ++m) {
                // Steps of 41 and 43 spread members over all 3000 channels; zone 0's second member
                // in bank A is channel 42.
                a[size_t(m)] = uint16_t((z * 7 + m * 41) % 3000 + 1);
                b[size_t(m)] = uint16_t((z * 13 + m * 43) % 3000 + 1);
            }
            WriteZoneBank(s, z, 0, a);
            WriteZoneBank(s, z, 1, b);
        }
        // Looked up once; ReferenceSlotCount on this descriptor sizes each group's member vector,
        // so the count comes from the field table and not from a constant.
        const FieldDesc& groupMembers = *GroupListFieldTable().Find("members");
        // Fills 250 scan lists and 250 RX group lists in one pass, each with its own member
        // pattern.
        for (int l = 0; l < 250; ++l) {
            ScanListKind().initRecord(s, l, "Scan " + std::to_string(l + 1));
            std::vector<uint16_t> m(31);
            for (int i = 0; i < 31; ++i) m[size_t(i)] = uint16_t((l * 5 + i * 97) % 3000 + 1);
            WriteScanListMembers(s.views.scanLists[l].b, m);
            InitGroupRecord(&s.views.groupLists[l], "Group " + std::to_string(l + 1));
            std::vector<uint16_t> g(size_t(ReferenceSlotCount(groupMembers, false)));
            // A step of 313 spreads members over the 10000 contacts.
            for (size_t i = 0; i < g.size(); ++i) g[i] = uint16_t((l * 11 + int(i) * 313) % 10000 + 1);
            SetReferenceSlots(s.views.groupLists[l].b, nullptr, groupMembers, g);
        }
    }
    c_codeplug& Slot() { return common.Current(); }
};

// Each iteration converts the same source slot from the start; a non-empty error marks the run,
// and the item count of the last report becomes the report lines counter.
void BM_Convert(benchmark::State& state, int32_t target) {
    FullCodeplug cp;
    size_t lines = 0;
    for (auto _ : state) {
        ConvertedCodeplug out = ConvertCodeplug(cp.sections, cp.common, cp.Slot(), target);
        if (!out.error.empty()) state.SkipWithError(out.error.c_str());
        lines = out.report.items.size();
        // Keeps the compiler from dropping the converted image as unused.
        benchmark::DoNotOptimize(out.image.data());
    }
    state.counters["report lines"] = double(lines);
}
// Registered once for each target model, with the capture name added to the benchmark's name.
BENCHMARK_CAPTURE(BM_Convert, to_md2017, MODEL_MD2017)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Convert, to_md390, MODEL_MD390)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
