// Load + normalise + save of a full 832 KiB codeplug: one read, one pass, one write.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include "codeplug/codeplug.h"
#include "codeplug/record_init.h"

static void BM_LoadNormaliseSave832(benchmark::State& state) {
    CCommon common;
    common.NewCodeplug(MODEL_UV390);
    c_codeplug& s = common.Current();
    for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, "Channel " + std::to_string(i));
    const auto dir = std::filesystem::temp_directory_path() / ("qm_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "in.rdt").string(), out = (dir / "out.rdt").string();
    WriteCodeplugFile(&s, in);
    for (auto _ : state) {
        if (common.LoadCodeplugFile(1, in, false) != 0) state.SkipWithError("load failed");
        if (WriteCodeplugFile(&common.slots[1], out) < 0) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadNormaliseSave832)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
