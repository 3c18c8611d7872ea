// The online lists at full size: 300,000 users in today's list form and
// 10,000 repeaters. Targets: parse + sort + dedup + store under 1 s, loading the
// stored file under 150 ms, a country-filter change or a search keystroke over
// all users under 30 ms, the SPI flash image under 200 ms.
#include <benchmark/benchmark.h>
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
const char* const kCountries[] = {"United States", "Germany", "United Kingdom", "Italy", "Spain", "France",
                                  "Brazil", "Canada", "Australia", "Netherlands", "Poland", "Japan"};

std::string Folder() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return dir;
}

const std::string& UserText() {
    static const std::string text = [] {
        std::mt19937 random(7);
        std::string t = "\xEF\xBB\xBFRADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
        t.reserve(300000 * 70);
        for (int i = 0; i < 300000; ++i) {
            const int id = 1000000 + int(random() % 8000000);
            t += std::to_string(id) + ",K" + std::to_string(i) + "AB,J\xC3\xBCrgen,Smith-" + std::to_string(i % 97) +
                 ",Springfield,State " + std::to_string(i % 50) + "," + kCountries[random() % 12] + "\r\n";
        }
        return t;
    }();
    return text;
}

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
    for (auto _ : state) lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(t.data()), t.size());
    state.counters["users"] = double(lists.database.size());
}
BENCHMARK(BM_UserListParseSortDedupStore)->Unit(benchmark::kMillisecond);

void BM_UserListLoadAtStartUp(benchmark::State& state) {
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
    for (auto _ : state) benchmark::DoNotOptimize(FilterUsers(db, ListFilter::From(kCountries[i++ % 12], "")));
}
BENCHMARK(BM_UserCountryFilterChange)->Unit(benchmark::kMillisecond);

void BM_UserSearchKeystroke(benchmark::State& state) {
    const auto& db = Stored().database;
    for (auto _ : state) benchmark::DoNotOptimize(FilterUsers(db, ListFilter::From("All ", "k12")));
}
BENCHMARK(BM_UserSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_SpiFlashImage(benchmark::State& state) {
    const auto& db = Stored().database;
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

BENCHMARK_MAIN();
