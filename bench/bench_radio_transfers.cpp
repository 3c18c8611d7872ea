// Control transfers a codeplug read and write need against the emulated radio.
// Each block should cost its UPLOAD/DNLOAD plus the wait's GETSTATUS and one
// CLRSTATUS/GETSTATUS pair: 4 transfers.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include "codeplug/radio_model.h"
#include "radio/manual_clock.h"
#include "radio/emulated_usb_backend.h"
#include "radio/radio_link.h"

namespace {
constexpr double kBlocks = double(kRadioMemory256) / 1024.0;
constexpr double kMaxPerBlock = 4.0;

// Notes the wValue of every class request the host sends.
class RecordingBackend : public CUsbBackend {
public:
    explicit RecordingBackend(CUsbBackend& inner) : inner_(inner) {}
    std::vector<t_usb_device> Scan() override { return inner_.Scan(); }
    std::unique_ptr<CUsbConnection> Open(const std::string& path, UsbOpenError& error) override {
        auto c = inner_.Open(path, error);
        return c ? std::make_unique<Connection>(std::move(c), requests) : nullptr;
    }
    struct Request { uint8_t bRequest; uint16_t wValue; };
    std::vector<Request> requests;

private:
    struct Connection : CUsbConnection {
        Connection(std::unique_ptr<CUsbConnection> inner, std::vector<Request>& log) : inner(std::move(inner)), log(log) {}
        int GetDeviceDescriptor(uint8_t* b, int s) override { return inner->GetDeviceDescriptor(b, s); }
        int GetConfigDescriptor(uint8_t i, uint8_t* b, int s) override { return inner->GetConfigDescriptor(i, b, s); }
        int GetStringDescriptor(uint8_t i, uint16_t l, uint8_t* b, int s) override {
            return inner->GetStringDescriptor(i, l, b, s);
        }
        bool SelectInterface(uint8_t c, uint8_t i, uint8_t a) override { return inner->SelectInterface(c, i, a); }
        int ControlTransfer(uint8_t t, uint8_t r, uint16_t v, uint16_t i, uint8_t* d, uint16_t l) override {
            log.push_back({r, v});
            return inner->ControlTransfer(t, r, v, i, d, l);
        }
        std::unique_ptr<CUsbConnection> inner;
        std::vector<Request>& log;
    };
    CUsbBackend& inner_;
};

struct Bench {
    Bench() {
        backend.Attach(&radio);
        link.ScanDevices();
        link.SelectDevice();
    }
    // Transfers from the first data block (wValue >= 2) to the end of the transfer.
    uint64_t BlockTransfers(size_t from) const {
        for (size_t i = from; i < recording.requests.size(); ++i) {
            const auto& r = recording.requests[i];
            if ((r.bRequest == TSTDFU::DFU_DNLOAD || r.bRequest == TSTDFU::DFU_UPLOAD) && r.wValue >= 2)
                return recording.requests.size() - i;
        }
        return 0;
    }
    EmulatedRadio radio;
    CEmulatedUsbBackend backend;
    RecordingBackend recording{backend};
    CManualClock clock;
    CRadioLink link{recording, clock};
};

void Report(benchmark::State& state, uint64_t blockTransfers, uint64_t jobTransfers) {
    const double perBlock = double(blockTransfers) / kBlocks;
    state.counters["block_transfers"] = double(blockTransfers);
    state.counters["transfers_per_block"] = perBlock;
    state.counters["job_transfers"] = double(jobTransfers);   // with query, handshake and reboot
    if (perBlock > kMaxPerBlock) state.SkipWithError("more than 4 control transfers per block");
}

template <typename Transfer>
void CountTransfers(benchmark::State& state, Transfer transfer) {
    for (auto _ : state) {
        Bench b;
        if (!b.link.QueryDevice()) {
            state.SkipWithError("query failed");
            break;
        }
        const size_t start = b.recording.requests.size();
        const bool ok = transfer(b.link);
        const uint64_t blocks = b.BlockTransfers(start);
        b.link.RebootAfterOperation();
        if (!ok) {
            state.SkipWithError("transfer failed");
            break;
        }
        Report(state, blocks, b.radio.TransferCount());
    }
}

void BM_ReadCodeplugTransfers(benchmark::State& state) {
    std::vector<uint8_t> memory(kRadioMemory256);
    CountTransfers(state, [&](CRadioLink& link) { return link.TransferReadCodeplug(memory.data(), int64_t(memory.size())); });
}
BENCHMARK(BM_ReadCodeplugTransfers)->Unit(benchmark::kMillisecond);

void BM_WriteCodeplugTransfers(benchmark::State& state) {
    std::vector<uint8_t> memory(kRadioMemory256, 0x5A);
    CountTransfers(state, [&](CRadioLink& link) { return link.TransferWriteCodeplug(memory.data(), int64_t(memory.size())); });
}
BENCHMARK(BM_WriteCodeplugTransfers)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
