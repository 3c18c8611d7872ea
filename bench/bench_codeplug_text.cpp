// The codeplug as text on a full 832 KiB codeplug (every channel used, with
// the sections registered so far): export, import onto the same codeplug,
// and the comparison of two such codeplugs.
#include <benchmark/benchmark.h>
#include <string>
#include "codeplug/codeplug.h"
#include "codeplug/codeplug_diff.h"
#include "codeplug/codeplug_text.h"
#include "codeplug/record_init.h"
#include "codeplug/text_sections.h"
#include "editors/channels/channel_table.h"

namespace {

struct FullCodeplug {
    CCommon common;
    FullCodeplug() {
        RegisterTextSection(ChannelTextSection());
        for (int slot : {0, 1}) {
            const auto* tpl = common.TemplateForModel(MODEL_UV390);
            common.SetCodeplug(slot, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
            c_codeplug& s = common.slots[size_t(slot)];
            for (int i = 0; i < s.views.channelCount; ++i) {
                InitChannelAt(&s, i, "Channel " + std::to_string(i + 1));
                s.views.channels[i].b[24] = uint8_t(i);   // a tone
            }
        }
        common.slots[1].views.channels[1234].b[16] = 0x55;   // one frequency differs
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
    for (auto _ : state) benchmark::DoNotOptimize(ImportCodeplugText(text, cp.common.slots[0]).size());
}
BENCHMARK(BM_ImportFullCodeplug)->Unit(benchmark::kMillisecond);

void BM_DiffFullCodeplugs(benchmark::State& state) {
    FullCodeplug cp;
    for (auto _ : state) benchmark::DoNotOptimize(DiffCodeplugs(cp.common.slots[0], cp.common.slots[1]).size());
}
BENCHMARK(BM_DiffFullCodeplugs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
