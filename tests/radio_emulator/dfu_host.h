// A tiny DFU host over EmulatedRadio::ControlTransfer for the tests.
#pragma once

#include "radio/emulator/emulated_radio.h"

#include <cstdint>
#include <string>
#include <vector>

struct DfuStatus {
    int result = 0;  // ControlTransfer result
    uint8_t status = 0xFF;
    uint32_t pollTimeout = 0;
    uint8_t state = 0xFF;
};

class DfuHost {
public:
    explicit DfuHost(EmulatedRadio& radio) : r(radio) {}

    // Sends bRequest 1 (DNLOAD) as a host-to-device class request; empty data goes as a null
    // buffer of length 0, and the size is cut to 16 bits.
    int Dnload(uint16_t block, std::vector<uint8_t> data) {
        return r.ControlTransfer(0x21, 1, block, 0, data.empty() ? nullptr : data.data(), uint16_t(data.size()));
    }
    // Returns the ControlTransfer result; the bytes moved are in `out`.
    int Upload(uint16_t block, uint16_t length, std::vector<uint8_t>* out = nullptr) {
        std::vector<uint8_t> buf(length, 0xEE);
        const int n = r.ControlTransfer(0xA1, 2, block, 0, buf.data(), length);
        // Keeps only the n bytes the device returned; on a negative result out is left empty.
        if (out) out->assign(buf.begin(), buf.begin() + (n > 0 ? n : 0));
        return n;
    }
    DfuStatus GetStatus() {
        // Status and state start at 0xFF, which is no DFU state, so a failed GETSTATUS shows up in
        // them.
        uint8_t b[6] = {0xFF, 0, 0, 0, 0xFF, 0};
        DfuStatus s;
        s.result = r.ControlTransfer(0xA1, 3, 0, 0, b, 6);
        s.status = b[0];
        // bwPollTimeout is three little-endian bytes: 0x64, 0x01, 0x00 gives 356.
        s.pollTimeout = b[1] | b[2] << 8 | b[3] << 16;
        s.state = b[4];
        return s;
    }
    int ClrStatus() { return r.ControlTransfer(0x21, 4, 0, 0, nullptr, 0); }
    int GetState() {
        uint8_t s = 0xFF;
        const int n = r.ControlTransfer(0xA1, 5, 0, 0, &s, 1);
        // A one-byte reply yields the state; anything else comes back as the raw transfer result.
        return n == 1 ? s : n;
    }
    int Abort() { return r.ControlTransfer(0x21, 6, 0, 0, nullptr, 0); }
    int Detach() { return r.ControlTransfer(0x21, 0, 1000, 0, nullptr, 0); }

    // The host's wait: one GETSTATUS, then CLRSTATUS/GETSTATUS pairs until an idle state.
    bool WaitIdle(int maxPolls = 10) {
        // The first GETSTATUS is the one that carries a queued block or command out, so it comes
        // before any CLRSTATUS; each poll after it costs two transfers.
        if (GetStatus().result < 0) return false;
        for (int i = 0; i < maxPolls; ++i) {
            if (ClrStatus() < 0) return false;
            const DfuStatus s = GetStatus();
            if (s.state == 2 || s.state == 5 || s.state == 9) return true;
        }
        return false;
    }
    // A standard DFU host's wait: GETSTATUS until not busy; returns the last status.
    DfuStatus Settle(int maxPolls = 10) {
        DfuStatus s;
        for (int i = 0; i < maxPolls; ++i) {
            s = GetStatus();
            // Stops on a transfer error or on any state other than busy or sync; with maxPolls 0
            // the default DfuStatus is returned.
            if (s.result < 0 || (s.state != EmulatedRadio::dfuDNBUSY && s.state != EmulatedRadio::dfuDNLOAD_SYNC))
                break;
        }
        return s;
    }
    bool Command(std::vector<uint8_t> bytes) { return Dnload(0, std::move(bytes)) >= 0 && WaitIdle(); }
    static std::vector<uint8_t> WithAddress(uint8_t cmd, uint32_t a) {
        // The address follows the command byte little-endian: 0x12345 gives {cmd, 0x45, 0x23,
        // 0x01, 0x00}.
        return {cmd, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24)};
    }
    bool SetAddress(uint32_t a) { return Command(WithAddress(0x21, a)); }
    bool Erase(uint32_t a) { return Command(WithAddress(0x41, a)); }

    // Public so tests can send raw control transfers that bypass the helpers.
    EmulatedRadio& r;
};
