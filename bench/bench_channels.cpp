// Channel list operations on a full 3000-channel codeplug: editing one field
// of every selected channel (with the panel's merge before and after), and
// deleting 1000 selected channels with every reference renumbered.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/records.h"
#include "codeplug/user_interface.h"
#include "codeplug/channels/channel_table.h"

namespace {

// An 832 KiB codeplug with all 3000 channels used and every zone, scan list,
// DTMF entry and GPS system pointing at channels spread over the list.
struct FullCodeplug {
    CScriptedUserInterface ui{true};
    CCommon common{&ui};
    std::vector<uint8_t> pristine;

    FullCodeplug() {
        const auto* tpl = common.TemplateForModel(MODEL_UV390);
        common.SetCodeplug(0, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
        c_codeplug& s = common.Current();
        for (int i = 0; i < s.views.channelCount; ++i) {
            InitChannelAt(&s, i, "Channel " + std::to_string(i + 1));
            if (i % 2) s.views.channels[i].b[0] = uint8_t((s.views.channels[i].b[0] & ~3) | 2);
        }
        for (int z = 0; z < s.views.zoneCount; ++z) {
            WriteNameField(s.views.zones[z].b, 16, "Zone " + std::to_string(z + 1));
            for (int m = 0; m < 16; ++m) PutLE16(s.views.zones[z].b + 32 + 2 * m, uint16_t((z * 12 + m * 7) % 3000 + 1));
            for (int m = 0; m < 112; ++m)
                PutLE16(s.views.zoneExtensions[z].b + 2 * m, uint16_t((z * 11 + m * 13) % 3000 + 1));
        }
        for (int l = 0; l < s.views.scanListCount; ++l) {
            InitScanListRecord(&s.views.scanLists[l], "Scan " + std::to_string(l + 1));
            for (int m = 0; m < 31; ++m) PutLE16(s.views.scanLists[l].b + 42 + 2 * m, uint16_t((l * 5 + m * 97) % 3000 + 1));
        }
        pristine = s.image;
    }
    c_codeplug& Slot() { return common.Current(); }
    void Restore() { std::copy(pristine.begin(), pristine.end(), Slot().image.begin()); }
};

// Every field of the table merged over the records, as the channel panel shows a selection.
std::vector<MergedField> MergeAll(const std::vector<uint8_t*>& records, const FieldTable& table) {
    const std::vector<const uint8_t*> all(records.begin(), records.end());
    std::vector<MergedField> merged;
    for (const FieldDesc& f : table.fields) merged.push_back(MergeField(all, f));
    for (const FieldDesc& f : table.combined) merged.push_back(MergeField(all, f));
    return merged;
}

void BM_SelectAllAndChangeOneField(benchmark::State& state) {
    FullCodeplug cp;
    std::vector<uint8_t*> records;
    for (int i = 0; i < cp.Slot().views.channelCount; ++i) records.push_back(cp.Slot().views.channels[i].b);
    const FieldTable& table = ChannelFieldTable(cp.Slot().model);
    const FieldDesc& colourCode = *table.Find("colour code");
    int64_t colour = 0;
    for (auto _ : state) {
        // select all: the panel merges every field; the write; the panel again
        auto before = MergeAll(records, table);
        for (uint8_t* r : records) SetField(r, colourCode, colour = (colour + 1) % 16);
        auto after = MergeAll(records, table);
        benchmark::DoNotOptimize(before.data());
        benchmark::DoNotOptimize(after.data());
    }
}
BENCHMARK(BM_SelectAllAndChangeOneField)->Unit(benchmark::kMillisecond);

void BM_Delete1000SelectedChannels(benchmark::State& state) {
    FullCodeplug cp;
    std::vector<int> selected;
    for (int i = 0; i < 3000; i += 3) selected.push_back(i);
    for (auto _ : state) {
        state.PauseTiming();
        cp.Restore();
        state.ResumeTiming();
        const int deleted = DeleteSelection(ChannelListKind(), cp.Slot(), selected, &cp.ui);
        if (deleted != 1000) state.SkipWithError("not every channel was deleted");
    }
}
BENCHMARK(BM_Delete1000SelectedChannels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
