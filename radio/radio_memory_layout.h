#pragma once
// Where the codeplug of the 832 KiB radios (MD-UV380/390, MD-2017, MD-9600,
// DM-1701) lives in the radio and in its .rdt file, and how it travels.
//
// In programming mode the DfuSe address space of these radios is their 16 MiB
// SPI flash chip, address for address. The 851,968-byte codeplug is kept in two
// parts of it; the .rdt file holds a 16-byte element header between them.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace radio_memory {

struct CodeplugPart {
    uint32_t radioAddress;   // chip address of the part's first byte
    size_t imageOffset;      // where it starts in the 851,968-byte codeplug image
    size_t fileOffset;       // where it starts in the .rdt file
    size_t length;
};

constexpr size_t kCodeplugSize832 = 851968;   // 832 KiB
constexpr std::array<CodeplugPart, 2> kParts832 = {{
    {0x000000, 0, 0x225, 0x40000},
    {0x110000, 0x40000, 0x40235, 0x90000},
}};
constexpr size_t kRdtSize832 = 0x40235 + 0x90000;   // 852,533 bytes
constexpr uint32_t kBlockSize = 1024;
constexpr uint32_t kSectorSize = 0x10000;
constexpr uint32_t kChipSize = 0x1000000;

// The DfuSe block number (address pointer 0) of the 1 KiB block at a chip address.
constexpr uint32_t BlockNumberOf(uint32_t address) { return address / kBlockSize + 2; }

// The 851,968-byte codeplug image of an 852,533-byte .rdt file, and back.
inline std::vector<uint8_t> CodeplugFromRdt(const uint8_t* file) {
    std::vector<uint8_t> image(kCodeplugSize832);
    for (const CodeplugPart& part : kParts832)
        std::copy_n(file + part.fileOffset, part.length, image.begin() + std::ptrdiff_t(part.imageOffset));
    return image;
}
inline void CodeplugIntoRdt(const uint8_t* image, uint8_t* file) {
    for (const CodeplugPart& part : kParts832) std::copy_n(image + part.imageOffset, part.length, file + part.fileOffset);
}

// The model strings the radios answer to the identification query, compared
// whole and case-insensitively.
constexpr std::array<const char*, 5> kModelStrings832 = {"MD-UV380", "MD-UV390", "2017", "MD9600", "DM-1701"};

inline std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
// True when the radio that answered this string has the 832 KiB memory.
inline bool Is832KModelString(const std::string& model) {
    return std::any_of(kModelStrings832.begin(), kModelStrings832.end(),
                       [&](const char* known) { return Lower(known) == Lower(model); });
}

// The contact database the radios' own firmware shows on an incoming call.
constexpr uint32_t kContactsStart = 0x200000;
constexpr uint32_t kContactsEnd = 0x1000000;
constexpr size_t kContactIndexEnd = 0x4003;   // byte 0..2 the count, then the index
constexpr size_t kContactRecordSize = 120;
constexpr size_t kMaxContacts = 122197;       // records that fit up to the chip's end

} // namespace radio_memory
