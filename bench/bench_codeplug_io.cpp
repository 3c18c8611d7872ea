// Load + normalise + save of a full 832 KiB codeplug: one read, one pass, one write.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include "codeplug/codeplug.h"
#include "codeplug/lists/record_init.h"

namespace {
// Creates a UV390 codeplug with every channel set up and writes it once as in.rdt into a folder
// named after the process id, so benchmark processes running at the same time do not share files;
// the destructor removes the folder.
struct Fixture {
    CCommon common;
    std::filesystem::path dir;
    std::string in, out;
    Fixture() {
        common.NewCodeplug(MODEL_UV390);
        c_codeplug& s = common.Current();
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, "Channel " + std::to_string(i));
        dir = std::filesystem::temp_directory_path() / ("qm_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        in = (dir / "in.rdt").string();
        out = (dir / "out.rdt").string();
        WriteCodeplugFile(&s, in);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};
} // namespace

// Reading and normalising alone.
static void BM_LoadNormalise832(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        if (f.common.LoadCodeplugFile(1, f.in, false) != 0) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadNormalise832)->Unit(benchmark::kMillisecond);

// Saving alone: temporary file, flush to disk, rename.
static void BM_Save832(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        if (WriteCodeplugFile(&f.common.Current(), f.out) < 0) state.SkipWithError("save failed");
}
BENCHMARK(BM_Save832)->Unit(benchmark::kMillisecond);

// Builds the same set-up as Fixture inline, then times a load into slot 1 and a save of that same
// slot together.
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
        if (WriteCodeplugFile(&common.slotList[1], out) < 0) state.SkipWithError("save failed");
    }
    // Reached after the loop even when an iteration was marked failed, because SkipWithError only
    // ends the loop and does not leave the function.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadNormaliseSave832)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
