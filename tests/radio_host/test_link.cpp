// The DFU engine and the link operations against the emulated radio.
#include <gtest/gtest.h>
#include <functional>
#include "radio_rig.h"

namespace {
// Lets a test rewrite the configuration descriptor the radio sends.
class TamperingBackend : public CUsbBackend {
public:
    // Wraps another backend so a test can rewrite configuration descriptors as the link reads
    // them. The wrapped backend is held by reference, so it must outlive this object.
    TamperingBackend(CUsbBackend& inner, std::function<void(uint8_t*, int)> edit) : inner_(inner), edit_(edit) {}
    std::vector<t_usb_device> Scan() override { return inner_.Scan(); }
    // Each connection the inner backend opens is wrapped with its own copy of the edit function. A
    // failed open returns null and leaves the inner backend's error in place.
    std::unique_ptr<CUsbConnection> Open(const std::string& path, UsbOpenError& error) override {
        auto connection = inner_.Open(path, error);
        if (!connection) return nullptr;
        return std::make_unique<Connection>(std::move(connection), edit_);
    }

private:
    // Owns the inner connection and forwards every request to it unchanged, except configuration
    // descriptors.
    struct Connection : CUsbConnection {
        Connection(std::unique_ptr<CUsbConnection> inner, std::function<void(uint8_t*, int)> edit)
            : inner(std::move(inner)), edit(edit) {}
        int GetDeviceDescriptor(uint8_t* b, int s) override { return inner->GetDeviceDescriptor(b, s); }
        int GetConfigDescriptor(uint8_t i, uint8_t* b, int s) override {
            // The edit runs only on a positive byte count, so error returns and empty reads reach
            // the caller untouched. The edit sees only the n bytes actually read, not the whole
            // buffer size s.
            const int n = inner->GetConfigDescriptor(i, b, s);
            if (n > 0) edit(b, n);
            return n;
        }
        int GetStringDescriptor(uint8_t i, uint16_t l, uint8_t* b, int s) override {
            return inner->GetStringDescriptor(i, l, b, s);
        }
        bool SelectInterface(uint8_t c, uint8_t i, uint8_t a) override { return inner->SelectInterface(c, i, a); }
        int ControlTransfer(uint8_t t, uint8_t r, uint16_t v, uint16_t i, uint8_t* d, uint16_t l) override {
            return inner->ControlTransfer(t, r, v, i, d, l);
        }
        std::unique_ptr<CUsbConnection> inner;
        std::function<void(uint8_t*, int)> edit;
    };
    CUsbBackend& inner_;
    std::function<void(uint8_t*, int)> edit_;
};

// Offset of the DFU functional descriptor in the emulator's configuration.
int FunctionalAt(const uint8_t* config, int size) {
    // Skips the first descriptor, whose length is config[0], then hops by each descriptor's own
    // length byte while the type byte at at+1 still lies inside size. With config[0] = 9, the
    // first candidate is offset 9.
    for (int at = config[0]; at + 1 < size; at += config[at])
        if (config[at + 1] == 0x21) return at;
    return -1;
}
} // namespace

TEST(QueryDevice, LogsWhatTheRadioIs) {
    RadioRig rig;
    ASSERT_TRUE(rig.link.QueryDevice()) << rig.LogText();
    // These are the exact lines the default emulated radio produces, blank lines included. Each
    // value line ends with a space; the descriptor strings do not.
    const std::vector<std::string> expected = {
        "",
        "Opening " + CEmulatedUsbBackend::PathOf(0) + " ",
        "",
        "block size: 1024 ",
        "",
        "vid: 0x0483 ",
        "pid: 0xDF11 ",
        "ver: 2.00 ",
        "",
        "unit is not read protected ",
        "",
        "desc 1: STMicroelectronics",
        "desc 2: Digital Radio in USB mode",
        "desc 3: EMU00000001",
        "desc 4: DFU Config",
        "desc 5: @Internal Flash  /0x08000000/03*016Ka,01*016Kg,01*064Kg,07*128Kg",
        "desc 6: @SPI Flash Codeplug /0x00000000/04*064Kg",
        "",
        "SPI flash chip: 16777216 bytes, W25Q128FV",
        "",
    };
    EXPECT_EQ(rig.log, expected);
    EXPECT_TRUE(rig.link.IsBusy());   // the caller closes the radio
    EXPECT_TRUE(rig.link.IsNormalUserMode());
    // The block size and the transfer buffer both come out at 1024 bytes, and two alternate
    // settings are counted.
    EXPECT_EQ(rig.link.state.block_size, 1024u);
    EXPECT_EQ(rig.link.state.transfer_buffer.size(), 1024u);
    EXPECT_EQ(rig.link.state.alternate_count, 2u);
    EXPECT_FALSE(rig.link.QueryDevice());   // already open
    // CloseLink frees the transfer buffer as well as the device.
    rig.link.CloseLink(true);
    EXPECT_FALSE(rig.link.IsBusy());
    EXPECT_TRUE(rig.link.state.transfer_buffer.empty());
}

TEST(QueryDevice, TellsTheModesAndChipsApart) {
    // Each case sets one emulator option and the read protection. It then states whether the radio
    // counts as in normal user mode, which chip line appears and which protection line is logged.
    struct Case { EmulatedRadioOptions options; bool readProtected; bool normal; std::string chipLine; std::string protection; };
    EmulatedRadioOptions firmware;
    firmware.firmwareMode = true;
    EmulatedRadioOptions small;
    small.smallFlash = true;
    const Case cases[] = {
        {firmware, false, false, "", "unit is not read protected "},
        {small, false, true, "SPI flash chip: 1048576 bytes, W25Q80BL", "unit is not read protected "},
        {{}, true, true, "SPI flash chip: 16777216 bytes, W25Q128FV", "unit is READ PROTECTED "},
    };
    for (const Case& c : cases) {
        RadioRig rig(c.options);
        rig.radio.ReadProtected(c.readProtected);
        ASSERT_TRUE(rig.link.QueryDevice()) << rig.LogText();
        EXPECT_EQ(rig.link.IsNormalUserMode(), c.normal) << rig.LogText();
        EXPECT_TRUE(rig.Logged(c.protection)) << rig.LogText();
        EXPECT_EQ(rig.link.state.read_protected, c.readProtected);
        // A radio in firmware mode reports no SPI flash: the size stays 0 and no chip line is
        // logged at all.
        if (c.chipLine.empty()) {
            EXPECT_EQ(rig.link.state.spi_flash_size, 0);
            for (const auto& line : rig.log) EXPECT_EQ(line.find("SPI flash chip"), std::string::npos);
        } else {
            EXPECT_TRUE(rig.Logged(c.chipLine)) << rig.LogText();
        }
        // Each iteration closes its own link before its rig is destroyed.
        rig.link.CloseLink(true);
    }
}

TEST(QueryDevice, NormalUserModeIsTheDfuConfigString) {
    RadioRig rig;
    // IsNormalUserMode reads only descriptor string index 3, logged as desc 4. It matches "dfu
    // config" case-insensitively anywhere in the text, so surrounding letters still match and an
    // empty string does not.
    const std::pair<std::string, bool> cases[] = {
        {"desc 4: DFU Config", true}, {"desc 4: dfu CONFIG", true}, {"desc 4: xDfU cOnFiGx", true},
        {"desc 4: Digital Radio Config", false}, {"", false},
    };
    for (const auto& [text, normal] : cases) {
        rig.link.state.descriptor_strings[3] = text;
        EXPECT_EQ(rig.link.IsNormalUserMode(), normal) << text;
    }
}

TEST(QueryDevice, ReportsTheDfuDescriptorValues) {
    struct Case { uint16_t transferSize; uint16_t version; std::vector<std::string> present; std::vector<std::string> absent; };
    // In the first case, a transfer size of 0 is logged as invalid, yet the block size still ends
    // up 1024 and the vid line follows. In the second, version 0x0100 is logged as bad and the vid
    // line is skipped. In the third, version 0 skips that line with no error, and the query still
    // reaches the protection line.
    const Case cases[] = {
        {0, 0x011A, {" invalid block size ", "block size: 1024 ", "vid: 0x0483 "}, {}},
        {1024, 0x0100, {"Bad DFU protocol version. Should be 1.1A "}, {"vid: 0x0483 "}},
        {1024, 0, {"unit is not read protected "}, {"vid: 0x0483 ", "Bad DFU protocol version. Should be 1.1A "}},
    };
    for (const Case& c : cases) {
        RadioRig rig;
        // The edit captures the current case by reference; it is only used inside this iteration,
        // while c is alive.
        TamperingBackend backend(rig.backend, [&](uint8_t* config, int size) {
            const int at = FunctionalAt(config, size);
            if (at < 0) return;
            // Writes the transfer size into bytes 5 and 6 and the version into bytes 7 and 8 of
            // the functional descriptor, low byte first.
            config[at + 5] = uint8_t(c.transferSize);
            config[at + 6] = uint8_t(c.transferSize >> 8);
            config[at + 7] = uint8_t(c.version);
            config[at + 8] = uint8_t(c.version >> 8);
        });
        // This is a second link over the tampering backend. It shares the rig's clock and log
        // hook, so rig.log and rig.Logged see its lines. It must scan and select a device before
        // it can query.
        CRadioLink link(backend, rig.clock);
        link.hooks.log = rig.link.hooks.log;
        link.ScanDevices();
        link.SelectDevice();
        ASSERT_TRUE(link.QueryDevice()) << rig.LogText();
        EXPECT_EQ(link.state.block_size, 1024u);
        EXPECT_EQ(link.state.transfer_buffer.size(), 1024u);
        for (const auto& line : c.present) EXPECT_TRUE(rig.Logged(line)) << line << "\n" << rig.LogText();
        for (const auto& line : c.absent) EXPECT_FALSE(rig.Logged(line)) << line << "\n" << rig.LogText();
        link.CloseLink(true);
    }
}

TEST(QueryDevice, FailsCleanlyWhenTheRadioCannotBeUsed) {
    {
        RadioRig rig;
        // With access denied the open fails. The third log line reports it, the fourth names the
        // udev rules file, and the link is left idle.
        rig.backend.denyAccess = true;
        EXPECT_FALSE(rig.link.QueryDevice());
        EXPECT_FALSE(rig.link.IsBusy());
        ASSERT_GE(rig.log.size(), 4u);
        EXPECT_EQ(rig.log[2], " open failed ");
        EXPECT_NE(rig.log[3].find("60-quillmere-dfu.rules"), std::string::npos);
    }
    {
        RadioRig rig;
        // No functional descriptor at all.
        TamperingBackend backend(rig.backend, [](uint8_t* config, int size) {
            const int at = FunctionalAt(config, size);
            // Changing the descriptor's type byte makes it unfindable, so QueryDevice fails after
            // the open.
            if (at >= 0) config[at + 1] = 0x22;
        });
        CRadioLink link(backend, rig.clock);
        link.hooks.log = rig.link.hooks.log;
        link.ScanDevices();
        link.SelectDevice();
        EXPECT_FALSE(link.QueryDevice());
        EXPECT_EQ(rig.log.back(), " get dfu descriptor failed ");
        EXPECT_TRUE(link.IsBusy());   // still open: the caller closes it
        link.CloseLink(true);
        EXPECT_FALSE(link.IsBusy());
    }
    {
        RadioRig rig;
        // With one radio attached, the query fails before it logs anything.
        rig.link.selectedIndex = 3;   // names no entry
        EXPECT_FALSE(rig.link.QueryDevice());
        EXPECT_TRUE(rig.log.empty());
    }
    // Unplugged after every possible number of transfers: never hangs, never crashes.
    for (int after = 0; after < 60; ++after) {
        // Each cut-off point from 0 to 59 transfers is tried. The manual clock staying under 1000
        // s shows that no wait ran on to its full length.
        RadioRig rig;
        rig.radio.UnplugAfterTransfers(after);
        rig.link.QueryDevice();
        rig.link.CloseLink(true);
        EXPECT_FALSE(rig.link.IsBusy());
        EXPECT_LT(rig.clock.Seconds(), 1000.0) << after;
    }
}

TEST(WaitUntilIdle, GivesUpAfterItsTimeout) {
    RadioRig rig;
    ASSERT_TRUE(rig.link.QueryDevice());
    // With a radio that never goes idle, SendCommand gives up after 500 simulated seconds and
    // SelectAndWait after 100, each within one second of its limit. The clock is manual, so these
    // waits cost no real time.
    rig.radio.NeverIdle(true);
    double start = rig.clock.Seconds();
    EXPECT_FALSE(rig.link.SendCommand(0x91, 0x01));
    EXPECT_GE(rig.clock.Seconds() - start, 500.0);
    EXPECT_LT(rig.clock.Seconds() - start, 501.0);
    start = rig.clock.Seconds();
    EXPECT_FALSE(rig.link.SelectAndWait(0, 0, 0));
    EXPECT_GE(rig.clock.Seconds() - start, 100.0);
    EXPECT_LT(rig.clock.Seconds() - start, 101.0);
    rig.link.CloseLink(true);
}

TEST(WaitUntilIdle, ABusyRadioIsVisiblyWaitedFor) {
    RadioRig rig;
    std::vector<double> notices;   // elapsed seconds of each call; -1 when the wait ended
    // The hook receives the elapsed seconds and the timeout; only the elapsed value is recorded.
    rig.link.hooks.waiting = [&](double elapsed, double timeout) {
        EXPECT_EQ(timeout, CRadioLink::kSelectTimeout);
        notices.push_back(elapsed);
    };
    ASSERT_TRUE(rig.link.QueryDevice());
    EXPECT_TRUE(notices.empty()) << "a radio that answers at once is not reported as busy";
    const size_t logBefore = rig.log.size();
    rig.radio.NeverIdle(true);
    EXPECT_FALSE(rig.link.SelectAndWait(0, 0, 0));

    // The last entry is the -1 that ends the wait. Each earlier notice must come within
    // kWaitNoticeInterval, plus 0.1 s of slack, of the one before it, starting from 0. The final
    // real notice must lie within one interval of the timeout.
    ASSERT_GE(notices.size(), 20u);
    EXPECT_EQ(notices.back(), -1);
    double last = 0;
    for (size_t i = 0; i + 1 < notices.size(); ++i) {
        EXPECT_LE(notices[i] - last, CRadioLink::kWaitNoticeInterval + 0.1) << i;
        last = notices[i];
    }
    EXPECT_GE(CRadioLink::kSelectTimeout - last, 0.0);
    EXPECT_LE(CRadioLink::kSelectTimeout - last, CRadioLink::kWaitNoticeInterval + 0.1);
    // One log line with each notice.
    EXPECT_EQ(rig.log.size() - logBefore, notices.size() - 1);
    // The first notice line gives its elapsed time against the 100 s timeout.
    EXPECT_EQ(rig.log[logBefore], " the radio is busy: still waiting for it (5 of 100 s) ");
    rig.link.CloseLink(true);
}

TEST(WaitUntilIdle, AManifestStateEndsTheWaitAndFreesTheLink) {
    RadioRig rig;
    ASSERT_TRUE(rig.link.QueryDevice());
    // A zero-length download makes the emulated radio manifest. The wait sees that state, returns
    // false and closes the link without running to its timeout.
    ASSERT_EQ(rig.link.Engine().Download(nullptr, 0, 0), USBDEV_OK);   // DFU leave
    EXPECT_FALSE(rig.link.WaitUntilIdle(500));
    EXPECT_FALSE(rig.link.IsBusy());
    EXPECT_LT(rig.clock.Seconds(), 10.0);
    EXPECT_EQ(rig.radio.ManifestCount(), 1);
}

TEST(WaitUntilIdle, AStalledOrErroredRequestFailsAtOnce) {
    RadioRig rig;
    ASSERT_TRUE(rig.link.QueryDevice());
    // A stalled DNLOAD makes SendCommand fail at once rather than wait.
    rig.radio.StallRequest(TSTDFU::DFU_DNLOAD);
    EXPECT_FALSE(rig.link.SendCommand(0x91, 0x01));
    rig.radio.ForceError(EmulatedRadio::errTARGET);
    EXPECT_FALSE(rig.link.SetAddressPointer(0));   // the radio stalls into dfuERROR
    // The engine clears the error at the next wait and goes on.
    EXPECT_TRUE(rig.link.SelectAndWait(0, 0, 0));
    // Both failures were immediate: the clock shows that no timeout was waited out.
    EXPECT_LT(rig.clock.Seconds(), 10.0);
    rig.link.CloseLink(true);
}

// A request the radio refuses when it carries it out (reported in the first
// status after it) is a failure, and the radio is left ready for the next one.
TEST(WaitUntilIdle, ARequestRefusedAtItsStatusFails) {
    RadioRig rig;
    ASSERT_TRUE(rig.link.QueryDevice());
    std::vector<uint8_t> block(1024, 0x00);
    ASSERT_TRUE(rig.link.SetAddressPointer(0));
    // The radio refuses the download in its first status after it, so the call fails.
    EXPECT_FALSE(rig.link.DownloadAndWait(block.data(), uint16_t(block.size()), 2))
        << "a write without the 0x91 0x01 handshake is refused by the radio";
    // The first byte of codeplug memory keeps its erased value 0xFF, so nothing of the block
    // landed.
    EXPECT_EQ(rig.radio.CodeplugMemory()[0], 0xFF);
    // After the refusal, the radio accepts the handshake and a select again.
    EXPECT_TRUE(rig.link.SendCommand(0x91, 0x01));
    EXPECT_TRUE(rig.link.SelectAndWait(0, 0, 0));
    rig.link.CloseLink(true);
}

TEST(RebootDevice, LeavesDfuAndClosesTheLink) {
    RadioRig rig;
    ASSERT_TRUE(rig.link.QueryDevice());
    rig.log.clear();
    EXPECT_TRUE(rig.link.RebootDevice());
    // RebootDevice logs exactly these two lines, closes the link and makes the radio manifest
    // once.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"rebooting the radio ..", " done "}));
    EXPECT_FALSE(rig.link.IsBusy());
    EXPECT_EQ(rig.radio.ManifestCount(), 1);

    RadioRig fresh;
    // With no selected path there is no radio to reboot, so the call returns false.
    fresh.link.state.selected_device_path.clear();
    EXPECT_FALSE(fresh.link.RebootDevice());
}

TEST(RebootAfterOperation, SendsTheRebootCommandAndCloses) {
    RadioRig rig;
    ASSERT_TRUE(rig.link.QueryDevice());
    rig.link.SetProgress(120);
    rig.log.clear();
    rig.link.RebootAfterOperation();
    // Unlike RebootDevice, the first line here ends with a space. The progress is reset to 0 and
    // the link is closed.
    EXPECT_EQ(rig.log, (std::vector<std::string>{"rebooting the radio .. ", " done "}));
    EXPECT_EQ(rig.link.Progress(), 0);
    EXPECT_FALSE(rig.link.IsBusy());
}

TEST(Progress, ClampsAndScalesToTwoHundred) {
    RadioRig rig;
    // Only changes are reported, on a 0..200 scale. 250 clamps to 200, and the repeated 200 is
    // dropped. -5 clamps to 0. 1 of 3 gives 200*1/3 = 66 by integer division. A total of 0 is
    // ignored. 9 of 4 gives 450, which clamps to 200.
    rig.link.SetProgress(250);
    rig.link.SetProgress(200);   // unchanged: not reported again
    rig.link.SetProgress(-5);
    rig.link.SetProgressFraction(1, 3);
    rig.link.SetProgressFraction(7, 0);   // no total: ignored
    rig.link.SetProgressFraction(9, 4);
    EXPECT_EQ(rig.progress, (std::vector<int>{200, 0, 66, 200}));
}

TEST(ScanIfIdle, IsSkippedWhileARadioIsInUse) {
    RadioRig rig;
    rig.link.deviceList.clear();
    // Holding the window lock stands for a running job, so the scan is skipped and the cleared
    // list stays empty.
    ASSERT_TRUE(rig.link.WindowLock().TryLock());   // a job holds the lock
    EXPECT_FALSE(rig.link.ScanIfIdle());
    EXPECT_TRUE(rig.link.deviceList.empty());
    rig.link.WindowLock().Unlock();
    EXPECT_TRUE(rig.link.ScanIfIdle());
    ASSERT_EQ(rig.link.deviceList.size(), 1u);

    ASSERT_TRUE(rig.link.SelectDevice());
    ASSERT_TRUE(rig.link.QueryDevice());             // a radio is open
    rig.link.deviceList.clear();
    // An open radio also makes the scan skip, until CloseLink frees the link.
    EXPECT_FALSE(rig.link.ScanIfIdle());
    EXPECT_TRUE(rig.link.deviceList.empty());
    rig.link.CloseLink(true);
    EXPECT_TRUE(rig.link.ScanIfIdle());
    EXPECT_EQ(rig.link.deviceList.size(), 1u);
}

TEST(ScanUsbDevices, ListsOnlyPresentRadios) {
    EmulatedRadio first, second;
    CEmulatedUsbBackend backend;
    backend.Attach(&first);
    backend.Attach(&second);
    std::vector<t_usb_device> list;
    // Each scan replaces the list, and member_index is the radio's place on the backend.
    ScanUsbDevices(backend, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].device_path, CEmulatedUsbBackend::PathOf(1));
    EXPECT_EQ(list[1].member_index, 1u);
    first.Unplug();
    // After the first radio is unplugged, the second keeps its path PathOf(1) but moves to list
    // position 0.
    ScanUsbDevices(backend, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].device_path, CEmulatedUsbBackend::PathOf(1));
}
