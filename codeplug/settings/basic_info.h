#pragma once
#include <cstdint>
#include <string>
#include "codeplug/fields/field_table.h"

// The file-only basic information block (image offsets 0x125 .. 0x224: model
// string, model and band codes, band limits, serial number, versions, device
// ID) and the programming stamp at radio 0x2000 (last programmed time,
// programming-software version). Both tables are based at their first byte.
namespace basic_info {
constexpr size_t kBlockOffset = 0x125;     // image offset of the model string
constexpr size_t kStampOffset = 0x2225;    // image offset of radio 0x2000
constexpr int kBandCodeCount = 4;
constexpr int kSerialBytes = 16;
}

const FieldTable& BasicInfoTable();
const FieldTable& ProgrammingStampTable();

// "136MHz .. 174MHz " .. "450MHz .. 520MHz " for band codes 0 .. 3, "" otherwise.
std::string BandItemText(int code);

// Stores the band of range A (which 0) or B (which 1): its code and the
// matching lower and upper limits (16-bit little-endian BCD, 100 kHz units).
// `block` is the image at kBlockOffset. Codes outside 0 .. 3 store nothing.
void StoreBand(uint8_t* block, int which, int code);

// Shown texts of the special fields (each given its first byte).
std::string SerialNumberText(const uint8_t* field);       // 0x20 .. 0x7F only, ended by 0x00 or 0xFF
std::string VersionText(const uint8_t* field);            // "V01.37"; "" when the first byte is 0xFF
std::string McuVersionText(const uint8_t* field);         // "D002.034"; ""
std::string DeviceIdText(const uint8_t* field);           // 7 characters reversed, then 13 digits; ""
// The 7 BCD bytes as "YYYY<d>MM<d>DD<gap>hh:mm:ss" (nibbles above 9 shown as
// the characters after '9'); "" when the first byte is 0xFF.
std::string TimeStampText(const uint8_t* field, char dateSeparator = '.', const char* gap = "  ");
// Whether `f` is a time stamp of TimeStampText's 7 BCD bytes.
bool IsTimeStampField(const FieldDesc& f);
// Whether the 7 bytes are a real date and time (month 1 .. 12, a day the
// month has, 00:00:00 .. 23:59:59) or all 0xFF (never programmed).
bool IsRealTimeStamp(const uint8_t* field);
// A band limit pair as "400.0 .. 480.0"-style MHz text; "" for FF FF.
std::string BandLimitText(const uint8_t* field);

// The serial number as the radio keeps it: trimmed, upper case, only 0-9 and
// A-Z, at most 16 characters.
std::string NormalisedSerial(const std::string& shown);
// Rewrites the serial field from `text`: 0xFF throughout, the normalised
// characters, and a 0x00 after 1 to 15 of them. Returns the normalised text.
std::string WriteSerialNumber(uint8_t* field, const std::string& text);
