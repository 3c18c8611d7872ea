#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Radio model numbers as stored in a slot. 0 means "no codeplug".
enum RadioModel : int32_t {
    MODEL_NONE = 0,
    MODEL_MD380 = 1,
    MODEL_MD390 = 2,
    MODEL_UV380 = 3,
    MODEL_UV390 = 4,
    MODEL_MD9600 = 5,
    MODEL_MD2017 = 6,
    MODEL_DM1701 = 7,
    MODEL_TP660 = 8,
};

// Image sizes: 549-byte DfuSe header + radio memory + 16-byte DFU suffix.
constexpr size_t kHeaderSize = 549;            // radio address 0 = image offset 549
constexpr size_t kSuffixSize = 16;
constexpr size_t kImageSize256 = 262709;       // 549 + 0x40000 + 16
constexpr size_t kImageSize832 = 852533;       // 549 + 0xD0000 + 16
constexpr size_t kRadioMemory256 = 0x40000;
constexpr size_t kRadioMemory832 = 0xD0000;
constexpr size_t kModelStringOffset = 293;
constexpr size_t kBasicInfoOffset = 309;

inline bool IsValidModel(int32_t m) { return m >= 1 && m <= 8; }
// Models 1, 2 and 8 use the 256 KiB layout; 3..7 the 832 KiB layout.
inline bool Is256KModel(int32_t m) { return m == 1 || m == 2 || m == 8; }
inline bool Is832KModel(int32_t m) { return m >= 3 && m <= 7; }
// The image size the model's layout needs.
inline size_t LayoutImageSize(int32_t m) { return Is832KModel(m) ? kImageSize832 : kImageSize256; }

// "MD-UV390", "TP660", ... as shown in the model chooser (without its trailing blank).
std::string ModelDisplayName(int32_t model);
// The chooser item text, e.g. "MD-UV390 " (empty for models not offered).
std::string ModelChooserItem(int32_t model);
// Parses a command-line model name (MD380, MD390, UV380, UV390, MD9600, MD2017,
// DM1701, any case; the chooser texts are accepted too). 0 when unknown.
int32_t ParseModelName(const std::string& name);

// The model string of an image: at most 16 bytes from offset 293, ended by
// 0x00 or 0xFF, with bytes below 0x20 dropped.
std::string ReadModelString(const uint8_t* data, size_t size);
// Model recognition. ctrlAltHeld admits TP660. Returns 0 for an unknown type.
int32_t RecogniseModel(const std::string& modelString, bool ctrlAltHeld);
