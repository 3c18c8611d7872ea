// quillmere-cli export / import / diff / check over the settings sections,
// run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "tests/support/tool_paths.h"

namespace {
namespace fs = std::filesystem;

// The outcome of one tool run: `status` is the exit code taken from the wait status, and `out`
// holds the standard output and error together, because the command ends in 2>&1.
struct CliRun {
    int status;
    std::string out;
};

class SettingsTextCli : public ::testing::Test {
protected:
    // Each test process gets its own directory, named after its process id, so processes running
    // at the same time never share files; TearDown removes it with everything written into it.
    fs::path dir = fs::temp_directory_path() / ("qm_settext_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) { return (dir / name).string(); }

    // The command goes through the shell: `args` are joined as given and split there.
    static CliRun Cli(const std::string& args) {
        const std::string cmd = CliPath() + " " + args + " 2>&1";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        return {WEXITSTATUS(::pclose(p)), out};
    }
    // Read in binary so that codeplug files compare byte for byte.
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The text with the first line starting with `from` replaced by `to`.
    static std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
        // Prefixing "\n" matches `from` only at the start of a line after the first. Example: text
        // "a\n  x: 1\nb", from "  x: ", to "  x: 5": at is 1, the result is "a\n" + "  x: 5" +
        // "\nb".
        const size_t at = text.find("\n" + from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.substr(0, at + 1) + to + text.substr(text.find('\n', at + 1));
    }
};

// The resaved a.rdt, not the new file, is the base of every comparison below.
TEST_F(SettingsTextCli, SettingsTravelThroughTheText) {
    ASSERT_EQ(Cli("new UV390 " + P("new.rdt")).status, 0);
    ASSERT_EQ(Cli("resave " + P("new.rdt") + " " + P("a.rdt") + " --yes").status, 0);
    ASSERT_EQ(Cli("export " + P("a.rdt") + " " + P("a.yaml")).status, 0);
    const std::string text = Read(P("a.yaml"));
    // Each section heading has to stand on a line of its own.
    for (const char* key : {"\nbasic information:\n", "\ngeneral settings:\n", "\nmenu items:\n", "\nbuttons:\n",
                            "\nbasic privacy keys:\n", "\nemergency systems:\n", "\ndtmf encode entries:\n",
                            "\ngps systems:\n", "\nvfo channels:\n"})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    // Onto the same codeplug: the same bytes, no differences, nothing to report.
    EXPECT_EQ(Cli("import " + P("a.yaml") + " " + P("b.rdt") + " --onto " + P("a.rdt")).status, 0);
    EXPECT_EQ(Read(P("a.rdt")), Read(P("b.rdt")));
    EXPECT_EQ(Cli("check " + P("a.rdt")).status, 0);

    // Two edited settings: the comparison names both, the check the one-touch
    // entry that now calls no contact.
    std::string edited = Replace(text, "  menu hang time: ", "  menu hang time: 30");
    edited = Replace(edited, "  one touch 2 mode: ", "  one touch 2 mode: Digital");
    edited = Replace(edited, "  one touch 2 contact: ", "  one touch 2 contact: 0");
    std::ofstream(P("c.yaml")) << edited;
    // Built onto a.rdt, so c.rdt differs only in the three edited lines.
    ASSERT_EQ(Cli("import " + P("c.yaml") + " " + P("c.rdt") + " --onto " + P("a.rdt")).status, 0);
    CliRun r = Cli("diff " + P("a.rdt") + " " + P("c.rdt"));
    // diff and check both exit with 1 when they have something to report.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("menu items: menu hang time 10 -> 30\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("buttons: one touch 2 mode None -> Digital\n"), std::string::npos) << r.out;
    r = Cli("check " + P("c.rdt"));
    EXPECT_EQ(r.status, 1);
    // An exact match: the new hang time is no finding, only the contact.
    EXPECT_EQ(r.out, "buttons: one touch 2 calls no contact\n");

    // A value outside its field: its place is named and nothing is written.
    std::ofstream(P("d.yaml")) << Replace(text, "  menu hang time: ", "  menu hang time: 99");
    // Imported without --onto.
    r = Cli("import " + P("d.yaml") + " " + P("d.rdt"));
    EXPECT_EQ(r.status, 1);
    // "  menu hang time: " is 18 characters long, so the value starts in column 19.
    EXPECT_NE(r.out.find(", column 19: menu hang time: value 99 outside 0 .. 30"), std::string::npos) << r.out;
    // A refused import leaves no output file at all.
    EXPECT_FALSE(fs::exists(P("d.rdt")));
}

} // namespace
