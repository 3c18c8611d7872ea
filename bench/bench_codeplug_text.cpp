// The codeplug as text on a full 832 KiB codeplug: 3000 channels, 10000
// contacts, 250 zones with both banks full, filled through the record-list
// helpers. Export, import onto the same codeplug, and the comparison of two
// such codeplugs (one channel's frequency, one contact's ID and one zone's
// bank B member differ) cover every list that has a text section.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "codeplug/channel_references.h"
#include "codeplug/codeplug.h"
#include "codeplug/codeplug_diff.h"
#include "codeplug/codeplug_text.h"
#include "codeplug/contact_references.h"
#include "codeplug/record_init.h"
#include "codeplug/text_sections.h"
#include "codeplug/zone_list.h"
#include "editors/channels/channel_table.h"
#include "editors/settings/settings_text.h"

namespace {

struct FullCodeplug {
    CCommon common;
    FullCodeplug() {
        RegisterTextSection(ChannelTextSection());
        RegisterTextSection(VfoTextSection());
        RegisterSettingsTextSections();
        for (int slot : {0, 1}) {
            const auto* tpl = common.TemplateForModel(MODEL_UV390);
            common.SetCodeplug(slot, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
            c_codeplug& s = common.slots[size_t(slot)];
            for (int i = 0; i < s.views.channelCount; ++i) {
                ChannelListKind().initRecord(s, i, "Channel " + std::to_string(i + 1));
                s.views.channels[i].b[24] = uint8_t(i);   // a tone
            }
            for (int i = 0; i < s.views.contactCount; ++i) {
                ContactListKind().initRecord(s, i, "Contact " + std::to_string(i + 1));
                SetContactDmrId(s.views.contacts[i].b, uint32_t(2620000 + i));
            }
            for (int z = 0; z < s.views.zoneCount; ++z) {
                ZoneListKind().initRecord(s, z, "Zone " + std::to_string(z + 1));
                std::vector<uint16_t> a(64), b(64);
                for (int m = 0; m < 64; ++m) {
                    a[size_t(m)] = uint16_t((z * 7 + m * 41) % 3000 + 1);
                    b[size_t(m)] = uint16_t((z * 13 + m * 43) % 3000 + 1);
                }
                WriteZoneBank(s, z, 0, a);
                WriteZoneBank(s, z, 1, b);
            }
        }
        c_codeplug& other = common.slots[1];
        other.views.channels[1234].b[16] = 0x55;                    // one rx frequency
        SetContactDmrId(other.views.contacts[7777].b, 1234567);     // one contact's ID
        std::vector<uint16_t> bank = ReadZoneBank(other, 200, 1);   // one bank B member
        bank[63] = uint16_t(bank[63] % 3000 + 1);
        WriteZoneBank(other, 200, 1, bank);
    }
};

void BM_ExportFullCodeplug(benchmark::State& state) {
    FullCodeplug cp;
    size_t size = 0;
    for (auto _ : state) size = ExportCodeplugText(cp.common.slots[0]).size();
    state.counters["text_bytes"] = double(size);
}
BENCHMARK(BM_ExportFullCodeplug)->Unit(benchmark::kMillisecond);

void BM_ImportFullCodeplug(benchmark::State& state) {
    FullCodeplug cp;
    const std::string text = ExportCodeplugText(cp.common.slots[0]);
    size_t errors = 0;
    for (auto _ : state) {
        errors = ImportCodeplugText(text, cp.common.slots[0]).size();
        benchmark::DoNotOptimize(errors);
    }
    if (errors != 0) state.SkipWithError("the exported text was refused");
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_ImportFullCodeplug)->Unit(benchmark::kMillisecond);

void BM_DiffFullCodeplugs(benchmark::State& state) {
    FullCodeplug cp;
    size_t lines = 0;
    for (auto _ : state) {
        lines = DiffCodeplugs(cp.common.slots[0], cp.common.slots[1]).size();
        benchmark::DoNotOptimize(lines);
    }
    if (lines == 0) state.SkipWithError("the two codeplugs compared equal");
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_DiffFullCodeplugs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
