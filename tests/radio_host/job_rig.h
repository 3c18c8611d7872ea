#pragma once
// A radio rig with the codeplug slots and a scripted user, for the jobs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "radio/radio_jobs.h"
#include "radio_rig.h"
#include "test_pattern.h"

struct JobRig : RadioRig {
    explicit JobRig(EmulatedRadioOptions options = {}, bool answerYes = false)
        : RadioRig(options), ui(answerYes), common(&ui) {}
    CScriptedUserInterface ui;
    CCommon common;
};

// A folder of its own for each test, removed afterwards.
struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/qm_radio_host_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline std::vector<uint8_t> ReadWhole(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteWhole(const std::string& name, const std::vector<uint8_t>& data) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

