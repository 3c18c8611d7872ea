// quillmere-cli export-contacts / import-contacts and the contact list kinds, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "cli_run.h"

namespace {
namespace fs = std::filesystem;

// Each test gets a scratch directory made in SetUp and removed with everything in it in TearDown,
// so files written by one test are gone before the next test starts.
class ContactsCliTest : public ::testing::Test {
protected:
    // The process id goes into the directory name, so two runs of this binary at the same time use
    // different directories.
    fs::path dir = fs::temp_directory_path() / ("qm_contacts_cli_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) { return (dir / name).string(); }
    // Each call starts quillmere-cli as its own process through RunCli and returns its exit
    // status, stdout and stderr.
    CliRun Cli(const std::string& args) { return RunCli(args); }
};

TEST_F(ContactsCliTest, ExportImportAndList) {
    // A new UV390 image already holds one contact, as the singular "Exported 1 contact" shows.
    ASSERT_EQ(Cli("new UV390 " + P("a.rdt")).status, 0);
    CliRun r = Cli("export-contacts " + P("a.rdt") + " " + P("a.csv"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Exported 1 contact\n");
    // Fields may be quoted or bare, lines end in CRLF, and the semicolon in "A;b" stays part of
    // the name.
    std::ofstream(P("in.csv")) << "\"91\",\"World\",\"Group call\",\"No\"\r\n1234567,\"A;b\",Private call,Yes\r\n";
    r = Cli("import-contacts " + P("a.rdt") + " " + P("in.csv") + " " + P("b.rdt") + " --yes");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Imported 2 contacts\n");
    r = Cli("list " + P("b.rdt") + " contacts");
    // Imported contacts are added after the existing one, in file order, and numbered from 2;
    // columns are tab-separated.
    EXPECT_EQ(r.out, "1\t1\tGroup call\tNo\tContact1\n2\t91\tGroup call\tNo\tWorld\n3\t1234567\tPrivate call\tYes\tA;b\n");
    EXPECT_EQ(Cli("list " + P("b.rdt") + " group-lists").out, "1\tGroupList1\t1\n");
    EXPECT_EQ(Cli("list " + P("b.rdt") + " text-messages").out, "1\tHello\n");
}

TEST_F(ContactsCliTest, FailuresExitNonZeroAndWriteNothing) {
    ASSERT_EQ(Cli("new MD380 " + P("a.rdt")).status, 0);
    // Export to a path ending in .dat exits non-zero and must not leave a partial file behind.
    EXPECT_NE(Cli("export-contacts " + P("a.rdt") + " " + P("a.dat")).status, 0);
    EXPECT_FALSE(fs::exists(P("a.dat")));
    std::ofstream(P("bad.csv")) << "1,2,3\r\n";
    // A rejected CSV also means no output image is written, even with --yes.
    EXPECT_NE(Cli("import-contacts " + P("a.rdt") + " " + P("bad.csv") + " " + P("out.rdt") + " --yes").status, 0);
    EXPECT_FALSE(fs::exists(P("out.rdt")));
    EXPECT_NE(Cli("export-contacts " + P("a.rdt")).status, 0);
}

// What an import leaves out is said: on stdout how many of how many went in
// and why the rest did not, on stderr each refused line with the file's name.
TEST_F(ContactsCliTest, ImportSaysWhatItLeftOut) {
    ASSERT_EQ(Cli("new UV390 " + P("a.rdt")).status, 0);   // one contact of 10000
    {
        std::ofstream csv(P("many.csv"));
        csv << "16777216,Far,Group call,No\r\n5,Odd,Foo,No\r\n";
        for (int i = 0; i < 100000; ++i) csv << 100000 + i << ",N" << i << ",Group call,No\r\n";
    }
    // The counts add up like this: 100002 lines, 2 unreadable, 100000 valid; 9999 places are free,
    // so 100000 - 9999 = 90001 did not fit.
    const CliRun r = Cli("import-contacts " + P("a.rdt") + " " + P("many.csv") + " " + P("b.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Imported 9999 of 100002 contacts; 90001 did not fit: the contact list is full; 2 could not be read\n");
    // Refused lines go to stderr, numbered from 1 and prefixed with the CSV's path, while the
    // summary stays on stdout.
    EXPECT_EQ(r.err, P("many.csv") + ": line 1: \"16777216\" is not a DMR ID (0 .. 16777215)\n" + P("many.csv") +
                         ": line 2: unknown call type \"Foo\"\n");
    EXPECT_NE(Cli("info " + P("b.rdt")).out.find("contacts: 10000 of 10000\n"), std::string::npos);
}

} // namespace
