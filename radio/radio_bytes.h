#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

// Bytes as the radio's flash and its DFU commands hold them: little-endian
// words, and 0xFF for erased flash.
inline uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void PutLe32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

inline bool AllErased(const uint8_t* data, size_t length) {
    return std::all_of(data, data + length, [](uint8_t b) { return b == 0xFF; });
}
