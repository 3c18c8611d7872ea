// Channel CSV import of a hostile file: 60 MiB of commas on one line. The
// importer must refuse it quickly and with memory in proportion to the file
// (not a string per comma). The counter peak_heap_MiB is the most heap the
// import held at once, measured by counting every allocation.
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <string>
#include <unistd.h>
#include "codeplug/codeplug.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/user_interface.h"
#include "codeplug/channels/channel_csv.h"

namespace {
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

void* Counted(void* p) {
    if (!p) throw std::bad_alloc();
    const int64_t now = liveBytes += int64_t(malloc_usable_size(p));
    int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}
void Uncounted(void* p) {
    if (!p) return;
    liveBytes -= int64_t(malloc_usable_size(p));
    std::free(p);
}
} // namespace

void* operator new(size_t size) { return Counted(std::malloc(size ? size : 1)); }
void* operator new[](size_t size) { return Counted(std::malloc(size ? size : 1)); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace {
constexpr size_t kFileSize = 60u << 20;

void BM_ImportOneLineOfCommas(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm_bench_commas_" + std::to_string(::getpid()) + ".csv")).string();
    if (WriteFileSafely(path, std::string(kFileSize, ',')) != kWriteOk) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    CScriptedUserInterface ui(true);
    CCommon common(&ui);
    if (!common.NewCodeplug(MODEL_MD390)) {
        state.SkipWithError("no codeplug");
        return;
    }
    int64_t worst = 0;
    for (auto _ : state) {
        const int64_t before = liveBytes.load();
        peakBytes = before;
        const int stored = ImportChannels(common, path);
        worst = std::max(worst, peakBytes.load() - before);
        if (stored != 0) state.SkipWithError("the line of commas was not refused");
    }
    std::remove(path.c_str());
    state.counters["file_MiB"] = double(kFileSize) / (1 << 20);
    state.counters["peak_heap_MiB"] = double(worst) / (1 << 20);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_ImportOneLineOfCommas)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
