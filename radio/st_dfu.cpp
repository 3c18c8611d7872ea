/*
 * Wraps one CSTDevice in DFU class requests. Open creates and opens a device, and the engine keeps
 * it only when that succeeds. Every transfer goes through Request, which builds a control block
 * with wIndex 0 and returns USBDEV_NOT_OPEN while no device is held. GetStatus can drop the device
 * by itself, so IsOpen may turn false after any status poll.
 */
#include "radio/st_dfu.h"
#include <cstring>

uint32_t TSTDFU::Open(const std::string& devicePath) {
    // Any device already held is dropped first, so a failed Open leaves the engine closed rather
    // than on the old device.
    Close();
    lastOpenError_ = UsbOpenError::None;
    if (devicePath.empty()) return USBDEV_BAD_PARAMETER;
    auto device = std::make_unique<CSTDevice>(backend_, devicePath);
    const uint32_t status = device->Open();
    if (status != USBDEV_OK) {
        // The USB-layer reason is copied here because the failed device is destroyed when this
        // function returns.
        lastOpenError_ = device->LastOpenError();
        return status;
    }
    device_ = std::move(device);
    return USBDEV_OK;
}

uint32_t TSTDFU::Close() {
    device_.reset();
    return USBDEV_OK;
}

uint32_t TSTDFU::Request(bool deviceToHost, uint8_t request, uint16_t wValue, uint8_t* data, uint16_t length) {
    if (!device_) return USBDEV_NOT_OPEN;
    t_control_request block;
    block.deviceToHost = deviceToHost;
    block.bRequest = request;
    block.wValue = wValue;
    // wIndex, which names the interface for a class request, is always 0 for every request sent
    // here.
    block.wIndex = 0;
    block.wLength = length;
    return device_->ControlTransfer(&block, data);
}

uint32_t TSTDFU::Download(const uint8_t* data, uint16_t length, uint16_t block) {
    // Host-to-device: the data is only read.
    return Request(false, DFU_DNLOAD, block, const_cast<uint8_t*>(data), length);
}

uint32_t TSTDFU::Upload(uint8_t* buffer, uint16_t length, uint16_t block) {
    return Request(true, DFU_UPLOAD, block, buffer, length);
}

uint32_t TSTDFU::GetStatus(uint8_t* status6) {
    if (!status6) return USBDEV_BAD_PARAMETER;
    // Zeroed first, so a reply shorter than 6 bytes leaves zeros in the unread bytes.
    std::memset(status6, 0, 6);
    const uint32_t result = Request(true, DFU_GETSTATUS, 0, status6, 6);
    // Byte 4 of a GETSTATUS reply is bState. In either manifest state the engine releases the
    // device, and every later request returns USBDEV_NOT_OPEN until Open is called again.
    if (result == USBDEV_OK && (status6[4] == dfuMANIFEST || status6[4] == dfuMANIFEST_WAIT_RESET)) Close();
    return result;
}

uint32_t TSTDFU::ClearStatus() { return Request(false, DFU_CLRSTATUS, 0, nullptr, 0); }

uint32_t TSTDFU::GetState(uint8_t& state) {
    // A failed request leaves state at 0.
    state = 0;
    return Request(true, DFU_GETSTATE, 0, &state, 1);
}

uint32_t TSTDFU::Abort() { return Request(false, DFU_ABORT, 0, nullptr, 0); }

uint32_t TSTDFU::ReadDfuDescriptor(uint32_t& interfaceNumber, uint32_t& alternateCount, uint8_t* descriptor9) {
    if (!device_) return USBDEV_NOT_OPEN;
    uint32_t interfaces = 0;
    // Uses the last interface of configuration 0 and the functional descriptor of that interface's
    // last alternate, while the interface number comes from byte 2 (bInterfaceNumber) of alternate
    // 0. Example: 2 interfaces with 3 alternates are searched at interface index 1, alternate 2,
    // and alternateCount comes back as 3.
    uint32_t status = device_->InterfaceCount(0, interfaces);
    if (status != USBDEV_OK) return status;
    if (interfaces == 0) return USBDEV_NOT_FOUND;
    const uint32_t last = interfaces - 1;
    uint32_t alternates = 0;
    status = device_->AlternateCount(0, last, alternates);
    if (status != USBDEV_OK) return status;
    if (alternates == 0) return USBDEV_NOT_FOUND;
    uint8_t functional[9] = {};
    status = device_->FindDescriptor(kDfuFunctionalType, 0, last, alternates - 1, 0, functional, sizeof functional);
    if (status != USBDEV_OK) return status;
    uint8_t iface[9];
    status = device_->ReadInterfaceDescriptor(0, last, 0, iface);
    if (status != USBDEV_OK) return status;
    interfaceNumber = iface[2];
    alternateCount = alternates;
    std::memcpy(descriptor9, functional, 9);
    return USBDEV_OK;
}

uint32_t TSTDFU::SelectAlternate(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate) {
    if (!device_) return USBDEV_NOT_OPEN;
    return device_->SelectInterface(configuration, interfaceIndex, alternate);
}

uint32_t TSTDFU::ReadDeviceDescriptor(uint8_t* out18) {
    if (!device_) return USBDEV_NOT_OPEN;
    return device_->ReadDeviceDescriptor(out18);
}

uint32_t TSTDFU::ReadString(uint8_t index, std::string& text, size_t maxChars) {
    text.clear();
    if (!device_) return USBDEV_NOT_OPEN;
    const uint32_t status = device_->ReadStringDescriptor(index, text);
    // The limit is applied to the string's byte length.
    if (status == USBDEV_OK && text.size() > maxChars) {
        // Cut at a character boundary, not inside a UTF-8 sequence.
        size_t cut = maxChars;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return status;
}
