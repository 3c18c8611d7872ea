/*
 * Helpers shared by the codeplug tests: hex byte descriptions, slices of an image, a scratch
 * folder per test, and whole-file binary reads and writes.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "codeplug/io/templates.h"

// Bytes from a hex description ("4D 44, FF x3, 'Hi'u8").
inline std::vector<uint8_t> Hex(const char* d) { return ExpandBytes(d); }

inline std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t offset, size_t n) {
    // The caller keeps offset + n within the size of v.
    return std::vector<uint8_t>(v.begin() + long(offset), v.begin() + long(offset + n));
}

// A fresh scratch folder per test.
inline std::filesystem::path ScratchDir(const std::string& name) {
    // The process id keeps runs in separate processes apart, and remove_all clears whatever an
    // earlier run under the same name left.
    auto p = std::filesystem::temp_directory_path() / ("qm_test_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

inline void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    // Any existing file is truncated before the bytes are written.
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline std::string Text(const std::filesystem::path& p) {
    const auto bytes = ReadFile(p);
    return std::string(bytes.begin(), bytes.end());
}
