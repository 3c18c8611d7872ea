#pragma once
#include <cstddef>

// Image offsets of every block (image offset = radio address + 549). The
// settings blocks without a view sit at the same offsets in both layouts.
namespace mm {
constexpr size_t kTimeStamp = 0x2225;          // radio 0x2000, 12 bytes
constexpr size_t kGeneralSettings = 0x2231;    // radio 0x200C, 228 bytes
constexpr size_t kMenuItems = 0x2315;          // radio 0x20F0, 16 bytes
constexpr size_t kButtons = 0x2325;            // radio 0x2100, 128 bytes
constexpr size_t kTextMessages = 0x23A5;       // 50 x 288
constexpr size_t kEnhancedPrivacyKeys = 0x5BE5;// 8 x 16
constexpr size_t kBasicPrivacyKeys = 0x5C75;   // 16 x 2
constexpr size_t kEmergencySettings = 0x5C95;  // 16 bytes
constexpr size_t kEmergencySystemsList = 0x5CA5; // 32 x 40
constexpr size_t kContacts256 = 0x61A5;        // 1000 x 36
constexpr size_t kGroupLists = 0xEE45;         // 250 x 96
constexpr size_t kZones = 0x14C05;             // 250 x 64
constexpr size_t kScanLists = 0x18A85;         // 250 x 104
constexpr size_t kChannels256 = 0x1F025;       // 1000 x 64
constexpr size_t kVfos = 0x2F125;              // 2 x 64
constexpr size_t kDtmf = 0x30225;              // 912 bytes
constexpr size_t kZoneExtensions = 0x31225;    // 250 x 224 (832 KiB layout)
constexpr size_t kGpsSystems = 0x3EE65;        // 16 x 16
constexpr size_t kChannels832 = 0x40235;       // 3000 x 64
constexpr size_t kContacts832 = 0x70235;       // 10000 x 36

constexpr int kTextMessageCount = 50;
constexpr int kEmergencySystemCount = 32;
constexpr int kGroupListCount = 250;
constexpr int kZoneCount = 250;
constexpr int kScanListCount = 250;
constexpr int kGpsSystemCount = 16;

// Fields used by HasPasswords.
constexpr size_t kPowerOnPasswordSwitch = 8870;  // bit 5 clear: power-on password on
constexpr size_t kRadioProgPassword = 8897;      // not 0xFF: radio programming password set
constexpr size_t kPcProgPassword = 8901;         // not 0xFF: PC programming password set

// Band codes in the basic information block.
constexpr size_t kBandA = 310;
constexpr size_t kBandB = 311;
} // namespace mm
