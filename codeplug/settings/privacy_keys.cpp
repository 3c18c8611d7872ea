/*
 * Reads and writes the privacy keys. The lookups find a key record in the slot's basic or enhanced
 * key block. PrivacyKeyText prints a key's little-endian bytes as lower-case hex, last byte first,
 * and StorePrivacyKey parses typed hex back into those bytes. Each table holds one Bytes field
 * whose show callback calls PrivacyKeyText, so the export and the comparison show the same text
 * that the store accepts.
 */
#include "privacy_keys.h"
#include <cstdio>
#include <cstring>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/settings/gps_systems.h"

// The tables list only the members each field needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
// Returns -1 for a character that is not a hex digit. StorePrivacyKey and HexCharAccepted treat
// that as a rejection.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

namespace {
// A key field whose text (for the export and the comparison) is the key text.
FieldTable KeyTable(const char* name, int bytes, std::string (*show)(const uint8_t*)) {
    // One field covers the whole record: 16 bits for a basic key, 128 bits for an enhanced key.
    FieldDesc key = MakeField("key", 0, 0, 8 * bytes, FieldCodec::Bytes);
    key.show = show;
    return {name, bytes, {key}};
}
} // namespace

const FieldTable& BasicPrivacyKeyFields() {
    static const FieldTable t = KeyTable("basic privacy key", kBasicKeyBytes, [](const uint8_t* key) {
        // The callback reaches the field through the accessor only when it is called, which is
        // after the static table exists.
        return PrivacyKeyText(key, BasicPrivacyKeyFields().fields[0]);
    });
    return t;
}

const FieldTable& EnhancedPrivacyKeyFields() {
    static const FieldTable t = KeyTable("enhanced privacy key", kEnhancedKeyBytes, [](const uint8_t* key) {
        return PrivacyKeyText(key, EnhancedPrivacyKeyFields().fields[0]);
    });
    return t;
}

uint8_t* BasicPrivacyKey(c_codeplug& slot, int index) {
    if (slot.Empty() || !slot.views.basicPrivacyKeys || index < 0 || index >= kBasicKeyCount) return nullptr;
    return slot.views.basicPrivacyKeys + index * kBasicKeyBytes;
}

uint8_t* EnhancedPrivacyKey(c_codeplug& slot, int index) {
    if (slot.Empty() || !slot.views.enhancedPrivacyKeys || index < 0 || index >= kEnhancedKeyCount) return nullptr;
    return slot.views.enhancedPrivacyKeys + index * kEnhancedKeyBytes;
}

// With no image, FeatureCode gives -1, which also counts as offered here.
bool EnhancedKeysOffered(const c_codeplug& slot) { return FeatureCode(slot) != 0; }

std::string PrivacyKeyText(const uint8_t* record, const FieldDesc& f) {
    // A null record leaves `key` null, so the loop never runs and the text is empty.
    const uint8_t* key = record ? record + f.offset : nullptr;
    const int bytes = f.bitCount / 8;
    std::string text;
    // A basic key stored as {0x34, 0x12} prints as "1234".
    for (int i = bytes - 1; key && i >= 0; --i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", key[i]);
        text += pair;
    }
    return text;
}

bool StorePrivacyKey(uint8_t* record, const FieldDesc& f, const std::string& typed) {
    const int bytes = f.bitCount / 8;
    // Keys wider than kEnhancedKeyBytes are refused because they would not fit in `out`.
    if (!record || bytes <= 0 || bytes > kEnhancedKeyBytes) return false;
    uint8_t* key = record + f.offset;
    std::string text = TrimName(typed);
    if (text.empty()) {
        // Empty text, or text of blanks only after TrimName, clears the key.
        std::memset(key, 0xFF, size_t(bytes));
        return true;
    }
    const size_t digits = size_t(2 * bytes);
    if (text.size() > digits) return false;
    // Basic key "abc" becomes "0abc". Pair "0a" goes to byte 1 and pair "bc" to byte 0.
    text.insert(0, digits - text.size(), '0');
    // Digits are parsed into a scratch buffer first, so a bad digit partway through leaves the
    // stored key unchanged.
    uint8_t out[kEnhancedKeyBytes];
    // Pair k of the text (most significant first) goes to byte bytes-1-k.
    for (int k = 0; k < bytes; ++k) {
        const int hi = HexValue(text[size_t(2 * k)]), lo = HexValue(text[size_t(2 * k + 1)]);
        if (hi < 0 || lo < 0) return false;
        out[bytes - 1 - k] = uint8_t(hi * 16 + lo);
    }
    std::memcpy(key, out, size_t(bytes));
    return true;
}

// The ch < 128 test comes before the narrowing to char, so a wide character cannot wrap into a hex
// digit.
bool HexCharAccepted(char32_t ch) { return ch < 128 && HexValue(char(ch)) >= 0; }
