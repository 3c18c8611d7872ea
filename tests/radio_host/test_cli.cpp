// "quillmere-cli radio ..." over the emulated radio.
#include <gtest/gtest.h>
#include "job_rig.h"
#include "radio/radio_commands.h"

namespace {
struct CliRun {
    int status = -1;
    std::vector<std::string> out, err;
    bool ErrHas(const std::string& text) const {
        for (const auto& line : err)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

CliRun RunCli(JobRig& rig, std::vector<std::string> args, const std::string& device = {}) {
    CliRun run;
    RadioCommandOptions options;
    options.positional = std::move(args);
    options.devicePath = device;
    run.status = RunRadioCommand(
        rig.common, rig.ui, options, rig.backend, rig.clock, [&](const std::string& l) { run.out.push_back(l); },
        [&](const std::string& l) { run.err.push_back(l); });
    return run;
}
} // namespace

TEST(RadioCli, ListsAndQueriesTheRadios) {
    JobRig rig;
    EmulatedRadio second;
    rig.backend.Attach(&second);
    CliRun list = RunCli(rig, {"list"});
    EXPECT_EQ(list.status, 0);
    ASSERT_EQ(list.out.size(), 2u);
    EXPECT_EQ(list.out[1], "emulated radio 2 " + CEmulatedUsbBackend::PathOf(1));

    // The second radio by its path, given either way.
    for (const auto& [args, device] : {std::pair<std::vector<std::string>, std::string>{{"query"}, CEmulatedUsbBackend::PathOf(1)},
                                       {{"query", CEmulatedUsbBackend::PathOf(1)}, ""}}) {
        const uint64_t before = rig.radio.TransferCount();
        CliRun query = RunCli(rig, args, device);
        EXPECT_EQ(query.status, 0);
        EXPECT_TRUE(query.ErrHas("desc 4: DFU Config"));
        EXPECT_TRUE(query.ErrHas("Opening " + CEmulatedUsbBackend::PathOf(1) + " "));
        EXPECT_EQ(rig.radio.TransferCount(), before);   // the first radio untouched
    }
    CliRun nowhere = RunCli(rig, {"query"}, "usb#vid_0483&pid_df11#9-9");
    EXPECT_EQ(nowhere.status, 1);

    JobRig alone;
    alone.radio.Unplug();
    CliRun none = RunCli(alone, {"query"});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.ErrHas("No radio in DFU mode found."));
    EXPECT_EQ(RunCli(alone, {"frobnicate"}).status, 1);
    EXPECT_EQ(RunCli(alone, {"read"}).status, 1);   // file missing
}

TEST(RadioCli, ReadsAndWritesCodeplugFiles) {
    TempDir dir;
    const auto memory = Pattern(kRadioMemory256, 20);
    {
        JobRig rig({}, true);   // --yes: random memory reads as a codeplug with passwords, which Save asks about
        rig.radio.CodeplugMemory() = memory;
        CliRun read = RunCli(rig, {"read", dir.File("radio")});
        ASSERT_EQ(read.status, 0) << read.err.back();
        EXPECT_TRUE(read.ErrHas("progress 100%"));
        EXPECT_EQ(rig.common.slots[0].fileName, dir.File("radio.rdt"));   // as Save As names it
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
        const auto& image = rig.common.slots[0].image;
        EXPECT_TRUE(std::equal(image.begin() + kHeaderSize, image.begin() + kHeaderSize + kRadioMemory256,
                               rig.radio.CodeplugMemory().begin()));
    }
    JobRig rig;
    CliRun missing = RunCli(rig, {"write", dir.File("absent.rdt")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(rig.radio.TransferCount(), 0u);
}

TEST(RadioCli, ReportsTheJobsMessageOnFailure) {
    TempDir dir;
    JobRig rig;   // normal mode: firmware is refused
    WriteWhole(dir.File("fw.txt"), std::vector<uint8_t>(1024, 0));
    CliRun firmware = RunCli(rig, {"firmware", dir.File("fw.txt")});
    EXPECT_EQ(firmware.status, 1);
    EXPECT_TRUE(firmware.ErrHas("Unknown file type. Only .bin files are used"));

    JobRig protectedRadio;
    protectedRadio.radio.ReadProtected(true);
    CliRun read = RunCli(protectedRadio, {"read", dir.File("x.rdt")});
    EXPECT_EQ(read.status, 1);
    EXPECT_TRUE(read.ErrHas("Failed to read the codeplug."));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.rdt")));

    JobRig small;
    CliRun erase = RunCli(small, {"erase-userdb"});
    EXPECT_EQ(erase.status, 0);
    EXPECT_TRUE(erase.ErrHas("Entire SPI flash chip erased "));
    CliRun reboot = RunCli(small, {"reboot"});
    EXPECT_EQ(reboot.status, 0);
    EXPECT_EQ(small.radio.ManifestCount(), 1);
}
