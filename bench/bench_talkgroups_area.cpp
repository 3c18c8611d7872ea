// The talkgroup list and "Channels for this area" at full size. Targets:
// reading and storing 50,000 talkgroups (JSON) under 100 ms; turning 2,000
// repeaters into channels, zones and scan lists of an 832 KiB codeplug, the
// undo step included, under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "online/area_channels.h"
#include "online/talkgroup_list.h"

namespace {
std::string Folder() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-tg-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return dir;
}

const std::string& TalkgroupJson() {
    static const std::string text = [] {
        std::mt19937 random(3);
        std::string t = "{";
        for (int i = 0; i < 50000; ++i)
            t += (i ? ",\"" : "\"") + std::to_string(1 + random() % 16777215) + "\":\"Talkgroup " + std::to_string(i) +
                 " Bayern-M\\u00fcnchen\"";
        return t + "}";
    }();
    return text;
}

// Each iteration parses the whole 50,000-entry text again into the same list, whose directory is
// the shared temporary folder. A non-zero result stops the benchmark and reports the list's
// lastError text.
void BM_ReadAndStore50000Talkgroups(benchmark::State& state) {
    CTalkgroupList list;
    list.directory = Folder();
    const std::string& text = TalkgroupJson();
    for (auto _ : state) {
        if (list.ParseTalkgroupText(reinterpret_cast<const uint8_t*>(text.data()), text.size()) != 0)
            state.SkipWithError(list.lastError.c_str());
        benchmark::DoNotOptimize(list.talkgroups.data());
    }
    // The counter comes from the list as the last iteration left it.
    state.counters["talkgroups"] = double(list.talkgroups.size());
}
BENCHMARK(BM_ReadAndStore50000Talkgroups)->Unit(benchmark::kMillisecond);

// These are 2,000 synthetic repeaters spread over 150 cities and 16 states, so grouping by city or
// by state produces many zones. The transmit frequency steps by 12.5 kHz and wraps every 800
// entries. For example, i = 799 gives 439,987,500 Hz and i = 800 gives 430,000,000 Hz again. Every
// repeater has the same -7.6 MHz offset and a colour code of 0 to 15.
std::vector<t_repeater_database_file_entry> AreaRepeaters() {
    std::vector<t_repeater_database_file_entry> list(2000);
    for (int i = 0; i < 2000; ++i) {
        t_repeater_database_file_entry& r = list[size_t(i)];
        r = {};
        r.dmrId = 262000 + i;
        // snprintf cuts each text to its fixed field size and always ends it with a terminator.
        std::snprintf(r.callsign, sizeof r.callsign, "DB%04d", i);
        std::snprintf(r.city, sizeof r.city, "City %d", i % 150);
        std::snprintf(r.state, sizeof r.state, "State %d", i % 16);
        std::snprintf(r.country, sizeof r.country, "Germany");
        r.txFrequency = 430000000 + (i % 800) * 12500;
        r.offset = -7600000;
        r.colourCode = i % 16;
        std::snprintf(r.timeSlot, sizeof r.timeSlot, "TS1 TS2");
    }
    return list;
}

void BM_ChannelsFor2000RepeatersInto832KiB(benchmark::State& state) {
    CCommon common;
    const auto* tpl = common.TemplateForModel(MODEL_UV390);
    common.SetCodeplug(0, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
    c_codeplug& slot = common.slotList[0];
    // The band byte is written before `blank` is taken, so every iteration starts from the same
    // value.
    slot.image[mm::kBandA] = 2;
    const std::vector<uint8_t> blank = slot.image;
    const std::vector<t_repeater_database_file_entry> repeaters = AreaRepeaters();
    std::vector<const t_repeater_database_file_entry*> chosen;
    // `chosen` holds pointers into `repeaters`. That vector is never resized after this point, so
    // the pointers stay valid for the whole run.
    for (const auto& r : repeaters) chosen.push_back(&r);
    AreaOptions options;
    options.scanLists = true;
    AreaReport report;
    for (auto _ : state) {
        // Restoring the blank image and resetting the history happen with the clock paused. Only
        // AddChannelsForArea is timed, together with the undo step it records.
        state.PauseTiming();
        slot.image = blank;
        slot.history.Reset(slot.image);
        state.ResumeTiming();
        report = AddChannelsForArea(slot, chosen, options);
        benchmark::DoNotOptimize(report.channels);
    }
    // These counters come from the report of the last iteration.
    state.counters["channels"] = report.channels;
    state.counters["zones"] = report.zones;
    state.counters["scan_lists"] = report.scanLists;
}
BENCHMARK(BM_ChannelsFor2000RepeatersInto832KiB)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
