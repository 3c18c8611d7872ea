// A software model of a TYT MD-380/390 attached in DFU mode.
//
// It answers control transfers the way the radio's bootloader does: standard
// descriptors, the DFU 1.1 state machine with the DfuSe address-pointer and
// erase commands, block reads and writes of the 256 KiB codeplug memory, the
// radio's own 0x91/0xA2 commands and the SPI flash commands on block 1.
// Faults can be injected to exercise a host's error paths. Nothing here sleeps:
// busy states are reported through bwPollTimeout only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EmulatedRadioOptions {
    bool firmwareMode = false;       // DFU bootloader waiting for firmware (string descriptor 4 is not "DFU Config")
    bool smallFlash = false;         // 1 MiB SPI chip instead of 16 MiB (ID 0xEF4018)
    std::string modelName = "MD390"; // answered to 0xA2 0x01; "DR780" for an MD-380
};

class EmulatedRadio {
public:
    static constexpr uint16_t kVendorId = 0x0483;
    static constexpr uint16_t kProductId = 0xDF11;
    static constexpr uint16_t kTransferSize = 1024;
    static constexpr size_t kCodeplugSize = 0x40000;
    static constexpr size_t kSpiFlashSize = 16u << 20;
    static constexpr size_t kSmallSpiFlashSize = 1u << 20;
    static constexpr uint32_t kInternalFlashBase = 0x08000000;
    static constexpr size_t kInternalFlashSize = 1u << 20;

    // DFU 1.1 states and status codes, as reported by GETSTATUS / GETSTATE.
    enum State : uint8_t {
        appIDLE = 0, appDETACH = 1, dfuIDLE = 2, dfuDNLOAD_SYNC = 3, dfuDNBUSY = 4,
        dfuDNLOAD_IDLE = 5, dfuMANIFEST_SYNC = 6, dfuMANIFEST = 7, dfuMANIFEST_WAIT_RESET = 8,
        dfuUPLOAD_IDLE = 9, dfuERROR = 10,
    };
    enum Status : uint8_t {
        OK = 0x00, errTARGET = 0x01, errFILE = 0x02, errWRITE = 0x03, errERASE = 0x04,
        errCHECK_ERASED = 0x05, errPROG = 0x06, errVERIFY = 0x07, errADDRESS = 0x08,
        errNOTDONE = 0x09, errFIRMWARE = 0x0A, errVENDOR = 0x0B, errUSBR = 0x0C,
        errPOR = 0x0D, errUNKNOWN = 0x0E, errSTALLEDPKT = 0x0F,
    };

    explicit EmulatedRadio(EmulatedRadioOptions options = {});

    const EmulatedRadioOptions& Options() const { return options_; }

    // Standard descriptors exactly as the device returns them.
    std::vector<uint8_t> DeviceDescriptor() const;                 // 18 bytes, 0483:DF11
    std::vector<uint8_t> ConfigDescriptor(int index) const;        // whole configuration incl. interface + DFU functional descriptor
    std::vector<uint8_t> StringDescriptor(uint8_t index, uint16_t langId) const; // empty when none

    // Standard requests handled by the USB stack rather than by control transfers.
    bool SetConfiguration(int configuration);
    bool ClaimInterface(int interfaceNumber);
    bool ReleaseInterface(int interfaceNumber);
    bool SetAltSetting(int interfaceNumber, int alternate);
    // A USB bus reset: leaves dfuMANIFEST_WAIT_RESET / error states like the bootloader does.
    bool Reset();

    // One control transfer on endpoint 0 (class requests to the DFU interface and
    // standard GET_DESCRIPTOR etc.). IN: fills data, OUT: reads data.
    // Returns bytes moved (>= 0), kStall (-1) for a stalled request, kNoDevice (-2) once unplugged.
    static constexpr int kStall = -1, kNoDevice = -2;
    int ControlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                        uint8_t* data, uint16_t wLength);

    // Memories (for tests and --save-state).
    std::vector<uint8_t>& CodeplugMemory();       // 256 KiB
    std::vector<uint8_t>& SpiFlash();             // 16 MiB or 1 MiB
    std::vector<uint8_t>& InternalFlash();        // firmware area (1 MiB at 0x08000000)

    // Current DFU state and status (what GETSTATUS would report now).
    State CurrentState() const { return state_; }
    Status CurrentStatus() const { return status_; }
    uint32_t AddressPointer() const { return addressPointer_; }
    bool Unplugged() const { return unplugged_; }
    // Number of manifestations (zero-length downloads that completed).
    int ManifestCount() const { return manifestCount_; }

    // Fault injection.
    // Stall the (afterN+1)-th class request with this bRequest (0 = the next one); once.
    void StallRequest(uint8_t bRequest, int afterN = 0);
    // While on, a busy state never finishes: GETSTATUS keeps answering dfuDNBUSY.
    void NeverIdle(bool on);
    // Enter dfuERROR with this status at the next DNLOAD or UPLOAD.
    void ForceError(Status status);
    // Uploads deliver fewer bytes than asked for (half, at least one byte less).
    void ShortReplies(bool on);
    // Codeplug / flash reads are refused (upload stalls, state dfuERROR, errTARGET)
    void ReadProtected(bool on);
    // The radio disappears after this many further control transfers (-1 = never).
    void UnplugAfterTransfers(int64_t n);
    // Unplug right now.
    void Unplug();

    uint64_t TransferCount() const { return transferCount_; }  // control transfers seen

private:
    int Standard(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                 uint8_t* data, uint16_t wLength);
    int Download(uint16_t block, const uint8_t* data, uint16_t length);
    int Upload(uint16_t block, uint8_t* data, uint16_t length);
    int GetStatus(uint8_t* data, uint16_t length);
    int Fail(Status status);               // enter dfuERROR, stall
    void FinishBusy();                     // the work a GETSTATUS triggers after DNLOAD
    int RadioCommand(const uint8_t* data, uint16_t length);
    int SpiCommand(const uint8_t* data, uint16_t length);
    int DfuSeCommand(const uint8_t* data, uint16_t length);
    bool WriteMemory(uint32_t address, const uint8_t* data, size_t length);
    bool ReadMemory(uint32_t address, uint8_t* data, size_t length) const;

    EmulatedRadioOptions options_;
    std::vector<uint8_t> codeplug_;
    std::vector<uint8_t> spiFlash_;
    std::vector<uint8_t> internalFlash_;

    State state_ = dfuIDLE;
    Status status_ = OK;
    int configuration_ = 0;
    bool claimed_ = false;
    int altSetting_ = 0;
    uint32_t addressPointer_ = 0;
    int manifestCount_ = 0;
    bool unplugged_ = false;

    // Work queued by a DNLOAD, carried out on the following GETSTATUS.
    std::vector<uint8_t> pending_;
    uint16_t pendingBlock_ = 0;
    bool pendingManifest_ = false;

    // Pending radio query reply (0xA2 xx), given out by the next UPLOAD on block 0.
    std::optional<std::vector<uint8_t>> queryReply_;
    // SPI flash: the address set by the last SPI command and the last read-ID reply.
    std::optional<std::vector<uint8_t>> spiReply_;

    // Faults.
    int stallRequest_ = -1;
    int stallAfter_ = 0;
    bool neverIdle_ = false;
    std::optional<Status> forcedError_;
    bool shortReplies_ = false;
    bool readProtected_ = false;
    int64_t unplugAfter_ = -1;

    uint64_t transferCount_ = 0;
};
