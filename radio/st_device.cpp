/*
 * Wraps one USB device reached through the backend by its path: Open gets a handle and caches the
 * device descriptor and every configuration descriptor, and the query methods then parse those
 * cached bytes without talking to the device. Interface descriptors are grouped by interface
 * number, each group holding that interface's alternate settings in reply order. The query,
 * selection and transfer methods return USBDEV_NOT_OPEN until Open has succeeded, and a failed
 * reread or selection closes the handle.
 */
#include "radio/st_device.h"
#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kTypeConfiguration = 2;
constexpr uint8_t kTypeString = 3;
constexpr uint8_t kTypeInterface = 4;
constexpr uint8_t kTypeEndpoint = 5;
constexpr uint16_t kLangEnglishUs = 0x0409;
// Requested reply length, kept within the 512-byte buffer of ReadStringDescriptor.
constexpr int kStringReplyMax = 508;

// Encodes one code point as UTF-8: 0xE9 becomes C3 A9 and 0x1F600 becomes F0 9F 98 80.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

// The path is cut to kMaxPathLength characters before it is ever opened.
CSTDevice::CSTDevice(CUsbBackend& backend, const std::string& devicePath)
    : backend_(backend), path_(devicePath.substr(0, kMaxPathLength)) {}

CSTDevice::~CSTDevice() { Close(); }

// Drops the handle but keeps the cached descriptors; Close clears those as well.
void CSTDevice::CloseHandle() {
    handle_.reset();
    open_ = false;
}

// Byte 17 of the device descriptor is its configuration count; each configuration is read into a
// fixed kConfigBufferSize buffer and its received length kept for WalkLimit. A short or mistyped
// reply clears both caches.
uint32_t CSTDevice::ReadDescriptors() {
    uint8_t device[18] = {};
    if (!handle_ || handle_->GetDeviceDescriptor(device, sizeof device) != int(sizeof device))
        return USBDEV_DESCRIPTOR_ERROR;
    std::memcpy(deviceDescriptor_.data(), device, sizeof device);
    const uint8_t count = device[17];
    configs_.assign(count, ConfigInfo{});
    configLengths_.assign(count, 0);
    for (uint8_t i = 0; i < count; ++i) {
        const int got = handle_->GetConfigDescriptor(i, configs_[i].data(), int(kConfigBufferSize));
        // Anything shorter than a configuration descriptor, or of another type, is no configuration.
        if (got < 9 || configs_[i][1] != kTypeConfiguration) {
            configs_.clear();
            configLengths_.clear();
            return USBDEV_DESCRIPTOR_ERROR;
        }
        configLengths_[i] = size_t(got);
    }
    return USBDEV_OK;
}

uint32_t CSTDevice::Open() {
    if (open_) return USBDEV_OK;
    // Makes sure no earlier handle survives into the new open; openError_ then holds the backend's
    // reason when it refuses.
    CloseHandle();
    openError_ = UsbOpenError::None;
    handle_ = backend_.Open(path_, openError_);
    if (!handle_) return USBDEV_OPEN_FAILED;
    const uint32_t status = ReadDescriptors();
    if (status != USBDEV_OK) {
        CloseHandle();
        return status;
    }
    open_ = true;
    return USBDEV_OK;
}

uint32_t CSTDevice::Close() {
    if (open_ || handle_) {
        configs_.clear();
        configLengths_.clear();
        CloseHandle();
    }
    return USBDEV_OK;
}

uint32_t CSTDevice::ReadDeviceDescriptor(uint8_t* out18) const {
    if (!open_) return USBDEV_NOT_OPEN;
    if (!out18) return USBDEV_BAD_PARAMETER;
    std::memcpy(out18, deviceDescriptor_.data(), deviceDescriptor_.size());
    return USBDEV_OK;
}

// Asks for US English and converts the UTF-16LE reply to UTF-8 in text; index 0 is refused because
// it names the language list rather than a string.
uint32_t CSTDevice::ReadStringDescriptor(uint8_t index, std::string& text) {
    if (!open_) return USBDEV_NOT_OPEN;
    if (index == 0) return USBDEV_BAD_PARAMETER;
    uint8_t buffer[512] = {};
    const int got = handle_->GetStringDescriptor(index, kLangEnglishUs, buffer, kStringReplyMax);
    if (got <= 2 || got > kStringReplyMax || buffer[1] != kTypeString) return USBDEV_STRING_ERROR;
    // UTF-16LE from byte 2 to the end of the reply (or its bLength), ended by a zero.
    const size_t end = std::min<size_t>(size_t(got), buffer[0] >= 2 ? buffer[0] : size_t(got));
    text.clear();
    for (size_t at = 2; at + 1 < end; at += 2) {
        uint32_t unit = buffer[at] | (uint32_t(buffer[at + 1]) << 8);
        if (unit == 0) break;
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x1F600 and consumes
        // four bytes.
        if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < end) {
            const uint32_t low = buffer[at + 2] | (uint32_t(buffer[at + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        AppendUtf8(text, unit);
    }
    return USBDEV_OK;
}

uint32_t CSTDevice::ConfigurationCount(uint32_t& count) const {
    if (!open_) return USBDEV_NOT_OPEN;
    count = deviceDescriptor_[17];
    return USBDEV_OK;
}

uint32_t CSTDevice::InterfaceCount(uint32_t configuration, uint32_t& count) const {
    if (!open_) return USBDEV_NOT_OPEN;
    if (configuration >= configs_.size()) return USBDEV_BAD_PARAMETER;
    // Byte 4 of a configuration descriptor is its declared interface count, which can differ from
    // the groups InterfaceGroups finds.
    count = configs_[configuration][4];
    return USBDEV_OK;
}

// The least of wTotalLength (bytes 2 and 3), the bytes actually received and the buffer size.
// config must be an element of configs_, since its index comes from pointer difference.
size_t CSTDevice::WalkLimit(const ConfigInfo& config) const {
    const size_t total = config[2] | (size_t(config[3]) << 8);
    const size_t index = size_t(&config - configs_.data());
    const size_t received = index < configLengths_.size() ? configLengths_[index] : kConfigBufferSize;
    return std::min({total, received, kConfigBufferSize});
}

// Walks the descriptors after the configuration descriptor and collects interface descriptor
// offsets, starting a new group whenever bInterfaceNumber changes: interface 0 with alternates 0
// and 1, then interface 1, gives two groups of two and one.
std::vector<std::vector<size_t>> CSTDevice::InterfaceGroups(const ConfigInfo& config) const {
    std::vector<std::vector<size_t>> groups;
    const size_t limit = WalkLimit(config);
    int lastNumber = -1;
    for (size_t at = config[0]; at + 2 <= limit;) {
        const uint8_t length = config[at];
        // A length below 2 would never advance, and one past the limit would read beyond the
        // received data, so both end the walk.
        if (length < 2 || at + length > limit) break;
        const uint8_t type = config[at + 1];
        if (type == kTypeConfiguration) break;
        if (type == kTypeInterface && length >= 9) {
            const int number = config[at + 2];
            if (groups.empty() || number != lastNumber) groups.emplace_back();
            groups.back().push_back(at);
            lastNumber = number;
        }
        at += length;
    }
    return groups;
}

uint32_t CSTDevice::AlternateCount(uint32_t configuration, uint32_t interfaceIndex, uint32_t& count) const {
    if (!open_) return USBDEV_NOT_OPEN;
    if (configuration >= configs_.size()) return USBDEV_BAD_PARAMETER;
    const auto groups = InterfaceGroups(configs_[configuration]);
    if (interfaceIndex >= groups.size()) return USBDEV_BAD_PARAMETER;
    count = uint32_t(groups[interfaceIndex].size());
    return USBDEV_OK;
}

uint32_t CSTDevice::ReadInterfaceDescriptor(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate,
                                            uint8_t* out9) const {
    if (!open_) return USBDEV_NOT_OPEN;
    if (!out9 || configuration >= configs_.size()) return USBDEV_BAD_PARAMETER;
    const auto groups = InterfaceGroups(configs_[configuration]);
    if (interfaceIndex >= groups.size() || alternate >= groups[interfaceIndex].size()) return USBDEV_BAD_PARAMETER;
    // Copies the 9-byte standard interface descriptor at this alternate's offset.
    std::memcpy(out9, configs_[configuration].data() + groups[interfaceIndex][alternate], 9);
    return USBDEV_OK;
}

// Finds the nth match, counting from 0, among the descriptors of this type that follow the chosen
// interface descriptor, stopping at the next configuration, interface or endpoint descriptor.
uint32_t CSTDevice::FindDescriptor(uint8_t type, uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate,
                                   uint32_t nth, uint8_t* buffer, size_t size) const {
    if (!open_) return USBDEV_NOT_OPEN;
    if (!buffer || configuration >= configs_.size()) return USBDEV_BAD_PARAMETER;
    const ConfigInfo& config = configs_[configuration];
    const auto groups = InterfaceGroups(config);
    if (interfaceIndex >= groups.size() || alternate >= groups[interfaceIndex].size()) return USBDEV_BAD_PARAMETER;
    const size_t limit = WalkLimit(config);
    size_t at = groups[interfaceIndex][alternate];
    // Skips the interface descriptor itself so the search starts at what follows it.
    at += config[at];
    uint32_t seen = 0;
    while (at + 2 <= limit) {
        const uint8_t length = config[at];
        if (length < 2 || at + length > limit) break;
        const uint8_t found = config[at + 1];
        if (found == type) {
            if (seen++ == nth) {
                if (length > size) return USBDEV_BUFFER_TOO_SMALL;
                std::memcpy(buffer, config.data() + at, length);
                return USBDEV_OK;
            }
        } else if (found == kTypeConfiguration || found == kTypeInterface || found == kTypeEndpoint) {
            return USBDEV_NOT_FOUND;
        }
        at += length;
    }
    return USBDEV_NOT_FOUND;
}

// Rereads all descriptors, then selects by the interface's bInterfaceNumber (byte 2) and
// bAlternateSetting (byte 3) under the configuration's bConfigurationValue (byte 5).
// configuration_, interface_ and alternate_ are recorded before the backend call, so they name the
// requested setting even when it fails.
uint32_t CSTDevice::SelectInterface(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate) {
    if (!open_) return USBDEV_NOT_OPEN;
    // Reset on every call and set only when the backend refuses the selection and reports the
    // interface busy.
    selectBusy_ = false;
    uint8_t iface[9];
    const uint32_t status = ReadInterfaceDescriptor(configuration, interfaceIndex, alternate, iface);
    if (status != USBDEV_OK) return status;   // no such setting: the old one stays in force
    const uint8_t configurationValue = configs_[configuration][5];
    uint32_t result = ReadDescriptors();
    if (result == USBDEV_OK) {
        configuration_ = configuration;
        interface_ = interfaceIndex;
        alternate_ = alternate;
        if (!handle_->SelectInterface(configurationValue, iface[2], iface[3])) {
            result = USBDEV_BAD_PARAMETER;
            selectBusy_ = handle_->InterfaceBusy();
        }
    }
    // configs_ is cleared too, so no query works until the next Open.
    if (result != USBDEV_OK) {
        configs_.clear();
        configLengths_.clear();
        CloseHandle();
    }
    return result;
}

uint32_t CSTDevice::ControlTransfer(const t_control_request* request, uint8_t* data) {
    if (!open_) return USBDEV_NOT_OPEN;
    if (!request) return USBDEV_BAD_PARAMETER;
    // A null data pointer sends a zero-length request whatever wLength says; success needs exactly
    // length bytes moved.
    const uint16_t length = data ? request->wLength : 0;
    // Class request, recipient interface.
    const uint8_t requestType = request->deviceToHost ? 0xA1 : 0x21;
    const int moved = handle_->ControlTransfer(requestType, request->bRequest, request->wValue, request->wIndex,
                                               data, length);
    return moved == int(length) ? USBDEV_OK : USBDEV_REQUEST_FAILED;
}
