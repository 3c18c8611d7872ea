// quillmere-cli's document commands, run as a separate process.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include "codeplug/codeplug.h"
#include "codeplug/records.h"
#include "cli_run.h"
#include "test_support.h"

namespace {
// Runs the shipped tool; the fault test calls RunCli directly to pick the test build.
CliRun Cli(const std::string& args, const std::string& environment = "") { return RunCli(args, environment); }

// Covers making new files, reading their details and resaving them, including the password
// question.
TEST(Cli, NewInfoResave) {
    const auto dir = ScratchDir("cli");
    const std::string uv = (dir / "uv.rdt").string(), md = (dir / "md.rdt").string();
    ASSERT_EQ(Cli("new uv390 " + uv).status, 0);
    ASSERT_EQ(Cli("new MD380 " + md).status, 0);
    const CCommon common;
    const auto saved = ReadFile(uv);
    // A new UV390 file is the blank template byte for byte.
    EXPECT_EQ(saved, common.templates[BLANK_UV390]);

    // A file nobody edited is not modified, whatever opening tidied in it.
    CliRun r = Cli("info " + uv);
    EXPECT_EQ(r.status, 0);
    // The blank template holds one record of each list, hence every "1 of" count.
    EXPECT_EQ(r.out,
              "model: 4 MD-UV390\nsize: 852533\nmodified: no\npasswords: no\nchannels: 1 of 3000\n"
              "zones: 1 of 250\nscan lists: 1 of 250\ncontacts: 1 of 10000\nrx group lists: 1 of 250\n"
              "text messages: 1 of 50\nemergency systems: 1 of 32\nserial: \nband a: 400-480 MHz\n"
              "band b: 136-174 MHz\nlast programmed: 2018-08-14 10:20:43\nradio name: \nradio id: 1234\n");
    // A model 1 codeplug carries the MD390 string of its template.
    r = Cli("info " + md);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "model: 2 MD390");
    EXPECT_NE(r.out.find("passwords: yes\n"), std::string::npos);

    // The password question is answered No unless --yes is given.
    const std::string out = (dir / "out.rdt").string();
    // Without --yes the password question is answered No: exit status 1, the message on stderr,
    // and no output file.
    r = Cli("resave " + md + " " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("This code plug has passwords set (General Tab)."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
    r = Cli("resave " + md + " " + out + " --yes");
    EXPECT_EQ(r.status, 0);
    const auto img = ReadFile(out);
    ASSERT_EQ(img.size(), 262709u);
    // The resaved file ends in a little-endian DFU CRC of every byte before it.
    EXPECT_EQ(GetLE32(img.data() + img.size() - 4), DfuCrc(img.data(), img.size() - 4));
    r = Cli("info " + out);
    // The resaved image reads back as unmodified.
    EXPECT_NE(r.out.find("modified: no\n"), std::string::npos) << r.out;
}

// The basic information lines follow the counts; a single-band model has no band b line.
TEST(Cli, InfoPrintsTheBasicInformation) {
    const auto dir = ScratchDir("cli_basic");
    auto img = CCommon().templates[BLANK_MD390];
    // Five bytes, so the serial is written together with its terminating nul.
    std::memcpy(img.data() + 0x145, "SN42\0", 5);
    img[0x136] = 0;                                  // band A 136 .. 174 MHz
    img[0x2226] = 0xFF;                              // never programmed
    // The radio name is stored as two bytes per character with a nul pair at the end, so these
    // bytes read back as PA1.
    const uint8_t name[] = {'P', 0, 'A', 0, '1', 0, 0, 0};
    std::memcpy(img.data() + 0x22D5, name, sizeof name);
    PutLE32(img.data() + 0x22A9, 3141592);
    WriteFile(dir / "md.rdt", img);
    CliRun r = Cli("info " + (dir / "md.rdt").string());
    ASSERT_EQ(r.status, 0) << r.err;
    // Compares only from the serial line on, so the lines before it do not matter here.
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
    // Six bytes, so TP660 and its terminating nul replace the model string of an MD390 image.
    std::memcpy(img.data() + 293, "TP660", 6);
    WriteFile(dir / "tp.rdt", img);
    CliRun r = Cli("info " + (dir / "tp.rdt").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unknown codeplug type (TP660) .."), std::string::npos);
    r = Cli("info " + (dir / "tp.rdt").string() + " --tp660");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "model: 8 TP660");
    // An unknown model and a missing file exit 1; an unknown command and a misspelt option exit 2,
    // the latter with the command's usage.
    EXPECT_EQ(Cli("new MD999 " + (dir / "x.rdt").string()).status, 1);
    EXPECT_EQ(Cli("info " + (dir / "missing.rdt").string()).status, 1);
    EXPECT_EQ(Cli("bogus").status, 2);
    const CliRun typo = Cli("info " + (dir / "tp.rdt").string() + " --tp66");
    EXPECT_EQ(typo.status, 2);
    EXPECT_NE(typo.err.find("usage: quillmere-cli info FILE [--tp660]"), std::string::npos);
}
} // namespace

namespace {

// A fault inside a command (out of memory above all) ends it with a message
// and exit status 1, never with an abort. The test build of the tool makes
// the fault on demand; the shipped tool has no such hook.
TEST(Cli, AFaultEndsTheCommandWithAnError) {
    const auto dir = ScratchDir("cli_fault");
    struct Case { const char* fault; const char* message; };
    const Case cases[] = {
        {"bad_alloc", "error: not enough memory\n"},
        {"broken", "error: broken\n"},
    };
    const std::string file = (dir / "x.rdt").string();
    for (const Case& c : cases) {
        // Passed as a shell assignment in front of the program, so only that one run sees the
        // variable.
        const std::string fault = std::string("QM_CLI_TEST_FAULT=") + c.fault;
        // The test build fails with exactly the message and leaves no file behind.
        const CliRun r = RunCli("new uv390 " + file, fault, TestCliPath());
        EXPECT_EQ(r.status, 1) << c.fault;
        EXPECT_EQ(r.err, c.message);
        EXPECT_FALSE(std::filesystem::exists(file));

        // The shipped tool ignores the variable and makes the file, which is removed so the next
        // case starts without it.
        const CliRun shipped = RunCli("new uv390 " + file, fault);
        EXPECT_EQ(shipped.status, 0) << c.fault << ": " << shipped.err;
        EXPECT_TRUE(std::filesystem::exists(file));
        std::filesystem::remove(file);
    }
}

// Options are found by name wherever they stand; one that needs a value and
// has none stops the command before it writes anything.
TEST(Cli, OptionsAreRecognisedWhereverTheyStand) {
    const auto dir = ScratchDir("cli_options");
    const std::string base = (dir / "base.rdt").string(), yaml = (dir / "edit.yaml").string();
    ASSERT_EQ(Cli("new uv390 " + base).status, 0);
    ASSERT_EQ(Cli("export " + base + " " + yaml).status, 0);
    std::string text = Text(yaml);
    // 14 is the length of `radio name: ""`, so only the empty quoted value is replaced.
    text.replace(text.find("radio name: \"\""), 14, "radio name: \"EDITED\"");
    std::ofstream(yaml, std::ios::binary) << text;
    const auto baseBytes = ReadFile(base);

    struct Case { std::string args; int status; std::string err; };
    const std::string out = (dir / "out.rdt").string();
    // The first three accept --onto after the input, at the end with --yes in front, or written
    // with =; the next three lack a value at the end, after = or before another option. The last
    // three give a stray positional, an unknown option, and --onto to info.
    const Case cases[] = {
        {"import " + yaml + " --onto " + base + " " + out + " --yes", 0, ""},
        {"import --yes " + yaml + " " + out + " --onto " + base, 0, ""},
        {"import " + yaml + " --onto=" + base + " " + out, 0, ""},
        {"import " + yaml + " " + out + " --onto", 2, "The option --onto needs a value."},
        {"import " + yaml + " " + out + " --onto=", 2, "The option --onto needs a value."},
        {"import " + yaml + " " + out + " --onto --yes", 2, "The option --onto needs a value."},
        {"import " + yaml + " " + out + " " + base + " --yes", 2, "usage: quillmere-cli import"},
        {"import " + yaml + " " + out + " --base=" + base, 2, "usage: quillmere-cli import"},
        {"info " + base + " --onto " + base, 2, "usage: quillmere-cli info"},
    };
    for (const Case& c : cases) {
        // Removed before each case, so the existence check below reflects only this run.
        std::filesystem::remove(out);
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        // For the successful cases c.err is empty, and find of an empty string returns 0, so this
        // check always passes for them.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(ReadFile(base), baseBytes) << c.args;   // the base is only read
        EXPECT_EQ(std::filesystem::exists(out), c.status == 0) << c.args;
        if (c.status == 0) {
            // A written file must carry the name from the edited YAML, proving the import used it
            // over the base.
            EXPECT_NE(Cli("info " + out).out.find("radio name: EDITED\n"), std::string::npos) << c.args;
        }
    }
}

// Every command that writes a file asks before replacing one; without --yes
// the answer is No and the file stays as it was.
TEST(Cli, EveryCommandAsksBeforeReplacingAFile) {
    // For each command, a target already on disk is kept when the answer is No and replaced with
    // --yes.
    const auto dir = ScratchDir("cli_replace");
    const auto P = [&](const char* name) { return (dir / name).string(); };
    ASSERT_EQ(Cli("new uv390 " + P("a.rdt")).status, 0);
    ASSERT_EQ(Cli("export " + P("a.rdt") + " " + P("a.yaml")).status, 0);
    ASSERT_EQ(Cli("export-contacts " + P("a.rdt") + " " + P("a.csv")).status, 0);
    ASSERT_EQ(Cli("export-channels " + P("a.rdt") + " " + P("ch.csv")).status, 0);
    struct Case { std::string args; const char* target; };
    const Case cases[] = {
        {"new md380 " + P("t.rdt"), "t.rdt"},
        {"resave " + P("a.rdt") + " " + P("t.rdt"), "t.rdt"},
        {"export " + P("a.rdt") + " " + P("t.yaml"), "t.yaml"},
        {"import " + P("a.yaml") + " " + P("t.rdt"), "t.rdt"},
        {"export-contacts " + P("a.rdt") + " " + P("t.csv"), "t.csv"},
        {"import-contacts " + P("a.rdt") + " " + P("a.csv") + " " + P("t.rdt"), "t.rdt"},
        {"export-channels " + P("a.rdt") + " " + P("t.csv"), "t.csv"},
        {"import-channels " + P("a.rdt") + " " + P("ch.csv") + " " + P("t.rdt"), "t.rdt"},
    };
    for (const Case& c : cases) {
        const std::string target = P(c.target);
        // Known content, so the test can tell whether the target was replaced.
        std::ofstream(target, std::ios::binary) << "precious";
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(target + " already exists.\n\nDo you want to replace it ?\n[answered No]"),
                  std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(Text(target), "precious") << c.args;
        r = Cli(c.args + " --yes");
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_NE(Text(target), "precious") << c.args;
    }
}

// A file that cannot be written is named, with the reason.
TEST(Cli, WriteFailuresNameTheFileAndTheReason) {
    const auto dir = ScratchDir("cli_write_fail");
    const std::string base = (dir / "a.rdt").string(), yaml = (dir / "a.yaml").string();
    ASSERT_EQ(Cli("new uv390 " + base).status, 0);
    ASSERT_EQ(Cli("export " + base + " " + yaml).status, 0);
    // Its parent directory does not exist, so opening it for writing fails with "No such file or
    // directory".
    const std::string nowhere = (dir / "missing" / "out.rdt").string();
    struct Case { std::string args; std::string err; };
    // Each command words the failure its own way; only the start of the message is matched, then
    // the reason is looked for after it.
    const Case cases[] = {
        {"import " + yaml + " " + nowhere, "Could not write to the code plug file " + nowhere + ": "},
        {"new md380 " + nowhere, "Could not write to the code plug file: "},
        {"resave " + base + " " + nowhere, "Could not write to the code plug file\n\n"},
        {"export-contacts " + base + " " + (dir / "missing" / "c.csv").string(), "Could not create the file\n\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        const size_t at = r.err.find(c.err);
        ASSERT_NE(at, std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("missing/", at + c.err.size() - 1), std::string::npos) << r.err;   // names the file
        EXPECT_NE(r.err.find("No such file or directory", at), std::string::npos) << r.err;      // and why
    }
}

// A misspelt option, an option of another command or a missing value stops
// every command with its usage and exit status 2 before it reads or writes
// anything: files named in the arguments stay as they were, none appears.
TEST(Cli, WrongOptionsStopEveryCommandBeforeItTouchesAnything) {
    const auto dir = ScratchDir("cli_wrong_options");
    const auto P = [&](const char* name) { return (dir / name).string(); };
    ASSERT_EQ(Cli("new uv390 " + P("a.rdt")).status, 0);
    ASSERT_EQ(Cli("export " + P("a.rdt") + " " + P("a.yaml")).status, 0);
    ASSERT_EQ(Cli("export-channels " + P("a.rdt") + " " + P("a.csv")).status, 0);
    // One user record, enough for the import below to create the stored list.
    std::ofstream(P("users.csv")) << "Radio_ID,Callsign,Name,City,State,Country,Remarks\n1000,A1,First,,,Land\n";
    ASSERT_EQ(Cli("users import " + P("users.csv") + " --dir " + P("lists")).status, 0);
    const auto before = ReadFile(P("a.rdt"));
    // Snapshots of the codeplug and of the stored user list, which no case may change.
    const auto storedUsers = ReadFile(P("lists/dmr_database.dat"));
    const std::string lists = " --dir " + P("lists");
    struct Case { std::string args, said, usage; };
    // said is the message's first line and usage the text that must directly follow "usage:
    // quillmere-cli " on the next.
    const Case cases[] = {
        {"users import " + P("users.csv") + " --dri=" + P("elsewhere"), "Unknown option --dri.", "users import"},
        {"users import " + P("users.csv") + lists + " --last-herd", "Unknown option --last-herd.", "users import"},
        {"users show --lastheard" + lists, "Unknown option --lastheard.", "users import"},
        {"users show --url http://x" + lists, "The option --url does not belong to \"show\".", "users import"},
        {"users import " + P("users.csv") + " --dir", "The option --dir needs a value.", "users import"},
        {"repeaters import " + P("users.csv") + lists + " --debgu", "Unknown option --debgu.", "repeaters import"},
        {"repeaters show" + lists + " --debug", "The option --debug does not belong to \"show\".", "repeaters import"},
        {"import-channels " + P("a.rdt") + " " + P("a.csv") + " " + P("b.rdt") + " --yse", "Unknown option --yse.",
         "import-channels FILE"},
        {"export-channels " + P("a.rdt") + " " + P("b.csv") + " --tp66", "Unknown option --tp66.", "export-channels FILE"},
        {"import " + P("a.yaml") + " " + P("b.rdt") + " --onto", "The option --onto needs a value.", "import IN.yaml"},
        {"resave " + P("a.rdt") + " " + P("b.rdt") + " --yes=no", "The option --yes takes no value.", "resave IN OUT"},
        {"new uv390 " + P("b.rdt") + " --tp660", "Unknown option --tp660.", "new MODEL FILE"},
        {"radio write " + P("a.rdt") + " --wait", "The option --wait needs a value.", "radio list"},
        {"radio list --devcie=/dev/x", "Unknown option --devcie.", "radio list"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        // rfind with position 0 returns 0 only when stderr begins with the expected message and
        // usage.
        EXPECT_EQ(r.err.rfind(c.said + "\nusage: quillmere-cli " + c.usage, 0), 0u) << c.args << "\n" << r.err;
        EXPECT_EQ(ReadFile(P("a.rdt")), before) << c.args;
        EXPECT_EQ(ReadFile(P("lists/dmr_database.dat")), storedUsers) << c.args;
        // None of the files the commands would have made may exist afterwards.
        for (const char* made : {"b.rdt", "b.csv", "elsewhere", "lists/repeater_parse_debug.txt"})
            EXPECT_FALSE(std::filesystem::exists(P(made))) << c.args << ": " << made;
    }
    // A command without its names is a usage error too.
    EXPECT_EQ(Cli("info").status, 2);
    // A group command given without its subcommand is also a usage error.
    EXPECT_EQ(Cli("users").status, 2);
}

// Output that cannot be written (a full disk) fails the command: the
// listing commands exit 1 and say so instead of reporting success.
TEST(Cli, OutputThatCannotBeWrittenFailsTheCommand) {
    const auto dir = ScratchDir("cli_full_output");
    const std::string file = (dir / "a.rdt").string(), lists = " --dir " + (dir / "lists").string();
    ASSERT_EQ(Cli("new uv390 " + file).status, 0);
    std::ofstream(dir / "users.csv") << "Radio_ID,Callsign,Name,City,State,Country,Remarks\n1000,A1,First,,,Land\n";
    ASSERT_EQ(Cli("users import " + (dir / "users.csv").string() + lists).status, 0);
    // Three listing commands and --help, each of which normally prints something.
    for (const std::string& args : {"info " + file, "list " + file + " channels", "users show" + lists, std::string("--help")}) {
        const CliRun shown = Cli(args);
        ASSERT_EQ(shown.status, 0) << args << "\n" << shown.err;
        ASSERT_NE(shown.out, "") << args;
        // The redirect becomes part of the shell command, so the tool's stdout is /dev/full, where
        // every write fails with "No space left on device".
        const CliRun full = Cli(args + " >/dev/full");
        EXPECT_EQ(full.status, 1) << args;
        EXPECT_NE(full.err.find("error: the output could not be written: No space left on device"), std::string::npos)
            << args << "\n" << full.err;
    }
}

// Inputs that are not what they claim: each gives its message and exit
// status, and writes nothing it should not.
TEST(Cli, HostileInputsAreToldAndLeaveNothingBehind) {
    const auto dir = ScratchDir("cli_hostile");
    const auto P = [&](const char* name) { return (dir / name).string(); };
    ASSERT_EQ(Cli("new uv390 " + P("a.rdt")).status, 0);
    // A codeplug text above 32 MiB is refused before it is parsed.
    {
        std::ofstream big(P("big.yaml"), std::ios::binary);
        big << "model: MD-UV390\nchannels:\n";
        const std::string item = "  - name: \"A\"\n";
        // Keeps writing items until the byte count passes 32 MiB, so with the header the file is
        // larger than the limit.
        for (size_t written = 0; written <= (size_t(32) << 20); written += item.size()) big << item;
    }
    CliRun r = Cli("import " + P("big.yaml") + " " + P("b.rdt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is larger than 32 MiB, more than any codeplug's text"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(P("b.rdt")));

    // Channel names cut to 16 characters are each named; the import goes on.
    ASSERT_EQ(Cli("export-channels " + P("a.rdt") + " " + P("a.csv")).status, 0);
    std::string csv = Text(P("a.csv"));
    // Everything after the header line; in the blank file that is its single channel row.
    const std::string line = csv.substr(csv.find('\n') + 1);
    // The rest of that row from the closing quote of its name, reused for two new rows with longer
    // names.
    const std::string rest = line.substr(line.find("\","));
    // Both names are 22 characters long and share their first 16, Repeater Hilltop.
    csv += "\"Repeater Hilltop North" + rest + "\"Repeater Hilltop South" + rest;
    std::ofstream(P("long.csv"), std::ios::binary) << csv;
    r = Cli("import-channels " + P("a.rdt") + " " + P("long.csv") + " " + P("c.rdt"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Imported 3 channels\n");
    EXPECT_NE(r.err.find(P("long.csv") + ": line 3: the name \"Repeater Hilltop North\" is cut to its first 16 "
                                         "characters: \"Repeater Hilltop\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(P("long.csv") + ": line 4: the name \"Repeater Hilltop South\" is cut"), std::string::npos)
        << r.err;
    // The first new row lands as channel 2 under its cut name.
    EXPECT_NE(Cli("list " + P("c.rdt") + " channels").out.find("2\tRepeater Hilltop\n"), std::string::npos);
}
} // namespace
