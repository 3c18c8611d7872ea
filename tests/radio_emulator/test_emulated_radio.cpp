// The emulated radio against the DFU 1.1 / DfuSe rules and the radio's own commands.
#include "tests/radio_emulator/dfu_host.h"
#include "tests/radio_host/test_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <numeric>
#include <string>

namespace {

using R = EmulatedRadio;
constexpr int kStall = R::kStall;

std::string AsciiOf(const std::vector<uint8_t>& descriptor) {
    std::string s;
    // A string descriptor is bLength and bDescriptorType, then UTF-16LE units; taking the low byte
    // of each unit gives the ASCII text, and the i + 1 bound drops a trailing odd byte.
    for (size_t i = 2; i + 1 < descriptor.size(); i += 2) s += char(descriptor[i]);
    return s;
}

// ---------------------------------------------------------------- state machine table

struct Transition {
    const char* name;
    // Runs first on a freshly built radio, so the request always starts from a known state.
    std::function<void(DfuHost&)> reach;    // brings the radio into the starting state
    std::function<int(DfuHost&)> request;   // the request under test
    // When set, the request must return exactly kStall; otherwise any non-negative result passes.
    bool stalls;
    R::State after;
    R::Status status;
};

void ToIdle(DfuHost&) {}
// The DNLOAD leaves dfuDNLOAD-SYNC, the first GETSTATUS reports dfuDNBUSY and the second lands in
// dfuDNLOAD-IDLE.
void ToDnloadIdle(DfuHost& h) {
    h.Dnload(0, DfuHost::WithAddress(0x21, 0));
    h.GetStatus();
    h.GetStatus();
}
void ToDnloadSync(DfuHost& h) { h.Dnload(0, DfuHost::WithAddress(0x21, 0)); }
// A full 1024-byte UPLOAD of block 2 after the pointer is set leaves dfuUPLOAD-IDLE, while a short
// reply would end the upload instead.
void ToUploadIdle(DfuHost& h) {
    h.SetAddress(0);
    h.Upload(2, 1024);
}
// bRequest 0x55 is no DFU request, so the radio stalls and enters dfuERROR.
void ToError(DfuHost& h) { h.r.ControlTransfer(0x21, 0x55, 0, 0, nullptr, 0); }
void ToManifestSync(DfuHost& h) { h.Dnload(0, {}); }

// A DfuSe set-pointer command on block 0, used as an ordinary download.
int Dnload(DfuHost& h) { return h.Dnload(0, DfuHost::WithAddress(0x21, 0x100)); }
int ZeroDnload(DfuHost& h) { return h.Dnload(0, {}); }
// Block 0 with no pending query returns the 4-byte command list, a short frame, so the state stays
// dfuIDLE.
int Upload(DfuHost& h) { return h.Upload(0, 32); }
int ClrStatus(DfuHost& h) { return h.ClrStatus(); }
int Abort(DfuHost& h) { return h.Abort(); }
int GetState(DfuHost& h) { return h.GetState(); }

const Transition kTransitions[] = {
    {"idle: dnload starts a download", ToIdle, Dnload, false, R::dfuDNLOAD_SYNC, R::OK},
    {"idle: zero-length dnload begins manifestation", ToIdle, ZeroDnload, false, R::dfuMANIFEST_SYNC, R::OK},
    {"idle: upload of the command list is a short frame", ToIdle, Upload, false, R::dfuIDLE, R::OK},
    {"idle: abort stays idle", ToIdle, Abort, false, R::dfuIDLE, R::OK},
    {"idle: clrstatus is tolerated", ToIdle, ClrStatus, false, R::dfuIDLE, R::OK},
    {"idle: getstate answers", ToIdle, GetState, false, R::dfuIDLE, R::OK},
    {"idle: unknown request", ToIdle, [](DfuHost& h) { return h.r.ControlTransfer(0x21, 0x55, 0, 0, nullptr, 0); },
     true, R::dfuERROR, R::errSTALLEDPKT},
    {"idle: dnload sent as device-to-host", ToIdle,
     [](DfuHost& h) { uint8_t b[4]; return h.r.ControlTransfer(0xA1, 1, 0, 0, b, 4); }, true, R::dfuERROR,
     R::errSTALLEDPKT},
    {"idle: dnload beyond wTransferSize", ToIdle,
     [](DfuHost& h) { return h.Dnload(2, std::vector<uint8_t>(1025, 0)); }, true, R::dfuERROR, R::errSTALLEDPKT},
    {"idle: upload beyond wTransferSize", ToIdle, [](DfuHost& h) { return h.Upload(2, 1025); }, true, R::dfuERROR,
     R::errSTALLEDPKT},
    {"dnload-sync: upload is refused", ToDnloadSync, Upload, true, R::dfuERROR, R::errSTALLEDPKT},
    {"dnload-idle: next dnload", ToDnloadIdle, Dnload, false, R::dfuDNLOAD_SYNC, R::OK},
    {"dnload-idle: upload is taken (a host reads right after its command)", ToDnloadIdle, Upload, false, R::dfuIDLE, R::OK},
    {"dnload-idle: abort returns to idle", ToDnloadIdle, Abort, false, R::dfuIDLE, R::OK},
    {"dnload-idle: clrstatus returns to idle", ToDnloadIdle, ClrStatus, false, R::dfuIDLE, R::OK},
    {"dnload-sync: clrstatus keeps the queued block", ToDnloadSync, ClrStatus, false, R::dfuDNLOAD_SYNC, R::OK},
    {"dnload-idle: zero-length dnload manifests", ToDnloadIdle, ZeroDnload, false, R::dfuMANIFEST_SYNC, R::OK},
    {"upload-idle: next upload", ToUploadIdle, [](DfuHost& h) { return h.Upload(3, 1024); }, false,
     R::dfuUPLOAD_IDLE, R::OK},
    {"upload-idle: a DfuSe command is taken", ToUploadIdle, Dnload, false, R::dfuDNLOAD_SYNC, R::OK},
    {"upload-idle: a data block is refused", ToUploadIdle,
     [](DfuHost& h) { return h.Dnload(2, std::vector<uint8_t>(1024, 0)); }, true, R::dfuERROR, R::errSTALLEDPKT},
    {"upload-idle: a zero-length dnload is refused", ToUploadIdle, ZeroDnload, true, R::dfuERROR, R::errSTALLEDPKT},
    {"upload-idle: abort returns to idle", ToUploadIdle, Abort, false, R::dfuIDLE, R::OK},
    {"upload-idle: clrstatus returns to idle", ToUploadIdle, ClrStatus, false, R::dfuIDLE, R::OK},
    {"manifest-sync: upload is refused", ToManifestSync, Upload, true, R::dfuERROR, R::errSTALLEDPKT},
    {"error: dnload stalls, error stays", ToError, Dnload, true, R::dfuERROR, R::errSTALLEDPKT},
    {"error: upload stalls", ToError, Upload, true, R::dfuERROR, R::errSTALLEDPKT},
    {"error: abort stalls", ToError, Abort, true, R::dfuERROR, R::errSTALLEDPKT},
    {"error: getstate answers", ToError, GetState, false, R::dfuERROR, R::errSTALLEDPKT},
    {"error: clrstatus clears", ToError, ClrStatus, false, R::dfuIDLE, R::OK},
};

TEST(EmulatedRadioDfu, StateTransitions) {
    // Each row gets its own radio and host, so no row depends on the state another left behind.
    for (const Transition& t : kTransitions) {
        SCOPED_TRACE(t.name);
        R radio;
        DfuHost h(radio);
        t.reach(h);
        const int result = t.request(h);
        if (t.stalls) EXPECT_EQ(result, kStall);
        else EXPECT_GE(result, 0);
        EXPECT_EQ(radio.CurrentState(), t.after);
        EXPECT_EQ(radio.CurrentStatus(), t.status);
    }
}

TEST(EmulatedRadioDfu, DownloadIsBusyOnceThenIdleAndErrorsShowInGetStatus) {
    R radio;
    DfuHost h(radio);
    // 0x91 0x01 is the command that turns on programming mode; the DNLOAD reports the 2 bytes it
    // took.
    ASSERT_EQ(h.Dnload(0, {0x91, 0x01}), 2);
    DfuStatus s = h.GetStatus();
    EXPECT_EQ(s.state, R::dfuDNBUSY);
    EXPECT_GT(s.pollTimeout, 0u);
    s = h.GetStatus();
    EXPECT_EQ(s.state, R::dfuDNLOAD_IDLE);
    EXPECT_EQ(s.status, R::OK);

    // A bad address is reported by the GETSTATUS that carries the block out.
    ASSERT_TRUE(h.SetAddress(0x40000 - 512));
    // The DNLOAD itself is accepted; the fault only appears once GETSTATUS runs the block.
    ASSERT_EQ(h.Dnload(2, std::vector<uint8_t>(1024, 0)), 1024);
    s = h.GetStatus();
    EXPECT_EQ(s.state, R::dfuERROR);
    EXPECT_EQ(s.status, R::errADDRESS);
    // dfuERROR stays through further GETSTATUS calls and is left only by CLRSTATUS.
    EXPECT_EQ(h.GetStatus().state, R::dfuERROR);
    EXPECT_EQ(h.ClrStatus(), 0);
    EXPECT_EQ(h.GetStatus().state, R::dfuIDLE);
}

TEST(EmulatedRadioDfu, GetStatusNeedsSixBytesAndGetStateIsReadOnly) {
    R radio;
    DfuHost h(radio);
    uint8_t b[5];
    // wLength 5 is one byte short of the GETSTATUS reply, which stalls and enters dfuERROR.
    EXPECT_EQ(radio.ControlTransfer(0xA1, 3, 0, 0, b, 5), kStall);
    EXPECT_EQ(h.GetState(), R::dfuERROR);
    // Asking twice shows GETSTATE reports the error without clearing it.
    EXPECT_EQ(h.GetState(), R::dfuERROR);
}

// ---------------------------------------------------------------- descriptors

TEST(EmulatedRadioDescriptors, DeviceConfigurationAndFunctionalDescriptor) {
    R radio;
    const auto dev = radio.DeviceDescriptor();
    ASSERT_EQ(dev.size(), 18u);
    // Byte 1 is bDescriptorType, 8..9 idVendor, 10..11 idProduct and 17 bNumConfigurations.
    EXPECT_EQ(dev[1], 1);
    EXPECT_EQ(dev[8] | dev[9] << 8, 0x0483);
    EXPECT_EQ(dev[10] | dev[11] << 8, 0xDF11);
    EXPECT_EQ(dev[17], 1);

    const auto cfg = radio.ConfigDescriptor(0);
    ASSERT_GE(cfg.size(), 9u);
    // wTotalLength in bytes 2..3 must match the whole buffer returned.
    EXPECT_EQ(size_t(cfg[2] | cfg[3] << 8), cfg.size());
    EXPECT_TRUE(radio.ConfigDescriptor(1).empty());
    // Walk it: interface descriptors of interface 0 (DFU class), then the functional descriptor.
    int alternates = 0;
    size_t functional = 0;
    // Starts after the configuration header (cfg[0] is its bLength) and steps by each descriptor's
    // bLength; the ASSERT on a zero length keeps the loop from spinning forever.
    for (size_t p = cfg[0]; p < cfg.size(); p += cfg[p]) {
        ASSERT_GT(cfg[p], 0);
        if (cfg[p + 1] == 4) {
            // functional stays 0 until found, which cannot clash with a real offset because offset
            // 0 is the configuration header.
            EXPECT_EQ(functional, 0u) << "interface after the functional descriptor";
            EXPECT_EQ(cfg[p + 2], 0);
            EXPECT_EQ(cfg[p + 3], alternates);
            // Class 0xFE, subclass 0x01 and protocol 0x02 mark a DFU-mode interface.
            EXPECT_EQ(cfg[p + 5], 0xFE);
            EXPECT_EQ(cfg[p + 6], 0x01);
            EXPECT_EQ(cfg[p + 7], 0x02);
            ++alternates;
        } else if (cfg[p + 1] == 0x21) {
            functional = p;
        }
    }
    EXPECT_EQ(alternates, R::kAlternateCount);
    ASSERT_NE(functional, 0u);
    EXPECT_EQ(cfg[functional], 9);
    // Bytes 5..6 are wTransferSize and 7..8 bcdDFUVersion, the DfuSe value 0x011A.
    EXPECT_EQ(cfg[functional + 5] | cfg[functional + 6] << 8, 1024);
    EXPECT_EQ(cfg[functional + 7] | cfg[functional + 8] << 8, 0x011A);

    // The same bytes through GET_DESCRIPTOR, cut at wLength.
    uint8_t buf[64] = {};
    // wValue carries the descriptor type in its high byte and the index in its low one; wLength 9
    // cuts the configuration to its header.
    EXPECT_EQ(radio.ControlTransfer(0x80, 6, 0x0200, 0, buf, 9), 9);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 9), std::vector<uint8_t>(cfg.begin(), cfg.begin() + 9));
    // The device descriptor comes back at its own 18 bytes, not at the 64 allowed.
    EXPECT_EQ(radio.ControlTransfer(0x80, 6, 0x0100, 0, buf, 64), 18);
    EXPECT_EQ(radio.ControlTransfer(0x80, 6, 0x0309, 0, buf, 64), kStall);  // no string 9
}

TEST(EmulatedRadioDescriptors, StringFourTellsTheMode) {
    R normal;
    const auto s4 = normal.StringDescriptor(4, 0x0409);
    ASSERT_GE(s4.size(), 2u);
    // bLength must equal the descriptor's real size, and type 3 marks a string.
    EXPECT_EQ(s4[0], s4.size());
    EXPECT_EQ(s4[1], 3);
    EXPECT_EQ(AsciiOf(s4), "DFU Config");

    R firmware({.firmwareMode = true});
    std::string text = AsciiOf(firmware.StringDescriptor(4, 0x0409));
    // Compared case-insensitively, so any spelling of the normal-mode text would fail the check.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("dfu config"), std::string::npos);
    // String 0 is the language list, holding only 0x0409.
    EXPECT_EQ(normal.StringDescriptor(0, 0), (std::vector<uint8_t>{4, 3, 0x09, 0x04}));
    EXPECT_TRUE(normal.StringDescriptor(7, 0x0409).empty());
}

TEST(EmulatedRadioDescriptors, StandardRequestsSelectConfigurationAndAlternate) {
    R radio;
    EXPECT_TRUE(radio.SetAltSetting(0, 1));
    EXPECT_EQ(radio.AltSetting(), 1);
    // An invalid alternate is rejected and the earlier choice of 1 is kept.
    EXPECT_FALSE(radio.SetAltSetting(0, 2));
    EXPECT_EQ(radio.AltSetting(), 1);
    EXPECT_FALSE(radio.ClaimInterface(1));
    EXPECT_TRUE(radio.ClaimInterface(0));
    EXPECT_TRUE(radio.ReleaseInterface(0));
    EXPECT_FALSE(radio.SetConfiguration(2));
    // Configuration 0 leaves the device unconfigured.
    EXPECT_TRUE(radio.SetConfiguration(0));
    // Unconfigured: class requests to the interface are not answered.
    DfuHost h(radio);
    EXPECT_EQ(h.GetStatus().result, kStall);
    // bmRequestType 0x00, bRequest 9 is the standard SET_CONFIGURATION, with wValue 1 configuring
    // again.
    EXPECT_EQ(radio.ControlTransfer(0x00, 9, 1, 0, nullptr, 0), 0);  // SET_CONFIGURATION 1
    EXPECT_EQ(h.GetStatus().state, R::dfuIDLE);
}

// ---------------------------------------------------------------- codeplug memory over DfuSe

TEST(EmulatedRadioCodeplug, ReadAndWriteWholeMemoryWithFourTransfersPerBlock) {
    R radio;
    DfuHost h(radio);
    radio.CodeplugMemory() = Pattern(R::kCodeplugSize, 3);

    ASSERT_TRUE(h.SetAddress(0));
    // Counted from after SetAddress, so only the per-block transfers are measured.
    uint64_t before = radio.TransferCount();
    std::vector<uint8_t> read;
    // 256 blocks of 1024 bytes cover the 256 KiB memory, as DfuSe blocks 2 to 257.
    for (uint16_t n = 2; n < 2 + 256; ++n) {
        std::vector<uint8_t> block;
        ASSERT_EQ(h.Upload(n, 1024, &block), 1024) << n;
        // WaitIdle(1) allows a single CLRSTATUS/GETSTATUS pair, so each block must be done with
        // UPLOAD, GETSTATUS, CLRSTATUS, GETSTATUS: four transfers.
        ASSERT_TRUE(h.WaitIdle(1)) << n;
        read.insert(read.end(), block.begin(), block.end());
    }
    EXPECT_EQ(radio.TransferCount() - before, 256u * 4);
    EXPECT_EQ(read, radio.CodeplugMemory());

    const std::vector<uint8_t> image = Pattern(R::kCodeplugSize, 99);
    ASSERT_TRUE(h.Command({0x91, 0x01}));
    // Erases go one 64 KiB block at a time, four in all for 256 KiB, after programming mode is on.
    for (uint32_t a = 0; a < R::kCodeplugSize; a += 0x10000) ASSERT_TRUE(h.Erase(a));
    ASSERT_TRUE(h.SetAddress(0));
    before = radio.TransferCount();
    for (uint16_t n = 2; n < 2 + 256; ++n) {
        const size_t off = size_t(n - 2) * 1024;
        ASSERT_EQ(h.Dnload(n, {image.begin() + off, image.begin() + off + 1024}), 1024);
        ASSERT_TRUE(h.WaitIdle(1)) << n;
    }
    EXPECT_EQ(radio.TransferCount() - before, 256u * 4);
    EXPECT_EQ(radio.CodeplugMemory(), image);
}

TEST(EmulatedRadioCodeplug, WritesNeedProgrammingModeAndAnErasedMemory) {
    R radio;
    DfuHost h(radio);
    ASSERT_TRUE(h.SetAddress(0));
    ASSERT_EQ(h.Dnload(0, DfuHost::WithAddress(0x41, 0)), 5);
    // The erase is refused because programming mode is off, and Settle picks up the error.
    DfuStatus s = h.Settle();
    EXPECT_EQ(s.state, R::dfuERROR);
    EXPECT_EQ(s.status, R::errWRITE);
    h.ClrStatus();

    ASSERT_TRUE(h.Command({0x91, 0x01}));
    EXPECT_TRUE(radio.ProgrammingMode());
    radio.CodeplugMemory().assign(R::kCodeplugSize, 0x0F);
    ASSERT_TRUE(h.SetAddress(0x400));
    // DfuSe places block n at the pointer plus (n - 2) * 1024, so block 3 with pointer 0x400
    // writes 0x800..0xBFF.
    ASSERT_EQ(h.Dnload(3, std::vector<uint8_t>(1024, 0xF3)), 1024);  // block 3: pointer + 1024
    ASSERT_TRUE(h.WaitIdle());
    // Flash only clears bits: 0x0F & 0xF3 without an erase first.
    EXPECT_EQ(radio.CodeplugMemory()[0x800], 0x03);
    EXPECT_EQ(radio.CodeplugMemory()[0x7FF], 0x0F);
    EXPECT_EQ(radio.CodeplugMemory()[0xC00], 0x0F);

    // 0x12345 falls in 0x10000..0x1FFFF, so only that range turns to 0xFF.
    ASSERT_TRUE(h.Erase(0x12345));  // the 64 KiB block around it
    EXPECT_EQ(radio.CodeplugMemory()[0x0FFFF], 0x0F);
    EXPECT_EQ(radio.CodeplugMemory()[0x10000], 0xFF);
    EXPECT_EQ(radio.CodeplugMemory()[0x1FFFF], 0xFF);
    EXPECT_EQ(radio.CodeplugMemory()[0x20000], 0x0F);

    // A reboot ends programming mode.
    ASSERT_TRUE(h.Command({0x91, 0x05}));
    EXPECT_FALSE(radio.ProgrammingMode());
    // The reboot counts as one restart.
    EXPECT_EQ(radio.RestartCount(), 1);
}

TEST(EmulatedRadioCodeplug, IdentificationQueriesAnswerAnyLength) {
    R radio({.modelName = "DR780"});
    DfuHost h(radio);
    ASSERT_TRUE(h.Command({0x91, 0x01}));
    ASSERT_TRUE(h.Command({0xA2, 0x01}));
    std::vector<uint8_t> reply;
    // The model name comes back padded with zeros up to the 32 bytes asked for.
    ASSERT_EQ(h.Upload(0, 32, &reply), 32);
    std::vector<uint8_t> expected(32, 0);
    std::copy_n("DR780", 5, expected.begin());
    EXPECT_EQ(reply, expected);
    EXPECT_TRUE(h.WaitIdle());
    // Each query is read at a different length, and the reply is cut or padded to it.
    for (auto [query, length] : {std::pair{0x02, 4}, {0x03, 24}, {0x04, 8}, {0x07, 16}, {0x01, 3}}) {
        ASSERT_TRUE(h.Command({0xA2, uint8_t(query)}));
        EXPECT_EQ(h.Upload(0, uint16_t(length), &reply), length) << query;
        EXPECT_TRUE(h.WaitIdle());
    }
    // Query 0x01 read with length 3 yields only the first three characters of the model name.
    EXPECT_EQ(std::string(reply.begin(), reply.end()), "DR7");
    // Without a query, block 0 is DfuSe's command list.
    EXPECT_EQ(h.Upload(0, 32, &reply), 4);
    EXPECT_EQ(reply, (std::vector<uint8_t>{0x00, 0x21, 0x41, 0x92}));
}

// ---------------------------------------------------------------- SPI flash

TEST(EmulatedRadioSpi, IdentifiesReadsErasesAndWritesTheChip) {
    for (bool small : {false, true}) {
        SCOPED_TRACE(small ? "1 MiB" : "16 MiB");
        R radio({.smallFlash = small});
        DfuHost h(radio);
        // Block 1 carries SPI commands; 0x05 queues a chip ID that the next UPLOAD on block 1
        // returns.
        ASSERT_EQ(h.Dnload(1, {0x05}), 1);
        ASSERT_TRUE(h.WaitIdle());
        std::vector<uint8_t> id;
        ASSERT_EQ(h.Upload(1, 4, &id), 4);
        EXPECT_EQ(id, (small ? std::vector<uint8_t>{0xEF, 0x40, 0x14, 0} : std::vector<uint8_t>{0xEF, 0x40, 0x18, 0}));
        ASSERT_TRUE(h.WaitIdle());
        EXPECT_EQ(radio.SpiFlash().size(), small ? R::kSmallSpiFlashSize : R::kSpiFlashSize);

        // The first 256 KiB of the chip are the codeplug memory.
        radio.CodeplugMemory()[0x3FFFF] = 0x42;
        radio.SpiFlash()[0x40000] = 0x43;
        // Reading 1024 bytes at 0x3FC00 ends at 0x3FFFF, the byte set through CodeplugMemory, so
        // block[1023] shows the two share storage.
        ASSERT_EQ(h.Dnload(1, DfuHost::WithAddress(0x01, 0x3FC00)), 5);
        ASSERT_TRUE(h.WaitIdle());
        std::vector<uint8_t> block;
        ASSERT_EQ(h.Upload(1, 1024, &block), 1024);
        EXPECT_EQ(block[1023], 0x42);
        ASSERT_TRUE(h.WaitIdle());

        // Erase and write need programming mode.
        ASSERT_EQ(h.Dnload(1, DfuHost::WithAddress(0x03, 0x40000)), 5);
        // Without programming mode the SPI erase fails with errWRITE.
        EXPECT_EQ(h.Settle().status, R::errWRITE);
        h.ClrStatus();
        ASSERT_TRUE(h.Command({0x91, 0x01}));
        ASSERT_EQ(h.Dnload(1, DfuHost::WithAddress(0x03, 0x40000)), 5);
        ASSERT_TRUE(h.WaitIdle());
        EXPECT_EQ(radio.SpiFlash()[0x40000], 0xFF);

        std::vector<uint8_t> write = DfuHost::WithAddress(0x04, 0x40010);
        // After the address come a 4-byte little-endian length of 4 and the 4 data bytes: 5 + 4 +
        // 4 = 13 bytes; 0x40013 takes the last one.
        write.insert(write.end(), {4, 0, 0, 0, 1, 2, 3, 4});
        ASSERT_EQ(h.Dnload(1, write), 13);
        ASSERT_TRUE(h.WaitIdle());
        EXPECT_EQ(radio.SpiFlashImage()[0x40013], 4);
        // The image still holds the codeplug byte at 0x3FFFF, so it covers the shared first 256
        // KiB too.
        EXPECT_EQ(radio.SpiFlashImage()[0x3FFFF], 0x42);

        // A whole block with its 9-byte header is longer than wTransferSize and still fine.
        write = DfuHost::WithAddress(0x04, 0x50000);
        // Length 0x0400 = 1024; with the 9-byte header the transfer is 1033 bytes, over the 1024
        // wTransferSize.
        write.insert(write.end(), {0x00, 0x04, 0, 0});
        write.resize(9 + 1024, 0x5A);
        ASSERT_EQ(h.Dnload(1, write), 1033);
        ASSERT_TRUE(h.WaitIdle());
        EXPECT_EQ(radio.SpiFlash()[0x503FF], 0x5A);

        // Outside the chip.
        const uint32_t end = uint32_t(radio.SpiFlash().size());
        // The first address past the chip end is refused with errADDRESS.
        ASSERT_EQ(h.Dnload(1, DfuHost::WithAddress(0x01, end)), 5);
        EXPECT_EQ(h.Settle().status, R::errADDRESS);
        h.ClrStatus();
        // A write whose length disagrees with the data.
        write = DfuHost::WithAddress(0x04, 0x40000);
        // The length field says 8 but only 1 data byte follows, 10 bytes in all.
        write.insert(write.end(), {8, 0, 0, 0, 1});
        ASSERT_EQ(h.Dnload(1, write), 10);
        EXPECT_EQ(h.Settle().state, R::dfuERROR);
    }
}

TEST(EmulatedRadioSpi, UploadOnBlockOneNeedsACommandFirst) {
    R radio;
    DfuHost h(radio);
    // No SPI command is queued, so there is nothing to return and the UPLOAD stalls.
    EXPECT_EQ(h.Upload(1, 4), kStall);
    EXPECT_EQ(radio.CurrentState(), R::dfuERROR);
}

// ---------------------------------------------------------------- firmware mode

TEST(EmulatedRadioFirmware, ErasesWritesSectorsAndRestartsIntoNormalModeAfterLeave) {
    R radio({.firmwareMode = true});
    DfuHost h(radio);
    EXPECT_TRUE(radio.FirmwareMode());
    ASSERT_TRUE(h.Command({0x91, 0x01}));
    ASSERT_TRUE(h.Command({0x91, 0x31}));
    // InternalFlash is indexed from 0x08000000, so these sectors start at offsets 0xC000, 0x10000
    // and 0x20000.
    for (uint32_t a : {0x0800C000u, 0x08010000u, 0x08020000u}) ASSERT_TRUE(h.Erase(a)) << std::hex << a;
    const auto& flash = radio.InternalFlash();
    EXPECT_EQ(flash[0xC000], 0xFF);
    EXPECT_EQ(flash[0x3FFFF], 0xFF);
    EXPECT_NE(flash[0xBFFF], 0xFF);  // the bootloader stays

    const std::vector<uint8_t> payload = Pattern(0x4400, 5);
    ASSERT_TRUE(h.SetAddress(0x0800C000));
    // Blocks 2..17 are 16 KiB, filling 0x0800C000..0x0800FFFF.
    for (uint16_t n = 2; n <= 17; ++n) {
        const size_t off = size_t(n - 2) * 1024;
        ASSERT_EQ(h.Dnload(n, {payload.begin() + off, payload.begin() + off + 1024}), 1024);
        ASSERT_TRUE(h.WaitIdle());
    }
    ASSERT_TRUE(h.SetAddress(0x08010000));
    // The last 0x400 bytes go as block 2 from the new pointer, right after the first 16 KiB.
    ASSERT_EQ(h.Dnload(2, {payload.begin() + 0x4000, payload.end()}), 1024);
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), flash.begin() + 0xC000));

    // The bootloader's own sectors are off limits.
    ASSERT_EQ(h.Dnload(0, DfuHost::WithAddress(0x41, 0x08004000)), 5);
    EXPECT_EQ(h.Settle().status, R::errADDRESS);
    h.ClrStatus();
    ASSERT_TRUE(h.SetAddress(0x08000000));
    ASSERT_EQ(h.Dnload(2, std::vector<uint8_t>(16, 0)), 16);
    // Writing into the bootloader area fails with errTARGET, unlike the erase.
    EXPECT_EQ(h.Settle().status, R::errTARGET);
    h.ClrStatus();

    // DFU leave: GETSTATUS reports manifestation, then the radio runs the new firmware.
    ASSERT_EQ(h.GetState(), R::dfuIDLE);
    // A zero-length DNLOAD in dfuIDLE begins manifestation.
    ASSERT_EQ(h.Dnload(0, {}), 0);
    EXPECT_EQ(h.GetStatus().state, R::dfuMANIFEST);
    EXPECT_EQ(radio.ManifestCount(), 1);
    // The leave restarts the radio into normal mode, so string 4 reads as normal mode again.
    EXPECT_FALSE(radio.FirmwareMode());
    EXPECT_EQ(AsciiOf(radio.StringDescriptor(4, 0x409)), "DFU Config");
    EXPECT_EQ(h.GetStatus().state, R::dfuIDLE);
}

TEST(EmulatedRadioFirmware, StaysInTheBootloaderWithoutAnApplication) {
    R radio({.firmwareMode = true});
    DfuHost h(radio);
    // Only the first application sector is erased, so the radio finds no application to run.
    ASSERT_TRUE(h.Erase(0x0800C000));
    ASSERT_EQ(h.Dnload(0, {}), 0);
    EXPECT_EQ(h.GetStatus().state, R::dfuMANIFEST);
    EXPECT_TRUE(radio.FirmwareMode());
    // No SPI commands in the bootloader.
    EXPECT_EQ(h.Dnload(1, {0x05}), kStall);
}

TEST(EmulatedRadioFirmware, ReadUnprotectLiftsTheProtectionAndWipesTheApplication) {
    R normal;
    DfuHost hn(normal);
    normal.ReadProtected(true);
    ASSERT_EQ(hn.Dnload(0, {0x92}), 1);
    // Read unprotect is refused with errTARGET outside the bootloader.
    EXPECT_EQ(hn.Settle().status, R::errTARGET);  // not outside the bootloader

    R radio({.firmwareMode = true});
    DfuHost h(radio);
    radio.ReadProtected(true);
    ASSERT_TRUE(h.SetAddress(0x0800C000));
    EXPECT_EQ(h.Upload(2, 16), kStall);
    // WaitIdle clears the error the stalled read left behind.
    ASSERT_TRUE(h.WaitIdle());
    ASSERT_TRUE(h.Command({0x92}));
    std::vector<uint8_t> read;
    ASSERT_TRUE(h.SetAddress(0x0800C000));
    ASSERT_EQ(h.Upload(2, 16, &read), 16);
    // After unprotect the application area reads back erased, while offset 0 of the bootloader
    // keeps its contents.
    EXPECT_EQ(read, std::vector<uint8_t>(16, 0xFF));
    EXPECT_NE(radio.InternalFlash()[0], 0xFF);
}

// ---------------------------------------------------------------- faults

TEST(EmulatedRadioFaults, InjectedFaultsAndTheirEffects) {
    {
        SCOPED_TRACE("stall the third GETSTATUS, once, without changing the state");
        R radio;
        DfuHost h(radio);
        // Request 3 is GETSTATUS; the first two pass, the third stalls, and later ones pass again.
        radio.StallRequest(3, 2);
        EXPECT_GE(h.GetStatus().result, 0);
        EXPECT_GE(h.GetStatus().result, 0);
        EXPECT_EQ(h.GetStatus().result, kStall);
        EXPECT_EQ(radio.CurrentState(), R::dfuIDLE);
        EXPECT_GE(h.GetStatus().result, 0);
    }
    {
        SCOPED_TRACE("never idle");
        R radio;
        DfuHost h(radio);
        radio.NeverIdle(true);
        ASSERT_EQ(h.Dnload(0, {0x91, 0x01}), 2);
        // The command never runs while busy persists, so programming mode stays off.
        EXPECT_FALSE(h.WaitIdle(50));
        EXPECT_FALSE(radio.ProgrammingMode());
        const DfuStatus s = h.GetStatus();
        EXPECT_EQ(s.state, R::dfuDNBUSY);
        EXPECT_GT(s.pollTimeout, 0u);
        radio.NeverIdle(false);
        EXPECT_TRUE(h.WaitIdle());
        EXPECT_TRUE(radio.ProgrammingMode());
    }
    {
        SCOPED_TRACE("forced dfuERROR on the third transfer request");
        R radio;
        DfuHost h(radio);
        // The first two data transfers pass (the SetAddress DNLOAD and block 2); the third, block
        // 3, stalls with errVERIFY.
        radio.ForceError(R::errVERIFY, 2);
        EXPECT_TRUE(h.SetAddress(0));
        EXPECT_EQ(h.Upload(2, 1024), 1024);
        EXPECT_TRUE(h.WaitIdle());
        EXPECT_EQ(h.Upload(3, 1024), kStall);
        const DfuStatus s = h.GetStatus();
        EXPECT_EQ(s.state, R::dfuERROR);
        EXPECT_EQ(s.status, R::errVERIFY);
        EXPECT_TRUE(h.WaitIdle());
        // The fault fires once: after WaitIdle clears it, the same block reads normally.
        EXPECT_EQ(h.Upload(3, 1024), 1024);  // once only
    }
    {
        SCOPED_TRACE("short replies end the upload");
        R radio;
        DfuHost h(radio);
        radio.ShortReplies(true);
        ASSERT_TRUE(h.SetAddress(0));
        // Half the asked length comes back, and that short frame ends the upload, returning to
        // dfuIDLE.
        EXPECT_EQ(h.Upload(2, 1024), 512);
        EXPECT_EQ(radio.CurrentState(), R::dfuIDLE);
    }
    {
        SCOPED_TRACE("read protection as the host probes it");
        R radio;
        DfuHost h(radio);
        radio.ReadProtected(true);
        ASSERT_TRUE(h.SetAddress(0));
        // A 5-byte read probes protection: a protected radio stalls with errTARGET, while an open
        // one returns the 5 bytes.
        EXPECT_EQ(h.Upload(2, 5), kStall);
        const DfuStatus s = h.GetStatus();
        EXPECT_EQ(s.state, R::dfuERROR);
        EXPECT_EQ(s.status, R::errTARGET);
        R open;
        DfuHost ho(open);
        ASSERT_TRUE(ho.SetAddress(0));
        EXPECT_EQ(ho.Upload(2, 5), 5);
        EXPECT_NE(ho.GetStatus().state, R::dfuERROR);
    }
    {
        SCOPED_TRACE("unplugged after three transfers");
        R radio;
        DfuHost h(radio);
        radio.UnplugAfterTransfers(3);
        // DNLOAD, GETSTATUS and CLRSTATUS go through; the next GETSTATUS finds the radio gone, so
        // TransferCount stays at 3.
        EXPECT_FALSE(h.SetAddress(0));  // DNLOAD, GETSTATUS, CLRSTATUS, then gone
        EXPECT_EQ(radio.TransferCount(), 3u);
        EXPECT_EQ(h.GetStatus().result, R::kNoDevice);
        EXPECT_TRUE(radio.Unplugged());
        EXPECT_FALSE(radio.ClaimInterface(0));
        EXPECT_FALSE(radio.Reset());
        uint8_t d[18];
        // Once unplugged, even standard GET_DESCRIPTOR fails with kNoDevice.
        EXPECT_EQ(radio.ControlTransfer(0x80, 6, 0x0100, 0, d, 18), R::kNoDevice);
    }
}

TEST(EmulatedRadioFaults, AbortAndDetachRecoverTheRadio) {
    R radio;
    DfuHost h(radio);
    ASSERT_TRUE(h.Command({0x91, 0x01}));
    ASSERT_EQ(h.Dnload(0, {0xA2, 0x01}), 2);
    // ABORT in dfuDNLOAD-SYNC drops the query before it runs, so block 0 gives the 4-byte command
    // list.
    EXPECT_EQ(h.Abort(), 0);  // the command is dropped before it runs
    EXPECT_EQ(h.Upload(0, 32), 4);
    // An ABORT after the query has run leaves its reply for the next UPLOAD.
    ASSERT_EQ(h.Dnload(0, {0xA2, 0x01}), 2);
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(h.Abort(), 0);
    EXPECT_EQ(h.Upload(0, 32), 32);
    // DETACH restarts the radio: programming mode ends, the restart count becomes 1 and the state
    // is dfuIDLE.
    EXPECT_EQ(h.Detach(), 0);
    EXPECT_FALSE(radio.ProgrammingMode());
    EXPECT_EQ(radio.RestartCount(), 1);
    EXPECT_EQ(radio.CurrentState(), R::dfuIDLE);
}

}  // namespace
