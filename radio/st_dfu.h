#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "radio/st_device.h"

// DFU 1.1 class requests (with the DfuSe conventions) over one CSTDevice.
// The engine is "open" while it holds a device.
class TSTDFU {
public:
    enum Request : uint8_t { DFU_DETACH = 0, DFU_DNLOAD = 1, DFU_UPLOAD = 2, DFU_GETSTATUS = 3,
                             DFU_CLRSTATUS = 4, DFU_GETSTATE = 5, DFU_ABORT = 6 };
    enum State : uint8_t { dfuIDLE = 2, dfuDNLOAD_IDLE = 5, dfuMANIFEST = 7, dfuMANIFEST_WAIT_RESET = 8,
                           dfuUPLOAD_IDLE = 9, dfuERROR = 10 };
    static constexpr uint8_t kDfuFunctionalType = 0x21;

    explicit TSTDFU(CUsbBackend& backend) : backend_(backend) {}

    uint32_t Open(const std::string& devicePath);
    uint32_t Close();
    bool IsOpen() const { return device_ != nullptr; }
    // Why the last Open failed at the USB layer.
    UsbOpenError LastOpenError() const { return lastOpenError_; }
    // True when the last selection failed because another program holds the radio.
    bool InterfaceBusy() const { return device_ && device_->LastSelectBusy(); }
    // True when the open device was found gone from the bus.
    bool DeviceGone() const { return device_ && device_->DeviceGone(); }

    uint32_t Download(const uint8_t* data, uint16_t length, uint16_t block);
    uint32_t Upload(uint8_t* buffer, uint16_t length, uint16_t block);
    // A reply with bState dfuMANIFEST or dfuMANIFEST-WAIT-RESET lets the device go.
    uint32_t GetStatus(uint8_t* status6);
    uint32_t ClearStatus();
    uint32_t GetState(uint8_t& state);
    uint32_t Abort();

    uint32_t ReadDfuDescriptor(uint32_t& interfaceNumber, uint32_t& alternateCount, uint8_t* descriptor9);
    uint32_t SelectAlternate(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate);
    uint32_t ReadDeviceDescriptor(uint8_t* out18);
    // At most maxChars characters of string descriptor index.
    uint32_t ReadString(uint8_t index, std::string& text, size_t maxChars);

private:
    uint32_t Request(bool deviceToHost, uint8_t request, uint16_t wValue, uint8_t* data, uint16_t length);

    CUsbBackend& backend_;
    std::unique_ptr<CSTDevice> device_;
    UsbOpenError lastOpenError_ = UsbOpenError::None;
};
