// quillmere-cli convert, and import of a text of another model onto a base,
// run as a user runs them.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "cli_run.h"
#include "test_support.h"

namespace {

std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

const std::string kSummaryLists =
    "1 channel, 1 zone, 1 contact, 1 scan list, 1 rx group list, 1 text message, 1 emergency system";

TEST(ConvertCommand, WritesTheCodeplugAndPrintsTheReport) {
    const auto dir = ScratchDir("convert");
    ASSERT_EQ(RunCli("new md390 " + Q(dir / "a.rdt")).status, 0);
    ASSERT_EQ(RunCli("new uv390 " + Q(dir / "u.rdt")).status, 0);

    CliRun r = RunCli("convert " + Q(dir / "a.rdt") + " uv390 " + Q(dir / "b.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "converted MD-390 to MD-UV390: " + kSummaryLists + "; 0 left out\n");
    EXPECT_NE(RunCli("info " + Q(dir / "b.rdt")).out.find("model: 4 MD-UV390\n"), std::string::npos);

    // A band asked for: the channel of the blank MD-UV390 lies outside it, and the VFOs have no place.
    r = RunCli("convert --band '136-174 MHz' " + Q(dir / "u.rdt") + " MD-390 " + Q(dir / "c.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "band: 136-174 MHz, as chosen\n"
                     "vfo channel 1 left out: the MD-390 has no vfo channels\n"
                     "vfo channel 2 left out: the MD-390 has no vfo channels\n"
                     "channel 1 \"Channel1\": 400.00000 MHz outside the MD-390's band 136-174 MHz; kept\n"
                     "converted MD-UV390 to MD-390: " + kSummaryLists +
                         "; 2 left out, 1 channel outside the bands\n");
    EXPECT_NE(RunCli("info " + Q(dir / "c.rdt")).out.find("band a: 136-174 MHz\n"), std::string::npos);
}

TEST(ConvertCommand, RefusesAndWritesNothing) {
    const auto dir = ScratchDir("convert_refused");
    const std::string in = Q(dir / "a.rdt"), out = Q(dir / "out.rdt");
    ASSERT_EQ(RunCli("new md390 " + in).status, 0);
    struct Case {
        std::string args, err;
        int status = 1;   // 2: wrong arguments
    };
    const std::string usage = "usage: quillmere-cli convert IN.rdt MODEL OUT.rdt [--band LOW-HIGH] [--yes] [--tp660]\n";
    const Case cases[] = {
        {"convert " + in + " md-uv999 " + out, "Unknown radio type.\n"},
        {"convert " + in + " md380 " + out + " --band 144-146",
         "--band 144-146: no band has these limits (136-174, 350-400, 400-480 or 450-520)\n"},
        {"convert " + in + " dm1701 " + out + " --band 400-480", "--band: the DM-1701 keeps the two bands of its own\n"},
        {"convert " + in + " uv390", usage, 2},
        {"convert " + in + " uv390 " + out + " --fast", "Unknown option --fast.\n" + usage, 2},
        {"convert " + Q(dir / "none.rdt") + " uv390 " + out, "File not found: " + (dir / "none.rdt").string() + "\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.rdt")) << c.args;
    }

    // An existing file is replaced only with --yes.
    WriteFile(dir / "out.rdt", {1, 2, 3});
    CliRun r = RunCli("convert " + in + " uv390 " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(dir / "out.rdt"), (std::vector<uint8_t>{1, 2, 3}));
    r = RunCli("convert " + in + " uv390 " + out + " --yes");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "out.rdt").size(), 852533u);
}

TEST(ImportCommand, ConvertsATextOfAnotherModelOntoTheBase) {
    const auto dir = ScratchDir("import_other_model");
    ASSERT_EQ(RunCli("new uv390 " + Q(dir / "u.rdt")).status, 0);
    ASSERT_EQ(RunCli("new md390 " + Q(dir / "base.rdt")).status, 0);
    ASSERT_EQ(RunCli("export " + Q(dir / "u.rdt") + " " + Q(dir / "u.yaml")).status, 0);

    // Onto a blank codeplug: the same codeplug and report as converting the text's codeplug.
    const CliRun imported = RunCli("import " + Q(dir / "u.yaml") + " " + Q(dir / "i.rdt") + " --onto " + Q(dir / "base.rdt"));
    const CliRun converted = RunCli("convert " + Q(dir / "u.rdt") + " md390 " + Q(dir / "c.rdt"));
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, converted.out);
    EXPECT_EQ(ReadFile(dir / "i.rdt"), ReadFile(dir / "c.rdt"));

    // A base with more channels than the text's model holds, and a text that
    // gives only a setting: what the base lost on the way is said.
    std::string channels = "channels:\n";
    for (int n = 1; n <= 1001; ++n) channels += "  - name: \"C" + std::to_string(n) + "\"\n";
    std::ofstream(dir / "big.yaml") << "model: MD-UV390\n" + channels;
    ASSERT_EQ(RunCli("import " + Q(dir / "big.yaml") + " " + Q(dir / "big.rdt") + " --onto " + Q(dir / "u.rdt")).status, 0);
    std::ofstream(dir / "name.yaml") << "model: MD390\ngeneral settings:\n  radio name: \"Club\"\n";
    CliRun r = RunCli("import " + Q(dir / "name.yaml") + " " + Q(dir / "n.rdt") + " --onto " + Q(dir / "big.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "base: channels: tx power \"Mid\" is not offered by the MD-390; now \"High\" in 999 channels\n"
                     "base: channel 1001 \"C1001\" left out: the MD-390 holds 1000 channels\n"
                     "converted MD-390 to MD-UV390: 1000 channels, 1 zone, 1 contact, 1 scan list, 1 rx group list, "
                     "1 text message, 1 emergency system; 1 left out, 999 changed\n");
    ASSERT_EQ(RunCli("export " + Q(dir / "n.rdt") + " " + Q(dir / "n.yaml")).status, 0);
    EXPECT_NE(Text(dir / "n.yaml").find("  radio name: \"Club\"\n"), std::string::npos);

    // A text that gives the channels replaces them: nothing of the base's list is lost to speak of.
    std::ofstream(dir / "ch.yaml") << "model: MD390\nchannels:\n  - name: \"Only\"\n";
    r = RunCli("import " + Q(dir / "ch.yaml") + " " + Q(dir / "ch.rdt") + " --onto " + Q(dir / "big.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "converted MD-390 to MD-UV390: " + kSummaryLists + "; 0 left out\n");

    // A text with a fault: its place is named and nothing is written.
    std::ofstream(dir / "bad.yaml") << "model: MD390\nchannels:\n  - name: \"X\"\n    colour code: 99\n";
    r = RunCli("import " + Q(dir / "bad.yaml") + " " + Q(dir / "bad.rdt") + " --onto " + Q(dir / "u.rdt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 4, column 18: colour code"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.rdt"));
}

} // namespace
