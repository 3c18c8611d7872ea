#pragma once
#include <cstdint>

struct c_codeplug;

// The programmable buttons block: six one-touch-access entries of 4 bytes at
// 20 + 4*i and ten number-key quick contacts (16-bit contact numbers) at 44 + 2*k.
constexpr int kOneTouchEntryOffset = 20;
constexpr int kOneTouchEntrySize = 4;
constexpr int kOneTouchEntryCount = 6;
constexpr int kQuickContactOffset = 44;
constexpr int kQuickContactCount = 10;

// Entry byte 0: mode in bits 4-5 (1 digital, 2 analogue), call type in bits 0-1
// (digital: 0 call, 1 text message). Byte 1: message number; bytes 2-3: contact.
constexpr int kOneTouchModeDigital = 1;
constexpr int kOneTouchCallTypeTextMessage = 1;

inline int OneTouchMode(const uint8_t* entry) { return (entry[0] >> 4) & 0x03; }
inline int OneTouchCallType(const uint8_t* entry) { return entry[0] & 0x03; }

// Entry `entry` (0 .. 5) of the slot's button block, or null.
uint8_t* OneTouchEntry(c_codeplug& slot, int entry);
// Resets entry `entry` (0 .. 5) to four zero bytes: no function.
void ClearOneTouchEntry(c_codeplug* slot, int entry);
