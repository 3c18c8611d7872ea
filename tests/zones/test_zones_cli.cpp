// quillmere-cli list FILE channels / zones / scan-lists, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "codeplug/codeplug.h"
#include "codeplug/field_codecs.h"
#include "codeplug/record_init.h"
#include "codeplug/scan_lists.h"
#include "codeplug/zone_list.h"

namespace {
namespace fs = std::filesystem;

struct CliRun { int status; std::string out, err; };

class ZonesCliTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("qm_zonecli_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) { return (dir / name).string(); }

    CliRun Cli(const std::string& args) {
        const std::string cmd = std::string(QM_CLI_PATH) + " " + args + " 2>" + P("err.txt");
        CliRun r{};
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        r.status = WEXITSTATUS(::pclose(p));
        std::ifstream in(P("err.txt"));
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }

    // A file of `model` with 5 channels, two zones and two scan lists.
    std::string Write(int32_t model) {
        CCommon common;
        const auto* tpl = common.TemplateForModel(model);
        EXPECT_EQ(common.SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()), 0);
        c_codeplug& s = common.slots[0];
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < 5 ? "Ch" + std::to_string(i + 1) : "");
        for (int i = 0; i < s.views.zoneCount; ++i) ZoneListKind().initRecord(s, i, i == 0 ? "Home" : "");
        ZoneListKind().initRecord(s, 1, "Away");
        std::vector<uint16_t> a(size_t(ZoneBankCapacity(s)), 0);
        a[0] = 3; a[1] = 1; a[2] = 0; a[3] = 2;   // the gap ends the members
        WriteZoneBank(s, 0, 0, a);
        if (ZoneBankCount(s) == 2) WriteZoneBank(s, 0, 1, {5, 4});
        for (int i = 0; i < s.views.scanListCount; ++i) ScanListKind().initRecord(s, i, i < 2 ? "Scan" : "");
        WriteScanListMembers(s.views.scanLists[1].b, {2, 4, 0});
        const std::string file = P("f" + std::to_string(model) + ".rdt");
        EXPECT_GT(WriteCodeplugFile(&s, file), 0);
        return file;
    }
};

TEST_F(ZonesCliTest, ListsEachKindOneLinePerUsedRecord) {
    struct Case { int32_t model; const char* kind; const char* expected; };
    const Case cases[] = {
        {MODEL_MD390, "channels", "1\tCh1\n2\tCh2\n3\tCh3\n4\tCh4\n5\tCh5\n"},
        {MODEL_MD390, "zones", "1\tHome\t3,1\n2\tAway\t\n"},
        {MODEL_UV390, "zones", "1\tHome\t3,1\t5,4\n2\tAway\t\t\n"},
        {MODEL_UV390, "scan-lists", "1\tScan\t\n2\tScan\t2,4\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli("list " + Write(c.model) + " " + c.kind);
        EXPECT_EQ(r.status, 0) << c.kind << r.err;
        EXPECT_EQ(r.out, c.expected) << c.kind << " on model " << c.model;
    }
}

TEST_F(ZonesCliTest, ALoadFailureIsReportedAsInfoReportsIt) {
    const CliRun list = Cli("list " + P("missing.rdt") + " zones");
    const CliRun info = Cli("info " + P("missing.rdt"));
    EXPECT_NE(list.status, 0);
    EXPECT_EQ(list.status, info.status);
    EXPECT_EQ(list.err, info.err);
    EXPECT_TRUE(list.out.empty());
}

} // namespace
