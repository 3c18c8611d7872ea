#pragma once
// A radio link wired to one emulated radio, with a clock that never waits.
#include <algorithm>
#include <string>
#include <vector>
#include "radio/manual_clock.h"
#include "radio/emulated_usb_backend.h"
#include "radio/radio_link.h"

struct RadioRig {
    explicit RadioRig(EmulatedRadioOptions options = {}) : radio(options) {
        backend.Attach(&radio);
        link.hooks.log = [this](const std::string& line) { log.push_back(line); };
        link.hooks.progress = [this](int value) { progress.push_back(value); };
        link.ScanDevices();
        link.SelectDevice();
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Index of the first line equal to text at or after from, or -1.
    int Find(const std::string& text, int from = 0) const {
        for (size_t i = size_t(from); i < log.size(); ++i)
            if (log[i] == text) return int(i);
        return -1;
    }
    std::string LogText() const {
        std::string all;
        for (const auto& line : log) all += "[" + line + "]\n";
        return all;
    }

    EmulatedRadio radio;
    CEmulatedUsbBackend backend;
    CManualClock clock;
    CRadioLink link{backend, clock};
    std::vector<std::string> log;
    std::vector<int> progress;
};
