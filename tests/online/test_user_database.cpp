// The user list and last-heard parsers and their stored files.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include "codeplug/io/safe_file.h"
#include "online/list_filter.h"
#include "online/list_text.h"
#include "online/sort_by_id.h"
#include "online/user_database.h"
#include "online/user_database_lines.h"
#include "online_fixtures.h"

namespace {
struct Lists {
    TempFolder dir;
    CUserLists lists;
    Lists() { lists.directory = dir.path; }
    int Parse(int type, const std::string& text) {
        return lists.ParseDatabaseText(type, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    const t_database_file_entry& User(int32_t id) {
        const int at = lists.FindDatabaseEntry(id);
        EXPECT_GE(at, 0) << id;
        return lists.database[size_t(at >= 0 ? at : 0)];
    }
};

std::string Row(const t_database_file_entry& e) {
    return std::to_string(e.dmrId) + "|" + EntryText(e.callsign) + "|" + EntryText(e.name) + "|" + EntryText(e.city) +
           "|" + EntryText(e.state) + "|" + EntryText(e.country);
}
} // namespace

TEST(UserDatabase, ReadsEveryHeaderType) {
    struct Case { const char* what; int type; std::string text; std::string want; };
    const std::vector<Case> cases = {
        {"today's list, BOM and CR LF", 0,
         "\xEF\xBB\xBFRADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n"
         "2621234,DL1ABC,J\xC3\xBCrgen,M\xC3\xBCller,\xC5\x81\xC3\xB3\x64\xC5\xBA,Bayern,Germany\r\n",
         "2621234|DL1ABC|Jurgen Muller|Lodz|Bayern|Germany"},
        {"today's list under the download's type 2", 2,
         "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n2621234,DL1ABC,Ann, ,Town,ST,\n",
         "2621234|DL1ABC|Ann|Town|ST|"},
        {"radio_id header", 0, "Radio_ID,Callsign,Name,City,State,Country,Remarks\n2621234,DL1ABC,Ann,Town,ST,Land,x\n",
         "2621234|DL1ABC|Ann|Town|ST|Land"},
        {"state/prov header: country from the seventh field", 0,
         "Radio ID,Callsign,Name,City,State/Prov,Country,Remarks\n2621234,DL1ABC,Ann,Town,ST,Nowhere,Land\n"
         "2621235,DL1ABD,Bob,Town,ST,Land\n",
         "2621234|DL1ABC|Ann|Town|ST|Land"},
        {"radio id header", 0, "Radio ID,Callsign,Name,City,State,Country,Remarks\n2621234,DL1ABC,Ann,Town,ST,Land\n",
         "2621234|DL1ABC|Ann|Town|ST|Land"},
        {"no header, first long line ends in DMR", 0,
         "1,2,3,4,5\n2621234,DL1ABC,Ann,Town,ST,Land,DMR\n", "2621234|DL1ABC|Ann|Town|ST|Land"},
        {"Latin-1 bytes, quoted separators", 2, "2621234,\"DL1;ABC\",J\xFCrgen,\"Town, North\",ST,Land\n",
         "2621234|DL1;ABC|Jurgen|Town, North|ST|Land"},
        {"Windows-1252 bytes, lines ending in CR", 2, "2621234,DL1ABC,J\xFCrgen \x8A" "ebek,Town,ST,Land\r",
         "2621234|DL1ABC|Jurgen Sebek|Town|ST|Land"},
    };
    for (const Case& c : cases) {
        Lists l;
        ASSERT_EQ(l.Parse(c.type, c.text), 0) << c.what;
        ASSERT_EQ(l.lists.database.size(), 1u) << c.what;
        EXPECT_EQ(Row(l.lists.database[0]), c.want) << c.what;
    }
}

// The radio stores 24-bit IDs: anything outside 1 .. 16777215 is no user,
// in the user database and in the last-heard list alike.
TEST(UserDatabase, IdsOutsideTheRadiosRangeAreRefused) {
    const std::vector<std::string> ids = {"4294967291", "16777216", "0", "-5", "16777215", "1", "99999999999999"};
    std::string users = "Radio_ID,Callsign,Name,City,State,Country,Remarks\n";
    std::string heard = "num;callsign;dmrid;name;age\n";
    for (const std::string& id : ids) {
        users += id + ",C" + id + ",Name,City,State,Land\n";
        heard += "1;C" + id + ";" + id + ";Name;5\n";
    }
    Lists l;
    ASSERT_EQ(l.Parse(0, users), 0);
    ASSERT_EQ(l.Parse(0, heard), 0);
    std::vector<int32_t> stored, last;
    for (const auto& e : l.lists.database) stored.push_back(e.dmrId);
    for (const auto& e : l.lists.lastHeard) last.push_back(e.dmrId);
    EXPECT_EQ(stored, (std::vector<int32_t>{1, 16777215}));
    EXPECT_EQ(last, (std::vector<int32_t>{16777215, 1}));
}

// A list file is read line by line: a user followed by a megabyte of blanks
// on its line is still a user, and a line longer than any list's is passed over.
TEST(UserDatabase, AFileIsReadLineByLine) {
    Lists l;
    std::string text = "Radio_ID,Callsign,Name,City,State,Country,Remarks\r\n1000,A1,First,,,Land" +
                       std::string(1 << 20, ' ') + "\r\n2000," + std::string(1 << 20, 'x') + ",,,,Land\r\n3000,C3,Third,,,Land";
    ASSERT_EQ(WriteFileSafely(l.dir.File("users.csv"), text), kWriteOk);
    ASSERT_EQ(l.lists.ParseDatabaseFile(0, l.dir.File("users.csv")), 0) << l.lists.lastError;
    ASSERT_EQ(l.lists.database.size(), 2u);
    EXPECT_EQ(Row(l.lists.database[0]), "1000|A1|First|||Land");
    EXPECT_EQ(Row(l.lists.database[1]), "3000|C3|Third|||Land");
}

TEST(UserDatabase, SortsDropsRepeatsExclusionsAndCutsLongFields) {
    Lists l;
    const std::string longText(80, 'x');
    const std::string text = "Radio_ID,Callsign,Name,City,State,Country,Remarks\n"
                             "3000,C3,Third,,,Land\n1000,A1,First,,,Land\n2049125,EX,Excluded,,,Land\n"
                             "2000,B2,Second,,,Land\n1000,A1B,Again,,,Land\nnotanumber,Z,,,,Land\n"
                             "99999999999,Y,,,,Land\n4000," + longText + "," + longText + "," + longText + "," +
                             longText + "," + longText + "\n";
    ASSERT_EQ(l.Parse(0, text), 0);
    std::vector<int32_t> ids;
    for (const auto& e : l.lists.database) ids.push_back(e.dmrId);
    EXPECT_EQ(ids, (std::vector<int32_t>{1000, 2000, 3000, 4000}));
    EXPECT_EQ(EntryText(l.User(4000).callsign).size(), 15u);
    EXPECT_EQ(EntryText(l.User(4000).name).size(), 31u);
    EXPECT_EQ(EntryText(l.User(4000).country).size(), 63u);
    EXPECT_EQ(l.lists.FindDatabaseEntry(2500), -2);
    EXPECT_EQ(l.lists.lastStoredCount, 4u);

    // The stored file holds the same list.
    CUserLists again;
    again.directory = l.dir.path;
    again.Load();
    ASSERT_EQ(again.database.size(), 4u);
    EXPECT_EQ(Row(again.database[3]), Row(l.lists.database[3]));

}

// A long list keeps the meaning of each line: a header of today's list past
// the middle starts the list again, while an older header after the type is
// decided is just a line.
TEST(UserDatabase, ALongListKeepsTheLineByLineMeaning) {
    const auto lines = [](int from, int count) {
        std::string t;
        for (int i = 0; i < count; ++i)
            t += std::to_string(from + i) + ",DL" + std::to_string(i) + ",Anna,Meier,Bonn,North Rhine-Westphalia,Germany\r\n";
        return t;
    };
    const std::string today = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n";
    const std::string older = "Radio ID,Callsign,Name,City,State,Country,Remarks\r\n";
    // The IDs stored: runs of (first ID, count).
    struct Case { std::string what, text; std::vector<std::pair<int32_t, int>> runs; };
    const Case cases[] = {
        {"plain", today + lines(1000000, 90000), {{1000000, 90000}}},
        {"today's header again", today + lines(1000000, 60000) + today + lines(3000000, 30000), {{3000000, 30000}}},
        {"an older header later", today + lines(1000000, 60000) + older + lines(3000000, 30000),
         {{1000000, 60000}, {3000000, 30000}}},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.text.size(), size_t(4u << 20)) << c.what;
        Lists l;
        ASSERT_EQ(l.Parse(kListUndecided, c.text), 0) << c.what;
        std::vector<int32_t> want, got;
        for (const auto& [first, count] : c.runs)
            for (int i = 0; i < count; ++i) want.push_back(first + i);
        for (const auto& e : l.lists.database) got.push_back(e.dmrId);
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(Row(l.lists.database.back()), std::to_string(want.back()) + "|DL" + std::to_string(c.runs.back().second - 1) +
                                                    "|Anna Meier|Bonn|North Rhine-Westphalia|Germany") << c.what;
    }
}

TEST(UserDatabase, RefusedTextLeavesTheStoredListAlone) {
    Lists l;
    ASSERT_EQ(l.Parse(2, "1000,A1,First,,,Land\n"), 0);
    struct Case { int type; std::string text; int code; };
    std::string junk;   // one-letter lines: nothing but a cost
    for (int i = 0; i < 200000; ++i) junk += "x\n";
    const std::vector<Case> cases = {
        {0, "a,b,c,d,e,f,notdmr\n1000,A1,First,,,Land,DMR\n", -10},
        {2, junk, -10},
        {0, junk + "Radio_ID,Callsign,Name,City,State,Country,Remarks\n" + junk, -12},
        // A header without a usable line is an empty answer, not an empty list.
        {0, "Radio_ID,Callsign,Name,City,State,Country,Remarks\n", -12},
        {2, "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n", -12},
        {1, "num;callsign;dmrid;name;age\n", -12},
        {0, "num;callsign;dmrid;name;age\n1;X;notanid;N;1\n", -12},
        {2, "<html><body><p>Service unavailable, sorry; try again later</p>,,,,,,</body></html>\n", -10},
        {2, "", -2},
        {7, "1000,A1,First,,,Land\n", -1},
        {0, "\"1000,A1,First,,,Land,DMR\n", -10},   // unclosed quote: nothing usable
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l.Parse(c.type, c.text), c.code) << c.text.substr(0, 80);
        EXPECT_FALSE(l.lists.lastError.empty());
        ASSERT_EQ(l.lists.database.size(), 1u);
        CUserLists stored;
        stored.directory = l.dir.path;
        stored.Load();
        EXPECT_EQ(stored.database.size(), 1u);
    }
}

TEST(UserDatabase, LastHeardTakesTheDatabaseEntries) {
    Lists l;
    ASSERT_EQ(l.Parse(2, "1000,A1,First,Town,ST,Land\n"), 0);
    ASSERT_EQ(l.Parse(0, "num;callsign;dmrid;name;age\n1;X1;1000;Other;55\n2;B2;2000;Bob;7\n3;C3;x;Bad;1\n"), 0);
    ASSERT_EQ(l.lists.lastHeard.size(), 2u);
    EXPECT_EQ(Row(l.lists.lastHeard[0]), "1000|A1|First|Town|ST|Land");
    EXPECT_EQ(l.lists.lastHeard[0].age, 0);
    EXPECT_EQ(Row(l.lists.lastHeard[1]), "2000|B2|Bob|||");
    EXPECT_EQ(l.lists.lastHeard[1].age, 7);
    CUserLists stored;
    stored.directory = l.dir.path;
    stored.Load();
    EXPECT_EQ(stored.lastHeard.size(), 2u);
    EXPECT_EQ(stored.database.size(), 1u);
}

TEST(UserDatabase, FileImportRefusesWhatIsNotAFile) {
    Lists l;
    EXPECT_EQ(l.lists.ParseDatabaseFile(0, " "), -2);
    EXPECT_EQ(l.lists.ParseDatabaseFile(0, l.dir.File("absent.csv")), -3);
    EXPECT_EQ(l.lists.ParseDatabaseFile(0, l.dir.path), -3);   // a folder
}

// What the radio's Write User Database gets: the stored users, or why the
// stored file could not be read.
TEST(UserDatabaseLines, TheStoredListOrWhyItIsDamaged) {
    Lists l;
    EXPECT_TRUE(StoredUserDatabase(l.lists).damaged.empty());   // no file: nothing to say but "missing"
    ASSERT_EQ(l.Parse(2, "1000,A1,First,,,Land\n2000,B2,Second,,,France\n"), 0);
    CUserLists fresh;
    fresh.directory = l.dir.path;
    const UserDatabaseSource french = StoredUserDatabase(fresh, {"france"});
    ASSERT_EQ(french.users.size(), 1u);
    EXPECT_EQ(french.users[0].dmrId, 2000u);
    EXPECT_TRUE(french.damaged.empty());

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadRegularFile(l.lists.DatabasePath(), 1 << 20, bytes));
    bytes[40] ^= 1;
    ASSERT_EQ(WriteFileSafely(l.lists.DatabasePath(), bytes), kWriteOk);
    CUserLists damaged;
    damaged.directory = l.dir.path;
    const UserDatabaseSource source = StoredUserDatabase(damaged);
    EXPECT_TRUE(source.users.empty());
    EXPECT_EQ(source.damaged, l.lists.DatabasePath() + " is damaged: the checksum of the packed data is wrong.");
}

TEST(UserDatabaseLines, KeepOrderAndFilterByCountry) {
    std::vector<t_database_file_entry> db(3, t_database_file_entry{});
    const char* countries[] = {"Germany", "France", "germany "};
    for (int i = 0; i < 3; ++i) {
        db[size_t(i)].dmrId = 100 + i;
        SetEntryText(db[size_t(i)].country, countries[i]);
    }
    EXPECT_EQ(UserDatabaseLines(db).size(), 3u);
    const auto german = UserDatabaseLines(db, {"GERMANY"});
    ASSERT_EQ(german.size(), 2u);
    EXPECT_EQ(german[1].dmrId, 102u);
}

// The view's filter over a list whose users share countries in runs (with
// different bytes after the name's end) and fields filled to their last byte.
TEST(UserFilter, CountryAndSearchPickTheRightUsers) {
    std::vector<t_database_file_entry> db(6, t_database_file_entry{});
    const struct { int32_t id; const char* call; const char* name; const char* country; } users[] = {
        {2621234, "DL1ABC", "Jurgen Muller", "Germany"}, {2621235, "DL1ABD", "Bob", "Germany"},
        {2081234, "F1ABC", "Anne", "France"},            {3101111, "K1XYZ", "Zed @home", "United States"},
        {3102222, "W1ABCDEFGHIJKLMN", "Ann", "United States"}, {3103333, "N1Q", "Quinn", "Canada"}};
    for (size_t i = 0; i < db.size(); ++i) {
        db[i].dmrId = users[i].id;
        SetEntryText(db[i].callsign, users[i].call);
        SetEntryText(db[i].name, users[i].name);
        SetEntryText(db[i].country, users[i].country);
    }
    std::memcpy(db[4].callsign, "W1ABCDEFGHIJKLMN", 16);   // no terminating zero
    db[1].country[40] = 'x';                                // same country, other bytes after it
    struct Case { const char* country; const char* search; std::vector<int> want; };
    const Case cases[] = {
        {"", "", {0, 1, 2, 3, 4, 5}},
        {"All ", "abc", {0, 2, 4}},
        {"germany", "", {0, 1}},
        {" GERMANY ", "bob", {1}},
        {"", "many", {0, 1}},                 // the country is searched too
        {"", "2621", {0, 1}},                 // so is the ID
        {"", "@HOME", {3}},                   // a needle that does not start with a letter
        {"", "lmn", {4}},                     // up to a field's last byte
        {"", "lmno", {}},
        {"united states", "ann", {4}},
        {"canada", "zed", {}},
        {"nowhere", "", {}},
    };
    for (const Case& c : cases) {
        const ListFilter f = ListFilter::From(c.country, c.search);
        EXPECT_EQ(FilterUsers(db, f), c.want) << c.country << "/" << c.search;
        for (size_t i = 0; i < db.size(); ++i)   // one user at a time agrees with the list
            EXPECT_EQ(UserMatches(db[i], f),
                      std::find(c.want.begin(), c.want.end(), int(i)) != c.want.end()) << c.search << " " << i;
    }
}

// A list long enough to be searched in two halves gives the same users, in
// order, as testing them one by one.
TEST(UserFilter, ALongListSearchedInHalvesKeepsEveryMatchInOrder) {
    std::vector<t_database_file_entry> db(70001, t_database_file_entry{});
    const char* countries[] = {"Germany", "France", "Italy"};
    for (size_t i = 0; i < db.size(); ++i) {
        db[i].dmrId = int32_t(1000000 + i);
        SetEntryText(db[i].callsign, ("K" + std::to_string(i % 977) + "AB").c_str());
        SetEntryText(db[i].country, countries[(i / 7) % 3]);
    }
    for (const auto& [country, search] : {std::pair<const char*, const char*>{"", "k12"}, {"italy", ""}, {"france", "1000"}}) {
        const ListFilter f = ListFilter::From(country, search);
        std::vector<int> want;
        for (size_t i = 0; i < db.size(); ++i)
            if (UserMatches(db[i], f)) want.push_back(int(i));
        EXPECT_FALSE(want.empty()) << country << "/" << search;
        EXPECT_EQ(FilterUsers(db, f), want) << country << "/" << search;
    }
}

TEST(ListLine, SplitsAndStopsEarly) {
    EXPECT_EQ(SplitListLine(" a , \"b,c\" ;d", 15), (std::vector<std::string>{"a", "b,c", "d"}));
    EXPECT_EQ(SplitListLine("a,\"b,c", 15), (std::vector<std::string>{"b,c"}));
    EXPECT_EQ(SplitListLine(std::string(100000, ','), 15).size(), 16u);
}

namespace {
std::string UserLines(int from, int count, const std::string& header = "Radio_ID,Callsign,Name,City,State,Country,Remarks\n") {
    std::string t = header;
    for (int i = 0; i < count; ++i) t += std::to_string(from + i) + ",C" + std::to_string(i % 1000) + ",,,,L\n";
    return t;
}
} // namespace

// More users than a list may hold are refused with the limit named, and the
// stored list stays; exactly as many are stored. A long user list is read in
// two halves (the users evenly spread, or all in the second half), a
// last-heard list line by line. The ceiling is lowered to keep the texts small.
TEST(UserDatabase, ATextBeyondTheCeilingIsRefused) {
    std::string junk;   // lines that are skipped: half of a long text
    for (int i = 0; i < (3 << 20); ++i) junk += "x\n";
    const auto lastHeard = [](int count) {
        std::string t = "num;callsign;dmrid;name;age\n";
        for (int i = 0; i < count; ++i) t += "1;C;" + std::to_string(1000 + i) + ";N;1\n";
        return t;
    };
    const int cap = 100000;
    const struct { const char* what; int type; std::string text; int code; } cases[] = {
        {"spread over both halves", 0, UserLines(6000000, 300000), -11},
        {"all in the second half", 0, junk + UserLines(6000000, cap + 1), -11},
        {"exactly the ceiling in the second half", 0, junk + UserLines(6000000, cap), 0},
        {"exactly the ceiling, spread", 0, UserLines(6000000, cap) + junk, 0},
        {"last heard", 1, lastHeard(cap + 1), -11},
        {"last heard at the ceiling", 1, lastHeard(cap), 0},
    };
    for (const auto& c : cases) {
        Lists l;
        l.lists.maxUsers = cap;
        ASSERT_EQ(l.Parse(2, "1000,A1,First,,,Land\n"), 0);
        EXPECT_EQ(l.Parse(c.type, c.text), c.code) << c.what;
        const bool refused = c.code != 0;
        if (refused) {
            EXPECT_NE(l.lists.lastError.find("more than 100000 users"), std::string::npos) << l.lists.lastError;
        }
        const size_t stored = c.type == kListLastHeard ? l.lists.lastHeard.size() : l.lists.database.size();
        EXPECT_EQ(stored, refused ? (c.type == kListLastHeard ? 0u : 1u) : size_t(cap)) << c.what;
        CUserLists again;
        again.directory = l.dir.path;
        again.Load();
        EXPECT_EQ(again.database.size(), c.type == kListLastHeard || refused ? 1u : size_t(cap)) << c.what;
    }
}

namespace {
// The lists' quicksort as written, without a depth bound.
void PlainQuickSort(std::vector<IdSortKey>& a, int64_t lo, int64_t hi) {
    if (lo >= hi) return;
    std::swap(a[size_t(lo)], a[size_t(lo + (hi - lo) / 2)]);
    const int32_t pivot = a[size_t(lo)].dmrId;
    int64_t i = lo + 1, j = hi;
    for (;;) {
        while (i <= j && a[size_t(i)].dmrId < pivot) ++i;
        while (i <= j && !(a[size_t(j)].dmrId < pivot)) --j;
        if (i < j) std::swap(a[size_t(i)], a[size_t(j)]);
        else break;
    }
    std::swap(a[size_t(lo)], a[size_t(i - 1)]);
    PlainQuickSort(a, lo, i - 2);
    PlainQuickSort(a, i, hi);
}
} // namespace

// Ordinary lists (random, sorted, reversed, a few repeats) come out exactly as
// the unbounded quicksort orders them, repeats included; a list of one ID
// repeated many times is finished by the fallback and still sorted.
TEST(UserDatabase, TheBoundedSortKeepsTheQuicksortOrderOfOrdinaryLists) {
    std::mt19937 random(5);
    for (const int n : {1, 2, 3, 17, 1000, 20000, 100000}) {
        for (const char* kind : {"random", "sorted", "reversed"}) {
            std::vector<t_database_file_entry> list(size_t(n), t_database_file_entry{});
            for (int i = 0; i < n; ++i)
                list[size_t(i)].dmrId = std::string(kind) == "random" ? int32_t(random() % uint32_t(n)) - n / 4
                                      : std::string(kind) == "sorted" ? i / 2
                                                                      : (n - i) / 2;
            std::vector<IdSortKey> want(list.size());
            for (size_t i = 0; i < list.size(); ++i) want[i] = {list[i].dmrId, int32_t(i)};
            PlainQuickSort(want, 0, int64_t(want.size()) - 1);
            const std::vector<IdSortKey> got = SortedIdKeys(list);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i].index, want[i].index) << kind << " " << n << " at " << i;
        }
    }
    // 300,000 lines of one ID among a few others: one entry each remains, and
    // of the repeated ID the line the first partition picked (the middle one).
    Lists l;
    std::string text = "Radio_ID,Callsign,Name,City,State,Country,Remarks\n5,LOW,,,,L\n";
    for (int i = 0; i < 300000; ++i) text += "7000,C" + std::to_string(i) + ",,,,L\n";
    text += "9000,HIGH,,,,L\n";
    ASSERT_EQ(l.Parse(0, text), 0);
    ASSERT_EQ(l.lists.database.size(), 3u);
    EXPECT_EQ(EntryText(l.User(7000).callsign), "C149999");
    EXPECT_EQ(EntryText(l.lists.database[2].callsign), "HIGH");
}

// A list that cannot be stored (its folder missing, its name taken by a
// folder, the folder read-only) is a failure: the error names the file and
// the reason, and neither the list in memory nor the stored one changes.
TEST(UserDatabase, AStoreThatFailsIsAFailure) {
    const std::string users = UserLines(3000, 5);
    const std::string lastHeard = "num;callsign;dmrid;name;age\n1;X1;3001;N;5\n";
    for (const char* kind : {"missing", "occupied", "read-only"}) {
        for (const bool last : {false, true}) {
            TempFolder dir;
            CUserLists lists;
            lists.directory = UnwritableFolder(dir, kind, {kUserDatabaseFileName, kLastHeardFileName});
            const std::string& text = last ? lastHeard : users;
            const auto parse = [&] {
                return lists.ParseDatabaseText(last ? kListLastHeard : kListUsers,
                                               reinterpret_cast<const uint8_t*>(text.data()), text.size());
            };
            const int code = std::string(kind) == "read-only" ? AsUnprivileged(parse) : parse();
            EXPECT_EQ(code, -6) << kind << (last ? " last heard" : " users");
            EXPECT_TRUE(lists.database.empty() && lists.lastHeard.empty()) << kind;
            if (geteuid() != 0 || std::string(kind) != "read-only") {   // the child's message stays in the child
                const std::string file = last ? lists.LastHeardPath() : lists.DatabasePath();
                EXPECT_EQ(lists.lastError.rfind("Could not store the " + std::string(last ? "last heard list" : "user database") +
                                                    " in " + file + ": ", 0), 0u) << lists.lastError;
                EXPECT_GT(lists.lastError.size(), file.size() + 40) << "no reason: " << lists.lastError;
            }
            std::error_code ec;
            EXPECT_FALSE(std::filesystem::is_regular_file(lists.DatabasePath(), ec)) << kind;
        }
    }
    // Clearing deletes the file; a file that cannot be deleted is a failure too.
    TempFolder dir;
    CUserLists lists;
    lists.directory = dir.path;
    std::string text = UserLines(3000, 5);
    ASSERT_EQ(lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
    chmod(dir.path.c_str(), 0755);
    chmod(dir.path.c_str(), 0555);
    EXPECT_EQ(AsUnprivileged([&] { return lists.ReplaceDatabase({}); }), -3);
    chmod(dir.path.c_str(), 0755);
    EXPECT_TRUE(std::filesystem::exists(lists.DatabasePath()));
    EXPECT_EQ(lists.ReplaceDatabase({}), 0);
    EXPECT_FALSE(std::filesystem::exists(lists.DatabasePath()));
}

// Deleting stores the list that is left: every entry of an ID from the
// database, one entry per ID named from the last-heard list; a store that
// fails changes neither the list nor its file.
TEST(UserDatabase, DeletingStoresWhatIsLeft) {
    Lists l;
    ASSERT_EQ(l.Parse(4, "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n"
                         "2621234,DL1ABC,A,B,C,D,Germany\n2081234,F1ABC,A,B,C,D,France\n"
                         "2621235,X1ABCD,A,B,C,D,Germany\n"),
              0);
    ASSERT_EQ(l.Parse(1, "num;callsign;dmrid;name;age\n1;Q1;3100001;Ann;5\n2;Q1;3100001;Ann;9\n"
                         "3;Q2;3100002;Bo;1\n4;Q1;3100001;Ann;2\n"),
              0);

    EXPECT_EQ(l.lists.DeleteFromDatabase({2081234, 2081234, 999}), 1);
    EXPECT_EQ(l.lists.DeleteFromDatabase({999}), 0);
    EXPECT_EQ(l.lists.DeleteFromLastHeard({3100001, 3100001}), 2);   // two of its three lines
    CUserLists stored;
    stored.directory = l.dir.path;
    stored.Load();
    for (const CUserLists* lists : {&l.lists, &stored}) {
        ASSERT_EQ(lists->database.size(), size_t(2));
        EXPECT_EQ(lists->FindDatabaseEntry(2081234), -2);
        ASSERT_EQ(lists->lastHeard.size(), size_t(2));
        EXPECT_EQ(lists->lastHeard[0].dmrId, 3100002);
        EXPECT_EQ(lists->lastHeard[1].dmrId, 3100001);
        EXPECT_EQ(lists->lastHeard[1].age, 2);
    }

    l.lists.directory = UnwritableFolder(l.dir, "missing", {});
    EXPECT_LT(l.lists.DeleteFromDatabase({2621234}), 0);
    EXPECT_EQ(l.lists.lastError.rfind("Could not store the user database in " + l.lists.DatabasePath() + ": ", 0), 0u)
        << l.lists.lastError;
    EXPECT_LT(l.lists.DeleteFromLastHeard({3100002}), 0);
    EXPECT_EQ(l.lists.database.size(), size_t(2));
    EXPECT_EQ(l.lists.lastHeard.size(), size_t(2));
}
