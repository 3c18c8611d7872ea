// "quillmere-cli radio ..." over the emulated radio.
#include <gtest/gtest.h>
#include "job_rig.h"
#include "radio/radio_commands.h"

namespace {
// Result of one CLI run: the exit status, and the lines sent to the output and error streams,
// collected separately.
struct CliRun {
    int status = -1;
    std::vector<std::string> out, err;
    // Substring match, unlike the whole-line Logged used elsewhere.
    bool ErrHas(const std::string& text) const {
        for (const auto& line : err)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// Runs the command the way the CLI would. args are the positional words, and an empty device means
// no device path was given. Without a backend argument the rig's own bus is used.
CliRun RunCli(JobRig& rig, std::vector<std::string> args, const std::string& device = {},
             CUsbBackend* backend = nullptr, double waitSeconds = RadioCommandOptions::kDefaultRadioWait) {
    CliRun run;
    RadioCommandOptions options;
    options.positional = std::move(args);
    options.devicePath = device;
    options.waitSeconds = waitSeconds;
    // The tests below expect 0 for success, 1 for a failed job or missing radio, and 2 for a usage
    // error.
    run.status = RunRadioCommand(
        rig.common, rig.ui, options, backend ? *backend : rig.backend, rig.clock,
        [&](const std::string& l) { run.out.push_back(l); }, [&](const std::string& l) { run.err.push_back(l); });
    return run;
}

// The bus as it looks while a radio re-enumerates after its reboot: the radio
// is seen again only from a given time on.
class CLateRadioBackend : public CUsbBackend {
public:
    // Wraps a real bus. appearsAt is an absolute time on the given clock.
    CLateRadioBackend(CUsbBackend& bus, CManualClock& clock, double appearsAt)
        : bus_(bus), clock_(clock), appearsAt_(appearsAt) {}
    std::vector<t_usb_device> Scan() override {
        // Before appearsAt a scan finds nothing. Open is always passed through, so only discovery
        // is delayed.
        return clock_.Seconds() < appearsAt_ ? std::vector<t_usb_device>{} : bus_.Scan();
    }
    std::unique_ptr<CUsbConnection> Open(const std::string& path, UsbOpenError& error) override {
        return bus_.Open(path, error);
    }

private:
    CUsbBackend& bus_;
    CManualClock& clock_;
    double appearsAt_;
};
} // namespace

TEST(RadioCli, ReturnsRightAfterTheRebootAndWaitsForTheRadioNextTime) {
    TempDir dir;
    JobRig rig({}, true);
    // No pause after the reboot: the clock is never put to sleep.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"read", dir.File("r.rdt")}, {"reboot"}}) {
        const int64_t slept = rig.clock.sleptMilliseconds;
        ASSERT_EQ(RunCli(rig, args).status, 0) << args[0];
        EXPECT_EQ(rig.clock.sleptMilliseconds, slept) << args[0];
    }

    // The next command finds the radio once it is back, within the wait.
    struct Case {
        double appearsAfter, wait;
        int status;
    } cases[] = {{4, 10, 0}, {9.5, 10, 0}, {1000, 10, 1}, {3, 2, 1}, {1000, 0, 1}};
    for (const Case& c : cases) {
        const double start = rig.clock.Seconds();
        // The start time is added because appearsAt is absolute.
        CLateRadioBackend late(rig.backend, rig.clock, start + c.appearsAfter);
        const CliRun run = RunCli(rig, {"query"}, "", &late, c.wait);
        const double took = rig.clock.Seconds() - start;
        EXPECT_EQ(run.status, c.status) << c.appearsAfter << " " << c.wait;
        if (c.status == 0) {
            EXPECT_GE(took, c.appearsAfter);
            EXPECT_TRUE(run.ErrHas("desc 4: DFU Config"));
        } else {
            EXPECT_GE(took, c.wait);
            // The command gives up less than one second after its wait runs out.
            EXPECT_LT(took, c.wait + 1);
            EXPECT_TRUE(run.ErrHas("No radio in DFU mode found."));
        }
        // The "Waiting up to" notice is only checked for a positive wait; with no wait the command
        // does not wait.
        if (c.wait > 0) {
            EXPECT_TRUE(run.ErrHas("Waiting up to")) << c.appearsAfter << " " << c.wait;
        }
    }
    // Listing the radios does not wait.
    const double start = rig.clock.Seconds();
    // The radio never appears within the test, yet list returns in under a second of clock time.
    CLateRadioBackend never(rig.backend, rig.clock, start + 1000);
    EXPECT_EQ(RunCli(rig, {"list"}, "", &never).status, 0);
    EXPECT_LT(rig.clock.Seconds() - start, 1.0);
}

TEST(RadioCli, ListsAndQueriesTheRadios) {
    JobRig rig;
    EmulatedRadioOptions dm1701;
    dm1701.modelName = "DM-1701";
    EmulatedRadio second(dm1701);
    // A second radio is attached to the same emulated bus; PathOf(1) is its path.
    rig.backend.Attach(&second);
    CliRun list = RunCli(rig, {"list"});
    EXPECT_EQ(list.status, 0);
    ASSERT_EQ(list.out.size(), 2u);
    EXPECT_EQ(list.out[0], "emulated radio 1 " + CEmulatedUsbBackend::PathOf(0) + " MD390");
    EXPECT_EQ(list.out[1], "emulated radio 2 " + CEmulatedUsbBackend::PathOf(1) + " DM-1701");

    // The second radio by its path, given either way.
    for (const auto& [args, device] : {std::pair<std::vector<std::string>, std::string>{{"query"}, CEmulatedUsbBackend::PathOf(1)},
                                       {{"query", CEmulatedUsbBackend::PathOf(1)}, ""}}) {
        // The first radio's transfer count must not change, which shows the query reached only the
        // second radio.
        const uint64_t before = rig.radio.TransferCount();
        CliRun query = RunCli(rig, args, device);
        EXPECT_EQ(query.status, 0);
        EXPECT_TRUE(query.ErrHas("desc 4: DFU Config"));
        EXPECT_TRUE(query.ErrHas("Opening " + CEmulatedUsbBackend::PathOf(1) + " "));
        EXPECT_EQ(query.out, std::vector<std::string>{"model: DM-1701"});
        EXPECT_EQ(rig.radio.TransferCount(), before);   // the first radio untouched
    }
    // A path no attached radio has fails with status 1.
    CliRun nowhere = RunCli(rig, {"query"}, "usb#vid_0483&pid_df11#9-9");
    EXPECT_EQ(nowhere.status, 1);

    JobRig alone;
    // With the only radio unplugged, a query finds nothing and fails with status 1.
    alone.radio.Unplug();
    CliRun none = RunCli(alone, {"query"});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.ErrHas("No radio in DFU mode found."));
    // Wrong arguments are a usage error.
    EXPECT_EQ(RunCli(alone, {"frobnicate"}).status, 2);
    EXPECT_EQ(RunCli(alone, {"read"}).status, 2);   // file missing
}

TEST(RadioCli, ReadsAndWritesCodeplugFiles) {
    TempDir dir;
    const auto memory = Pattern(kRadioMemory256, 20);
    {
        JobRig rig({}, true);   // --yes: random memory reads as a codeplug with passwords, which Save asks about
        rig.radio.CodeplugMemory() = memory;
        // The name is given without an extension; the saved file gets ".rdt" appended.
        CliRun read = RunCli(rig, {"read", dir.File("radio")});
        ASSERT_EQ(read.status, 0) << read.err.back();
        EXPECT_TRUE(read.ErrHas("progress 100%"));
        EXPECT_EQ(rig.common.slotList[0].fileName, dir.File("radio.rdt"));   // as Save As names it
        // The slot was just saved, so it is not marked modified.
        EXPECT_FALSE(rig.common.IsModified(0));
        const auto file = ReadWhole(dir.File("radio.rdt"));
        ASSERT_EQ(file.size(), kImageSize256);
        EXPECT_TRUE(std::equal(memory.begin(), memory.end(), file.begin() + kHeaderSize));
    }
    {
        JobRig rig;
        CliRun write = RunCli(rig, {"write", dir.File("radio.rdt")});
        ASSERT_EQ(write.status, 0) << write.err.back();
        // What loading made of the file (names normalised) is what the radio gets.
        const auto& image = rig.common.slotList[0].image;
        EXPECT_TRUE(std::equal(image.begin() + kHeaderSize, image.begin() + kHeaderSize + kRadioMemory256,
                               rig.radio.CodeplugMemory().begin()));
    }
    JobRig rig;
    // A file that cannot be loaded fails the command before any USB transfer is made.
    CliRun missing = RunCli(rig, {"write", dir.File("absent.rdt")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(rig.radio.TransferCount(), 0u);
}

// A file a read would replace is asked about before the radio is touched;
// No keeps it.
TEST(RadioCli, AsksBeforeReplacingAFile) {
    TempDir dir;
    // Both read subcommands must ask before replacing an existing file.
    for (const char* sub : {"read", "read-flash"}) {
        const std::string file = dir.File(std::string(sub) + ".rdt");
        WriteWhole(file, std::vector<uint8_t>(8, 7));
        JobRig rig;   // answers No
        const CliRun run = RunCli(rig, {sub, file});
        EXPECT_EQ(run.status, 1) << sub;
        // The exact question the user interface was given.
        EXPECT_EQ(rig.ui.lastQuestion, file + " already exists.\n\nDo you want to replace it ?") << sub;
        EXPECT_TRUE(run.ErrHas(file + " was not replaced (--yes replaces it).")) << sub;
        // The file's 8 bytes of 7 are still intact.
        EXPECT_EQ(ReadWhole(file), std::vector<uint8_t>(8, 7)) << sub;
        EXPECT_EQ(rig.radio.TransferCount(), 0u) << sub;
    }
}

TEST(RadioCli, ReportsTheJobsMessageOnFailure) {
    TempDir dir;
    JobRig rig;   // normal mode: firmware is refused
    WriteWhole(dir.File("fw.txt"), std::vector<uint8_t>(1024, 0));
    CliRun firmware = RunCli(rig, {"firmware", dir.File("fw.txt")});
    EXPECT_EQ(firmware.status, 1);
    EXPECT_TRUE(firmware.ErrHas("Unknown file type. Only .bin files are used"));

    JobRig protectedRadio;
    // The read-protected radio makes the read job fail with its box message.
    protectedRadio.radio.ReadProtected(true);
    CliRun read = RunCli(protectedRadio, {"read", dir.File("x.rdt")});
    EXPECT_EQ(read.status, 1);
    EXPECT_TRUE(read.ErrHas("Failed to read the codeplug."));
    // No file is created when the read fails.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.rdt")));

    JobRig small;
    CliRun erase = RunCli(small, {"erase-userdb"});
    EXPECT_EQ(erase.status, 0);
    // The erase command succeeds on a default rig and reports the whole chip erased.
    EXPECT_TRUE(erase.ErrHas("Entire SPI flash chip erased "));
    CliRun reboot = RunCli(small, {"reboot"});
    EXPECT_EQ(reboot.status, 0);
    // The reboot command reaches the radio as one manifest.
    EXPECT_EQ(small.radio.ManifestCount(), 1);
}
