#pragma once
#include <cstdint>
#include <string>
#include "codeplug/fields/field_table.h"

struct c_codeplug;

// The privacy keys of digital voice encryption: 16 basic keys of 16 bits and
// 8 enhanced keys of 128 bits. A key is a little-endian number: its text is
// the bytes from the last to the first as lower-case hex. An unset key is all
// 0xFF (ffff, thirty-two f).
constexpr int kBasicKeyCount = 16, kBasicKeyBytes = 2;
constexpr int kEnhancedKeyCount = 8, kEnhancedKeyBytes = 16;

const FieldTable& BasicPrivacyKeyFields();
const FieldTable& EnhancedPrivacyKeyFields();

// Key `index` of either table, null when out of range or without an image.
uint8_t* BasicPrivacyKey(c_codeplug& slot, int index);
uint8_t* EnhancedPrivacyKey(c_codeplug& slot, int index);

// Whether the radio offers the enhanced keys (feature code not 0).
bool EnhancedKeysOffered(const c_codeplug& slot);

// The key text of a Bytes field of `record` (a key record of either table).
std::string PrivacyKeyText(const uint8_t* record, const FieldDesc& key);
// Stores a typed key: empty text clears the key to all 0xFF; otherwise the
// text is padded with leading zeros and read as hex. A text that is not hex
// or longer than the key stores nothing and returns false.
bool StorePrivacyKey(uint8_t* record, const FieldDesc& key, const std::string& text);
// The characters a key may be typed with: 0-9, A-F, a-f.
bool HexCharAccepted(char32_t ch);
