#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Pure codecs for the value kinds shared by many records.

// BCD of a non-negative decimal integer; the thousands count may exceed 9
// (8000 + code gives 0x8xxx, 12000 + code gives 0xCxxx).
uint32_t IntToBcd(uint32_t value);

// Display text of a BCD frequency field (read little-endian): "" for 0 and 1,
// otherwise "ddd.ddddd" with the given decimal sign; nibbles above 9 show as
// the characters after '9' (an erased field shows ???.?????).
std::string FormatFrequency(uint32_t field, char decimalSign);
// The same without the empty text for 0 and 1 (Enter in a frequency edit).
std::string FormatFrequencyAlways(uint32_t field, char decimalSign);
// Reads a typed frequency and clamps it to the model's bands. Returns the 8-digit BCD value.
std::optional<uint32_t> ParseFrequencyEntry(const std::string& text, int32_t model, int bandA, int bandB);
// The same, telling whether the typed value lay outside the model's bands
// and was moved to the nearest allowed limit.
struct FrequencyEntry { uint32_t bcd; bool clamped; };
std::optional<FrequencyEntry> ReadFrequencyEntry(const std::string& text, int32_t model, int bandA, int bandB);
// The bands typed frequencies are held to: "400.00000 .. 480.00000 MHz", for
// the 832 KiB models "... MHz or 136.00000 .. 174.00000 MHz".
std::string AllowedBandsText(int32_t model, int bandA, int bandB, char decimalSign);
// BCD field from hertz; nothing outside 100 .. 999.99999 MHz.
std::optional<uint32_t> FrequencyFromHz(uint64_t hertz);
// Hertz of a BCD frequency field; nothing for one that is not decimal.
std::optional<int64_t> FrequencyHertz(uint32_t field);
// The offset label text ("+5.00000", "-0.60000") or "" when unreadable or zero.
std::string FrequencyOffsetText(const std::string& rxText, const std::string& txText, char decimalSign);
// Accepts a key typed into a frequency edit holding currentText.
bool FrequencyKeyAccepted(char32_t key, const std::string& currentText);

struct BandLimits { uint32_t low = 0, high = 0; };
BandLimits BandRange(int bandCode);
// Holds a frequency (hertz) to the radio's bands as typed entries are held:
// within band A, or band B on the 832 KiB models when that band is known,
// else clamped to band A's nearer end. An unknown band A code (outside 0..3)
// allows the whole range of the field (0 .. 999.99999 MHz).
uint32_t ClampToBands(int64_t hertz, int32_t model, int bandA, int bandB);
// Default frequency (BCD) of a new channel for band A code.
uint32_t BandDefaultFrequency(int bandCode);

// Tone codes.
struct ToneItem { std::string text; uint16_t code; };
const std::vector<ToneItem>& ToneItems();       // 259 items: None, 50 CTCSS, 104 DCS, 104 DCS inverted
std::string ToneText(uint16_t code);            // "None", "88.5 Hz", "D 23", "D 23 inv"; raw text for unknown codes
int ToneItemIndex(uint16_t code);               // index into ToneItems(), 0x0000 counts as None; -1 if none matches
const std::vector<float>& CtcssTones();
std::string CtcssToneText(float hertz);         // "67.0 Hz"
const std::vector<int>& DcsCodes();

// Names: UTF-16LE units.
std::u16string ReadNameUnits(const uint8_t* field, int units);
// The display text (UTF-8) of a name field; number >= 0 gives "no_name-N" for an empty name.
std::string ReadNameField(const uint8_t* field, int units, int number);
std::u16string ReadNameField16(const uint8_t* field, int units, int number);
// Stores text (already trimmed by the caller) padded with 0x0000. A
// character past the 16-bit range is stored as '?'.
void WriteNameField(uint8_t* field, int units, const std::string& utf8Text);
// How many characters of a text a name field cannot hold (past U+FFFF).
int NameCharactersReplaced(const std::string& utf8Text);
// The 16-bit units a text takes in a name field, and its first `units` of them.
size_t NameUnitCount(const std::string& utf8Text);
std::string NameUnitPrefix(const std::string& utf8Text, size_t units);
void WriteNameField16(uint8_t* field, int units, const std::u16string& text);
bool IsRecordUsed(const uint8_t* nameField);
// Trims characters 0..32 from both ends.
std::string TrimName(const std::string& s);
std::u16string TrimName16(const std::u16string& s);
// The in-place name typing filter.
bool NameCharAccepted(char16_t ch);

// Transmit timers.
std::string TxTimeoutText(uint8_t value);        // 0 "Infinite ", n "n*15 secs"
std::string TxRekeyDelayText(uint8_t value);     // 0 "None", n "n secs"
