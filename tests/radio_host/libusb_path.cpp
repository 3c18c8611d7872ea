// The jobs through the real libusb backend, with the emulated radio on a mock
// USB bus (umockdev) in this process; CTest runs this preloaded.
#include <gtest/gtest.h>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "radio/manual_clock.h"
#include "radio/emulator/radio_testbed.h"
#include "radio/libusb_backend.h"
#include <libusb.h>
#include "radio/radio_jobs.h"
#include "test_pattern.h"

namespace {
// Fixture that puts one emulated radio on the mock bus and drives it with a CRadioLink over the
// libusb backend. The link's log hook stores every line, so tests can look for exact entries.
class OverLibusb : public ::testing::Test {
protected:
    // The options reach the emulated radio before the testbed is built on it. Members are
    // initialised in declaration order, and radio is declared before testbed.
    explicit OverLibusb(EmulatedRadioOptions options = {}) : radio(options) {}
    void SetUp() override {
        // The ASSERT stops the test body from running when the mock bus could not be set up, and
        // the testbed's error text is shown.
        ASSERT_TRUE(testbed.Ok()) << testbed.Error();
        backend = std::make_unique<CLibUsbBackend>();   // after the testbed: libusb must see its bus
        // The link holds references to backend and clock, so TearDown releases it before the
        // backend.
        link = std::make_unique<CRadioLink>(*backend, clock);
        link->hooks.log = [this](const std::string& line) { log.push_back(line); };
        // The scan fills deviceList, which every test then reads or selects from.
        link->ScanDevices();
    }
    void TearDown() override {
        // Link and backend are released before the testbed is checked, so the counts below also
        // cover what they send while closing.
        link.reset();
        backend.reset();
        const auto unhandled = testbed.UnhandledIoctls();
        // gtest builds the streamed message only when the expectation fails. So front() is reached
        // only for a non-empty list, and the first unhandled ioctl is printed in hex.
        EXPECT_TRUE(unhandled.empty()) << std::hex << unhandled.front();
        EXPECT_EQ(testbed.ImplicitClaims(), 0) << "a request went to an interface that was not claimed";
    }
    // Whole-line match: a log line that only contains the text does not count.
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Each line is wrapped in brackets so that the leading and trailing spaces many expected lines
    // carry are visible in failure output.
    std::string LogText() const {
        std::string all;
        for (const auto& line : log) all += "[" + line + "]\n";
        return all;
    }

    // Order matters: radio, then the testbed built on it, then backend, clock and link. ui must
    // come before common, which is given its address.
    EmulatedRadio radio;
    RadioTestbed testbed{radio};
    std::unique_ptr<CLibUsbBackend> backend;
    CManualClock clock;
    std::unique_ptr<CRadioLink> link;
    CScriptedUserInterface ui;
    CCommon common{&ui};
    std::vector<std::string> log;
};

// The same fixture, with the emulated radio started in firmware mode; WritesFirmware needs that
// mode.
class OverLibusbFirmwareMode : public OverLibusb {
protected:
    // Static, so it can be called in the base-class initialiser before the derived object is fully
    // built.
    static EmulatedRadioOptions Options() {
        EmulatedRadioOptions o;
        o.firmwareMode = true;
        return o;
    }
    OverLibusbFirmwareMode() : OverLibusb(Options()) {}
};
} // namespace

TEST_F(OverLibusb, FindsAndQueriesTheRadio) {
    ASSERT_EQ(link->deviceList.size(), 1u);
    const std::string path = link->deviceList[0].device_path;
    // rfind at position 0 only tests for a prefix; what follows "#1-" is the port path the mock
    // bus gives the device.
    EXPECT_EQ(path.rfind("usb#vid_0483&pid_df11#1-", 0), 0u) << path;
    int vid = 0, pid = 0;
    ParseVidPid(path, vid, pid);
    EXPECT_EQ(vid, 0x0483);
    EXPECT_EQ(pid, 0xDF11);
    EXPECT_FALSE(link->deviceList[0].location.empty());

    ASSERT_TRUE(link->SelectDevice());
    // The query's log lines are then compared whole, trailing spaces included.
    ASSERT_TRUE(QueryRadio(*link).ok) << LogText();
    for (const char* line : {"block size: 1024 ", "vid: 0x0483 ", "pid: 0xDF11 ", "unit is not read protected ",
                             "desc 4: DFU Config", "SPI flash chip: 16777216 bytes, W25Q128FV"})
        EXPECT_TRUE(Logged(line)) << line << "\n" << LogText();
    // No job may leave the link marked busy.
    EXPECT_FALSE(link->IsBusy());
}

TEST_F(OverLibusb, ReadsAndWritesTheCodeplug) {
    const auto memory = Pattern(0x40000, 1);
    testbed.WithRadio([&](EmulatedRadio& r) { r.CodeplugMemory() = memory; });
    ASSERT_TRUE(link->SelectDevice());
    // Slot 0 receives the read. The image is the radio memory behind a kHeaderSize header, so
    // comparisons start at image.begin() + kHeaderSize.
    ASSERT_TRUE(ReadCodeplugFromRadio(*link, common, 0, ui).ok) << LogText();
    const auto& image = common.slotList[0].image;
    ASSERT_EQ(image.size(), kImageSize256);
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), image.begin() + kHeaderSize));
    EXPECT_EQ(common.slotList[0].model, MODEL_MD390);

    // The radio rebooted; write another image back into it.
    link->ScanDevices();
    // SelectDevice works from the list the scan just rebuilt.
    ASSERT_TRUE(link->SelectDevice());
    const auto other = Pattern(0x40000, 2);
    // Only the memory part after the header is replaced, so the header read from the radio is
    // written back unchanged.
    std::copy(other.begin(), other.end(), common.slotList[0].image.begin() + kHeaderSize);
    ASSERT_TRUE(WriteCodeplugToRadio(*link, common, 0, ui).ok) << LogText();
    // The check runs inside WithRadio, the way each test here reaches the emulated radio's state.
    testbed.WithRadio([&](EmulatedRadio& r) { EXPECT_EQ(r.CodeplugMemory(), other); });
}

TEST_F(OverLibusb, AFaultEndsTheJobAndLeavesTheProgramUsable) {
    ASSERT_TRUE(link->SelectDevice());
    testbed.WithRadio([](EmulatedRadio& r) { r.StallRequest(2, 40); });   // a block upload stalls
    EXPECT_FALSE(ReadCodeplugFromRadio(*link, common, 0, ui).ok);
    // The user sees only the job's box message; the detail is in the log line checked next.
    EXPECT_EQ(ui.lastMessage, "Failed to read the codeplug.");
    EXPECT_TRUE(Logged(" error: reading block ")) << LogText();
    // A failed read leaves slot 0 empty rather than holding a partial image.
    EXPECT_TRUE(common.slotList[0].Empty());
    EXPECT_FALSE(link->IsBusy());

    // Unplugged in the middle of a read.
    log.clear();
    // The failed job ended with a reboot, so the bus is scanned again before selecting.
    link->ScanDevices();
    ASSERT_TRUE(link->SelectDevice());
    testbed.WithRadio([](EmulatedRadio& r) { r.UnplugAfterTransfers(300); });
    EXPECT_FALSE(ReadCodeplugFromRadio(*link, common, 0, ui).ok);
    EXPECT_TRUE(common.slotList[0].Empty());
    EXPECT_FALSE(link->IsBusy());
    // Still listed on the bus, but libusb found it gone: the log says so and
    // does not claim a reboot.
    EXPECT_TRUE(Logged(CRadioLink::kJobRadioGone)) << LogText();
    const auto reboot = std::find(log.begin(), log.end(), "rebooting the radio .. ");
    ASSERT_NE(reboot, log.end()) << LogText();
    // Checked before the dereference below. The line right after the reboot notice must be
    // kRebootRadioGone.
    ASSERT_NE(reboot + 1, log.end());
    EXPECT_EQ(*(reboot + 1), CRadioLink::kRebootRadioGone) << LogText();
    // The testbed removes the unplugged device from the bus, after which a scan finds nothing.
    EXPECT_TRUE(testbed.RemoveIfUnplugged());
    link->ScanDevices();
    EXPECT_TRUE(link->deviceList.empty());
}

// The radio answers a block read with dfuERROR: the job ends with its log line
// and box, the slot stays empty, and the next job on the same radio works.
TEST_F(OverLibusb, ADfuErrorEndsTheJobAndTheNextOneWorks) {
    const auto memory = Pattern(0x40000, 4);
    testbed.WithRadio([&](EmulatedRadio& r) {
        r.CodeplugMemory() = memory;
        // Past the query (4 downloads and uploads) and the handshake (12): block 52.
        r.ForceError(EmulatedRadio::errTARGET, 66);
    });
    ASSERT_TRUE(link->SelectDevice());
    EXPECT_FALSE(ReadCodeplugFromRadio(*link, common, 0, ui).ok);
    EXPECT_EQ(ui.lastMessage, "Failed to read the codeplug.");
    // The failure line is found by its exact text, and the reboot notice must follow it directly.
    const auto failed = std::find(log.begin(), log.end(), " error: reading block ");
    ASSERT_NE(failed, log.end()) << LogText();
    EXPECT_EQ(*(failed + 1), "rebooting the radio .. ") << LogText();
    EXPECT_TRUE(common.slotList[0].Empty());
    EXPECT_FALSE(link->IsBusy());
    // A zero count shows that the failed job released every hold it took on the window lock.
    EXPECT_EQ(link->WindowLock().Count(), 0);

    link->ScanDevices();
    ASSERT_TRUE(link->SelectDevice());
    // After a rescan, the same radio serves a full read of the memory set at the start.
    ASSERT_TRUE(ReadCodeplugFromRadio(*link, common, 0, ui).ok) << LogText();
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), common.slotList[0].image.begin() + kHeaderSize));
}

TEST_F(OverLibusb, RebootsTheRadio) {
    ASSERT_TRUE(link->SelectDevice());
    const RadioJobResult result = RebootRadio(*link);
    ASSERT_TRUE(result.ok);
    // The whole log, in order, is exactly these two lines.
    EXPECT_EQ(log, (std::vector<std::string>{"rebooting the radio ..", " done "}));
    testbed.WithRadio([](EmulatedRadio& r) { EXPECT_EQ(r.ManifestCount(), 1); });
    EXPECT_FALSE(link->IsBusy());
    // CManualClock advances on each sleep, so the pause shows in Seconds() without the test
    // waiting.
    EXPECT_GE(clock.Seconds(), 5.0);   // the pause after the reboot
}

// Another program holds the radio: the query says so, and works once it is let go.
TEST_F(OverLibusb, TellsWhenAnotherProgramHoldsTheRadio) {
    // A separate libusb context in this process opens the same device and claims interface 0. The
    // link's own attempt to select the configuration then fails.
    libusb_context* other = nullptr;
    ASSERT_EQ(libusb_init(&other), 0);
    libusb_device_handle* holder = libusb_open_device_with_vid_pid(other, 0x0483, 0xDF11);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(libusb_claim_interface(holder, 0), 0);

    ASSERT_TRUE(link->SelectDevice());
    EXPECT_FALSE(QueryRadio(*link).ok);
    const auto failed = std::find(log.begin(), log.end(), " error: select current config ");
    ASSERT_NE(failed, log.end()) << LogText();
    ASSERT_NE(failed + 1, log.end()) << LogText();
    EXPECT_EQ(*(failed + 1), " the radio is in use by another program ");
    EXPECT_FALSE(link->IsBusy());

    // Releasing the interface, closing the handle and ending the other context frees the radio.
    // The already selected link then queries without a new scan or select.
    libusb_release_interface(holder, 0);
    libusb_close(holder);
    libusb_exit(other);
    log.clear();
    EXPECT_TRUE(QueryRadio(*link).ok) << LogText();
    EXPECT_FALSE(Logged(" the radio is in use by another program "));
}

// Fixture whose emulated radio has the smaller SPI flash chip.
class OverLibusbSmallFlash : public OverLibusb {
protected:
    static EmulatedRadioOptions Options() {
        EmulatedRadioOptions o;
        o.smallFlash = true;
        return o;
    }
    OverLibusbSmallFlash() : OverLibusb(Options()) {}
};

TEST_F(OverLibusbSmallFlash, ReadsTheSpiFlashOut) {
    testbed.WithRadio([](EmulatedRadio& r) {
        r.SpiFlash() = Pattern(r.SpiFlash().size(), 5);
        r.CodeplugMemory() = Pattern(0x40000, 6);
    });
    // The chip image is captured before the job; it is what the saved file must equal.
    const auto chip = testbed.WithRadio([](EmulatedRadio& r) { return r.SpiFlashImage(); });
    // mkdtemp overwrites the six X's in place, so the template must be a writable array.
    char folder[] = "/tmp/qm_flash_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string name = std::string(folder) + "/flash.bin";

    ASSERT_TRUE(link->SelectDevice());
    // The job calls the lambda to ask for the file name.
    const RadioJobResult result = SaveSpiFlashToFile(*link, ui, [&] { return name; });
    std::vector<uint8_t> saved;
    if (FILE* file = std::fopen(name.c_str(), "rb")) {
        // The buffer is one byte larger than the chip, so an oversized file shows as a size
        // mismatch instead of being cut to fit. The second resize keeps only what fread delivered.
        saved.resize(chip.size() + 1);
        saved.resize(std::fread(saved.data(), 1, saved.size(), file));
        std::fclose(file);
    }
    // Cleanup comes before the ASSERTs, so a failing assertion does not leave the file and folder
    // behind.
    std::remove(name.c_str());
    rmdir(folder);
    ASSERT_TRUE(result.ok) << LogText();
    EXPECT_TRUE(Logged("SPI flash chip: 1048576 bytes, W25Q80BL")) << LogText();
    EXPECT_TRUE(Logged("reading SPI flash chip .. 00000000 1048576 ")) << LogText();
    EXPECT_TRUE(saved == chip) << "saved " << saved.size() << " bytes";
    EXPECT_FALSE(link->IsBusy());
}

TEST_F(OverLibusbFirmwareMode, WritesFirmware) {
    const auto payload = Pattern(0x5000, 3);
    // The file is a 256-byte header padded with 0xFF, then the payload, then a 256-byte footer.
    std::vector<uint8_t> file(256, 0xFF);
    std::memcpy(&file[0], "OutSecurityBin\0\0", 16);
    const uint8_t jst[16] = {'J', 'S', 'T', '5', '1', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(&file[16], jst, 16);
    const uint8_t foo[16] = {0x30, 0x02, 0x00, 0x30, 0x00, 0x40, 0x00, 0x47};
    std::memcpy(&file[32], foo, 16);
    // Three 32-bit words at offset 124: 1, the address the payload must land at, and the payload
    // length (0x5000).
    const uint32_t header[3] = {1, 0x0800C000, uint32_t(payload.size())};
    std::memcpy(&file[124], header, sizeof header);   // little-endian host
    file.insert(file.end(), payload.begin(), payload.end());
    std::vector<uint8_t> footer(256, 0xFF);
    // The footer's last 16 bytes, from offset 240 to 255, hold the end marker.
    std::memcpy(&footer[240], "OutputBinDataEnd", 16);
    file.insert(file.end(), footer.begin(), footer.end());
    char name[] = "/tmp/qm_fw_XXXXXX.bin";
    // The suffix length of 4 keeps ".bin" after the random part; the firmware job refuses other
    // file types.
    const int fd = mkstemps(name, 4);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, file.data(), file.size()), ssize_t(file.size()));
    close(fd);

    ASSERT_TRUE(link->SelectDevice());
    const RadioJobResult result = WriteFirmwareFromFile(*link, ui, name);
    // The file is removed before the ASSERT, so a failed job does not leave it behind.
    std::remove(name);
    ASSERT_TRUE(result.ok) << LogText();
    testbed.WithRadio([&](EmulatedRadio& r) {
        const auto& flash = r.InternalFlash();
        // The offset into the internal flash vector is the target address minus the flash base.
        const size_t at = 0x0800C000 - EmulatedRadio::kInternalFlashBase;
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), flash.begin() + at));
        EXPECT_EQ(r.ManifestCount(), 1);
    });
}
