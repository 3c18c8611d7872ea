// The online lists at full size: 300,000 users in today's list form and
// 10,000 repeaters. Targets: parse + sort + dedup + store under 1 s, loading the
// stored file under 150 ms, a country-filter change or a search keystroke over
// all users under 30 ms, the SPI flash image under 200 ms.
// Hostile texts: 256 MiB of one-letter lines is refused with memory no larger
// than the text (peak_rss_mb); 300,000 lines of one ID sort in n log n; a
// million short repeater lines are refused at the ceiling of 100,000.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>
#include "online/list_filter.h"
#include "online/repeater_database.h"
#include "online/user_database.h"
#include "online/user_database_lines.h"
#include "radio/user_database_image.h"

namespace {
// The generators pick from this array with `% 12`, so it must keep exactly twelve entries.
const char* const kCountries[] = {"United States", "Germany", "United Kingdom", "Italy", "Spain", "France",
                                  "Brazil", "Canada", "Australia", "Netherlands", "Poland", "Japan"};

// The folder is created once, on the first call, under the system temp directory. mkdtemp rewrites
// the XXXXXX in place, which is why the pattern's own buffer is passed. Every benchmark in the
// process shares this folder, so files stored by one are there for the next.
std::string Folder() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return dir;
}

// The text is built once and shared. mt19937 seeded with 7 yields the same 300,000 lines on every
// run. IDs are drawn from 1000000 .. 8999999, so about 300000² / (2 · 8000000) ≈ 5,600 repeats are
// expected, which gives the dedup step work to do.
const std::string& UserText() {
    static const std::string text = [] {
        std::mt19937 random(7);
        std::string t = "\xEF\xBB\xBFRADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
        // About 70 bytes are reserved per line, so the string is not regrown over and over while
        // it is built.
        t.reserve(300000 * 70);
        for (int i = 0; i < 300000; ++i) {
            const int id = 1000000 + int(random() % 8000000);
            // Each line has the seven comma-separated fields that the header names, ending in
            // CRLF.
            t += std::to_string(id) + ",K" + std::to_string(i) + "AB,J\xC3\xBCrgen,Smith-" + std::to_string(i % 97) +
                 ",Springfield,State " + std::to_string(i % 50) + "," + kCountries[random() % 12] + "\r\n";
        }
        return t;
    }();
    return text;
}

// The 10,000 lines have IDs 100000 + 7i, running from 100000 to 169993 and all distinct. Unlike
// the user text, there is no header line and lines end in LF only.
const std::string& RepeaterText() {
    static const std::string text = [] {
        std::string t;
        for (int i = 0; i < 10000; ++i)
            t += std::to_string(100000 + i * 7) + ",RPT" + std::to_string(i) + ",Town,State," + kCountries[i % 12] +
                 ",439." + std::to_string(i % 1000) + "," + std::to_string(i % 16) + ",-7.6,PEER,TS1 TS2,TRUSTEE,info " +
                 std::to_string(i) + ",1,net\n";
        return t;
    }();
    return text;
}

// One parsed user list is shared by the load, filter, search and flash image benchmarks. Its first
// call parses UserText into Folder(), so the timed loops never include this parse.
CUserLists& Stored() {
    static CUserLists lists = [] {
        CUserLists l;
        l.directory = Folder();
        const std::string& t = UserText();
        l.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(t.data()), t.size());
        return l;
    }();
    return lists;
}

void BM_UserListParseSortDedupStore(benchmark::State& state) {
    const std::string& t = UserText();
    CUserLists lists;
    lists.directory = Folder();
    // Each iteration parses the full text again into the same object and folder. The users counter
    // shows the size after the last pass.
    for (auto _ : state) lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(t.data()), t.size());
    state.counters["users"] = double(lists.database.size());
}
BENCHMARK(BM_UserListParseSortDedupStore)->Unit(benchmark::kMillisecond);

void BM_UserListLoadAtStartUp(benchmark::State& state) {
    // This is called only for its side effect: the shared parse has stored its list in Folder()
    // before the timed loads read it.
    Stored();
    CUserLists lists;
    lists.directory = Folder();
    for (auto _ : state) lists.Load();
    state.counters["users"] = double(lists.database.size());
}
BENCHMARK(BM_UserListLoadAtStartUp)->Unit(benchmark::kMillisecond);

void BM_UserCountryFilterChange(benchmark::State& state) {
    const auto& db = Stored().database;
    int i = 0;
    // i steps through the twelve countries, so each iteration filters by a different country than
    // the one before.
    for (auto _ : state) benchmark::DoNotOptimize(FilterUsers(db, ListFilter::From(kCountries[i++ % 12], "")));
}
BENCHMARK(BM_UserCountryFilterChange)->Unit(benchmark::kMillisecond);

void BM_UserSearchKeystroke(benchmark::State& state) {
    const auto& db = Stored().database;
    // Every iteration runs the same search text over the whole stored database.
    for (auto _ : state) benchmark::DoNotOptimize(FilterUsers(db, ListFilter::From("All ", "k12")));
}
BENCHMARK(BM_UserSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_SpiFlashImage(benchmark::State& state) {
    const auto& db = Stored().database;
    // Each iteration converts the whole database to lines and builds the image from scratch.
    for (auto _ : state) benchmark::DoNotOptimize(BuildUserDatabaseImage(UserDatabaseLines(db), 0x1000000));
}
BENCHMARK(BM_SpiFlashImage)->Unit(benchmark::kMillisecond);

void BM_RepeaterListParseStore(benchmark::State& state) {
    const std::string& t = RepeaterText();
    CRepeaterList list;
    list.directory = Folder();
    for (auto _ : state) list.ParseRepeaterText(reinterpret_cast<const uint8_t*>(t.data()), t.size(), false);
    state.counters["repeaters"] = double(list.repeaters.size());
}
BENCHMARK(BM_RepeaterListParseStore)->Unit(benchmark::kMillisecond);
} // namespace

namespace {
// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MiB. It is the peak for the whole
// process, so it includes the input text itself and any benchmark that ran earlier in the same
// process.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// One run over 256 MiB of "x\n" lines, which is 134,217,728 lines. The result counter records what
// the parser returned, and peak_rss_mb can be compared with the 256 MiB of text.
void BM_JunkLines256MiB(benchmark::State& state) {
    static const std::string junk = [] {
        std::string t;
        // Reserving the full size first keeps the text from growing in doubling steps, so its
        // build adds no large temporary copy to the peak.
        t.reserve(size_t(256) << 20);
        while (t.size() < (size_t(256) << 20)) t += "x\n";
        return t;
    }();
    CUserLists lists;
    lists.directory = Folder();
    int result = 0;
    for (auto _ : state) result = lists.ParseDatabaseText(2, reinterpret_cast<const uint8_t*>(junk.data()), junk.size());
    state.counters["result"] = result;
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_JunkLines256MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

// All 300,000 lines carry ID 2621234 with distinct callsigns. The users counter shows how many
// remain after dedup, and three iterations smooth the timing.
void BM_RepeatedIds300000(benchmark::State& state) {
    std::string text = "Radio_ID,Callsign,Name,City,State,Country,Remarks\n";
    for (int i = 0; i < 300000; ++i) text += "2621234,DL" + std::to_string(i) + ",Name,City,State,Germany\n";
    CUserLists lists;
    lists.directory = Folder();
    for (auto _ : state) lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    state.counters["users"] = double(lists.database.size());
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_RepeatedIds300000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The repeater list at its ceiling, every line with one ID.
void BM_RepeatedRepeaterIdsAtTheCeiling(benchmark::State& state) {
    std::string text;
    // There are kMaxRepeaters lines, each with ID 262123 and a distinct name.
    for (size_t i = 0; i < kMaxRepeaters; ++i) text += "262123,RPT" + std::to_string(i) + ",,,,439.5,1\n";
    CRepeaterList list;
    list.directory = Folder();
    for (auto _ : state) list.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
    state.counters["repeaters"] = double(list.repeaters.size());
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_RepeatedRepeaterIdsAtTheCeiling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MillionRepeaterLines(benchmark::State& state) {
    std::string text;
    // One million lines with distinct IDs 1 .. 1000000, ten times the ceiling. The result counter
    // shows what the parser returns for them.
    for (int i = 0; i < 1000000; ++i) text += std::to_string(1 + i) + ",R,,,,430,1\n";
    CRepeaterList list;
    list.directory = Folder();
    int result = 0;
    for (auto _ : state) result = list.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
    state.counters["result"] = result;
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_MillionRepeaterLines)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
