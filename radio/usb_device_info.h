#pragma once
#include <cstdint>
#include <string>

// One DFU device found by a scan. Only device_path (to open it) and location
// (to label it) are used after the scan; the rest stays empty on Linux.
struct t_usb_device {
    uint32_t member_index = 0;
    std::string device_path;
    std::string description;
    std::string enumerator;
    std::string friendly_name;
    std::string location;
    std::string manufacturer;
    std::string service;
};

constexpr int kRadioVendorId = 0x0483;
constexpr int kRadioProductId = 0xDF11;

// Reads the "vid_xxxx" and "pid_xxxx" fields of a device path. vid and pid are -1
// where they cannot be read; the result is false only for an empty path.
bool ParseVidPid(const std::string& path, int& vid, int& pid);

// The device path the Linux scan gives a device: "usb#vid_0483&pid_df11#"
// followed by the bus number and the port path ("1-1.4") or, when the ports are
// unknown, the bus and device address ("1-a7").
std::string MakeDevicePath(int vid, int pid, const std::string& busPortPath);
// The part after the second '#', or empty.
std::string BusPortPathOf(const std::string& devicePath);
