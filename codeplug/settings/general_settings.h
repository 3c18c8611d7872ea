#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "codeplug/fields/field_table.h"

// The radio-wide settings block at radio 0x2000 (image 0x2225): radio name
// and IDs, boot-up text, alert tones, passwords, timers, and the settings only
// the 832 KiB radios have. The table is based at radio 0x2000, so a field's
// offset is its radio address - 0x2000. It has no typed view: the block lies
// at the same image offset for every model.
namespace general_settings {
constexpr size_t kBlockOffset = 0x2225;
constexpr int kBlockSize = 240;               // up to the menu items at radio 0x20F0
constexpr int kPasswordSwitchOffset = 0x81;   // bit 5 set: no power-on password
constexpr int kPowerOnPasswordOffset = 0x98;
constexpr int kRadioProgPasswordOffset = 0x9C;
constexpr int kPcPasswordOffset = 0xA0;
constexpr int kNameUnits = 16;
constexpr int kIntroUnits = 10;
constexpr uint32_t kMaxRadioId = 16777215;
}

const FieldTable& GeneralSettingsTable();
// The fields a model has: the 256 KiB radios lack the 832 KiB radios' own
// settings (tx mode, time zone, mic level, DMR IDs 1 .. 3 and the rest of
// their panel), whose bytes they leave alone.
const FieldTable& GeneralSettingsTableOfModel(int32_t model);

// A text field (radio name, boot-up lines): the UTF-16 units up to the first
// 0x0000 or 0xFFFF.
std::u16string EightBitTextShown(const uint8_t* field, int units);
// Stores a typed text the way the radio reads it: trimmed, one 8-bit
// character (Latin-1; '?' for others) in the low byte of each unit, the rest
// of the field 0x0000.
void WriteEightBitText(uint8_t* field, int units, const std::u16string& text);

// A DMR ID: "" when the stored value cannot be one (above 16777215).
std::string RadioIdText(const uint8_t* field);
// A typed DMR ID, clamped to 0 .. 16777215; nothing when it is no number.
std::optional<uint32_t> ParseRadioId(const std::string& text);

// Four BCD bytes as 8 digits, high nibble first ('?' for nibbles above 9).
std::string PasswordDigitsText(const uint8_t* field);
// The shown passwords ("" when none); `block` is the block's first byte.
std::string PowerOnPasswordText(const uint8_t* block);
std::string RadioProgPasswordText(const uint8_t* block);
std::string PcPasswordText(const uint8_t* block);
// The write rules: eight digits switch the password on and store it;
// anything else switches it off (power-on: bytes 0x00; radio: 0xFF).
void WritePowerOnPassword(uint8_t* block, const std::string& text);
void WriteRadioProgPassword(uint8_t* block, const std::string& text);
// 0xFF throughout, the trimmed characters (at most 8), a 0x00 after 1 to 7.
void WritePcPassword(uint8_t* block, const std::string& text);

// Rewrites every field whose bytes are not in the form the editor writes
// (characters after a name's end, a switched-off power-on password with
// digits, a frequency / channel byte other than 0x00 and 0xFF on the 832 KiB
// radios). Text fields holding characters the 8-bit form cannot keep are left
// alone. Returns true when a byte changed.
bool NormaliseGeneralSettings(uint8_t* block, int32_t model);
