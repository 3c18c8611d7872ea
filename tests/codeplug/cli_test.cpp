// quillmere-cli's document commands, run as a separate process.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include "codeplug/codeplug.h"
#include "cli_run.h"
#include "codeplug/records.h"
#include "test_support.h"

namespace {
CliRun Cli(const std::string& args) { return RunCli(args); }

TEST(Cli, NewInfoResave) {
    const auto dir = ScratchDir("cli");
    const std::string uv = (dir / "uv.rdt").string(), md = (dir / "md.rdt").string();
    ASSERT_EQ(Cli("new uv390 " + uv).status, 0);
    ASSERT_EQ(Cli("new MD380 " + md).status, 0);
    const CCommon common;
    const auto saved = ReadFile(uv);
    EXPECT_EQ(saved, common.templates[BLANK_UV390]);

    CliRun r = Cli("info " + uv);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "model: 4 MD-UV390\nsize: 852533\nmodified: yes\npasswords: no\nchannels: 1 of 3000\n"
              "zones: 1 of 250\nscan lists: 1 of 250\ncontacts: 1 of 10000\nrx group lists: 1 of 250\n"
              "text messages: 1 of 50\nemergency systems: 1 of 32\nserial: \nband a: 400-480 MHz\n"
              "band b: 136-174 MHz\nlast programmed: 2018-08-14 10:20:43\nradio name: \nradio id: 1234\n");
    // A model 1 codeplug carries the MD390 string of its template.
    r = Cli("info " + md);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "model: 2 MD390");
    EXPECT_NE(r.out.find("passwords: yes\n"), std::string::npos);

    // The password question is answered No unless --yes is given.
    const std::string out = (dir / "out.rdt").string();
    r = Cli("resave " + md + " " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("This code plug has passwords set (General Tab)."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
    r = Cli("resave " + md + " " + out + " --yes");
    EXPECT_EQ(r.status, 0);
    const auto img = ReadFile(out);
    ASSERT_EQ(img.size(), 262709u);
    EXPECT_EQ(GetLE32(img.data() + img.size() - 4), DfuCrc(img.data(), img.size() - 4));
    r = Cli("info " + out);
    EXPECT_NE(r.out.find("modified: no\n"), std::string::npos) << r.out;
}

// The basic information lines follow the counts; a single-band model has no band b line.
TEST(Cli, InfoPrintsTheBasicInformation) {
    const auto dir = ScratchDir("cli_basic");
    auto img = CCommon().templates[BLANK_MD390];
    std::memcpy(img.data() + 0x145, "SN42\0", 5);
    img[0x136] = 0;                                  // band A 136 .. 174 MHz
    img[0x2226] = 0xFF;                              // never programmed
    const uint8_t name[] = {'P', 0, 'A', 0, '1', 0, 0, 0};
    std::memcpy(img.data() + 0x22D5, name, sizeof name);
    PutLE32(img.data() + 0x22A9, 3141592);
    WriteFile(dir / "md.rdt", img);
    CliRun r = Cli("info " + (dir / "md.rdt").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tail = r.out.substr(r.out.find("serial: "));
    EXPECT_EQ(tail, "serial: SN42\nband a: 136-174 MHz\nlast programmed: \nradio name: PA1\nradio id: 3141592\n");

    // An ID that cannot be a DMR ID prints empty; an unknown band code too.
    PutLE32(img.data() + 0x22A9, 0xFFFFFFFF);
    img[0x136] = 9;
    WriteFile(dir / "md.rdt", img);
    r = Cli("info " + (dir / "md.rdt").string());
    EXPECT_NE(r.out.find("band a: \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("radio id: \n"), std::string::npos) << r.out;
}

TEST(Cli, FailuresExitOneWithTheMessage) {
    const auto dir = ScratchDir("cli_fail");
    auto img = CCommon().templates[BLANK_MD390];
    std::memcpy(img.data() + 293, "TP660", 6);
    WriteFile(dir / "tp.rdt", img);
    CliRun r = Cli("info " + (dir / "tp.rdt").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unknown codeplug type (TP660) .."), std::string::npos);
    r = Cli("info " + (dir / "tp.rdt").string() + " --tp660");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "model: 8 TP660");
    EXPECT_EQ(Cli("new MD999 " + (dir / "x.rdt").string()).status, 1);
    EXPECT_EQ(Cli("info " + (dir / "missing.rdt").string()).status, 1);
    EXPECT_EQ(Cli("bogus").status, 1);
    const CliRun typo = Cli("info " + (dir / "tp.rdt").string() + " --tp66");
    EXPECT_EQ(typo.status, 1);
    EXPECT_NE(typo.err.find("usage: quillmere-cli info FILE [--tp660]"), std::string::npos);
}
} // namespace
