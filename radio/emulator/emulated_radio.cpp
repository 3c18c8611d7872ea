#include "radio/emulator/emulated_radio.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include "radio/radio_bytes.h"

namespace {

// DFU class requests.
constexpr uint8_t DFU_DETACH = 0, DFU_DNLOAD = 1, DFU_UPLOAD = 2, DFU_GETSTATUS = 3,
                  DFU_CLRSTATUS = 4, DFU_GETSTATE = 5, DFU_ABORT = 6;
// Standard requests.
constexpr uint8_t GET_STATUS = 0, GET_DESCRIPTOR = 6, GET_CONFIGURATION = 8,
                  SET_CONFIGURATION = 9, GET_INTERFACE = 10, SET_INTERFACE = 11;

// Poll timeouts the radio reports while busy (milliseconds).
constexpr uint32_t kPollCommand = 1, kPollWrite = 2, kPollErase64K = 40, kPollErase128K = 80,
                   kPollMassErase = 400, kPollManifest = 10;

// The bootloader itself occupies the first three 16 KiB sectors of the internal flash.
constexpr uint32_t kBootloaderEnd = 0x0800C000;
constexpr uint8_t kBootloaderFill = 0xB0;

constexpr uint32_t kSpiSector = 0x10000;

void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

std::vector<uint8_t> Utf16Descriptor(const std::string& text) {
    std::vector<uint8_t> d{uint8_t(2 + 2 * text.size()), 3};
    for (unsigned char c : text) Put16(d, c);
    return d;
}

// NOR flash programming can only clear bits; an erase sets them again.
void Program(uint8_t* dst, const uint8_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] &= src[i];
}

// STM32F405 sector containing an internal flash address: start and size.
std::pair<uint32_t, uint32_t> InternalSector(uint32_t address) {
    const uint32_t off = address - EmulatedRadio::kInternalFlashBase;
    if (off < 0x10000) return {EmulatedRadio::kInternalFlashBase + (off & ~0x3FFFu), 0x4000};
    if (off < 0x20000) return {EmulatedRadio::kInternalFlashBase + 0x10000, 0x10000};
    return {EmulatedRadio::kInternalFlashBase + (off & ~0x1FFFFu), 0x20000};
}

// The two parts of an 832 KiB codeplug in the chip: address and length.
constexpr std::pair<uint32_t, uint32_t> kParts832[2] = {{0x000000, 0x40000}, {0x110000, 0x90000}};

}  // namespace

bool IsModel832(const std::string& modelName) {
    std::string upper;
    for (unsigned char c : modelName) upper += char(std::toupper(c));
    for (const char* known : {"MD-UV380", "MD-UV390", "2017", "MD9600", "DM-1701"})
        if (upper == known) return true;
    return false;
}

EmulatedRadio::EmulatedRadio(EmulatedRadioOptions options)
    : options_(std::move(options)),
      is832_(IsModel832(options_.modelName)),
      codeplug_(is832_ ? 0 : kCodeplugSize, 0xFF),
      spiFlash_(options_.smallFlash && !is832_ ? kSmallSpiFlashSize : kSpiFlashSize, 0xFF),
      internalFlash_(kInternalFlashSize, 0xFF),
      firmwareMode_(options_.firmwareMode) {
    std::fill(internalFlash_.begin(), internalFlash_.begin() + (kBootloaderEnd - kInternalFlashBase),
              kBootloaderFill);
    // A minimal application vector table (initial stack pointer, reset vector), so that
    // the radio boots into normal mode after a reset.
    const uint8_t vectors[8] = {0x00, 0x00, 0x02, 0x20, 0x01, 0xC1, 0x00, 0x08};
    std::memcpy(&internalFlash_[kBootloaderEnd - kInternalFlashBase], vectors, sizeof vectors);
}

std::vector<uint8_t>& EmulatedRadio::CodeplugMemory() { return codeplug_; }
std::vector<uint8_t>& EmulatedRadio::SpiFlash() { return spiFlash_; }
std::vector<uint8_t>& EmulatedRadio::InternalFlash() { return internalFlash_; }

std::vector<uint8_t> EmulatedRadio::SpiFlashImage() const {
    std::vector<uint8_t> image = spiFlash_;
    std::copy(codeplug_.begin(), codeplug_.end(), image.begin());
    return image;
}

void EmulatedRadio::LoadSpiFlashImage(const std::vector<uint8_t>& image) {
    const size_t n = std::min(image.size(), spiFlash_.size());
    std::copy_n(image.begin(), n, spiFlash_.begin());
    std::copy_n(image.begin(), std::min(n, codeplug_.size()), codeplug_.begin());
}

std::vector<uint8_t> EmulatedRadio::CodeplugImage() const {
    if (!is832_) return codeplug_;
    std::vector<uint8_t> image;
    image.reserve(kCodeplugSize832);
    for (const auto& [address, length] : kParts832)
        image.insert(image.end(), spiFlash_.begin() + address, spiFlash_.begin() + address + length);
    return image;
}

bool EmulatedRadio::LoadCodeplugImage(const std::vector<uint8_t>& image) {
    if (!is832_) {
        if (image.size() != kCodeplugSize) return false;
        codeplug_ = image;
        return true;
    }
    if (image.size() != kCodeplugSize832) return false;
    size_t at = 0;
    for (const auto& [address, length] : kParts832) {
        std::copy_n(image.begin() + at, length, spiFlash_.begin() + address);
        at += length;
    }
    return true;
}

// ---------------------------------------------------------------- descriptors

std::vector<uint8_t> EmulatedRadio::DeviceDescriptor() const {
    std::vector<uint8_t> d{18, 1};
    Put16(d, 0x0200);            // bcdUSB
    d.insert(d.end(), {0, 0, 0, 64});  // class, subclass, protocol, bMaxPacketSize0
    Put16(d, kVendorId);
    Put16(d, kProductId);
    Put16(d, 0x0200);            // bcdDevice
    d.insert(d.end(), {1, 2, 3, 1});   // iManufacturer, iProduct, iSerialNumber, bNumConfigurations
    return d;
}

std::vector<uint8_t> EmulatedRadio::ConfigDescriptor(int index) const {
    if (index != 0) return {};
    std::vector<uint8_t> d{9, 2, 0, 0, 1 /*interfaces*/, 1 /*value*/, 4 /*iConfiguration*/,
                           0xC0, 50};
    // Two alternate settings of the DFU interface: the internal flash and the radio memory.
    for (uint8_t alt = 0; alt < kAlternateCount; ++alt)
        d.insert(d.end(), {9, 4, 0, alt, 0, 0xFE, 0x01, 0x02, uint8_t(kFirstAltString + alt)});
    // DFU functional descriptor: can download, can upload, will detach; not manifestation tolerant.
    d.insert(d.end(), {9, 0x21, 0x0B});
    Put16(d, 255);               // wDetachTimeOut
    Put16(d, kTransferSize);
    Put16(d, 0x011A);            // bcdDFUVersion (DfuSe)
    d[2] = uint8_t(d.size());
    d[3] = uint8_t(d.size() >> 8);
    return d;
}

std::vector<uint8_t> EmulatedRadio::StringDescriptor(uint8_t index, uint16_t langId) const {
    switch (index) {
    case 0: return {4, 3, 0x09, 0x04};
    case 1: return Utf16Descriptor("STMicroelectronics");
    case 2: return Utf16Descriptor(firmwareMode_ ? "STM32 BOOTLOADER" : "Digital Radio in USB mode");
    case 3: return Utf16Descriptor("EMU00000001");
    case 4: return Utf16Descriptor(firmwareMode_ ? "Digital Radio Config" : "DFU Config");
    case kFirstAltString:
        return Utf16Descriptor("@Internal Flash  /0x08000000/03*016Ka,01*016Kg,01*064Kg,07*128Kg");
    case kFirstAltString + 1:
        return Utf16Descriptor("@SPI Flash Codeplug /0x00000000/04*064Kg");
    default: return {};
    }
}

// ---------------------------------------------------------------- standard requests

bool EmulatedRadio::SetConfiguration(int configuration) {
    if (unplugged_ || configuration < 0 || configuration > 1) return false;
    configuration_ = configuration;
    altSetting_ = 0;
    claimed_ = false;
    return true;
}

bool EmulatedRadio::ClaimInterface(int interfaceNumber) {
    if (unplugged_ || configuration_ == 0 || interfaceNumber != 0) return false;
    claimed_ = true;
    return true;
}

bool EmulatedRadio::ReleaseInterface(int interfaceNumber) {
    if (unplugged_ || interfaceNumber != 0 || !claimed_) return false;
    claimed_ = false;
    return true;
}

bool EmulatedRadio::SetAltSetting(int interfaceNumber, int alternate) {
    if (unplugged_ || configuration_ == 0 || interfaceNumber != 0 || alternate < 0 ||
        alternate >= kAlternateCount)
        return false;
    altSetting_ = alternate;
    return true;
}

bool EmulatedRadio::Reset() {
    if (unplugged_) return false;
    state_ = dfuIDLE;
    status_ = OK;
    pending_.clear();
    return true;
}

// The radio reboots: the mode follows whether the internal flash holds an application.
void EmulatedRadio::Restart() {
    const uint32_t sp = Le32(&internalFlash_[kBootloaderEnd - kInternalFlashBase]);
    firmwareMode_ = sp == 0xFFFFFFFF;
    state_ = dfuIDLE;
    status_ = OK;
    addressPointer_ = 0;
    programming_ = false;
    altSetting_ = 0;
    pending_.clear();
    queryReply_.reset();
    spiReply_.reset();
    ++restartCount_;
}

// ---------------------------------------------------------------- control transfers

int EmulatedRadio::ControlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
                                   uint16_t wIndex, uint8_t* data, uint16_t wLength) {
    if (unplugged_) return kNoDevice;
    if (unplugAfter_ == 0) {
        unplugged_ = true;
        return kNoDevice;
    }
    if (unplugAfter_ > 0) --unplugAfter_;
    ++transferCount_;
    if (wLength > 0 && data == nullptr) return kStall;

    const uint8_t type = bmRequestType & 0x60;
    const uint8_t recipient = bmRequestType & 0x1F;
    if (type == 0x00) return Standard(bmRequestType, bRequest, wValue, wIndex, data, wLength);
    if (type != 0x20 || recipient != 1 || (wIndex & 0xFF) != 0 || configuration_ == 0)
        return kStall;

    if (stallRequest_ == bRequest) {
        if (stallAfter_ == 0) {
            stallRequest_ = -1;
            return kStall;
        }
        --stallAfter_;
    }

    const bool in = bmRequestType & 0x80;
    // An earlier busy period is over once the host asks again (the emulator never sleeps).
    if (state_ == dfuDNBUSY) state_ = dfuDNLOAD_SYNC;

    switch (bRequest) {
    case DFU_DNLOAD:
        if (in) return Fail(errSTALLEDPKT);
        return Download(wValue, data, wLength);
    case DFU_UPLOAD:
        if (!in) return Fail(errSTALLEDPKT);
        return Upload(wValue, data, wLength);
    case DFU_GETSTATUS:
        if (!in) return Fail(errSTALLEDPKT);
        return GetStatus(data, wLength);
    case DFU_GETSTATE:
        if (!in || wLength < 1) return Fail(errSTALLEDPKT);
        if (neverIdle_) data[0] = dfuDNBUSY;
        else data[0] = state_;
        return 1;
    case DFU_CLRSTATUS:
        if (in) return Fail(errSTALLEDPKT);
        // Clears an error. Outside dfuERROR the radio takes it as a return to dfuIDLE
        // once no work is queued (hosts send it after every block); otherwise nothing.
        if (state_ == dfuERROR) {
            state_ = dfuIDLE;
            status_ = OK;
        } else if ((state_ == dfuDNLOAD_SYNC && pending_.empty()) || state_ == dfuDNLOAD_IDLE ||
                   state_ == dfuUPLOAD_IDLE) {
            state_ = dfuIDLE;
        }
        return 0;
    case DFU_ABORT:
        if (in || state_ == dfuERROR || state_ == dfuMANIFEST || state_ == dfuMANIFEST_WAIT_RESET)
            return Fail(errSTALLEDPKT);
        // A real radio still answers an identification query after ABORT:
        // hosts that find it in dfuDNLOAD-IDLE after the query abort first and
        // then read the reply.
        state_ = dfuIDLE;
        pending_.clear();
        spiReply_.reset();
        return 0;
    case DFU_DETACH:
        if (in || state_ == dfuERROR || state_ == dfuMANIFEST || state_ == dfuMANIFEST_WAIT_RESET)
            return Fail(errSTALLEDPKT);
        // The radio detaches and restarts.
        Restart();
        return 0;
    default:
        return Fail(errSTALLEDPKT);
    }
}

int EmulatedRadio::Standard(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
                            uint16_t wIndex, uint8_t* data, uint16_t wLength) {
    const bool in = bmRequestType & 0x80;
    auto reply = [&](const std::vector<uint8_t>& d) {
        if (d.empty() || !in) return kStall;
        const size_t n = std::min<size_t>(d.size(), wLength);
        std::copy_n(d.begin(), n, data);
        return int(n);
    };
    switch (bRequest) {
    case GET_DESCRIPTOR:
        switch (wValue >> 8) {
        case 1: return reply(DeviceDescriptor());
        case 2: return reply(ConfigDescriptor(wValue & 0xFF));
        case 3: return reply(StringDescriptor(uint8_t(wValue), wIndex));
        default: return kStall;
        }
    case GET_STATUS: return reply({0, 0});
    case GET_CONFIGURATION: return reply({uint8_t(configuration_)});
    case GET_INTERFACE:
        if (configuration_ == 0 || wIndex != 0) return kStall;
        return reply({uint8_t(altSetting_)});
    case SET_CONFIGURATION: return !in && SetConfiguration(wValue) ? 0 : kStall;
    case SET_INTERFACE: return !in && SetAltSetting(wIndex, wValue) ? 0 : kStall;
    default: return kStall;
    }
}

int EmulatedRadio::Fail(Status status) {
    state_ = dfuERROR;
    status_ = status;
    pending_.clear();
    return kStall;
}

bool EmulatedRadio::TakeForcedError() {
    if (!forcedError_) return false;
    if (forcedAfter_ > 0) {
        --forcedAfter_;
        return false;
    }
    return true;
}

int EmulatedRadio::Download(uint16_t block, const uint8_t* data, uint16_t length) {
    // As a real radio does, a DfuSe command (block 0) is also taken straight
    // after an UPLOAD, without CLRSTATUS or ABORT in between.
    const bool commandAfterUpload = state_ == dfuUPLOAD_IDLE && block == 0 && length > 0;
    if (state_ != dfuIDLE && state_ != dfuDNLOAD_IDLE && !commandAfterUpload) return Fail(errSTALLEDPKT);
    if (length == 0) {
        // DFU leave: manifest on the next GETSTATUS.
        state_ = dfuMANIFEST_SYNC;
        return 0;
    }
    // An SPI write carries a 9-byte header in front of a whole block.
    const size_t limit = block == 1 ? kTransferSize + 9u : kTransferSize;
    if (length > limit) return Fail(errSTALLEDPKT);
    if (firmwareMode_ && block == 1) return Fail(errSTALLEDPKT);
    if (TakeForcedError()) {
        const Status s = *forcedError_;
        forcedError_.reset();
        return Fail(s);
    }
    if (lateStatus_ && lateAfter_-- == 0) {
        lateError_ = lateStatus_;
        lateBusyLeft_ = lateBusy_;
        lateStatus_.reset();
    }
    pending_.assign(data, data + length);
    pendingBlock_ = block;
    state_ = dfuDNLOAD_SYNC;
    return length;
}

int EmulatedRadio::GetStatus(uint8_t* data, uint16_t length) {
    if (length < 6) return Fail(errSTALLEDPKT);
    uint32_t poll = 0;
    State reported = state_;
    if (neverIdle_) {
        reported = dfuDNBUSY;
        poll = kPollCommand;
    } else if (state_ == dfuDNLOAD_SYNC) {
        if (pending_.empty()) {
            state_ = reported = dfuDNLOAD_IDLE;
        } else if (lateError_) {
            // Busy for a while, then the block is refused and not carried out.
            if (lateBusyLeft_ > 0) {
                --lateBusyLeft_;
                state_ = reported = dfuDNBUSY;
                poll = kPollWrite;
            } else {
                Fail(*lateError_);
                lateError_.reset();
                reported = dfuERROR;
            }
        } else {
            // The work happens while the host waits out the poll timeout.
            poll = ExecutePending();
            reported = state_ == dfuERROR ? dfuERROR : dfuDNBUSY;
        }
    } else if (state_ == dfuMANIFEST_SYNC) {
        reported = dfuMANIFEST;
        poll = kPollManifest;
        ++manifestCount_;
        // Not manifestation tolerant: the radio reboots right after.
        Restart();
    }
    data[0] = reported == dfuDNBUSY || reported == dfuMANIFEST ? OK : status_;
    data[1] = uint8_t(poll);
    data[2] = uint8_t(poll >> 8);
    data[3] = uint8_t(poll >> 16);
    data[4] = reported;
    data[5] = 0;
    return 6;
}

// Carries out the block received by the last DNLOAD; returns the poll timeout to report.
// Leaves the state in dfuDNBUSY, or dfuERROR with the reason.
uint32_t EmulatedRadio::ExecutePending() {
    std::vector<uint8_t> work;
    work.swap(pending_);
    state_ = dfuDNBUSY;
    Status result = OK;
    uint32_t poll = kPollWrite;
    if (pendingBlock_ == 0) result = Command(work, poll);
    else if (pendingBlock_ == 1) result = SpiCommand(work, poll);
    else result = WriteBlock(pendingBlock_, work);
    if (result != OK) Fail(result);
    else if (state_ == dfuDNBUSY && restartRequested_) {
        restartRequested_ = false;
        Restart();
    }
    return poll;
}

EmulatedRadio::Status EmulatedRadio::Command(const std::vector<uint8_t>& cmd, uint32_t& poll) {
    poll = kPollCommand;
    switch (cmd[0]) {
    case 0x21:  // set address pointer
        if (cmd.size() != 5) return errSTALLEDPKT;
        addressPointer_ = Le32(&cmd[1]);
        return OK;
    case 0x41:  // erase a page / sector, or the whole memory without an address
        if (cmd.size() == 1) {
            if (!MayWrite()) return errWRITE;
            poll = kPollMassErase;
            if (firmwareMode_)
                std::fill(internalFlash_.begin() + (kBootloaderEnd - kInternalFlashBase),
                          internalFlash_.end(), 0xFF);
            else std::fill(codeplug_.begin(), codeplug_.end(), 0xFF);
            return OK;
        }
        if (cmd.size() != 5) return errSTALLEDPKT;
        return Erase(Le32(&cmd[1]), poll);
    case 0x92:  // read unprotect (bootloader only): lifts the protection and wipes the application
        if (cmd.size() != 1) return errSTALLEDPKT;
        if (!firmwareMode_) return errTARGET;
        readProtected_ = false;
        std::fill(internalFlash_.begin() + (kBootloaderEnd - kInternalFlashBase),
                  internalFlash_.end(), 0xFF);
        poll = kPollMassErase;
        return OK;
    case 0x91:  // the radio's own commands
        if (cmd.size() != 2) return errSTALLEDPKT;
        if (cmd[1] == 0x01) programming_ = true;
        else if (cmd[1] == 0x05) restartRequested_ = true;
        // 0x31 precedes the firmware erase; other codes are accepted and ignored.
        return OK;
    case 0xA2:  // identification queries, answered by the next UPLOAD on block 0
        if (cmd.size() != 2) return errSTALLEDPKT;
        queryReply_ = QueryReply(cmd[1]);
        return OK;
    default:
        return errSTALLEDPKT;
    }
}

std::vector<uint8_t> EmulatedRadio::QueryReply(uint8_t query) const {
    std::vector<uint8_t> reply;
    if (query == 0x01) reply.assign(options_.modelName.begin(), options_.modelName.end());
    // The other queries carry radio details no host interprets; zeroes stand in for them.
    return reply;
}

bool EmulatedRadio::MayWrite() const { return firmwareMode_ || programming_; }

EmulatedRadio::Status EmulatedRadio::Erase(uint32_t address, uint32_t& poll) {
    if (!MayWrite()) return errWRITE;
    if (firmwareMode_) {
        if (address < kBootloaderEnd || address >= kInternalFlashBase + kInternalFlashSize)
            return errADDRESS;
        const auto [start, size] = InternalSector(address);
        std::fill_n(internalFlash_.begin() + (start - kInternalFlashBase), size, 0xFF);
        poll = size > 0x10000 ? kPollErase128K : kPollErase64K;
        return OK;
    }
    if (is832_) {
        if (address >= spiFlash_.size()) return errADDRESS;
        std::fill_n(spiFlash_.begin() + (address & ~(kSpiSector - 1)), kSpiSector, 0xFF);
        poll = kPollErase64K;
        return OK;
    }
    if (address >= kCodeplugSize) return errADDRESS;
    std::fill_n(codeplug_.begin() + (address & ~(kSpiSector - 1)), kSpiSector, 0xFF);
    poll = kPollErase64K;
    return OK;
}

// Maps a DfuSe address range onto the memory behind it; null when outside.
uint8_t* EmulatedRadio::Map(uint32_t address, size_t length) {
    auto inside = [&](uint64_t base, uint64_t size) {
        return address >= base && uint64_t(address) + length <= base + size;
    };
    if (!firmwareMode_ && is832_) return inside(0, spiFlash_.size()) ? &spiFlash_[address] : nullptr;
    if (!firmwareMode_) return inside(0, kCodeplugSize) ? &codeplug_[address] : nullptr;
    if (inside(kInternalFlashBase, kInternalFlashSize))
        return &internalFlash_[address - kInternalFlashBase];
    // The boot alias of the internal flash at address 0.
    if (inside(0, kInternalFlashSize)) return &internalFlash_[address];
    return nullptr;
}

EmulatedRadio::Status EmulatedRadio::WriteBlock(uint16_t block, const std::vector<uint8_t>& data) {
    if (!MayWrite()) return errWRITE;
    const uint64_t address = uint64_t(addressPointer_) + uint64_t(block - 2) * kTransferSize;
    if (address > 0xFFFFFFFFu) return errADDRESS;
    if (firmwareMode_ && (address < kBootloaderEnd)) return errTARGET;
    uint8_t* dst = Map(uint32_t(address), data.size());
    if (!dst) return errADDRESS;
    Program(dst, data.data(), data.size());
    return OK;
}

// SPI flash addresses below 256 KiB are the codeplug memory.
void EmulatedRadio::SpiRead(uint32_t address, uint8_t* out, size_t n) const {
    for (size_t i = 0; i < n; ++i) {
        const size_t a = address + i;
        out[i] = a < codeplug_.size() ? codeplug_[a] : spiFlash_[a];
    }
}

void EmulatedRadio::SpiProgram(uint32_t address, const uint8_t* in, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const size_t a = address + i;
        (a < codeplug_.size() ? codeplug_[a] : spiFlash_[a]) &= in[i];
    }
}

EmulatedRadio::Status EmulatedRadio::SpiCommand(const std::vector<uint8_t>& cmd, uint32_t& poll) {
    const uint64_t chip = spiFlash_.size();
    poll = kPollCommand;
    switch (cmd[0]) {
    case 0x05: {  // read the JEDEC ID
        const uint32_t id = options_.smallFlash ? 0xEF4014 : 0xEF4018;
        spiReply_ = std::vector<uint8_t>{uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id), 0};
        return OK;
    }
    case 0x01: {  // prepare a read
        if (cmd.size() != 5) return errVENDOR;
        const uint32_t address = Le32(&cmd[1]);
        if (address >= chip) return errADDRESS;
        spiReadAddress_ = address;
        spiReply_ = std::vector<uint8_t>{};  // marks a read; the data follows at UPLOAD time
        return OK;
    }
    case 0x03: {  // erase a 64 KiB sector
        if (cmd.size() != 5) return errVENDOR;
        if (!programming_) return errWRITE;
        const uint32_t address = Le32(&cmd[1]) & ~(kSpiSector - 1);
        if (address >= chip) return errADDRESS;
        for (size_t i = 0; i < kSpiSector; ++i) {
            const size_t a = address + i;
            (a < codeplug_.size() ? codeplug_[a] : spiFlash_[a]) = 0xFF;
        }
        poll = kPollErase64K;
        return OK;
    }
    case 0x04: {  // write
        if (cmd.size() < 9) return errVENDOR;
        if (!programming_) return errWRITE;
        const uint32_t address = Le32(&cmd[1]);
        const uint32_t length = Le32(&cmd[5]);
        if (cmd.size() != 9u + length) return errVENDOR;
        if (uint64_t(address) + length > chip) return errADDRESS;
        SpiProgram(address, &cmd[9], length);
        return OK;
    }
    default:
        return errVENDOR;
    }
}

int EmulatedRadio::Upload(uint16_t block, uint8_t* data, uint16_t length) {
    if (state_ != dfuIDLE && state_ != dfuUPLOAD_IDLE && state_ != dfuDNLOAD_IDLE) return Fail(errSTALLEDPKT);
    if (length > kTransferSize) return Fail(errSTALLEDPKT);
    if (TakeForcedError()) {
        const Status s = *forcedError_;
        forcedError_.reset();
        return Fail(s);
    }
    size_t n = 0;
    if (block == 0) {
        if (queryReply_) {
            // Whatever length the host asks for, zero-padded.
            std::fill_n(data, length, 0);
            std::copy_n(queryReply_->begin(), std::min<size_t>(queryReply_->size(), length), data);
            queryReply_.reset();
            n = length;
        } else {
            // DfuSe: the list of supported commands.
            const uint8_t commands[] = {0x00, 0x21, 0x41, 0x92};
            n = std::min<size_t>(sizeof commands, length);
            std::copy_n(commands, n, data);
        }
    } else if (block == 1) {
        if (firmwareMode_ || !spiReply_) return Fail(errSTALLEDPKT);
        if (!spiReply_->empty()) {
            n = std::min<size_t>(spiReply_->size(), length);
            std::copy_n(spiReply_->begin(), n, data);
        } else {
            if (spiReadAddress_ + uint64_t(length) > spiFlash_.size()) return Fail(errADDRESS);
            if (readProtected_) return Fail(errTARGET);
            SpiRead(spiReadAddress_, data, length);
            n = length;
        }
        spiReply_.reset();
    } else {
        if (readProtected_) return Fail(errTARGET);
        const uint64_t address = uint64_t(addressPointer_) + uint64_t(block - 2) * kTransferSize;
        const uint8_t* src = address <= 0xFFFFFFFFu ? Map(uint32_t(address), length) : nullptr;
        if (!src) return Fail(errADDRESS);
        std::copy_n(src, length, data);
        n = length;
    }
    if (shortReplies_ && n > 0) n = n / 2;
    // A short frame ends the upload.
    state_ = n < length ? dfuIDLE : dfuUPLOAD_IDLE;
    return int(n);
}

// ---------------------------------------------------------------- fault injection

void EmulatedRadio::StallRequest(uint8_t bRequest, int afterN) {
    stallRequest_ = bRequest;
    stallAfter_ = std::max(0, afterN);
}
void EmulatedRadio::NeverIdle(bool on) { neverIdle_ = on; }
void EmulatedRadio::ForceError(Status status, int afterN) {
    forcedError_ = status;
    forcedAfter_ = std::max(0, afterN);
}
void EmulatedRadio::ErrorAfterBusy(Status status, int afterN, int busyPolls) {
    lateStatus_ = status;
    lateAfter_ = std::max(0, afterN);
    lateBusy_ = std::max(1, busyPolls);
}
void EmulatedRadio::ShortReplies(bool on) { shortReplies_ = on; }
void EmulatedRadio::ReadProtected(bool on) { readProtected_ = on; }
void EmulatedRadio::UnplugAfterTransfers(int64_t n) { unplugAfter_ = n; }
void EmulatedRadio::Unplug() { unplugged_ = true; }
