// A software model of a TYT MD-380/390 attached in DFU mode.
//
// It answers control transfers the way the radio's bootloader does: standard
// descriptors, the DFU 1.1 state machine with the DfuSe address-pointer and
// erase commands, block reads and writes of the 256 KiB codeplug memory, the
// radio's own 0x91/0xA2 commands and the SPI flash commands on block 1.
// Faults can be injected to exercise a host's error paths. Nothing here sleeps:
// busy states are reported through bwPollTimeout only.
//
// How the radio behaves, beyond plain DFU 1.1:
// - A DNLOAD is carried out by the next GETSTATUS, which answers dfuDNBUSY (or dfuERROR
//   with the reason, e.g. errADDRESS); the GETSTATUS after it answers dfuDNLOAD-IDLE.
// - CLRSTATUS clears dfuERROR, and returns dfuDNLOAD-IDLE / dfuUPLOAD-IDLE to dfuIDLE.
// - A zero-length DNLOAD (from dfuIDLE too) is the DFU leave: the GETSTATUS after it
//   answers dfuMANIFEST and the radio restarts.
// - Normal user mode (string 4 "DFU Config"): DfuSe addresses 0 .. 0x3FFFF are the
//   codeplug memory; erasing and writing need 0x91 0x01 first (errWRITE otherwise).
//   Block 1 carries the SPI flash commands; SPI addresses below 0x40000 are the same
//   codeplug memory. Firmware mode: DfuSe addresses are the internal flash, whose
//   bootloader sectors (below 0x0800C000) cannot be erased or written.
// - An 832 KiB radio (model "MD-UV380", "MD-UV390", "2017", "MD9600" or "DM-1701"):
//   in normal user mode the DfuSe address space is the whole 16 MiB SPI chip,
//   address for address, with 64 KiB erase sectors; its codeplug is the 256 KiB at
//   0x000000 and the 576 KiB at 0x110000, its contact list starts at 0x200000.
// - An UPLOAD is taken in dfuDNLOAD-IDLE too: a host that set the address pointer
//   or sent a query and waited for idle reads straight away.
// - Flash memories only clear bits when written; erase units are 64 KiB (codeplug, SPI)
//   and the STM32F4 sectors (internal flash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EmulatedRadioOptions {
    bool firmwareMode = false;       // DFU bootloader waiting for firmware (string descriptor 4 is not "DFU Config")
    bool smallFlash = false;         // 1 MiB SPI chip instead of 16 MiB (ID 0xEF4018)
    std::string modelName = "MD390"; // answered to 0xA2 0x01; "DR780" for an MD-380, or an 832 KiB model
};

// True for the model strings of the radios with the 832 KiB codeplug (any case).
bool IsModel832(const std::string& modelName);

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
    // A USB bus reset: the DFU state returns to dfuIDLE (the mode stays).
    bool Reset();

    // One control transfer on endpoint 0 (class requests to the DFU interface and
    // standard GET_DESCRIPTOR etc.). IN: fills data, OUT: reads data.
    // Returns bytes moved (>= 0), kStall (-1) for a stalled request, kNoDevice (-2) once unplugged.
    static constexpr int kStall = -1, kNoDevice = -2;
    int ControlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                        uint8_t* data, uint16_t wLength);

    // Memories (for tests and --save-state).
    std::vector<uint8_t>& CodeplugMemory();       // 256 KiB (MD-380/390; empty for an 832 KiB radio)
    bool Has832KCodeplug() const { return is832_; }
    // The codeplug as one image: the 256 KiB memory, or for an 832 KiB radio its
    // two parts of the chip joined (851,968 bytes). Loading takes an image of that size.
    std::vector<uint8_t> CodeplugImage() const;
    bool LoadCodeplugImage(const std::vector<uint8_t>& image);
    static constexpr size_t kCodeplugSize832 = 851968;
    std::vector<uint8_t>& SpiFlash();             // 16 MiB or 1 MiB
    std::vector<uint8_t>& InternalFlash();        // 1 MiB at 0x08000000: bootloader, then firmware from 0x0800C000

    // Current DFU state and status (what GETSTATUS would report now).
    State CurrentState() const { return state_; }
    Status CurrentStatus() const { return status_; }
    uint32_t AddressPointer() const { return addressPointer_; }
    int AltSetting() const { return altSetting_; }
    bool Unplugged() const { return unplugged_; }
    // True while the bootloader waits for firmware; changes when the radio restarts
    // (0x91 0x05, DETACH, the manifestation after a zero-length DNLOAD): it comes back in
    // normal mode when the internal flash holds an application, else in firmware mode.
    bool FirmwareMode() const { return firmwareMode_; }
    // True after 0x91 0x01 until the radio restarts. In normal mode, erasing and writing
    // (codeplug and SPI flash) are refused without it; reading is not.
    bool ProgrammingMode() const { return programming_; }
    int ManifestCount() const { return manifestCount_; }   // DFU leaves completed
    int RestartCount() const { return restartCount_; }     // reboots of any kind

    // The whole SPI chip as the radio sees it: its first 256 KiB are CodeplugMemory(),
    // the rest SpiFlash() (whose first 256 KiB are not used).
    std::vector<uint8_t> SpiFlashImage() const;
    // Loads a chip image (shorter images leave the rest as it is), codeplug part included.
    void LoadSpiFlashImage(const std::vector<uint8_t>& image);

    // Fault injection.
    // Stall the (afterN+1)-th class request with this bRequest (0 = the next one), once;
    // the state does not change (a transfer lost on the bus).
    void StallRequest(uint8_t bRequest, int afterN = 0);
    // While on, GETSTATUS and GETSTATE keep answering dfuDNBUSY and queued work waits.
    void NeverIdle(bool on);
    // The (afterN+1)-th DNLOAD or UPLOAD from now is refused: it stalls and the radio
    // enters dfuERROR with this status.
    void ForceError(Status status, int afterN = 0);
    // The (afterN+1)-th DNLOAD with data from now is taken, then GETSTATUS answers
    // dfuDNBUSY busyPolls times and then dfuERROR with this status; the block is
    // not carried out.
    void ErrorAfterBusy(Status status, int afterN, int busyPolls);
    // Uploads deliver half of what was asked for (a short frame).
    void ShortReplies(bool on);
    // Memory reads are refused: the upload stalls, state dfuERROR, status errTARGET.
    // DfuSe command 0x92 lifts it (and wipes the application).
    void ReadProtected(bool on);
    // The radio disappears after this many further control transfers (-1 = never).
    void UnplugAfterTransfers(int64_t n);
    // Unplug right now.
    void Unplug();

    uint64_t TransferCount() const { return transferCount_; }  // control transfers seen

    static constexpr uint8_t kAlternateCount = 2;  // 0: internal flash, 1: radio memory
    static constexpr uint8_t kFirstAltString = 5;  // iInterface of alternate 0

private:
    int Standard(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                 uint8_t* data, uint16_t wLength);
    int Download(uint16_t block, const uint8_t* data, uint16_t length);
    int Upload(uint16_t block, uint8_t* data, uint16_t length);
    int GetStatus(uint8_t* data, uint16_t length);
    int Fail(Status status);  // enter dfuERROR; returns kStall
    bool TakeForcedError();
    uint32_t ExecutePending();
    Status Command(const std::vector<uint8_t>& cmd, uint32_t& poll);
    Status SpiCommand(const std::vector<uint8_t>& cmd, uint32_t& poll);
    Status Erase(uint32_t address, uint32_t& poll);
    Status WriteBlock(uint16_t block, const std::vector<uint8_t>& data);
    std::vector<uint8_t> QueryReply(uint8_t query) const;
    bool MayWrite() const;
    uint8_t* Map(uint32_t address, size_t length);
    void SpiRead(uint32_t address, uint8_t* out, size_t n) const;
    void SpiProgram(uint32_t address, const uint8_t* in, size_t n);
    void Restart();

    EmulatedRadioOptions options_;
    bool is832_ = false;
    std::vector<uint8_t> codeplug_;
    std::vector<uint8_t> spiFlash_;
    std::vector<uint8_t> internalFlash_;

    bool firmwareMode_ = false;
    bool programming_ = false;
    State state_ = dfuIDLE;
    Status status_ = OK;
    int configuration_ = 1;  // the host's USB stack configured the radio when it enumerated
    bool claimed_ = false;
    int altSetting_ = 0;
    uint32_t addressPointer_ = 0;
    int manifestCount_ = 0;
    int restartCount_ = 0;
    bool restartRequested_ = false;
    bool unplugged_ = false;

    // The block received by the last DNLOAD, carried out on the following GETSTATUS.
    std::vector<uint8_t> pending_;
    uint16_t pendingBlock_ = 0;

    // Reply to the last 0xA2 query, given out by the next UPLOAD on block 0.
    std::optional<std::vector<uint8_t>> queryReply_;
    // Reply to the last SPI command for the next UPLOAD on block 1: the ID bytes, or
    // empty for a read from spiReadAddress_.
    std::optional<std::vector<uint8_t>> spiReply_;
    uint32_t spiReadAddress_ = 0;

    // Faults.
    int stallRequest_ = -1;
    int stallAfter_ = 0;
    bool neverIdle_ = false;
    std::optional<Status> forcedError_;
    int forcedAfter_ = 0;
    std::optional<Status> lateStatus_;     // armed by ErrorAfterBusy
    int lateAfter_ = 0, lateBusy_ = 0;
    std::optional<Status> lateError_;      // the DNLOAD in progress fails after lateBusyLeft_ polls
    int lateBusyLeft_ = 0;
    bool shortReplies_ = false;
    bool readProtected_ = false;
    int64_t unplugAfter_ = -1;

    uint64_t transferCount_ = 0;
};
