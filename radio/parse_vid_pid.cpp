/*
 * Converts between device paths of the form usb#vid_XXXX&pid_XXXX#bus-ports and their parts. The
 * IDs are read without regard to case and are written as four lowercase hex digits. The bus-port
 * path is everything after the second '#'.
 */
#include "radio/usb_device_info.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {
// Five characters after the tag, cut at the separator, read as hexadecimal.
int ReadIdField(const std::string& lower, const char* tag, char separator) {
    const size_t at = lower.find(tag);
    if (at == std::string::npos) return -1;
    // Skips the four-character tag and takes up to five characters. In "vid_0483&pid_df11#3-1.2",
    // the vid field "0483&" is cut to "0483", which gives 0x483.
    std::string field = lower.substr(at + 4, 5);
    const size_t cut = field.find(separator);
    if (cut != std::string::npos) field.resize(cut);
    if (field.empty()) return -1;
    for (char c : field)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    return static_cast<int>(std::strtol(field.c_str(), nullptr, 16));
}
} // namespace

bool ParseVidPid(const std::string& path, int& vid, int& pid) {
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    vid = ReadIdField(lower, "vid_", '&');
    pid = ReadIdField(lower, "pid_", '#');
    // Returns true for any non-empty path, even when both IDs are -1, so whether the IDs were
    // found shows only in vid and pid.
    return !path.empty();
}

std::string MakeDevicePath(int vid, int pid, const std::string& busPortPath) {
    char head[40];
    std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x#", vid & 0xFFFF, pid & 0xFFFF);
    return head + busPortPath;
}

std::string BusPortPathOf(const std::string& devicePath) {
    const size_t first = devicePath.find('#');
    if (first == std::string::npos) return {};
    const size_t second = devicePath.find('#', first + 1);
    if (second == std::string::npos) return {};
    return devicePath.substr(second + 1);
}
