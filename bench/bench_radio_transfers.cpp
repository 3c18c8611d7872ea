// Control transfers a codeplug read and write need against the emulated radio.
// On the MD-380/390 each block should cost its UPLOAD/DNLOAD plus the wait's
// GETSTATUS and one CLRSTATUS/GETSTATUS pair: 4 transfers. The 832 KiB radios
// need no more than UPLOAD + GETSTATUS per block read and DNLOAD + GETSTATUS
// (dfuDNBUSY) + GETSTATUS (dfuDNLOAD-IDLE) per block written.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include "codeplug/codeplug.h"
#include "codeplug/radio_model.h"
#include "codeplug/user_interface.h"
#include "radio/manual_clock.h"
#include "radio/emulated_usb_backend.h"
#include "radio/radio_jobs.h"
#include "radio/radio_link.h"
#include "radio/contact_database_image.h"
#include "radio/radio_memory_layout.h"

namespace {
// This is the number of 1 KiB blocks in a kRadioMemory256 image; Report divides the block
// transfers by it.
constexpr double kBlocks = double(kRadioMemory256) / 1024.0;
// This is the ceiling Report enforces for the MD-380/390.
constexpr double kMaxPerBlock = 4.0;

// Notes the wValue of every class request the host sends.
class RecordingBackend : public CUsbBackend {
public:
    // The inner backend is held by reference and must outlive this wrapper; Scan passes straight
    // through.
    explicit RecordingBackend(CUsbBackend& inner) : inner_(inner) {}
    std::vector<t_usb_device> Scan() override { return inner_.Scan(); }
    // Each connection the inner backend opens is wrapped so that its control transfers are logged
    // into `requests`. A failed open returns nullptr and leaves the inner backend's error in
    // `error`.
    std::unique_ptr<CUsbConnection> Open(const std::string& path, UsbOpenError& error) override {
        auto c = inner_.Open(path, error);
        return c ? std::make_unique<Connection>(std::move(c), requests) : nullptr;
    }
    // Only bRequest and wValue are kept, which is all BlockTransfers needs to find the first data
    // block.
    struct Request { uint8_t bRequest; uint16_t wValue; };
    // The log grows across every connection opened through this backend and is never cleared here.
    // Callers therefore note the size as a start index before the step they measure.
    std::vector<Request> requests;

private:
    // Every call is forwarded. Only ControlTransfer also logs, and it logs before forwarding, so
    // failed transfers are counted too.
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
        // This refers to the backend's vector, so a Connection must not outlive its
        // RecordingBackend.
        std::vector<Request>& log;
    };
    CUsbBackend& inner_;
};

struct Bench {
    // Members are built in declaration order, and `link` is built from `recording` and `clock`, so
    // those must stay declared above it. The scan and select here already pass through the log,
    // before any start index is taken.
    explicit Bench(EmulatedRadioOptions options = {}) : radio(options) {
        backend.Attach(&radio);
        link.ScanDevices();
        link.SelectDevice();
    }
    // Transfers from the first data block (wValue >= 2) to the end of the transfer.
    uint64_t BlockTransfers(size_t from) const {
        // The count includes the first DNLOAD or UPLOAD at or after `from` with wValue of at least
        // 2, and every request after it. For example, with 20 requests logged and the first match
        // at index 8, the result is 12; with no match it is 0.
        for (size_t i = from; i < recording.requests.size(); ++i) {
            const auto& r = recording.requests[i];
            if ((r.bRequest == TSTDFU::DFU_DNLOAD || r.bRequest == TSTDFU::DFU_UPLOAD) && r.wValue >= 2)
                return recording.requests.size() - i;
        }
        return 0;
    }
    EmulatedRadio radio;
    CEmulatedUsbBackend backend;
    // The link talks only through this wrapper, so every control transfer it makes is logged.
    RecordingBackend recording{backend};
    CManualClock clock;
    CRadioLink link{recording, clock};
};

void Report(benchmark::State& state, uint64_t blockTransfers, uint64_t jobTransfers) {
    // For example, 1,000 block transfers over 250 blocks give 4.0, which is still allowed; 1,001
    // would exceed the ceiling and mark the run as an error.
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
        // This is measured before the reboot, so the reboot's requests do not count as block
        // transfers. The reboot is still sent when the transfer failed, before the failure is
        // reported.
        const uint64_t blocks = b.BlockTransfers(start);
        b.link.RebootAfterOperation();
        if (!ok) {
            state.SkipWithError("transfer failed");
            break;
        }
        // The radio's own count is read after the reboot, so it covers the whole iteration.
        Report(state, blocks, b.radio.TransferCount());
    }
}

void BM_ReadCodeplugTransfers(benchmark::State& state) {
    // A zero-filled buffer of kRadioMemory256 bytes receives the read.
    std::vector<uint8_t> memory(kRadioMemory256);
    CountTransfers(state, [&](CRadioLink& link) { return link.TransferReadCodeplug(memory.data(), int64_t(memory.size())); });
}
BENCHMARK(BM_ReadCodeplugTransfers)->Unit(benchmark::kMillisecond);

void BM_WriteCodeplugTransfers(benchmark::State& state) {
    // Every byte of the written image is 0x5A.
    std::vector<uint8_t> memory(kRadioMemory256, 0x5A);
    CountTransfers(state, [&](CRadioLink& link) { return link.TransferWriteCodeplug(memory.data(), int64_t(memory.size())); });
}
BENCHMARK(BM_WriteCodeplugTransfers)->Unit(benchmark::kMillisecond);

// The 832 KiB radios: the data blocks must cost exactly the transfers the radio
// needs; what comes before them (query, handshake, erases) is counted apart.
template <typename Transfer>
void Count832(benchmark::State& state, uint64_t blocks, uint64_t perBlock, Transfer transfer) {
    EmulatedRadioOptions options;
    options.modelName = "MD-UV390";
    for (auto _ : state) {
        Bench b(options);
        if (!b.link.QueryDevice()) {
            state.SkipWithError("query failed");
            break;
        }
        const size_t start = b.recording.requests.size();
        const bool ok = transfer(b.link);
        const uint64_t blockTransfers = b.BlockTransfers(start);
        const uint64_t jobTransfers = b.recording.requests.size() - start;
        b.link.RebootAfterOperation();
        if (!ok) {
            state.SkipWithError("transfer failed");
            break;
        }
        state.counters["blocks"] = double(blocks);
        state.counters["block_transfers"] = double(blockTransfers);
        state.counters["transfers_per_block"] = double(blockTransfers) / double(blocks);
        // For example, 2,500 requests after the start with 2,496 of them from the first data block
        // on leave 4 before the blocks.
        state.counters["before_blocks"] = double(jobTransfers - blockTransfers);   // handshake, erases, address
        // Fewer transfers fail this check just as more do.
        if (blockTransfers != blocks * perBlock) state.SkipWithError("not the fewest control transfers per block");
    }
}

void BM_Read832CodeplugTransfers(benchmark::State& state) {
    std::vector<uint8_t> memory(radio_memory::kCodeplugSize832);
    // 832 blocks at two transfers each means exactly 1,664 block transfers are expected.
    Count832(state, 832, 2, [&](CRadioLink& link) {
        return link.TransferReadCodeplug(memory.data(), int64_t(memory.size()));
    });
}
BENCHMARK(BM_Read832CodeplugTransfers)->Unit(benchmark::kMillisecond);

void BM_Write832CodeplugTransfers(benchmark::State& state) {
    std::vector<uint8_t> memory(radio_memory::kCodeplugSize832, 0x5A);
    // 832 blocks at three transfers each means exactly 2,496 are expected. Unlike the 256 KiB
    // write, this call also passes the model.
    Count832(state, 832, 3, [&](CRadioLink& link) {
        return link.TransferWriteCodeplug(memory.data(), int64_t(memory.size()), MODEL_UV390);
    });
}
BENCHMARK(BM_Write832CodeplugTransfers)->Unit(benchmark::kMillisecond);

// 100,000 users into the radio's own contact database: 12,016,387 bytes, 11,735 blocks.
void BM_WriteContactDatabase100kTransfers(benchmark::State& state) {
    std::vector<UserDatabaseLine> users;
    // IDs 2000000 + 7i keep the 100,000 users distinct.
    for (uint32_t i = 0; i < 100000; ++i)
        users.push_back({2000000 + i * 7, "DL" + std::to_string(i), "Berlin", "BE", "Hans Meier", "Germany"});
    const std::vector<uint8_t> image = BuildContactDatabaseImage(users);
    // Rounding up to whole 1 KiB blocks turns 12,016,387 bytes into 11,734 full blocks plus one of
    // 771 bytes, 11,735 in all. That makes 35,205 transfers expected.
    const uint64_t blocks = (image.size() + 1023) / 1024;
    Count832(state, blocks, 3, [&](CRadioLink& link) {
        // If IdentifyRadio fails, && skips the write. Its transfers come before the first data
        // block, so they land in before_blocks.
        return link.IdentifyRadio() && link.WriteContactDatabase(image);
    });
}
BENCHMARK(BM_WriteContactDatabase100kTransfers)->Unit(benchmark::kMillisecond);

// Whole jobs as the window runs them (query, work, reboot), counted on the radio.
struct JobCase {
    // Each entry's place in Jobs() is the benchmark argument. firmwareMode and smallFlash go
    // straight into the emulated radio's options.
    const char* name;
    bool firmwareMode;
    bool smallFlash;
    std::function<bool(CRadioLink&, CCommon&, CUserInterface&)> run;
};

// The function returns the file's path, or an empty string when the file cannot be created or the
// write falls short. The caller removes the file.
std::string TempFile(const char* suffix, const std::vector<uint8_t>& data) {
    std::string name = std::string("/tmp/qm_bench_XXXXXX") + suffix;
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    // The suffix length tells mkstemps that the last characters are fixed, so XXXXXX must come
    // right before the suffix.
    const int fd = mkstemps(pattern.data(), int(std::string(suffix).size()));
    if (fd < 0) return {};
    const bool ok = write(fd, data.data(), data.size()) == ssize_t(data.size());
    close(fd);
    return ok ? std::string(pattern.data()) : std::string();
}

// The file has a 256-byte header of 0xFF bytes with the 48 bytes below at its start, then
// payloadSize bytes of 0x5A, then a 256-byte footer of 0xFF whose last 16 bytes hold the end
// marker. That is 512 + payloadSize bytes in all.
std::vector<uint8_t> FirmwareFile(size_t payloadSize) {
    std::vector<uint8_t> f(256, 0xFF);
    const uint8_t head[48] = {'O', 'u', 't', 'S', 'e', 'c', 'u', 'r', 'i', 't', 'y', 'B', 'i', 'n', 0, 0,
                              'J', 'S', 'T', '5', '1', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0x30, 0x02, 0x00, 0x30, 0x00, 0x40, 0x00, 0x47, 0, 0, 0, 0, 0, 0, 0, 0};
    std::copy(head, head + 48, f.begin());
    const uint32_t fields[3] = {1, 0x0800C000, uint32_t(payloadSize)};
    // i / 4 picks the field and i % 4 the byte, low byte first, into bytes 124 .. 135. For
    // example, a payload size of 0x10000 is stored as 00 00 01 00 at 132 .. 135.
    for (int i = 0; i < 12; ++i) f[124 + i] = uint8_t(fields[i / 4] >> (8 * (i % 4)));
    f.resize(256 + payloadSize, 0x5A);
    std::vector<uint8_t> footer(256, 0xFF);
    const char end[] = "OutputBinDataEnd";
    // The marker's 16 characters are copied without the terminating NUL, filling bytes 240 .. 255
    // of the footer.
    std::copy(end, end + 16, footer.begin() + 240);
    f.insert(f.end(), footer.begin(), footer.end());
    return f;
}

const std::vector<JobCase>& Jobs() {
    // There are seven entries, matching DenseRange(0, 6) below, so adding or removing a job means
    // changing that range as well.
    static const std::vector<JobCase> jobs = {
        {"query", false, false, [](CRadioLink& l, CCommon&, CUserInterface&) { return QueryRadio(l).ok; }},
        {"read codeplug", false, false,
         [](CRadioLink& l, CCommon& c, CUserInterface& ui) { return ReadCodeplugFromRadio(l, c, 0, ui).ok; }},
        {"write codeplug", false, false,
         [](CRadioLink& l, CCommon& c, CUserInterface& ui) {
             // The blank MD390 template is put into slot 0 first, so the job has a codeplug to
             // write.
             const auto& blank = c.templates[BLANK_MD390];
             c.SetCodeplug(0, MODEL_MD390, "bench.rdt", int64_t(blank.size()), blank.data());
             return WriteCodeplugToRadio(l, c, 0, ui).ok;
         }},
        {"read flash 1 MiB", false, true,
         [](CRadioLink& l, CCommon&, CUserInterface& ui) {
             // An empty temp file is created just for its name; the callback hands that name to
             // the save, and the file is removed afterwards.
             const std::string name = TempFile(".bin", {});
             const bool ok = SaveSpiFlashToFile(l, ui, [&] { return name; }).ok;
             std::remove(name.c_str());
             return ok;
         }},
        {"erase user database", false, false,
         [](CRadioLink& l, CCommon&, CUserInterface& ui) { return EraseUserDatabase(l, ui).ok; }},
        {"write user database 1000 users", false, false,
         [](CRadioLink& l, CCommon&, CUserInterface& ui) {
             // This is 1000 identical user lines.
             const std::vector<UserDatabaseLine> users(1000, {1234567, "AB1CD", "Town", "ST", "Ann", "Land"});
             return WriteUserDatabase(l, ui, users).ok;
         }},
        {"firmware 64 KiB", true, false,
         [](CRadioLink& l, CCommon&, CUserInterface& ui) {
             // A 64 KiB payload makes a firmware file of 66,048 bytes.
             const std::string name = TempFile(".bin", FirmwareFile(0x10000));
             const bool ok = WriteFirmwareFromFile(l, ui, name).ok;
             std::remove(name.c_str());
             return ok;
         }},
    };
    return jobs;
}

void BM_JobTransfers(benchmark::State& state) {
    // state.range(0) runs from 0 to 6 and indexes Jobs().
    const JobCase& job = Jobs()[size_t(state.range(0))];
    state.SetLabel(job.name);
    for (auto _ : state) {
        EmulatedRadioOptions options;
        options.firmwareMode = job.firmwareMode;
        options.smallFlash = job.smallFlash;
        // Each iteration builds its own radio, backend, clock and link without the recording
        // wrapper, so only the radio's own count is reported.
        EmulatedRadio radio(options);
        CEmulatedUsbBackend backend;
        backend.Attach(&radio);
        CManualClock clock;
        CRadioLink link(backend, clock);
        link.ScanDevices();
        link.SelectDevice();
        CScriptedUserInterface ui(true);
        CCommon common(&ui);
        if (!job.run(link, common, ui)) {
            state.SkipWithError("job failed");
            break;
        }
        // The radio counts across the whole job, including the query and the reboot.
        state.counters["job_transfers"] = double(radio.TransferCount());
    }
}
BENCHMARK(BM_JobTransfers)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
