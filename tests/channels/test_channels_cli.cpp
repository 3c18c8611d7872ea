// quillmere-cli export-channels / import-channels, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "tests/support/tool_paths.h"

namespace {
namespace fs = std::filesystem;

// Exit code, standard output and standard error of one run of the tool.
struct CliRun { int status; std::string out, err; };

class ChannelsCliTest : public ::testing::Test {
protected:
    // One directory per test process, created before and removed after each test, so files do not
    // carry over between tests.
    fs::path dir = fs::temp_directory_path() / ("qm_chcli_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) { return (dir / name).string(); }

    // Runs the tool through the shell with the arguments pasted in unquoted, so paths must hold no
    // blanks or shell characters; standard error goes to err.txt, standard output is read to EOF,
    // and pclose waits for the exit and yields its status.
    CliRun Cli(const std::string& args) {
        const std::string cmd = CliPath() + " " + args + " 2>" + P("err.txt");
        CliRun r{};
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        r.status = WEXITSTATUS(::pclose(p));
        r.err = Read(P("err.txt"));
        return r;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(ChannelsCliTest, ExportEditImportAndSave) {
    ASSERT_EQ(Cli("new UV390 " + P("a.rdt")).status, 0);
    CliRun r = Cli("export-channels " + P("a.rdt") + " " + P("a.csv"));
    EXPECT_EQ(r.status, 0);
    // A new UV390 codeplug holds one channel, hence the singular.
    EXPECT_EQ(r.out, "Exported 1 channel\n");

    // a second channel: the first line again under another name
    std::string csv = Read(P("a.csv"));
    const size_t firstLine = csv.find('\n') + 1;
    std::string line = csv.substr(firstLine);
    // Characters 1 to 16 are the padded name just after the opening quote.
    line.replace(1, 16, "Second          ");
    std::ofstream(P("b.csv"), std::ios::binary) << csv << line;
    r = Cli("import-channels " + P("a.rdt") + " " + P("b.csv") + " " + P("b.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The first line replaces channel 1 by name and the copy adds channel 2; both are counted.
    EXPECT_EQ(r.out, "Imported 2 channels\n");

    CCommon common;
    ASSERT_EQ(common.LoadCodeplugFile(0, P("b.rdt"), false), 0);
    const auto& v = common.slotList[0].views;
    EXPECT_EQ(ReadNameField(v.channels[1].b + 32, 16, -1), "Second");
    // The two channels agree in the 32 bytes before the name at offset 32.
    EXPECT_EQ(0, memcmp(v.channels[0].b, v.channels[1].b, 32));
}

// 3000 new channels into a codeplug that holds one: the last does not fit,
// and the result says so; lines that are no channel are counted with theirs.
TEST_F(ChannelsCliTest, ImportSaysHowManyWentInAndWhyTheRestDidNot) {
    ASSERT_EQ(Cli("new UV390 " + P("a.rdt")).status, 0);
    ASSERT_EQ(Cli("export-channels " + P("a.rdt") + " " + P("a.csv")).status, 0);
    const std::string csv = Read(P("a.csv"));
    const size_t firstLine = csv.find('\n') + 1;
    const std::string header = csv.substr(0, firstLine), line = csv.substr(firstLine);
    std::string many = header;
    for (int i = 0; i < 3000; ++i) {
        std::string named = line;
        char name[17];
        // Import and a left-aligned 9-wide number fill exactly the 16-character name; the buffer
        // holds 17 for the terminator.
        std::snprintf(name, sizeof name, "Import %-9d", i);
        named.replace(1, 16, name);
        many += named;
    }
    std::ofstream(P("many.csv"), std::ios::binary) << many;
    CliRun r = Cli("import-channels " + P("a.rdt") + " " + P("many.csv") + " " + P("b.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    // 2999 fit beside the channel already there.
    EXPECT_EQ(r.out, "Imported 2999 of 3000 channels; 1 did not fit: the channel list is full\n");

    std::ofstream(P("odd.csv"), std::ios::binary) << header << line << "\"Short\",\"1\",\"2\"\n";
    r = Cli("import-channels " + P("a.rdt") + " " + P("odd.csv") + " " + P("c.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The line for Ch1 replaces it; the three-field line counts as unreadable.
    EXPECT_EQ(r.out, "Imported 1 of 2 channels; 1 could not be read: fewer than 52 fields\n");

    // Nothing went in: the failure says why.
    std::string fresh = header;
    for (int i = 0; i < 2; ++i) fresh += std::string(line).replace(1, 16, "Fresh " + std::to_string(i) + "         ");
    std::ofstream(P("fresh.csv"), std::ios::binary) << fresh;
    // b.rdt is now full, so neither fresh name fits: exit 1 and no output file.
    r = Cli("import-channels " + P("b.rdt") + " " + P("fresh.csv") + " " + P("e.rdt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Imported 0 of 2 channels; 2 did not fit: the channel list is full"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(P("e.rdt")));
}

TEST_F(ChannelsCliTest, FailuresExitOneAndWriteNothing) {
    ASSERT_EQ(Cli("new MD380 " + P("md.rdt")).status, 0);
    CliRun r = Cli("export-channels " + P("md.rdt") + " " + P("no/such/dir.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Failed to export channels too .. "), std::string::npos);

    std::ofstream(P("bad.csv")) << "\"not\",\"a\",\"channel file\"\n";
    // A file without a channel header fails the import, and no output file is written.
    r = Cli("import-channels " + P("md.rdt") + " " + P("bad.csv") + " " + P("out.rdt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Failed to import channels from .. "), std::string::npos);
    EXPECT_FALSE(fs::exists(P("out.rdt")));

    // the MD380 blank has passwords: saving asks, and only --yes saves
    ASSERT_EQ(Cli("export-channels " + P("md.rdt") + " " + P("md.csv")).status, 0);
    // Without --yes the save is refused with a message about passwords, and no file appears.
    r = Cli("import-channels " + P("md.rdt") + " " + P("md.csv") + " " + P("out.rdt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("passwords set"), std::string::npos);
    EXPECT_FALSE(fs::exists(P("out.rdt")));
    r = Cli("import-channels " + P("md.rdt") + " " + P("md.csv") + " " + P("out.rdt") + " --yes");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Imported 1 channel\n");
    EXPECT_TRUE(fs::exists(P("out.rdt")));
}

} // namespace

namespace {

TEST_F(ChannelsCliTest, TextExportImportDiffAndCheck) {
    ASSERT_EQ(Cli("new UV390 " + P("new.rdt")).status, 0);
    ASSERT_EQ(Cli("resave " + P("new.rdt") + " " + P("a.rdt")).status, 0);   // tidied as loading tidies it
    ASSERT_EQ(Cli("export " + P("a.rdt") + " " + P("a.yaml")).status, 0);
    const std::string text = Read(P("a.yaml"));
    EXPECT_EQ(text.rfind("# Quillmere codeplug\nmodel: MD-UV390\n", 0), 0u) << text.substr(0, 80);
    // The lists in the order of the radio's memory; the channels last.
    size_t at = 0;
    // Each key must be found after the previous one, which checks their order.
    for (const char* key : {"\ncontacts:\n", "\nrx group lists:\n", "\nzones:\n", "\nscan lists:\n", "\nchannels:\n"}) {
        const size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    // The text with `record` added at the end of the channel list (other
    // sections may follow it).
    const size_t list = text.find("\nchannels:\n");
    ASSERT_NE(list, std::string::npos);
    // Steps over the lines after "channels:" while they start with a blank; listEnd stops at the
    // start of the first unindented line, where a new entry is inserted.
    size_t listEnd = list + 1;
    while ((listEnd = text.find('\n', listEnd) + 1) < text.size() && text[listEnd] == ' ') {
    }
    const auto withChannel = [&](const std::string& record) {
        return text.substr(0, listEnd) + record + text.substr(listEnd);
    };

    // Onto the same codeplug: the same bytes.
    EXPECT_EQ(Cli("import " + P("a.yaml") + " " + P("b.rdt") + " --onto " + P("a.rdt")).status, 0);
    EXPECT_EQ(Read(P("a.rdt")), Read(P("b.rdt")));
    CliRun r = Cli("diff " + P("a.rdt") + " " + P("b.rdt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");

    // An edited text: a second, digital channel without a contact.
    std::ofstream(P("c.yaml")) << withChannel("  - name: \"Net\"\n    mode: Digital\n");
    // diff and check both exit 1 when they report something; the unedited codeplug passes check.
    EXPECT_EQ(Cli("import " + P("c.yaml") + " " + P("c.rdt")).status, 0);   // onto the blank UV390
    r = Cli("diff " + P("a.rdt") + " " + P("c.rdt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "channel 2 Net: added\n");
    r = Cli("check " + P("c.rdt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "channel 2 Net: digital channel without a contact\n");
    EXPECT_EQ(Cli("check " + P("a.rdt")).status, 0);

    // A bad value: its place is named and nothing is written; an existing file needs --yes.
    std::ofstream(P("d.yaml")) << withChannel("  - name: \"Net\"\n    colour code: 99\n");
    r = Cli("import " + P("d.yaml") + " " + P("d.rdt"));
    EXPECT_EQ(r.status, 1);
    // The bad value sits on the second line of the inserted record: the newlines before listEnd
    // count the lines through the old list end, plus 2. Four blanks, "colour code:" and a blank
    // fill 17 columns, so 99 starts at column 18.
    EXPECT_NE(r.err.find("line " + std::to_string(std::count(text.begin(), text.begin() + long(listEnd), '\n') + 2) +
                         ", column 18: colour code: value 99 outside 0 .. 15"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(P("d.rdt")));
    // b.rdt already exists, so without --yes the import fails and leaves it a copy of a.rdt.
    EXPECT_EQ(Cli("import " + P("c.yaml") + " " + P("b.rdt")).status, 1);
    EXPECT_EQ(Read(P("a.rdt")), Read(P("b.rdt")));
    EXPECT_EQ(Cli("import " + P("c.yaml") + " " + P("b.rdt") + " --yes").status, 0);
    EXPECT_EQ(Cli("diff " + P("c.rdt") + " " + P("b.rdt")).status, 0);

    // A missing file makes diff exit 2, apart from 1 for differences.
    EXPECT_EQ(Cli("diff " + P("a.rdt") + " " + P("missing.rdt")).status, 2);
}

} // namespace
