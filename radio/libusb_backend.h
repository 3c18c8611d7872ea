#pragma once
#include <memory>
#include "radio/usb_backend.h"

struct libusb_context;

// The DFU devices of this machine through libusb-1.0. Paths look like
// "usb#vid_0483&pid_df11#3-1.2" (bus 3, ports 1.2).
class CLibUsbBackend : public CUsbBackend {
public:
    CLibUsbBackend();
    ~CLibUsbBackend() override;
    std::vector<t_usb_device> Scan() override;
    std::unique_ptr<CUsbConnection> Open(const std::string& devicePath, UsbOpenError& error) override;

private:
    std::shared_ptr<libusb_context> context_;
};

// The backend the program uses: libusb, created on first use.
CUsbBackend& DefaultUsbBackend();
