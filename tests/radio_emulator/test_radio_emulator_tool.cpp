// quillmere-radio-emulator from the outside: it runs a libusb program (this test binary
// in its client role) with the radio attached, passes the exit status on and saves the
// radio's memories.
#include "tests/radio_emulator/libusb_dfu_client.h"
#include "tests/support/tool_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// 0x40000 bytes (256 KiB) is the codeplug size of the smaller radios. The .rdt built in the first
// test therefore holds 549 + 0x40000 + 16 = 262709 bytes.
constexpr size_t kCodeplug = 0x40000;

// Each byte is i*31 + seed + (i >> 12), cut to 8 bits. Because 31*i repeats every 256 bytes, the i
// >> 12 term shifts each 4 KiB block by one. Block 0 starts at seed and block 1 (i = 4096) starts
// at seed + 1, so a block written at the wrong 4 KiB offset no longer compares equal.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 31 + seed + (i >> 12));
    return v;
}

// A missing or unreadable file gives an empty vector rather than an error. The callers' size and
// equality checks then fail on it.
std::vector<uint8_t> Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the file or truncates it, so a rerun never leaves old bytes behind a shorter image.
void Spit(const fs::path& p, const std::vector<uint8_t>& data) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// ---------------------------------------------------------------- client role

// A host that knows only what an 832 KiB radio does: GETSTATUS until idle
// (dfuERROR fails), no CLRSTATUS or ABORT; the image in 1 KiB blocks numbered
// 2 + k, and 2 + k + 832 from k = 256 on, with the address pointer at 0.
int FactsHost(LibusbDfuClient& c, bool write, const std::string& file) {
    // Polls up to 100 times and never sends CLRSTATUS. States 2, 5 and 9 (dfuIDLE, dfuDNLOAD-IDLE,
    // dfuUPLOAD-IDLE) count as idle. A negative libusb error or 10 (dfuERROR) fails at once, and
    // any other state is polled again.
    const auto waitIdle = [&] {
        for (int i = 0; i < 100; ++i) {
            const int s = c.GetStatus();
            if (s == 2 || s == 5 || s == 9) return true;
            if (s < 0 || s == 10) return false;
        }
        return false;
    };
    // Every command goes out as DNLOAD to block 0 and only counts once the radio is idle again.
    const auto command = [&](std::vector<uint8_t> bytes) { return c.Dnload(0, std::move(bytes)) >= 0 && waitIdle(); };
    // The command byte is followed by the 32-bit address in little-endian order. For example,
    // 0x110000 goes out as {cmd, 0x00, 0x00, 0x11, 0x00}.
    const auto withAddress = [&](uint8_t cmd, uint32_t a) {
        return command({cmd, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24)});
    };
    uint8_t model[64] = {};
    // The model buffer is zero-filled, so a reply of all NULs reads as an empty string and fails
    // the check below.
    if (!command({0x91, 0x01}) || !command({0xA2, 0x01}) || c.Upload(0, model, 64) != 64 || !waitIdle()) return 1;
    if (std::string(reinterpret_cast<char*>(model)).empty()) return 1;
    // Block numbers skip the chip gap. k = 0 gives block 2 and k = 255 gives block 257. k = 256
    // gives 2 + 256 + 832 = 1090, which is 1088 KiB past block 2 and matches chip offset 0x110000,
    // where LargerRadiosFollowTheirFacts expects the second part.
    const auto blockOf = [](size_t k) { return uint16_t(k < 256 ? 2 + k : 2 + k + 832); };
    // In read mode this is a zero-filled 832 KiB buffer. In write mode the file must be exactly
    // 851968 bytes, or the host exits with 1.
    std::vector<uint8_t> image = write ? Slurp(file) : std::vector<uint8_t>(832 * 1024);
    if (image.size() != 832 * 1024) return 1;
    if (write) {
        // Command 0x41 goes to each 64 KiB step of the two ranges the image occupies. That is four
        // addresses for 0..0x3FFFF and nine for 0x110000..0x19FFFF, which is 576 KiB, the 832 −
        // 256 KiB of the second part.
        for (uint32_t a : {0x000000u, 0x010000u, 0x020000u, 0x030000u})
            if (!withAddress(0x41, a)) return 1;
        for (uint32_t a = 0x110000; a < 0x1A0000; a += 0x10000)
            if (!withAddress(0x41, a)) return 1;
    }
    // The address pointer is set to 0 once, so every block number is counted from chip offset 0.
    if (!withAddress(0x21, 0)) return 1;
    for (size_t k = 0; k < 832; ++k) {
        if (write) {
            if (c.Dnload(blockOf(k), std::vector<uint8_t>(image.begin() + k * 1024, image.begin() + (k + 1) * 1024)) !=
                    1024 ||
                !waitIdle())
                return 1;
        } else if (c.Upload(blockOf(k), &image[k * 1024], 1024) != 1024 || c.GetStatus() != 9) {
            return 1;
        }
    }
    // The file is written only after all 832 blocks have come back, so a failed read leaves no
    // file.
    if (!write) Spit(file, image);
    // The results of this last command and status are ignored, so the exit status reflects only
    // the transfer.
    c.Dnload(0, {0x91, 0x05});
    c.GetStatus();
    return 0;
}

// argv: --client read OUT | write IN | ident | facts-read OUT | facts-write IN
int Client(int argc, char** argv) {
    // With no operation given, op stays empty and the final return gives 4.
    const std::string op = argc > 2 ? argv[2] : "";
    LibusbDfuClient c;
    // Exit codes: 3 means the radio could not be opened, 1 means an operation failed, 4 means an
    // unknown operation and 5 means the radio was still listed after the rescan wait.
    if (c.Open(op == "write" ? 1 : 0) != 0) return 3;
    if (op == "read" && argc > 3) {
        std::vector<uint8_t> memory;
        if (!c.ReadCodeplug(memory)) return 1;
        Spit(argv[3], memory);
        return 0;
    }
    if (op == "write" && argc > 3) return c.WriteCodeplug(Slurp(argv[3])) ? 0 : 1;
    if (op == "ident") {
        // Firmware-mode check through string 4, then the model name.
        unsigned char text[64] = {};
        // The return value is ignored. If the descriptor cannot be fetched, text stays zeroed and
        // the line starts with "|".
        libusb_get_string_descriptor_ascii(c.Handle(), 4, text, sizeof text);
        if (!c.Command({0xA2, 0x01})) return 1;
        uint8_t reply[32] = {};
        if (c.Upload(0, reply, 32) != 32) return 1;
        // The line is "string 4|model". ModeAndModelReachTheClient compares it literally, for
        // example "DFU Config|MD390\n".
        std::printf("%s|%s\n", text, reinterpret_cast<char*>(reply));
        return 0;
    }
    if ((op == "facts-read" || op == "facts-write") && argc > 3) return FactsHost(c, op == "facts-write", argv[3]);
    if (op == "unplug-rescan") {
        // The read dies with the radio; the same libusb context then stops listing it.
        std::vector<uint8_t> memory;
        // This only succeeds when the read fails, so the emulator must be started with
        // --unplug-after.
        if (c.ReadCodeplug(memory)) return 1;
        c.Close();
        // Rescans for up to 200 × 10 ms = 2 s before giving up with 5.
        for (int i = 0; i < 200; ++i) {
            if (c.Scan().empty()) return 0;
            usleep(10000);
        }
        return 5;
    }
    return 4;
}

// ---------------------------------------------------------------- tests

struct RunResult {
    // Stays -1 when the child did not exit normally, for example when it was killed by a signal.
    int status = -1;
    std::string out, err;
};

class RadioEmulatorTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus the test name keeps parallel runs and separate tests apart.
        // remove_all clears leftovers from an earlier crashed run.
        dir = fs::temp_directory_path() / ("qm-emu-tool-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // quillmere-radio-emulator EMULATOR_ARGS -- COMMAND, without the preload in its own environment.
    RunResult Emulate(std::vector<std::string> emulatorArgs, std::vector<std::string> command) {
        std::vector<std::string> args{ToolPath("QM_RADIO_EMULATOR_PATH")};
        args.insert(args.end(), emulatorArgs.begin(), emulatorArgs.end());
        args.push_back("--");
        args.insert(args.end(), command.begin(), command.end());
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            // The emulator tool must not load the mock-bus preload the test binary itself may run
            // under.
            unsetenv("LD_PRELOAD");
            // Both files are reused by every Emulate call and truncated here, so each RunResult
            // holds only its own run's output.
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // If execv fails, _exit(126) ends the child without running the forked copy's exit
            // handlers. Status 126 thus means the emulator itself could not start.
            execv(argv[0], argv.data());
            _exit(126);
        }
        RunResult r;
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto o = Slurp(out), e = Slurp(err);
        r.out.assign(o.begin(), o.end());
        r.err.assign(e.begin(), e.end());
        return r;
    }
    std::vector<std::string> Self(std::vector<std::string> args) {
        // Runs this same binary again through /proc/self/exe with --client first, so main hands it
        // to Client instead of gtest.
        args.insert(args.begin(), {fs::read_symlink("/proc/self/exe").string(), "--client"});
        return args;
    }

    fs::path dir;
};

TEST_F(RadioEmulatorTool, ReadsTheCodeplugOfAnRdtFileAndSavesTheState) {
    // An .rdt container: 549-byte header starting "DfuSe", the memory, a 16-byte suffix.
    const std::vector<uint8_t> memory = Pattern(kCodeplug, 9);
    // Layout: 549 header bytes starting "DfuSe", then the 0x40000 memory bytes from offset 549,
    // then 16 bytes of 0x55.
    std::vector<uint8_t> rdt(549, 0);
    std::memcpy(rdt.data(), "DfuSe", 5);
    rdt.insert(rdt.end(), memory.begin(), memory.end());
    rdt.insert(rdt.end(), 16, 0x55);
    std::memcpy(&rdt[293], "DR780\0", 6);  // the model string of an MD-380 file
    Spit(dir / "in.rdt", rdt);

    // --save-state writes codeplug.bin, spi-flash.bin and internal-flash.bin into the given folder
    // after the client ends.
    const RunResult r = Emulate({"--codeplug", (dir / "in.rdt").string(), "--save-state", (dir / "state").string()},
                          Self({"read", (dir / "read.bin").string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(dir / "read.bin"), memory);
    EXPECT_EQ(Slurp(dir / "state" / "codeplug.bin"), memory);
    const std::vector<uint8_t> spi = Slurp(dir / "state" / "spi-flash.bin");
    // Without --small-flash the chip is 16 MiB, with the codeplug at its start.
    ASSERT_EQ(spi.size(), 16u << 20);
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), spi.begin()));
    EXPECT_EQ(Slurp(dir / "state" / "internal-flash.bin").size(), 1u << 20);

    // The radio reports the model the file was made for, unless told otherwise.
    RunResult ident = Emulate({"--codeplug", (dir / "in.rdt").string()}, Self({"ident"}));
    // Without --model, the model string stored in the .rdt (offset 293) becomes the radio's reply.
    EXPECT_EQ(ident.out, "DFU Config|DR780\n") << ident.err;
    ident = Emulate({"--model", "MD390", "--codeplug", (dir / "in.rdt").string()}, Self({"ident"}));
    EXPECT_EQ(ident.out, "DFU Config|MD390\n") << ident.err;
}

TEST_F(RadioEmulatorTool, SpiFlashImageUnderneathTheCodeplug) {
    const std::vector<uint8_t> chip = Pattern(1u << 20, 4), codeplug = Pattern(kCodeplug, 5);
    Spit(dir / "chip.bin", chip);
    Spit(dir / "codeplug.bin", codeplug);
    // With --small-flash the chip is 1 MiB. /bin/true is the command, so nothing touches the radio
    // and only the loaded state is saved.
    RunResult r = Emulate({"--small-flash", "--spi-flash", (dir / "chip.bin").string(), "--codeplug",
                           (dir / "codeplug.bin").string(), "--save-state", (dir / "state").string()},
                          {"/bin/true"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<uint8_t> expected = chip;
    // --codeplug is laid over the chip image: the first 256 KiB come from the codeplug and the
    // rest from chip.bin.
    std::copy(codeplug.begin(), codeplug.end(), expected.begin());
    EXPECT_EQ(Slurp(dir / "state" / "spi-flash.bin"), expected);
    EXPECT_EQ(Slurp(dir / "state" / "codeplug.bin"), codeplug);

    // A 16 MiB image does not fit the 1 MiB chip.
    Spit(dir / "big.bin", std::vector<uint8_t>((1u << 20) + 1, 0));
    r = Emulate({"--small-flash", "--spi-flash", (dir / "big.bin").string()}, {"/bin/true"});
    // Status 2 is what every refused emulator option gives in these tests. The command is not run.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("chip image"), std::string::npos) << r.err;
}

TEST_F(RadioEmulatorTool, WriteEndsUpInTheSavedCodeplugAndSmallFlash) {
    const std::vector<uint8_t> image = Pattern(kCodeplug, 200);
    Spit(dir / "image.bin", image);
    const RunResult r = Emulate({"--small-flash", "--save-state", (dir / "state").string()},
                          Self({"write", (dir / "image.bin").string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(dir / "state" / "codeplug.bin"), image);
    EXPECT_EQ(Slurp(dir / "state" / "spi-flash.bin").size(), 1u << 20);
}

TEST_F(RadioEmulatorTool, ModeAndModelReachTheClient) {
    RunResult r = Emulate({"--firmware-mode", "--model", "DR780"}, Self({"ident"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Digital Radio Config|DR780\n");
    r = Emulate({}, Self({"ident"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "DFU Config|MD390\n");
}

// The 832 KiB radios for a host that knows only their facts: the codeplug in
// its two parts of the chip, saved as one image, the chip saved whole.
TEST_F(RadioEmulatorTool, LargerRadiosFollowTheirFacts) {
    // 851968 = 832 × 1024, the codeplug size FactsHost insists on.
    const std::vector<uint8_t> image = Pattern(851968, 77);
    Spit(dir / "image.bin", image);
    // No --codeplug is given, so only the written image ends up in the saved state.
    RunResult r = Emulate({"--model", "MD-UV390", "--save-state", (dir / "state").string()},
                          Self({"facts-write", (dir / "image.bin").string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(dir / "state" / "codeplug.bin"), image);
    const std::vector<uint8_t> chip = Slurp(dir / "state" / "spi-flash.bin");
    ASSERT_EQ(chip.size(), 16u << 20);
    // The first 0x40000 bytes sit at chip offset 0. The remaining 576 KiB sit at 0x110000, and the
    // gap between them stays 0xFF.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 0x40000, chip.begin()));
    EXPECT_TRUE(std::equal(image.begin() + 0x40000, image.end(), chip.begin() + 0x110000));
    EXPECT_TRUE(std::all_of(chip.begin() + 0x40000, chip.begin() + 0x110000, [](uint8_t b) { return b == 0xFF; }));

    // A raw image read back; the radio names the model it was told.
    r = Emulate({"--model", "dm-1701", "--codeplug", (dir / "image.bin").string()},
                Self({"facts-read", (dir / "read.bin").string()}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(dir / "read.bin"), image);
    r = Emulate({"--model", "2017"}, Self({"ident"}));
    EXPECT_EQ(r.out, "DFU Config|2017\n") << r.err;
    // A 256 KiB codeplug does not fit an 832 KiB radio.
    Spit(dir / "small.bin", Pattern(kCodeplug, 1));
    // A 256 KiB codeplug for an 832 KiB model is refused with 2 before the command runs.
    r = Emulate({"--model", "MD9600", "--codeplug", (dir / "small.bin").string()}, {"/bin/true"});
    EXPECT_EQ(r.status, 2);
}

TEST_F(RadioEmulatorTool, PassesTheExitStatusOnAndReportsBadInput) {
    // An unplug in the middle of the read fails the client, and its status comes back.
    RunResult r = Emulate({"--unplug-after", "200"}, Self({"read", (dir / "read.bin").string()}));
    EXPECT_EQ(r.status, 1);
    r = Emulate({"--stall", "3"}, Self({"ident"}));  // the first GETSTATUS stalls
    EXPECT_EQ(r.status, 1);
    // A --stall value that does not parse is refused with 2.
    r = Emulate({"--stall", "3:x"}, {"/bin/true"});
    EXPECT_EQ(r.status, 2);
    // unplug-rescan returns 0 only once the radio has left the bus.
    r = Emulate({"--unplug-after", "100"}, Self({"unplug-rescan"}));
    EXPECT_EQ(r.status, 0) << "the unplugged radio is still listed\n" << r.err;
    r = Emulate({}, {"/bin/sh", "-c", "exit 7"});
    EXPECT_EQ(r.status, 7);

    Spit(dir / "short.rdt", std::vector<uint8_t>(1000, 0));
    // A 1000-byte file is refused, and out is checked to be empty to show that "echo ran" never
    // ran.
    r = Emulate({"--codeplug", (dir / "short.rdt").string()}, {"/bin/sh", "-c", "echo ran"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("not a codeplug"), std::string::npos) << r.err;
    r = Emulate({"--codeplug", (dir / "missing.rdt").string()}, {"/bin/true"});
    EXPECT_EQ(r.status, 2);
    // A FIFO or a folder is refused at once rather than read (a FIFO would block).
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Each option is tried with both the FIFO and the folder, four runs in all.
    for (const char* option : {"--codeplug", "--spi-flash"})
        for (const auto& file : {dir / "fifo", dir}) {
            r = Emulate({option, file.string()}, {"/bin/true"});
            EXPECT_EQ(r.status, 2) << option << " " << file;
            EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        }
    r = Emulate({"--bogus"}, {"/bin/true"});
    EXPECT_EQ(r.status, 2);
    r = Emulate({}, {(dir / "no-such-program").string()});
    // 127 is the emulator's status for a command it could not run. It is kept apart from Emulate's
    // 126, which means the emulator itself failed to start.
    EXPECT_EQ(r.status, 127);
}

}  // namespace

int main(int argc, char** argv) {
    // The client role is picked before InitGoogleTest, so gtest never sees or parses the client's
    // arguments.
    if (argc > 1 && std::strcmp(argv[1], "--client") == 0) return Client(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
