#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "radio/usb_device_info.h"

// One opened USB device. Each call is one USB operation; byte counts are
// returned as they came off the bus, negative values are failures.
class CUsbConnection {
public:
    virtual ~CUsbConnection() = default;
    // GET_DESCRIPTOR requests; return the bytes received or < 0.
    virtual int GetDeviceDescriptor(uint8_t* buffer, int size) = 0;
    virtual int GetConfigDescriptor(uint8_t index, uint8_t* buffer, int size) = 0;
    virtual int GetStringDescriptor(uint8_t index, uint16_t langId, uint8_t* buffer, int size) = 0;
    // SET_CONFIGURATION (when not already in force), claim, SET_INTERFACE.
    virtual bool SelectInterface(uint8_t configurationValue, uint8_t interfaceNumber, uint8_t alternate) = 0;
    // True when the last SelectInterface failed because another program holds the interface.
    virtual bool InterfaceBusy() const { return false; }
    // True once an operation found the device gone from the bus (unplugged, switched off).
    virtual bool DeviceGone() const { return false; }
    // One control transfer on endpoint 0; returns the bytes moved or < 0.
    virtual int ControlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                                uint8_t* data, uint16_t wLength) = 0;
};

enum class UsbOpenError { None, NotFound, AccessDenied, Busy, Other };

// Finds and opens DFU devices: libusb for the program, an emulated radio in tests.
class CUsbBackend {
public:
    virtual ~CUsbBackend() = default;
    // The present devices with vendor 0x0483 and product 0xDF11.
    virtual std::vector<t_usb_device> Scan() = 0;
    // Opens a device by the path a scan gave it; null with the reason on failure.
    virtual std::unique_ptr<CUsbConnection> Open(const std::string& devicePath, UsbOpenError& error) = 0;
};
