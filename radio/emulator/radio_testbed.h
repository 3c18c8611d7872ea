// Puts an EmulatedRadio on a mock USB bus, so that libusb programs find and use it
// as if it were plugged in.
//
// The bus is a umockdev testbed: a sysfs device (DEVTYPE=usb_device, busnum, devnum,
// the binary `descriptors` attribute) with its /dev/bus/usb node, whose usbfs ioctls
// (SUBMITURB, REAPURB[NDELAY], CLAIMINTERFACE, SETINTERFACE, ...) are answered here by
// the emulated radio. No kernel module and no root are needed, but every program that
// talks to the radio must run with LD_PRELOAD=libumockdev-preload.so.0 and the
// UMOCKDEV_DIR of the testbed in its environment (see ChildEnvironment()). The process
// that owns the testbed may be such a program itself, when it was started preloaded.
//
// The ioctls are served on umockdev's own worker thread; use WithRadio() to look at
// or change the radio while a client may be running.
#pragma once

#include "radio/emulator/emulated_radio.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RadioTestbed {
public:
    static constexpr int kBusNumber = 1;
    static constexpr int kDeviceNumber = 2;
    static constexpr const char* kPreloadLibrary = "libumockdev-preload.so.0";

    // Creates the testbed (this sets UMOCKDEV_DIR in this process) and attaches the radio.
    explicit RadioTestbed(EmulatedRadio& radio);
    ~RadioTestbed();
    RadioTestbed(const RadioTestbed&) = delete;
    RadioTestbed& operator=(const RadioTestbed&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    std::string RootDir() const;         // the testbed's UMOCKDEV_DIR
    std::string DevNode() const;         // "/dev/bus/usb/001/002"
    std::string SysPath() const;         // the device's sysfs path inside the testbed

    // Environment entries ("NAME=value") a child needs to see the radio: UMOCKDEV_DIR,
    // LD_PRELOAD with the umockdev preload library in front, and ASAN_OPTIONS allowing it.
    std::vector<std::string> ChildEnvironment() const;

    template <class F>
    auto WithRadio(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(radio_);
    }

    // Once the radio has been unplugged, takes its device off the mock bus (sysfs entry
    // and a "remove" uevent), so later scans no longer list it. Call from the thread that
    // created the testbed; returns true when the device is gone.
    bool RemoveIfUnplugged();

    // Writes every ioctl to stderr.
    void SetTrace(bool on) { trace_ = on; }
    // Requests that were not understood (answered ENOTTY), for diagnosis.
    std::vector<unsigned long> UnhandledIoctls() const;
    // Class or standard requests to interface 0 from a file that had not claimed it,
    // which usbfs then claims on the spot with a kernel warning.
    int ImplicitClaims() const;

    struct Impl;  // the GLib side, in the .cpp

private:
    EmulatedRadio& radio_;
    mutable std::mutex mutex_;
    bool trace_ = false;
    std::string error_;
    std::unique_ptr<Impl> impl_;
};
