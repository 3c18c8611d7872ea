// quillmere-cli list FILE channels / zones / scan-lists, and the zones in the
// codeplug as text (export, import, diff), run as a separate process.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include "cli_run.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"

namespace {
namespace fs = std::filesystem;

// Each test gets its own temporary directory, created in SetUp and removed with everything in it
// by TearDown.
class ZonesCliTest : public ::testing::Test {
protected:
    // The process id in the name keeps concurrent runs of the test binary apart.
    fs::path dir = fs::temp_directory_path() / ("qm_zonecli_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) { return (dir / name).string(); }

    CliRun Cli(const std::string& args) { return RunCli(args); }

    // A file of `model` with 5 channels, two zones and two scan lists.
    std::string Write(int32_t model) {
        // Builds a codeplug in memory from the model's template, fills it and writes it to a file
        // for the CLI to read.
        CCommon common;
        const auto* tpl = common.TemplateForModel(model);
        // The template bytes are loaded into slot 0; 0 is the expected success result.
        EXPECT_EQ(common.SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()), 0);
        c_codeplug& s = common.slotList[0];
        // Channels 1..5 are named Ch1..Ch5; every other channel is initialised with an empty name.
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < 5 ? "Ch" + std::to_string(i + 1) : "");
        // Every zone is initialised, zone 1 as Home, and zone 2 is then given the name Away.
        for (int i = 0; i < s.views.zoneCount; ++i) ZoneListKind().initRecord(s, i, i == 0 ? "Home" : "");
        ZoneListKind().initRecord(s, 1, "Away");
        // Bank A is sized to the model's capacity, 16 on MD390 and 64 on UV390.
        std::vector<uint16_t> a(size_t(ZoneBankCapacity(s)), 0);
        a[0] = 3; a[1] = 1; a[2] = 0; a[3] = 2;   // the gap ends the members
        WriteZoneBank(s, 0, 0, a);
        // Bank B exists only on models with two banks, so the MD390 file has none.
        if (ZoneBankCount(s) == 2) WriteZoneBank(s, 0, 1, {5, 4});
        // Scan lists 1 and 2 are both named Scan, and list 2 gets members 2 and 4.
        for (int i = 0; i < s.views.scanListCount; ++i) ScanListKind().initRecord(s, i, i < 2 ? "Scan" : "");
        WriteScanListMembers(s.views.scanLists[1].b, {2, 4, 0});
        const std::string file = P("f" + std::to_string(model) + ".rdt");
        EXPECT_GT(WriteCodeplugFile(&s, file), 0);
        return file;
    }
};

TEST_F(ZonesCliTest, ListsEachKindOneLinePerUsedRecord) {
    struct Case { int32_t model; const char* kind; const char* expected; };
    // Each line is number, tab, name, then a tab and comma-separated members per bank; the 2 after
    // the gap in bank A is not listed, and UV390 zones carry a second member column for bank B,
    // empty for Away.
    const Case cases[] = {
        {MODEL_MD390, "channels", "1\tCh1\n2\tCh2\n3\tCh3\n4\tCh4\n5\tCh5\n"},
        {MODEL_MD390, "zones", "1\tHome\t3,1\n2\tAway\t\n"},
        {MODEL_UV390, "zones", "1\tHome\t3,1\t5,4\n2\tAway\t\t\n"},
        {MODEL_UV390, "scan-lists", "1\tScan\t\n2\tScan\t2,4\n"},
    };
    for (const auto& c : cases) {
        // Write rewrites the model's file for each case.
        const CliRun r = Cli("list " + Write(c.model) + " " + c.kind);
        EXPECT_EQ(r.status, 0) << c.kind << r.err;
        EXPECT_EQ(r.out, c.expected) << c.kind << " on model " << c.model;
    }
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ZonesCliTest, TextCarriesBothZoneBanksThroughExportImportAndDiff) {
    // Resaving first lets b.rdt be compared with a.rdt byte for byte after the import.
    ASSERT_EQ(Cli("resave " + Write(MODEL_UV390) + " " + P("a.rdt")).status, 0);   // tidied as loading tidies it
    ASSERT_EQ(Cli("export " + P("a.rdt") + " " + P("a.yaml")).status, 0);
    const std::string text = Read(P("a.yaml"));
    // Zone Home in the YAML: each member with its channel name as a trailing comment, bank B after
    // bank A, and the 2 after the gap absent.
    const std::string home = "  - name: \"Home\"\n    bank a:\n      - 3  # Ch3\n      - 1  # Ch1\n"
                             "    bank b:\n      - 5  # Ch5\n      - 4  # Ch4\n";
    const size_t at = text.find(home);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find("  - name: \"Scan\"\n"), std::string::npos);

    // Onto the same codeplug: the same bytes (the slot after the gap in bank A stays).
    ASSERT_EQ(Cli("import " + P("a.yaml") + " " + P("b.rdt") + " --onto " + P("a.rdt")).status, 0);
    EXPECT_EQ(Read(P("a.rdt")), Read(P("b.rdt")));

    // A member more in bank B.
    std::string edited = text;
    // Inserting at the end of the Home block appends a third bank b entry.
    edited.insert(at + home.size(), "      - 2\n");
    std::ofstream(P("c.yaml")) << edited;
    ASSERT_EQ(Cli("import " + P("c.yaml") + " " + P("c.rdt") + " --onto " + P("a.rdt")).status, 0);
    CliRun r = Cli("diff " + P("a.rdt") + " " + P("c.rdt"));
    // diff exits with 1 when the files differ and prints the changed bank with its old and new
    // members.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "zone 1 Home: bank b [5, 4] -> [5, 4, 2]\n");

    // A member that is no channel of the codeplug: its place is named and nothing is written.
    edited = text;
    edited.insert(at + home.size(), "      - 9\n");
    std::ofstream(P("d.yaml")) << edited;
    r = Cli("import " + P("d.yaml") + " " + P("d.rdt") + " --onto " + P("a.rdt"));
    EXPECT_EQ(r.status, 1);
    // The inserted entry's line is the number of newlines before it plus one; its "9" follows six
    // spaces and "- ", so it sits in column 9.
    const int line = int(std::count(text.begin(), text.begin() + long(at + home.size()), '\n')) + 1;
    EXPECT_NE(r.err.find("line " + std::to_string(line) + ", column 9: refers to channel 9, which does not exist"),
              std::string::npos) << r.err;
    // A failed import writes no output file.
    EXPECT_FALSE(fs::exists(P("d.rdt")));
}

TEST_F(ZonesCliTest, ALoadFailureIsReportedAsInfoReportsIt) {
    // A missing file must fail list the way it fails info: same non-zero status, same error text,
    // nothing on stdout.
    const CliRun list = Cli("list " + P("missing.rdt") + " zones");
    const CliRun info = Cli("info " + P("missing.rdt"));
    EXPECT_NE(list.status, 0);
    EXPECT_EQ(list.status, info.status);
    EXPECT_EQ(list.err, info.err);
    EXPECT_TRUE(list.out.empty());
}

} // namespace
