// quillmere-cli list emergency-systems / gps-systems / dtmf-decode, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "tests/support/tool_paths.h"

namespace {
namespace fs = std::filesystem;

class SettingsListCli : public ::testing::Test {
protected:
    // The folder name carries the process id, so test processes running side by side never share
    // it; TearDown removes it with everything the CLI was given.
    fs::path dir = fs::temp_directory_path() / ("qm_setcli_" + std::to_string(::getpid()));
    CCommon common;
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) { return (dir / name).string(); }

    // A blank codeplug of `model` in slot 0, to be changed and then saved.
    c_codeplug& Blank(int32_t model) {
        const auto* tpl = common.TemplateForModel(model);
        EXPECT_EQ(common.SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()), 0);
        return common.slotList[0];
    }
    std::string Save() {
        // Every Save writes the same a.rdt, so within one test each call replaces the file from
        // the previous model or edit.
        EXPECT_GT(WriteCodeplugFile(&common.slotList[0], P("a.rdt")), 0);
        return P("a.rdt");
    }
    std::string List(const std::string& file, const std::string& kind, int* status = nullptr) {
        // Stderr is dropped, so the expected strings compare against stdout alone.
        const std::string cmd = CliPath() + " list " + file + " " + kind + " 2>/dev/null";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // WEXITSTATUS of pclose is the CLI's exit code; without a status pointer a nonzero code
        // fails the test, otherwise the caller judges it.
        const int rc = WEXITSTATUS(::pclose(p));
        if (status) *status = rc;
        else EXPECT_EQ(rc, 0);
        return out;
    }
    // Repeats one line per number, e.g. Lines(1, 2, "\tX\n") gives "1\tX\n2\tX\n".
    static std::string Lines(int from, int to, const std::string& rest) {
        std::string s;
        for (int i = from; i <= to; ++i) s += std::to_string(i) + rest;
        return s;
    }
};

TEST_F(SettingsListCli, BlankCodeplugs) {
    for (int32_t model : {MODEL_MD390, MODEL_UV390}) {
        Blank(model);
        const std::string file = Save();
        EXPECT_EQ(List(file, "emergency-systems"), "1\tSystem1\tNone\n");
        EXPECT_EQ(List(file, "gps-systems"), Lines(1, 16, "\tCurrent Channel\tNone\n"));
        EXPECT_EQ(List(file, "dtmf-decode"), Lines(1, 8, "\t\tSelected\n"));
    }
}

TEST_F(SettingsListCli, ReferencesAndStrayValues) {
    c_codeplug& s = Blank(MODEL_MD390);
    InitChannelAt(&s, 1, "Second");
    InitEmergencySystem(&s, 1, "Alarm");
    // The word at offset 36 is the record's channel, 1-based: 2 names "Second" in the listing.
    PutLE16(s.views.EmergencySystemRecords()[1].b + 36, 2);
    PutLE16(s.views.EmergencySystemRecords()[0].b + 36, 999);   // an unused channel: its empty name
    // System 0 gets channel 2 (offset 0) and contact 1 (offset 4); system 1 gets 0xFFFF and 60000,
    // which list as "Current Channel" and "None".
    PutLE16(s.views.gpsSystems[0].b, 2);
    PutLE16(s.views.gpsSystems[0].b + 4, 1);
    PutLE16(s.views.gpsSystems[1].b, 0xFFFF);
    PutLE16(s.views.gpsSystems[1].b + 4, 60000);
    // Decode records start 704 bytes into the DTMF block and are 24 bytes apart; byte 0 is the
    // digit count, the bytes after it hold the digits, and offset 20 is a channel word.
    uint8_t* decode = s.views.dtmfSettings + 704;
    decode[0] = 3;
    decode[1] = 0x21;
    decode[2] = 0xFE;
    PutLE16(decode + 20, 2);
    decode[24] = 0xFF;             // an erased count reads as 30 digits
    PutLE16(decode + 24 + 20, 9999);
    const std::string file = Save();
    // Record 1 keeps its name but its channel 999 lists as an empty third column.
    EXPECT_EQ(List(file, "emergency-systems"), "1\tSystem1\t\n2\tAlarm\tSecond\n");
    EXPECT_EQ(List(file, "gps-systems"),
              "1\tSecond\tContact1\n2\tCurrent Channel\tNone\n" + Lines(3, 16, "\tCurrent Channel\tNone\n"));
    EXPECT_EQ(List(file, "dtmf-decode"),
              "1\t12*\tSecond\n2\t" + std::string(30, '#') + "\tSelected\n" + Lines(3, 8, "\t\tSelected\n"));
}
} // namespace
