// A minimal DFU host written straight against libusb, to prove the emulated radio
// works through the real libusb code path (umockdev underneath).
#pragma once

#include <libusb.h>

#include <cstdint>
#include <string>
#include <vector>

class LibusbDfuClient {
public:
    LibusbDfuClient() { ok_ = libusb_init(&ctx_) == 0; }
    ~LibusbDfuClient() {
        Close();
        if (ctx_) libusb_exit(ctx_);
    }

    // Vendor/product IDs of every device libusb lists.
    std::vector<std::pair<uint16_t, uint16_t>> Scan() {
        std::vector<std::pair<uint16_t, uint16_t>> ids;
        libusb_device** list = nullptr;
        const ssize_t n = ok_ ? libusb_get_device_list(ctx_, &list) : 0;
        for (ssize_t i = 0; i < n; ++i) {
            libusb_device_descriptor d{};
            if (libusb_get_device_descriptor(list[i], &d) == 0) ids.emplace_back(d.idVendor, d.idProduct);
        }
        if (list) libusb_free_device_list(list, 1);
        return ids;
    }

    // Opens 0483:DF11, claims interface 0 and selects the alternate setting.
    int Open(int alternate = 0) {
        int r = OpenDevice();
        if (r == 0) r = libusb_claim_interface(handle_, 0);
        if (r == 0) r = libusb_set_interface_alt_setting(handle_, 0, alternate);
        return r;
    }
    // Opens the device file only.
    int OpenDevice() {
        if (!ok_) return LIBUSB_ERROR_OTHER;
        handle_ = libusb_open_device_with_vid_pid(ctx_, 0x0483, 0xDF11);
        return handle_ ? 0 : LIBUSB_ERROR_NOT_FOUND;
    }
    void Close() {
        if (!handle_) return;
        libusb_release_interface(handle_, 0);
        libusb_close(handle_);
        handle_ = nullptr;
    }
    // Closes the device file only; the kernel side has to let the interface go.
    void CloseWithoutRelease() {
        if (handle_) libusb_close(handle_);
        handle_ = nullptr;
    }
    libusb_device_handle* Handle() const { return handle_; }

    int Dnload(uint16_t block, std::vector<uint8_t> data) {
        return libusb_control_transfer(handle_, 0x21, 1, block, 0, data.data(), uint16_t(data.size()), 1000);
    }
    int Upload(uint16_t block, uint8_t* out, uint16_t length) {
        return libusb_control_transfer(handle_, 0xA1, 2, block, 0, out, length, 1000);
    }
    // Returns bState, or a negative libusb error.
    int GetStatus() {
        uint8_t s[6] = {};
        const int r = libusb_control_transfer(handle_, 0xA1, 3, 0, 0, s, 6, 1000);
        return r == 6 ? s[4] : (r < 0 ? r : LIBUSB_ERROR_IO);
    }
    int ClrStatus() { return libusb_control_transfer(handle_, 0x21, 4, 0, 0, nullptr, 0, 1000); }
    int Abort() { return libusb_control_transfer(handle_, 0x21, 6, 0, 0, nullptr, 0, 1000); }

    // GETSTATUS, then CLRSTATUS/GETSTATUS until dfuIDLE, dfuDNLOAD-IDLE or dfuUPLOAD-IDLE.
    bool WaitIdle() {
        if (GetStatus() < 0) return false;
        for (int i = 0; i < 20; ++i) {
            if (ClrStatus() < 0) return false;
            const int s = GetStatus();
            if (s == 2 || s == 5 || s == 9) return true;
        }
        return false;
    }
    bool Command(std::vector<uint8_t> bytes) { return Dnload(0, std::move(bytes)) >= 0 && WaitIdle(); }
    bool CommandWithAddress(uint8_t cmd, uint32_t a) {
        return Command({cmd, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24)});
    }

    // The codeplug memory, block by block (1024 bytes, DfuSe blocks 2 ..).
    bool ReadCodeplug(std::vector<uint8_t>& out, size_t size = 0x40000) {
        out.assign(size, 0);
        if (!CommandWithAddress(0x21, 0)) return false;
        for (size_t off = 0; off < size; off += 1024) {
            const int n = Upload(uint16_t(2 + off / 1024), &out[off], 1024);
            if (n != 1024 || !WaitIdle()) return false;
        }
        return true;
    }
    bool WriteCodeplug(const std::vector<uint8_t>& image) {
        if (!Command({0x91, 0x01})) return false;
        for (uint32_t a = 0; a < image.size(); a += 0x10000)
            if (!CommandWithAddress(0x41, a)) return false;
        if (!CommandWithAddress(0x21, 0)) return false;
        for (size_t off = 0; off < image.size(); off += 1024) {
            std::vector<uint8_t> block(image.begin() + off, image.begin() + off + 1024);
            if (Dnload(uint16_t(2 + off / 1024), block) != 1024 || !WaitIdle()) return false;
        }
        return true;
    }

private:
    bool ok_ = false;
    libusb_context* ctx_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
};
