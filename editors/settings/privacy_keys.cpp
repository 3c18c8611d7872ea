/*
 * Locates basic and enhanced privacy keys in a loaded codeplug and converts them between stored
 * bytes and hex text. Each key kind has a one-field table covering its whole byte span. Text is
 * written with the last byte first and StorePrivacyKey reverses that order, so a key that is shown
 * and typed back stores the same bytes.
 */
#include "privacy_keys.h"
#include <cstdio>
#include <cstring>
#include "codeplug/codeplug.h"
#include "codeplug/field_codecs.h"
#include "editors/settings/gps_systems.h"

// The tables list only the members each field needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
// Gives 0..15 for a hex digit of either letter case and -1 for anything else.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

const FieldTable& BasicPrivacyKeyFields() {
    static const FieldTable t{"basic privacy key", kBasicKeyBytes, {{"key", 0, 0, 8 * kBasicKeyBytes, FieldCodec::Bytes}}};
    return t;
}

const FieldTable& EnhancedPrivacyKeyFields() {
    static const FieldTable t{"enhanced privacy key", kEnhancedKeyBytes,
                              {{"key", 0, 0, 8 * kEnhancedKeyBytes, FieldCodec::Bytes}}};
    return t;
}

uint8_t* BasicPrivacyKey(c_codeplug& slot, int index) {
    // An empty slot, a missing key view or an index outside 0..kBasicKeyCount-1 gives null.
    if (slot.Empty() || !slot.views.basicPrivacyKeys || index < 0 || index >= kBasicKeyCount) return nullptr;
    return slot.views.basicPrivacyKeys + index * kBasicKeyBytes;
}

uint8_t* EnhancedPrivacyKey(c_codeplug& slot, int index) {
    if (slot.Empty() || !slot.views.enhancedPrivacyKeys || index < 0 || index >= kEnhancedKeyCount) return nullptr;
    return slot.views.enhancedPrivacyKeys + index * kEnhancedKeyBytes;
}

bool EnhancedKeysOffered(const c_codeplug& slot) { return FeatureCode(slot) != 0; }

std::string PrivacyKeyText(const uint8_t* key, int bytes) {
    std::string text;
    // Bytes are printed from the last down to the first, two lower-case digits each: bytes {0x01,
    // 0x02} read "0201". A null key gives an empty string.
    for (int i = bytes - 1; key && i >= 0; --i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", key[i]);
        text += pair;
    }
    return text;
}

bool StorePrivacyKey(uint8_t* key, int bytes, const std::string& typed) {
    if (!key || bytes <= 0) return false;
    std::string text = TrimName(typed);
    if (text.empty()) {
        // Empty text clears the key to all 0xFF bytes.
        std::memset(key, 0xFF, size_t(bytes));
        return true;
    }
    const size_t digits = size_t(2 * bytes);
    if (text.size() > digits) return false;
    // Short text is padded with leading zeros: for 2 bytes, "abc" becomes "0abc", storing 0xbc in
    // byte 0 and 0x0a in byte 1.
    text.insert(0, digits - text.size(), '0');
    uint8_t out[kEnhancedKeyBytes];
    if (bytes > kEnhancedKeyBytes) return false;
    // Pair k of the text (most significant first) goes to byte bytes-1-k.
    for (int k = 0; k < bytes; ++k) {
        const int hi = HexValue(text[size_t(2 * k)]), lo = HexValue(text[size_t(2 * k + 1)]);
        // A single non-hex character rejects the whole text, and the key keeps its old bytes
        // because out is copied only after every pair has parsed.
        if (hi < 0 || lo < 0) return false;
        out[bytes - 1 - k] = uint8_t(hi * 16 + lo);
    }
    std::memcpy(key, out, size_t(bytes));
    return true;
}

// Only ASCII code points are tested, so a wider character is never narrowed into a byte that
// happens to be a hex digit.
bool HexCharAccepted(char32_t ch) { return ch < 128 && HexValue(char(ch)) >= 0; }
