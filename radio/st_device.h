#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "radio/usb_backend.h"
#include "radio/usb_status.h"

// One class request to the DFU interface on endpoint 0.
struct t_control_request {
    bool deviceToHost = false;
    uint8_t bRequest = 0;
    uint16_t wValue = 0;
    uint16_t wIndex = 0;
    uint16_t wLength = 0;
};

// One opened DFU device: its descriptors, read at open, and the requests the
// engine sends. Every operation returns a USBDEV_* status.
class CSTDevice {
public:
    static constexpr size_t kConfigBufferSize = 512;   // a longer configuration is cut here
    static constexpr size_t kMaxPathLength = 511;

    CSTDevice(CUsbBackend& backend, const std::string& devicePath);
    ~CSTDevice();
    CSTDevice(const CSTDevice&) = delete;
    CSTDevice& operator=(const CSTDevice&) = delete;

    uint32_t Open();
    uint32_t Close();
    bool IsOpen() const { return open_; }
    const std::string& DevicePath() const { return path_; }
    // Why the last Open failed at the USB layer (AccessDenied: no permission).
    UsbOpenError LastOpenError() const { return openError_; }
    // True when the last SelectInterface failed because another program holds the radio.
    bool LastSelectBusy() const { return selectBusy_; }
    // True once a request found the device gone from the bus.
    bool DeviceGone() const { return handle_ && handle_->DeviceGone(); }

    uint32_t ReadDeviceDescriptor(uint8_t* out18) const;
    uint32_t ReadStringDescriptor(uint8_t index, std::string& text);
    uint32_t ConfigurationCount(uint32_t& count) const;
    uint32_t InterfaceCount(uint32_t configuration, uint32_t& count) const;
    uint32_t AlternateCount(uint32_t configuration, uint32_t interfaceIndex, uint32_t& count) const;
    uint32_t ReadInterfaceDescriptor(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate,
                                     uint8_t* out9) const;
    uint32_t FindDescriptor(uint8_t type, uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate,
                            uint32_t nth, uint8_t* buffer, size_t size) const;
    uint32_t SelectInterface(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate);
    uint32_t ControlTransfer(const t_control_request* request, uint8_t* data);

    uint32_t CurrentConfiguration() const { return configuration_; }
    uint32_t CurrentInterface() const { return interface_; }
    uint32_t CurrentAlternate() const { return alternate_; }

private:
    using ConfigInfo = std::array<uint8_t, kConfigBufferSize>;
    uint32_t ReadDescriptors();
    void CloseHandle();
    // Offsets of the interface descriptors of configuration c, grouped by interface.
    std::vector<std::vector<size_t>> InterfaceGroups(const ConfigInfo& config) const;
    size_t WalkLimit(const ConfigInfo& config) const;

    CUsbBackend& backend_;
    std::string path_;
    std::unique_ptr<CUsbConnection> handle_;
    bool open_ = false;
    UsbOpenError openError_ = UsbOpenError::None;
    bool selectBusy_ = false;
    std::array<uint8_t, 18> deviceDescriptor_{};
    std::vector<ConfigInfo> configs_;
    std::vector<size_t> configLengths_;   // bytes the device returned for each
    uint32_t configuration_ = 0, interface_ = 0, alternate_ = 0;
};
