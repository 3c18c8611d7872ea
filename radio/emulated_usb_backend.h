/*
 * Answers CUsbBackend calls from a list of attached EmulatedRadio objects. Scan lists the radios
 * still plugged in, under paths derived from their position in the list. Open finds a radio by
 * that path and wraps it in a Connection. Each Connection passes descriptor reads, interface
 * selection and control transfers straight to its radio. The counters and denyAccess let tests
 * observe and steer scanning and opening.
 */
#pragma once
// The in-process USB transport over emulated radios, for tests and benchmarks
// (link qm_radio_emulator). No libusb, no timing: each call is answered at once.
#include <memory>
#include <string>
#include <vector>
#include "radio/emulator/emulated_radio.h"
#include "radio/usb_backend.h"

class CEmulatedUsbBackend : public CUsbBackend {
public:
    // Radios are attached as "usb#vid_0483&pid_df11#emu-1", "...#emu-2", ...
    void Attach(EmulatedRadio* radio) { radios_.push_back(radio); }
    // Index 0 gives the emu-1 path. The index is the radio's position in radios_, so the order of
    // Attach calls fixes each radio's path.
    static std::string PathOf(int index) { return MakeDevicePath(0x0483, 0xDF11, "emu-" + std::to_string(index + 1)); }

    bool denyAccess = false;   // Open fails as for a device node without permission
    int opens = 0;
    int scans = 0;

    std::vector<t_usb_device> Scan() override {
        ++scans;
        std::vector<t_usb_device> list;
        for (size_t i = 0; i < radios_.size(); ++i) {
            if (radios_[i]->Unplugged()) continue;
            t_usb_device device;
            // member_index is the position in radios_, not in the returned list, so it keeps its
            // gaps when radios before it are unplugged.
            device.member_index = uint32_t(i);
            device.device_path = PathOf(int(i));
            device.location = "emulated radio " + std::to_string(i + 1);
            list.push_back(device);
        }
        return list;
    }

    std::unique_ptr<CUsbConnection> Open(const std::string& devicePath, UsbOpenError& error) override {
        // NotFound stays the answer for an unknown path or an unplugged radio; only an access
        // denial or a match overwrites it.
        error = UsbOpenError::NotFound;
        for (size_t i = 0; i < radios_.size(); ++i) {
            if (PathOf(int(i)) != devicePath || radios_[i]->Unplugged()) continue;
            if (denyAccess) {
                error = UsbOpenError::AccessDenied;
                return nullptr;
            }
            error = UsbOpenError::None;
            ++opens;
            return std::make_unique<Connection>(*radios_[i]);
        }
        return nullptr;
    }

private:
    class Connection : public CUsbConnection {
    public:
        explicit Connection(EmulatedRadio& radio) : radio_(radio) {}
        ~Connection() override {
            // Releases the interface that SelectInterface claimed, if it claimed one.
            if (claimed_ >= 0) radio_.ReleaseInterface(claimed_);
        }
        int GetDeviceDescriptor(uint8_t* buffer, int size) override {
            // A standard GET_DESCRIPTOR (request 6) sent to the device. The high byte of wValue
            // picks the descriptor type (1 device, 2 configuration, 3 string) and the low byte
            // picks the index.
            return radio_.ControlTransfer(0x80, 6, 0x0100, 0, buffer, uint16_t(size));
        }
        int GetConfigDescriptor(uint8_t index, uint8_t* buffer, int size) override {
            return radio_.ControlTransfer(0x80, 6, uint16_t(0x0200 | index), 0, buffer, uint16_t(size));
        }
        int GetStringDescriptor(uint8_t index, uint16_t langId, uint8_t* buffer, int size) override {
            return radio_.ControlTransfer(0x80, 6, uint16_t(0x0300 | index), langId, buffer, uint16_t(size));
        }
        bool SelectInterface(uint8_t configurationValue, uint8_t interfaceNumber, uint8_t alternate) override {
            if (!radio_.SetConfiguration(configurationValue)) return false;
            // The interface is claimed only when it differs from the one already held; later
            // selects change only the configuration and the alternate setting.
            if (claimed_ != interfaceNumber) {
                if (!radio_.ClaimInterface(interfaceNumber)) return false;
                claimed_ = interfaceNumber;
            }
            return radio_.SetAltSetting(interfaceNumber, alternate);
        }
        int ControlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                            uint8_t* data, uint16_t wLength) override {
            return radio_.ControlTransfer(bmRequestType, bRequest, wValue, wIndex, data, wLength);
        }
        bool DeviceGone() const override { return radio_.Unplugged(); }

    private:
        EmulatedRadio& radio_;
        // -1 until SelectInterface claims an interface.
        int claimed_ = -1;
    };

    std::vector<EmulatedRadio*> radios_;
};
