/*
 * Converts between typed DTMF text and the radio's packed 4-bit digits. DigitCode is the one map
 * from characters to codes, used by both the encoder and the input filter.
 */
#include "dtmf_digits.h"
#include <algorithm>
#include <cstring>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"

namespace {
int DigitCode(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'D') return c - 'A' + 10;
    if (c >= 'a' && c <= 'd') return c - 'a' + 10;
    if (c == '*') return 14;
    if (c == '#') return 15;
    return -1;
}
} // namespace

void EncodeDtmfDigits(uint8_t* digits, uint8_t* count, const std::string& text, int limit) {
    if (!digits || !count || limit <= 0) return;
    const std::string t = TrimName(text);
    std::memset(digits, 0xFF, kDtmfDigitBytes);
    int n = 0;
    const int looked = std::min<int>(limit, int(t.size()));
    // Skipped characters still use up the limit, but only accepted digits advance n: "1-2" with
    // limit 2 stores just "1".
    for (int i = 0; i < looked && n < kDtmfMaxDigits; ++i) {
        const int code = DigitCode(t[size_t(i)]);
        if (code < 0) continue;
        SetBits(digits[n / 2], (n % 2) * 4, 4, unsigned(code));
        ++n;
    }
    *count = uint8_t(n);
}

std::string DecodeDtmfDigits(const uint8_t* digits, int count) {
    static const char kDigits[] = "0123456789ABCD*#";
    std::string out;
    if (!digits || count <= 0) return out;
    const int n = std::min(count, kDtmfMaxDigits);
    // Each nibble indexes kDigits, so code 15 decodes to '#'; the 0xF padding past the count is
    // never read.
    for (int k = 0; k < n; ++k) out += kDigits[GetBits(digits[k / 2], (k % 2) * 4, 4)];
    return out;
}

bool DtmfCharAccepted(char32_t ch) {
    return ch < 128 && DigitCode(char(ch)) >= 0;
}
