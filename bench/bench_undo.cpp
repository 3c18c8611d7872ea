// The undo history of an 832 KiB codeplug: recording a step (which compares
// the whole image with the last recorded copy), undoing and redoing it, for a
// one-field edit and for the delete of a whole 3000-channel list.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <string>
#include "codeplug/codeplug.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"

namespace {

// The constructor loads the UV390 template and names every channel slot. It then resets the
// history to that image, so the fill is not recorded as a step and every later NoteEdit compares
// against the full list.
struct FullCodeplug {
    CCommon common;
    FullCodeplug() {
        const auto* tpl = common.TemplateForModel(MODEL_UV390);
        common.SetCodeplug(0, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
        c_codeplug& s = common.Current();
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, "Channel " + std::to_string(i + 1));
        s.history.Reset(s.image);
    }
    c_codeplug& Slot() { return common.Current(); }
    // The bytes of the channel list.
    uint8_t* ListBegin() { return Slot().views.channels[0].b; }
    // Each channel record is taken as 64 bytes, so this points one past the last channel's bytes.
    // ListBegin to ListEnd therefore spans the whole list.
    uint8_t* ListEnd() { return Slot().views.channels[Slot().views.channelCount - 1].b + 64; }
};

// Flipping bit 0x10 of byte 1 on every pass makes each image differ from the last recorded copy.
// Every iteration therefore records a real step, and the history grows with the iteration count.
void BM_RecordFieldEdit(benchmark::State& state) {
    FullCodeplug cp;
    c_codeplug& s = cp.Slot();
    uint8_t* field = s.views.channels[1500].b + 1;
    for (auto _ : state) {
        *field ^= 0x10;
        benchmark::DoNotOptimize(NoteEdit(s, "edit channel colour code"));
    }
    state.counters["history_bytes"] = double(s.history.MemoryBytes());
}
BENCHMARK(BM_RecordFieldEdit)->Unit(benchmark::kMillisecond);

// The edit is recorded once, before the loop starts. Each iteration undoes it and redoes it, which
// returns the image to the same state, so the pair can repeat indefinitely.
void BM_UndoAndRedoFieldEdit(benchmark::State& state) {
    FullCodeplug cp;
    c_codeplug& s = cp.Slot();
    s.views.channels[1500].b[1] ^= 0x10;
    NoteEdit(s, "edit channel colour code");
    for (auto _ : state) {
        benchmark::DoNotOptimize(UndoEdit(s));
        benchmark::DoNotOptimize(RedoEdit(s));
    }
}
BENCHMARK(BM_UndoAndRedoFieldEdit)->Unit(benchmark::kMillisecond);

void BM_RecordFullListDelete(benchmark::State& state) {
    FullCodeplug cp;
    c_codeplug& s = cp.Slot();
    const std::vector<uint8_t> full(cp.ListBegin(), cp.ListEnd());
    for (auto _ : state) {
        // With the clock paused, the full list is put back and the history is reset so that its
        // last copy holds the full list. Then every byte of the list is set to 0xFF. The timed
        // NoteEdit therefore has to record a difference spanning the whole list.
        state.PauseTiming();
        std::copy(full.begin(), full.end(), cp.ListBegin());
        s.history.Reset(s.image);
        std::fill(cp.ListBegin(), cp.ListEnd(), 0xFF);
        state.ResumeTiming();
        benchmark::DoNotOptimize(NoteEdit(s, "delete 3000 channels"));
    }
    // The value is measured after the last Reset and NoteEdit pair.
    state.counters["step_bytes"] = double(s.history.MemoryBytes());
}
BENCHMARK(BM_RecordFullListDelete)->Unit(benchmark::kMillisecond);

// This is the same undo/redo pair as above, but the recorded step covers the entire channel list
// instead of one byte.
void BM_UndoAndRedoFullListDelete(benchmark::State& state) {
    FullCodeplug cp;
    c_codeplug& s = cp.Slot();
    std::fill(cp.ListBegin(), cp.ListEnd(), 0xFF);
    NoteEdit(s, "delete 3000 channels");
    for (auto _ : state) {
        benchmark::DoNotOptimize(UndoEdit(s));
        benchmark::DoNotOptimize(RedoEdit(s));
    }
}
BENCHMARK(BM_UndoAndRedoFullListDelete)->Unit(benchmark::kMillisecond);

// A thousand one-field edits: what the history holds afterwards.
void BM_ThousandFieldEdits(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh codeplug is built each iteration while the clock is paused, so every run starts
        // with an empty history.
        FullCodeplug cp;
        c_codeplug& s = cp.Slot();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            // i * 3 touches channels 0, 3, …, 2997, which stays inside the 3,000-channel list.
            s.views.channels[i * 3].b[1] ^= 0x10;
            NoteEdit(s, "edit channel colour code");
        }
        state.counters["history_bytes"] = double(s.history.MemoryBytes());
    }
}
// The iteration count is fixed at three because each iteration builds and fills a whole codeplug.
BENCHMARK(BM_ThousandFieldEdits)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
