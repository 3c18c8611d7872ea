// The repeater list parser, its debug log and its stored file.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include "codeplug/io/safe_file.h"
#include "online/repeater_database.h"
#include "online_fixtures.h"

namespace {
struct Repeaters {
    TempFolder dir;
    CRepeaterList list;
    Repeaters() { list.directory = dir.path; }
    int Parse(const std::string& text, bool debug = false) {
        return list.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), debug);
    }
    std::string Log() {
        std::vector<uint8_t> bytes;
        ReadRegularFile(dir.File(kRepeaterDebugLogName), 64 << 20, bytes);
        return std::string(bytes.begin(), bytes.end());
    }
};
} // namespace

TEST(RepeaterList, ParsesFieldsAndLogsEveryRefusal) {
    Repeaters r;
    const std::string text =
        "id,callsign,city,state,country,freq,cc,offset\n"
        "262123,AB1CD,Town,Land,Country,439.5,1,-7.6,PEER,TS1 TS2,AB1CD,info,1,net\n"
        "262124,AB1CE,\"Town, North\",,,439.5,1,99.999,,,,,-3\n"
        "262125,X,,,,439.5,1,100\n"
        "262126,X,,,,439.5,16\n"
        "262127,X,,,,abc,1\n"
        "262128,X,,,,439.5\n"
        "262123,DUP,,,,430,1\n"
        "262129,,,,,430,1\n"
        "262130,ZERO,,,,0,1\n";
    ASSERT_EQ(r.Parse(text, true), 0);
    ASSERT_EQ(r.list.repeaters.size(), 3u);
    // One entry per ID: of the two lines with 262123 the sort put the second first.
    EXPECT_EQ(EntryText(r.list.repeaters[0].callsign), "DUP");
    EXPECT_EQ(EntryText(r.list.repeaters[1].city), "Town, North");
    EXPECT_EQ(r.list.repeaters[1].offset, 99999000);
    EXPECT_EQ(r.list.repeaters[1].map, 0);
    EXPECT_EQ(r.list.repeaters[2].txFrequency, 0);

    const std::string log = r.Log();
    for (const char* line : {"error line 0, invalid DMR ID number .. id,callsign,city,state,country,freq,cc,offset\n",
                             "error line 3, out of range offset frequency .. 262125,X,,,,439.5,1,100\n",
                             "error line 4, out of range colour code .. ", "error line 5, invalid frequency .. ",
                             "error line 6, not enough parameters\n", "error line 8, parameter 0, 1, 5 or 6 is empty",
                             "262123, AB1CD, Town, Land, Country, 439500000, -7600000, 1, PEER, TS1 TS2, AB1CD, info, 1, net\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // Stored and loaded back.
    CRepeaterList again;
    again.directory = r.dir.path;
    ASSERT_EQ(again.LoadRepeaterDatabase(), 0);
    EXPECT_EQ(again.repeaters.size(), 3u);
}

TEST(RepeaterList, DecimalSignAndRefusedInput) {
    Repeaters r;
    ASSERT_EQ(r.Parse("262123,AB1CD,Town,Land,Country,439.5,1,-7.6,PEER,TS1 TS2,AB1CD,info,1,net\n"), 0);
    const auto& first = r.list.repeaters[0];
    EXPECT_EQ(first.txFrequency, 439500000);
    EXPECT_EQ(first.colourCode, 1);
    EXPECT_EQ(first.offset, -7600000);
    EXPECT_EQ(EntryText(first.ipSiteConnect), "net");

    r.list.decimalSign = ',';
    ASSERT_EQ(r.Parse("262123,AB1CD,,,,\"439,5\",1,\"-7,6\"\n"), 0);
    EXPECT_EQ(r.list.repeaters[0].txFrequency, 439500000);
    EXPECT_EQ(r.list.repeaters[0].offset, -7600000);
    // An error page, junk, columns in another order or an empty text keep
    // the stored list; a text without a repeater names the columns expected.
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += "x\n";
    const struct { std::string text; int code; } refused[] = {
        {"<html><head><title>502 Bad Gateway</title></head></html>\n", -10},
        {junk, -10},
        {"callsign,id,city,state,country,cc,freq\nAB1CD,262123,Town,Land,Country,1,439.5\n", -10},
        {"", -2},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(r.Parse(c.text), c.code) << c.text.substr(0, 60);
        EXPECT_EQ(r.list.repeaters.size(), 1u);
        if (c.code == -10) {
            EXPECT_NE(r.list.lastError.find(std::string("The columns expected, in this order: ") + kRepeaterColumnsExpected),
                      std::string::npos) << r.list.lastError;
        }
    }
    EXPECT_EQ(r.list.ParseRepeaterFile(r.dir.File("absent.csv"), false), -3);
    EXPECT_EQ(r.list.ParseRepeaterFile("  ", false), -2);
}

// The debug log holds a line per line of the text up to its cap, then says
// how many more there were; a log that cannot be written is told, while the
// list is stored all the same.
TEST(RepeaterList, TheDebugLogIsCappedAndAFailureToWriteItIsTold) {
    Repeaters r;
    std::string text;
    for (int i = 0; i < 100004; ++i) text += "x,y\n";
    text += "262123,AB1CD,Town,Land,Country,439.5,1\n";
    ASSERT_EQ(r.Parse(text, true), 0);
    EXPECT_EQ(r.list.debugLogError, "");
    const std::string log = r.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 100001);
    EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1), "... 5 more lines not logged\n");

    Repeaters blocked;
    std::filesystem::create_directory(blocked.dir.File(kRepeaterDebugLogName));
    ASSERT_EQ(blocked.Parse("262123,AB1CD,Town,Land,Country,439.5,1\n", true), 0);
    EXPECT_EQ(blocked.list.repeaters.size(), 1u);
    EXPECT_EQ(blocked.list.debugLogError.rfind("The debug log " + blocked.dir.File(kRepeaterDebugLogName) +
                                                   " could not be written: ", 0),
              0u)
        << blocked.list.debugLogError;
}

TEST(RepeaterList, LoadReportsDamage) {
    Repeaters r;
    EXPECT_EQ(r.list.LoadRepeaterDatabase(), -1);
    ASSERT_EQ(WriteFileSafely(r.list.Path(), std::vector<uint8_t>(33, 0)), kWriteOk);
    EXPECT_EQ(r.list.LoadRepeaterDatabase(), -4);
    EXPECT_EQ(RepeaterLoadErrorText(-4), "error: file size ");
    EXPECT_TRUE(r.list.repeaters.empty());
    // An empty list is still written (the repeater file is never deleted).
    EXPECT_EQ(r.list.SaveRepeaterDatabase(), 0);
    EXPECT_EQ(r.list.LoadRepeaterDatabase(), 0);
}

// More repeaters than a list may hold are refused with the limit named; a
// list whose file cannot be written is a failure that keeps both lists; a
// run of one ID sorts to one entry.
TEST(RepeaterList, CeilingStoreFailuresAndRepeatedIds) {
    Repeaters r;
    ASSERT_EQ(r.Parse("262123,AB1CD,,,,439.5,1\n"), 0);
    std::string many;
    for (size_t i = 0; i <= kMaxRepeaters; ++i) many += std::to_string(1 + i) + ",R,,,,430,1\n";
    EXPECT_EQ(r.Parse(many), -11);
    EXPECT_NE(r.list.lastError.find("more than 100000 repeaters"), std::string::npos) << r.list.lastError;
    EXPECT_EQ(r.list.repeaters.size(), 1u);

    std::string repeated;
    for (int i = 0; i < 50000; ++i) repeated += "262123,C" + std::to_string(i) + ",,,,430,1\n";
    ASSERT_EQ(r.Parse(repeated), 0);
    ASSERT_EQ(r.list.repeaters.size(), 1u);
    EXPECT_EQ(EntryText(r.list.repeaters[0].callsign), "C24999");   // the first partition's pivot

    const std::string text = "262124,AB1CE,,,,439.5,1\n";
    for (const char* kind : {"missing", "occupied", "read-only"}) {
        TempFolder dir;
        CRepeaterList list;
        list.directory = UnwritableFolder(dir, kind, {kRepeaterDatabaseFileName});
        const auto parse = [&] {
            return list.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
        };
        const int code = std::string(kind) == "read-only" ? AsUnprivileged(parse) : parse();
        EXPECT_EQ(code, -6) << kind;
        EXPECT_TRUE(list.repeaters.empty()) << kind;
        if (geteuid() != 0 || std::string(kind) != "read-only") {
            EXPECT_EQ(list.lastError.rfind("Could not store the repeater list in " + list.Path() + ": ", 0), 0u)
                << list.lastError;
        }
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::is_regular_file(list.Path(), ec)) << kind;
    }
}

// Deleting stores the list that is left; places outside the list are passed
// over; a store that fails keeps the list as it was.
TEST(RepeaterList, DeletingStoresWhatIsLeft) {
    Repeaters r;
    ASSERT_EQ(r.Parse("262123,A,Town,,Germany,439.5,1\n262124,B,Bonn,,Germany,439.1,2\n208001,C,Paris,,France,430.5,3\n"), 0);
    EXPECT_EQ(r.list.DeleteRepeaters({2, -1, 7, 0, 2}), 2);
    EXPECT_EQ(r.list.DeleteRepeaters({5}), 0);
    CRepeaterList stored;
    stored.directory = r.dir.path;
    ASSERT_EQ(stored.LoadRepeaterDatabase(), 0);
    for (const CRepeaterList* list : {&r.list, &stored}) {
        ASSERT_EQ(list->repeaters.size(), size_t(1));
        EXPECT_EQ(list->repeaters[0].dmrId, 262123);
    }

    std::filesystem::remove(r.list.Path());
    std::filesystem::create_directory(r.list.Path());   // the file's name is taken by a folder
    EXPECT_LT(r.list.DeleteRepeaters({0}), 0);
    EXPECT_EQ(r.list.lastError.rfind("Could not store the repeater list in " + r.list.Path(), 0), 0u) << r.list.lastError;
    EXPECT_EQ(r.list.repeaters.size(), size_t(1));
}
