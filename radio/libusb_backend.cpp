/*
 * Implements the USB backend over libusb. Scan keeps the devices whose descriptor has the radio's
 * vendor and product IDs and names each one by a bus-port path built into a device path. Open
 * finds that same bus-port path again in a fresh device list and wraps the opened handle in a
 * connection. Each connection holds a share of the backend's libusb context, so libusb_exit runs
 * only after the last handle has been closed. A connection also remembers the interface it
 * claimed, whether its last claim or configuration change was refused as busy, and whether any
 * call reported the device gone.
 */
#include "radio/libusb_backend.h"
#include <libusb.h>
#include <cstdio>
#include <string>

namespace {
constexpr unsigned kTransferTimeoutMs = 5000;   // one control transfer; a dead radio must not block for ever

// "3-1.2" for bus 3, ports 1 and 2; "3-a7" for device address 7 when the ports are unknown.
std::string BusPortPath(libusb_device* device) {
    uint8_t ports[8];
    // A count of zero or less means the ports are unknown or do not fit the buffer, so the device
    // address is used instead: bus 3, address 7 gives "3-a7".
    const int count = libusb_get_port_numbers(device, ports, sizeof ports);
    std::string text = std::to_string(libusb_get_bus_number(device)) + "-";
    if (count <= 0) return text + "a" + std::to_string(libusb_get_device_address(device));
    for (int i = 0; i < count; ++i) {
        if (i) text += '.';
        text += std::to_string(ports[i]);
    }
    return text;
}

bool IsRadio(libusb_device* device) {
    libusb_device_descriptor descriptor;
    return libusb_get_device_descriptor(device, &descriptor) == 0 && descriptor.idVendor == kRadioVendorId &&
           descriptor.idProduct == kRadioProductId;
}

class CLibUsbConnection : public CUsbConnection {
public:
    CLibUsbConnection(std::shared_ptr<libusb_context> context, libusb_device_handle* handle)
        : context_(std::move(context)), handle_(handle) {
        // libusb then detaches a bound kernel driver when an interface is claimed and reattaches
        // it on release, so the claim is not refused because of that driver.
        libusb_set_auto_detach_kernel_driver(handle_, 1);
    }
    // The claimed interface is released before the handle it belongs to is closed.
    ~CLibUsbConnection() override {
        if (claimed_ >= 0) libusb_release_interface(handle_, claimed_);
        libusb_close(handle_);
    }

    int GetDeviceDescriptor(uint8_t* buffer, int size) override {
        return Noted(libusb_get_descriptor(handle_, LIBUSB_DT_DEVICE, 0, buffer, size));
    }
    int GetConfigDescriptor(uint8_t index, uint8_t* buffer, int size) override {
        return Noted(libusb_get_descriptor(handle_, LIBUSB_DT_CONFIG, index, buffer, size));
    }
    int GetStringDescriptor(uint8_t index, uint16_t langId, uint8_t* buffer, int size) override {
        return Noted(libusb_get_string_descriptor(handle_, index, langId, buffer, size));
    }
    // busy_ is cleared first, so it describes only this call. The configuration is changed only
    // when it differs from the wanted one or cannot be read. Any claimed interface is released
    // before that, because libusb refuses to change the configuration while interfaces are
    // claimed.
    bool SelectInterface(uint8_t configurationValue, uint8_t interfaceNumber, uint8_t alternate) override {
        busy_ = false;
        int current = -1;
        if (libusb_get_configuration(handle_, &current) != 0 || current != configurationValue) {
            if (claimed_ >= 0) {
                libusb_release_interface(handle_, claimed_);
                claimed_ = -1;
            }
            const int result = libusb_set_configuration(handle_, configurationValue);
            busy_ = result == LIBUSB_ERROR_BUSY;
            if (result != 0) return false;
        }
        // claimed_ is set to -1 before the claim, so a failed claim leaves no interface recorded.
        // The alternate setting is applied on every call, even when the interface was already
        // claimed.
        if (claimed_ != interfaceNumber) {
            if (claimed_ >= 0) libusb_release_interface(handle_, claimed_);
            claimed_ = -1;
            const int result = libusb_claim_interface(handle_, interfaceNumber);
            busy_ = result == LIBUSB_ERROR_BUSY;
            if (result != 0) return false;
            claimed_ = interfaceNumber;
        }
        return libusb_set_interface_alt_setting(handle_, interfaceNumber, alternate) == 0;
    }
    bool InterfaceBusy() const override { return busy_; }
    int ControlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex, uint8_t* data,
                        uint16_t wLength) override {
        // A request to an interface nobody claimed makes usbfs claim it behind our
        // back with a kernel warning (the reboot sends its requests right after
        // opening): claim it properly first.
        const int interfaceNumber = wIndex & 0xFF;
        // The low five bits of bmRequestType give the recipient. For an interface request, the low
        // byte of wIndex is the interface number, so wIndex 0x0000 means interface 0. The claim is
        // tried only when nothing is claimed yet, and the transfer is sent even if the claim
        // fails.
        if ((bmRequestType & 0x1F) == LIBUSB_RECIPIENT_INTERFACE && claimed_ < 0 &&
            libusb_claim_interface(handle_, interfaceNumber) == 0)
            claimed_ = interfaceNumber;
        return Noted(libusb_control_transfer(handle_, bmRequestType, bRequest, wValue, wIndex, data, wLength,
                                             kTransferTimeoutMs));
    }
    bool DeviceGone() const override { return gone_; }

private:
    std::shared_ptr<libusb_context> context_;   // outlives the handle
    libusb_device_handle* handle_;
    int claimed_ = -1;
    bool busy_ = false;
    bool gone_ = false;

    // Once a call reports that the device is gone, gone_ stays true for the life of this
    // connection.
    int Noted(int result) {
        if (result == LIBUSB_ERROR_NO_DEVICE) gone_ = true;
        return result;
    }
};
} // namespace

CLibUsbBackend::CLibUsbBackend() {
    libusb_context* context = nullptr;
    // If initialisation fails, context_ stays empty and Scan and Open return nothing.
    if (libusb_init(&context) == 0) context_.reset(context, libusb_exit);
}

CLibUsbBackend::~CLibUsbBackend() = default;

std::vector<t_usb_device> CLibUsbBackend::Scan() {
    std::vector<t_usb_device> found;
    if (!context_) return found;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_.get(), &list);
    for (ssize_t i = 0; i < count; ++i) {
        if (!IsRadio(list[i])) continue;
        t_usb_device entry;
        // The index counts positions in the full libusb device list, not only the radios found.
        entry.member_index = uint32_t(i);
        const std::string where = BusPortPath(list[i]);
        entry.device_path = MakeDevicePath(kRadioVendorId, kRadioProductId, where);
        char location[96];
        std::snprintf(location, sizeof location, "USB bus %d, device %d (%s)", libusb_get_bus_number(list[i]),
                      libusb_get_device_address(list[i]), where.c_str());
        entry.location = location;
        entry.enumerator = "USB";
        entry.service = "libusb";
        found.push_back(std::move(entry));
    }
    // The list is freed only when it was obtained; unreferencing the devices is fine because
    // libusb_open holds its own reference to an opened device.
    if (count >= 0) libusb_free_device_list(list, 1);
    return found;
}

// error stays NotFound when the path has no bus-port part or no matching radio exists. The first
// matching radio that fails to open ends the search, with its libusb error mapped to AccessDenied,
// Busy or Other.
std::unique_ptr<CUsbConnection> CLibUsbBackend::Open(const std::string& devicePath, UsbOpenError& error) {
    error = UsbOpenError::NotFound;
    const std::string wanted = BusPortPathOf(devicePath);
    if (!context_ || wanted.empty()) return nullptr;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_.get(), &list);
    libusb_device_handle* handle = nullptr;
    for (ssize_t i = 0; i < count && !handle; ++i) {
        if (!IsRadio(list[i]) || BusPortPath(list[i]) != wanted) continue;
        const int result = libusb_open(list[i], &handle);
        if (result != 0) {
            handle = nullptr;
            error = result == LIBUSB_ERROR_ACCESS ? UsbOpenError::AccessDenied
                  : result == LIBUSB_ERROR_BUSY   ? UsbOpenError::Busy
                                                  : UsbOpenError::Other;
            break;
        }
    }
    if (count >= 0) libusb_free_device_list(list, 1);
    if (!handle) return nullptr;
    error = UsbOpenError::None;
    return std::make_unique<CLibUsbConnection>(context_, handle);
}

CUsbBackend& DefaultUsbBackend() {
    // The backend, and with it the libusb context, is created on the first call, and C++ makes
    // that initialisation happen once even across threads.
    static CLibUsbBackend backend;
    return backend;
}
