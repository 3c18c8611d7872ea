// Memory and time are bounded by what an import accepts, not by the file.
// Each case runs in a child process of its own, so that its peak resident
// memory (peak_rss_mb, from wait4) and its time (seconds) are its alone.
// Targets: 2,000,000 users parsed, sorted and stored under 900 MiB and 3 s;
// every hostile input refused or read under 600 MiB and 10 s. The counter
// `result` is the code the case ended with (0: accepted), `exited` 1 when the
// child ended normally rather than by a signal.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/text/all_text_sections.h"
#include "online/database_file.h"
#include "online/repeater_database.h"
#include "online/user_database.h"

namespace {
// The folder of the inputs (several hundred megabytes), removed at the end.
struct InputFolder {
    std::string path;
    InputFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-limits-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~InputFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
std::string Folder() {
    static const InputFolder folder;
    return folder.path;
}
std::string File(const std::string& name) { return Folder() + "/" + name; }

// Writes a file line by line (the benchmark itself stays small, so that the
// children it forks start small too).
void WriteLines(const std::string& path, size_t count, const std::function<void(size_t, std::string&)>& line,
                const std::string& head = "") {
    if (std::filesystem::exists(path)) return;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(head.c_str(), f);
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text.clear();
        line(i, text);
        std::fwrite(text.data(), 1, text.size(), f);
    }
    std::fclose(f);
}

struct ChildRun {
    double seconds = 0, peakMb = 0;
    int result = -1;
    bool exited = false;
};

// Runs `work` in a child process (under an address-space limit when given);
// its exit code is the result's low byte.
ChildRun InChild(const std::function<int()>& work, rlim_t addressSpace = 0) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (addressSpace) {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        _exit(work() & 0xFF);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    run.exited = WIFEXITED(status);
    run.result = run.exited ? int(int8_t(WEXITSTATUS(status))) : -WTERMSIG(status);
    return run;
}

void Report(benchmark::State& state, const ChildRun& run) {
    state.counters["seconds"] = run.seconds;
    state.counters["peak_rss_mb"] = run.peakMb;
    state.counters["result"] = run.result;
    state.counters["exited"] = run.exited ? 1 : 0;
}

void UserLine(size_t i, std::string& t) {
    t += std::to_string(1000000 + (i * 7919) % 15000000) + ",K" + std::to_string(i) + "AB,J\xC3\xBCrgen,Smith-" +
         std::to_string(i % 97) + ",Springfield,State " + std::to_string(i % 50) + ",United States\r\n";
}
const char* const kUserHeader = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";

int ImportUsers(const std::string& file) {
    CUserLists lists;
    lists.directory = Folder() + "/users-" + std::to_string(getpid());
    std::filesystem::create_directories(lists.directory);
    const int result = lists.ParseDatabaseFile(0, file);
    std::filesystem::remove_all(lists.directory);
    return result;
}

void BM_TwoMillionUsersParsedSortedStored(benchmark::State& state) {
    WriteLines(File("users-2m.csv"), 2000000, UserLine, kUserHeader);
    ChildRun run;
    for (auto _ : state) run = InChild([] { return ImportUsers(File("users-2m.csv")); });
    Report(state, run);
}
BENCHMARK(BM_TwoMillionUsersParsedSortedStored)->Unit(benchmark::kMillisecond)->Iterations(1);

// One user, then a gigabyte of blanks on its line and after it.
void BM_OneUserAndAGigabyteOfBlanks(benchmark::State& state) {
    WriteLines(File("blanks.csv"), 1024, [](size_t i, std::string& t) {
        t.assign(size_t(1) << 20, ' ');
        if (i % 2) t.back() = '\n';
    }, std::string(kUserHeader) + "1000000,K1AB,Ann,Smith,Town,State,Land");
    ChildRun run;
    for (auto _ : state) run = InChild([] { return ImportUsers(File("blanks.csv")); });
    Report(state, run);
}
BENCHMARK(BM_OneUserAndAGigabyteOfBlanks)->Unit(benchmark::kMillisecond)->Iterations(1);

// A sparse 2 GiB list file behind the header of one entry.
void BM_SparseDamagedListFile(benchmark::State& state) {
    const std::string dir = File("sparse");
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> one(248, 0), file;
    one[0] = 1;
    EncodeDatabaseFile(kUserDatabaseMagic, one.data(), 1, 248, dbfile::kMethodPlain, file);
    WriteFileSafely(dir + "/" + kUserDatabaseFileName, file);
    std::filesystem::resize_file(dir + "/" + kUserDatabaseFileName, uint64_t(2) << 30);
    ChildRun run;
    for (auto _ : state)
        run = InChild([&dir] {
            CUserLists lists;
            lists.directory = dir;
            lists.Load();
            return lists.databaseReadResult;
        });
    Report(state, run);
}
BENCHMARK(BM_SparseDamagedListFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// 30 million junk lines of a repeater list, with the debug log on.
void BM_RepeaterJunkWithDebugLog(benchmark::State& state) {
    WriteLines(File("junk.csv"), 30000000, [](size_t, std::string& t) { t = "junk,line\n"; });
    ChildRun run;
    for (auto _ : state)
        run = InChild([] {
            CRepeaterList list;
            list.directory = Folder();
            return list.ParseRepeaterFile(File("junk.csv"), true);
        });
    Report(state, run);
    state.counters["log_mb"] = double(std::filesystem::file_size(File(kRepeaterDebugLogName))) / (1 << 20);
}
BENCHMARK(BM_RepeaterJunkWithDebugLog)->Unit(benchmark::kMillisecond)->Iterations(1);

// Codeplug texts: a block list and a flow list just under the size limit
// (stopped by the parser's node limit), and one of 64 MiB (refused by size).
int ImportText(const std::string& path) {
    std::vector<uint8_t> bytes;
    const int read = ReadRegularFile(path, [](uint64_t size) { return size <= kMaxCodeplugTextSize; }, bytes);
    if (read != kReadOk) return 100;
    const std::string text(bytes.begin(), bytes.end());
    bytes = {};
    CCommon common;
    if (!common.NewCodeplug(MODEL_UV390)) return 101;
    return int(ImportCodeplugText(AllTextSections(), text, common.slotList[0]).size());
}

void BM_HugeCodeplugText(benchmark::State& state) {
    const bool flow = state.range(0) == 1;
    const size_t mib = size_t(state.range(1));
    const std::string path = File(std::string(flow ? "flow-" : "block-") + std::to_string(mib) + ".yaml");
    const size_t items = ((mib << 20) - 64) / (flow ? 2 : 8);
    WriteLines(path, items, [flow](size_t, std::string& t) { t = flow ? "1," : "    - 1\n"; },
               flow ? "model: MD-UV390\nchannels: [" : "model: MD-UV390\nchannels:\n  - name: \"A\"\n    x:\n");
    ChildRun run;
    for (auto _ : state) run = InChild([&path] { return ImportText(path); });
    Report(state, run);
}
BENCHMARK(BM_HugeCodeplugText)
    ->Args({0, 31})
    ->Args({1, 31})
    ->Args({0, 64})
    ->Args({1, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 600,000 users under an address-space limit: a message and a result
// (-13: not enough memory), never an abort.
void BM_UsersUnderAMemoryLimit(benchmark::State& state) {
    WriteLines(File("users-600k.csv"), 600000, UserLine, kUserHeader);
    ChildRun run;
    for (auto _ : state)
        run = InChild([] { return ImportUsers(File("users-600k.csv")); }, rlim_t(state.range(0)) << 20);
    Report(state, run);
}
BENCHMARK(BM_UsersUnderAMemoryLimit)->Arg(150)->Arg(250)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
BENCHMARK_MAIN();
