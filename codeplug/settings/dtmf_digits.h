#pragma once
#include <cstdint>
#include <string>

// DTMF digit strings as the radio stores them: a count byte (0 .. 30) and 15
// bytes of 4-bit digits, digit k in byte k / 2 (low nibble for even k, high
// nibble for odd k). Codes 0 .. 9 are '0' .. '9', 10 .. 13 'A' .. 'D', 14 '*'
// and 15 '#'.
constexpr int kDtmfDigitBytes = 15;
constexpr int kDtmfMaxDigits = 30;

// Stores the digits of `text` (trimmed; at most `limit` characters are looked
// at, other characters are skipped but count) and their number in `count`.
// The 15 digit bytes start as 0xFF, so nibbles beyond the count stay 0xF.
// Nothing is written when an area is missing or the limit is not positive.
void EncodeDtmfDigits(uint8_t* digits, uint8_t* count, const std::string& text, int limit = kDtmfMaxDigits);
// The text of min(count, 30) digits; "" for count 0 or a missing area.
std::string DecodeDtmfDigits(const uint8_t* digits, int count);
// Whether a typed character may enter a DTMF code ('0'..'9', 'A'..'D', 'a'..'d', '*', '#').
bool DtmfCharAccepted(char32_t ch);
