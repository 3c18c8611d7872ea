#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A TYT firmware file: a 256-byte header, the payload for the internal flash
// from 0x0800C000 on, and a 256-byte footer ending in "OutputBinDataEnd".
namespace firmware {
constexpr size_t kHeaderSize = 256;
constexpr size_t kFooterSize = 256;
constexpr uint32_t kBaseAddress = 0x0800C000;
constexpr int kSectorCount = 9;
constexpr uint32_t kSectorAddress[kSectorCount] = {0x0800C000, 0x08010000, 0x08020000, 0x08040000, 0x08060000,
                                                   0x08080000, 0x080A0000, 0x080C0000, 0x080E0000};
constexpr uint32_t kSectorSize[kSectorCount] = {0x4000, 0x10000, 0x20000, 0x20000, 0x20000,
                                                0x20000, 0x20000, 0x20000, 0x20000};
constexpr uint32_t kLastBlock[kSectorCount] = {17, 65, 129, 129, 129, 129, 129, 129, 129};
constexpr int64_t kMaxPayload = 0xF4000;   // 0x0800C000 .. 0x080FFFFF
constexpr uint64_t kMaxFileSize = kHeaderSize + kMaxPayload + kFooterSize;

// The header values as the log shows them (three lines and an empty one).
std::vector<std::string> HeaderLines(const uint8_t* data, int64_t size);
// Checks header, footer and size; returns the log line of the first fault, or
// empty. The payload must be longer than blockSize.
std::string CheckImage(const uint8_t* data, int64_t size, int64_t blockSize);

// Reads a firmware file whole: only a regular ".bin" file that fits the
// radio's flash (checked before reading). On failure returns false and sets message to
// the box text (the file name already appended where it belongs).
bool ReadFirmwareFile(const std::string& fileName, std::vector<uint8_t>& data, std::string& message);
} // namespace firmware
