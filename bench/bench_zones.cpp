// Zones on a full 832 KiB codeplug (3000 channels, 250 zones with 64 + 64
// members, 250 scan lists of 31 members): deleting channel 1 with every
// reference renumbered, and opening the zones editor on zone 250.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/user_interface.h"
#include "codeplug/zones/zone_list.h"
#ifdef QM_BENCH_ZONES_FORM
#include <QApplication>
#include "editors/common/ui_member_picker.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/zones/tzones_form.h"
#endif

namespace {

struct FullCodeplug {
    // `ui` is declared before `common`, so it is constructed first and destroyed last. This
    // matters because `common` keeps its address.
    CScriptedUserInterface ui{true};
    CCommon common{&ui};
    std::vector<uint8_t> pristine;

    FullCodeplug() {
        const auto* tpl = common.TemplateForModel(MODEL_UV390);
        common.SetCodeplug(0, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
        c_codeplug& s = common.Current();
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, "Channel " + std::to_string(i + 1));
        for (int z = 0; z < s.views.zoneCount; ++z) {
            ZoneListKind().initRecord(s, z, "Zone " + std::to_string(z + 1));
            // Distinct members within a bank; channel 1 in every bank A.
            std::vector<uint16_t> a(64), b(64);
            for (int m = 0; m < 64; ++m) {
                // Position 0 of bank A is always channel 1. The other positions take (z·7 + m·41)
                // mod 2999 + 2, which ranges from 2 to 3000, so channel 1 never appears twice. For
                // example, z = 0, m = 1 gives 43.
                a[size_t(m)] = uint16_t(m == 0 ? 1 : (z * 7 + m * 41) % 2999 + 2);
                // Bank B ranges over channels 1 to 3000, so it may also contain channel 1. For
                // example, z = 0, m = 0 gives 1.
                b[size_t(m)] = uint16_t((z * 13 + m * 43) % 3000 + 1);
            }
            WriteZoneBank(s, z, 0, a);
            WriteZoneBank(s, z, 1, b);
        }
        for (int l = 0; l < s.views.scanListCount; ++l) {
            ScanListKind().initRecord(s, l, "Scan " + std::to_string(l + 1));
            std::vector<uint16_t> m(31);
            // Scan list members range over channels 1 to 3000. For example, l = 0, i = 1 gives 98.
            for (int i = 0; i < 31; ++i) m[size_t(i)] = uint16_t((l * 5 + i * 97) % 3000 + 1);
            WriteScanListMembers(s.views.scanLists[l].b, m);
        }
        // `pristine` is taken only after all zones and scan lists are written, so Restore returns
        // the full layout.
        pristine = s.image;
    }
    c_codeplug& Slot() { return common.Current(); }
    // The bytes are copied into the existing image in place; the image is not replaced, and the
    // history is left as it is.
    void Restore() { std::copy(pristine.begin(), pristine.end(), Slot().image.begin()); }
};

void BM_DeleteChannel1(benchmark::State& state) {
    FullCodeplug cp;
    for (auto _ : state) {
        // Channel 1 is referenced from bank A of every zone, so each delete must renumber
        // references across all 250 zones and the scan lists. The image is restored with the clock
        // paused, so the next iteration starts from the pristine layout.
        benchmark::DoNotOptimize(DeleteChannel(cp.Slot(), 1, nullptr));
        state.PauseTiming();
        cp.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteChannel1)->Unit(benchmark::kMillisecond);

#ifdef QM_BENCH_ZONES_FORM
void BM_OpenZonesEditorOnZone250(benchmark::State& state) {
    FullCodeplug cp;
    // The form is built and shown once. Only page display and zone selection are repeated in the
    // loop.
    TZonesForm form(cp.common);
    form.resize(1400, 900);
    form.show();
    for (auto _ : state) {
        form.ShowPage();
        // Row 249 is zero-based, so this selects zone 250. processEvents runs the pending updates
        // inside the timed region.
        form.List()->SelectRows({249});
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Bank(0)->SelectedAvailableRows().size());
    }
}
BENCHMARK(BM_OpenZonesEditorOnZone250)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef QM_BENCH_ZONES_FORM
    // Qt is switched to offscreen rendering so the form can run without a display. This happens
    // only when the caller has not chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication lives in main, so it exists before any benchmark creates a widget and
    // outlasts all of them.
    QApplication app(argc, argv);
#endif
    // Initialize removes the benchmark library's own flags from argc/argv before the selected
    // benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
