/*
 * Converts between the codeplug's stored field encodings and text: BCD frequencies of eight
 * nibbles in 10 Hz steps, tone codes, UTF-16LE name fields and transmit timer values. A typed
 * frequency goes through ReadFrequencyEntry, which keeps the digits, scales them to hertz, holds
 * the value to the model's bands with ClampToBands and packs it back into BCD. FormatFrequency and
 * FrequencyHertz read a stored field. The tone tables are built once as function-local statics and
 * searched in order. Name fields are read up to the first 0x0000 or 0xFFFF unit and written
 * zero-padded, with UTF-8 decoded through Utf8Sequence.
 */
#include "codeplug/fields/field_codecs.h"
#include "codeplug/io/text_encoding.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Puts each of the low three decimal digits in its own nibble. The thousands count t goes into
// bits 12..15 as t % 16, and anything above that goes from bit 16 up. For example, 8023 gives t 8
// and 0x8023, and 12023 gives t 12 and 0xC023.
uint32_t IntToBcd(uint32_t value) {
    const uint32_t t = value / 1000;
    return (value % 10) | ((value / 10 % 10) << 4) | ((value / 100 % 10) << 8) | ((t % 16) << 12) | ((t / 16) << 16);
}

// Emits nibbles from the top and puts the sign after the third digit, so 0x43912500 gives
// "439.12500". Since each character is 0x30 plus the nibble, nibbles above 9 show as ':' through
// '?'.
std::string FormatFrequencyAlways(uint32_t v, char decimalSign) {
    std::string s;
    for (int i = 7; i >= 0; --i) {
        s += char(0x30 + ((v >> (i * 4)) & 0xF));
        if (i == 5) s += decimalSign;
    }
    return s;
}

std::string FormatFrequency(uint32_t v, char decimalSign) {
    // 0 and 1 stand for no frequency and show as empty.
    if (v == 0 || v == 1) return "";
    return FormatFrequencyAlways(v, decimalSign);
}

// Limits are in hertz. An unknown code gives {0, 0}, which ClampToBands treats as no band B
// because high is not above low.
BandLimits BandRange(int bandCode) {
    switch (bandCode) {
    case 0: return {136000000, 174000000};
    case 1: return {350000000, 400000000};
    case 2: return {400000000, 480000000};
    case 3: return {450000000, 520000000};
    default: return {0, 0};
    }
}

uint32_t BandDefaultFrequency(int bandCode) {
    switch (bandCode) {
    case 0: return 0x14500000;
    case 1: return 0x35000000;
    case 2: return 0x43000000;
    default: return 0x45000000;
    }
}

namespace {
constexpr int64_t kTopOfField = 999999999;   // 999.99999 MHz plus the dropped hertz digit

// Band A as it limits typed frequencies. A stored code outside 0..3 (a damaged
// or foreign basic information block) does not describe the radio's hardware,
// so it must not force every entry to 0 Hz: such a band A is taken to allow the
// whole range the frequency field can hold. An unknown band B simply adds no
// second band (entries are then held to band A as usual).
BandLimits EntryBand(int code) {
    if (code >= 0 && code <= 3) return BandRange(code);
    return {0, uint32_t(kTopOfField)};
}
bool Within(int64_t v, BandLimits b) { return v >= b.low && v <= b.high; }
} // namespace

// Band B counts only for models 3 to 7 and only when it is a real range. For example, with band A
// 2 (400..480 MHz), 500 MHz outside band B becomes 480000000, and 390 MHz becomes 400000000.
uint32_t ClampToBands(int64_t hertz, int32_t model, int bandA, int bandB) {
    const BandLimits a = EntryBand(bandA), b = BandRange(bandB);
    const bool inB = model >= 3 && model <= 7 && b.high > b.low && Within(hertz, b);
    if (!Within(hertz, a) && !inB) hertz = hertz < a.low ? a.low : a.high;
    return uint32_t(std::min(hertz, kTopOfField));
}

std::optional<uint32_t> ParseFrequencyEntry(const std::string& text, int32_t model, int bandA, int bandB) {
    const auto entry = ReadFrequencyEntry(text, model, bandA, bandB);
    if (!entry) return std::nullopt;
    return entry->bcd;
}

std::string AllowedBandsText(int32_t model, int bandA, int bandB, char decimalSign) {
    auto range = [decimalSign](BandLimits b) {
        return FormatFrequencyAlways(*FrequencyFromHz(std::max<uint32_t>(b.low, 100000000)), decimalSign) + " .. " +
               FormatFrequencyAlways(*FrequencyFromHz(std::min<uint32_t>(b.high, 999999990)), decimalSign) + " MHz";
    };
    std::string text = range(EntryBand(bandA));
    if (model >= 3 && model <= 7 && bandB >= 0 && bandB <= 3) text += " or " + range(BandRange(bandB));
    return text;
}

std::optional<FrequencyEntry> ReadFrequencyEntry(const std::string& text, int32_t model, int bandA, int bandB) {
    // Drops everything but digits and separators, so "439.125 MHz" reads as "439.125" and a minus
    // sign is ignored.
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') kept += c;
    if (kept.empty()) return std::nullopt;

    std::string digits;
    int fraction = 0;
    bool point = false;
    // Every separator just marks the fraction as started. Reading stops after six fraction digits,
    // the hertz digit, and any further digits are ignored.
    for (char c : kept) {
        if (c == '.' || c == ',') { point = true; continue; }
        digits += c;
        if (point && ++fraction == 6) break;
    }
    const size_t nz = digits.find_first_not_of('0');
    digits = nz == std::string::npos ? std::string() : digits.substr(nz);
    // Padding stops at nine digits or six fraction digits, whichever comes first. So "439.125"
    // becomes 439125000 Hz, and a number typed without a point takes its first three digits as
    // MHz: "439125" also gives 439125000 and "1200" gives 120000000.
    while (digits.size() < 9 && fraction < 6) { digits += '0'; ++fraction; }
    // An entry of only zeros leaves no digits and is refused, as is one of more than ten digits.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    const int64_t parsed = std::strtoll(digits.c_str(), nullptr, 10);
    if (parsed > INT32_MAX) return std::nullopt;
    int64_t v = parsed;

    v = ClampToBands(v, model, bandA, bandB);

    char buf[16];
    // Prints nine decimal digits and reads the first eight as hexadecimal, dropping the hertz
    // digit without rounding: 439125000 gives "43912500" and then 0x43912500. The clamped flag is
    // set when ClampToBands moved the value.
    std::snprintf(buf, sizeof buf, "%09d", int(v));
    return FrequencyEntry{uint32_t(std::strtoul(std::string(buf, 8).c_str(), nullptr, 16)), v != parsed};
}

// Reads each nibble as a decimal digit in 10 Hz units, so 0x43912500 gives 439125000.
std::optional<int64_t> FrequencyHertz(uint32_t field) {
    int64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        const uint32_t d = (field >> (4 * i)) & 0xF;
        if (d > 9) return std::nullopt;
        v = v * 10 + d;
    }
    return v * 10;
}

std::optional<uint32_t> FrequencyFromHz(uint64_t hertz) {
    // Rounded to the stored 10 Hz resolution; the field has three MHz digits.
    const uint64_t tens = (hertz + 5) / 10;
    // Below 100 MHz, or above 999.99999 MHz after rounding, the value does not fit the field's
    // three MHz digits. For example, 439125004 Hz rounds to 43912500 tens and gives 0x43912500.
    if (hertz < 100000000 || tens > 99999999) return std::nullopt;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08llu", static_cast<unsigned long long>(tens));
    return uint32_t(std::strtoul(buf, nullptr, 16));
}

namespace {
// Turns the given decimal sign into '.' and trims blanks and tabs. A leading '+' is skipped
// because from_chars does not take it. The whole remaining text must parse to a finite value.
bool ReadNumber(std::string s, char decimalSign, double& out) {
    for (char& c : s)
        if (c == decimalSign) c = '.';
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    if (a == std::string::npos) return false;
    s = s.substr(a, b - a + 1);
    // from_chars ignores the C library's locale (Qt sets it from the
    // environment), so a German desktop reads "439.125" the same way.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const char* last = s.data() + s.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && std::isfinite(out);
}
} // namespace

// For example, rx "439.12500" and tx "434.12500" give a difference of -5 and the text "-5.00000".
// to_chars writes the minus sign, and '+' is added only for a positive difference. An unreadable
// field or a zero difference gives "".
std::string FrequencyOffsetText(const std::string& rxText, const std::string& txText, char decimalSign) {
    double rx = 0, tx = 0;
    if (!ReadNumber(rxText, decimalSign, rx) || !ReadNumber(txText, decimalSign, tx)) return "";
    const double d = tx - rx;
    if (d == 0) return "";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 5);
    if (ec != std::errc()) return "";
    std::string s(buf, end);
    if (d > 0) s.insert(s.begin(), '+');
    for (char& c : s)
        if (c == '.') c = decimalSign;
    return s;
}

// Control keys below 32 always pass, and a separator is accepted only if the text has none yet.
bool FrequencyKeyAccepted(char32_t key, const std::string& currentText) {
    if (key < 32 || (key >= '0' && key <= '9')) return true;
    if (key == '.' || key == ',') return currentText.find_first_of(".,") == std::string::npos;
    return false;
}

const std::vector<float>& CtcssTones() {
    static const std::vector<float> tones = {
        67.0f,  69.3f,  71.9f,  74.4f,  77.0f,  79.7f,  82.5f,  85.4f,  88.5f,  91.5f,  94.8f,  97.4f,  100.0f,
        103.5f, 107.2f, 110.9f, 114.8f, 118.8f, 123.0f, 127.3f, 131.8f, 136.5f, 141.3f, 146.2f, 151.4f, 156.7f,
        159.8f, 162.2f, 165.5f, 167.9f, 171.3f, 173.8f, 177.3f, 179.9f, 183.5f, 186.2f, 189.9f, 192.8f, 196.6f,
        199.5f, 203.5f, 206.5f, 210.7f, 218.1f, 225.7f, 229.1f, 233.6f, 241.8f, 250.3f, 254.1f};
    return tones;
}

const std::vector<int>& DcsCodes() {
    static const std::vector<int> codes = {
        23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115, 116, 122, 125,
        131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223, 225, 226, 243, 244, 245, 246,
        251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315, 325, 331, 332, 343, 346, 351, 356, 364, 365,
        371, 411, 412, 413, 423, 431, 432, 445, 446, 452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526,
        532, 546, 565, 606, 612, 624, 627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};
    return codes;
}

// Rounds to tenths, so 88.5f becomes 885 and "88.5 Hz".
std::string CtcssToneText(float hertz) {
    // "%0.1f Hz" without the C library's locale, which may use a comma.
    const int tenths = int(hertz * 10 + 0.5f);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " Hz";
}

// Built once. CTCSS codes are the BCD of the tone in tenths (88.5 becomes 0x0885), DCS codes are
// the BCD of 8000 plus the code (D 23 becomes 0x8023), inverted DCS codes use 12000 (0xC023), and
// None is 0xFFFF.
const std::vector<ToneItem>& ToneItems() {
    static const std::vector<ToneItem> items = [] {
        std::vector<ToneItem> v;
        v.push_back({"None", 0xFFFF});
        char buf[32];
        for (float t : CtcssTones()) v.push_back({CtcssToneText(t), uint16_t(IntToBcd(uint32_t(t * 10 + 0.5f)))});
        for (int c : DcsCodes()) {
            std::snprintf(buf, sizeof buf, "D %d", c);
            v.push_back({buf, uint16_t(IntToBcd(8000 + c))});
        }
        for (int c : DcsCodes()) {
            std::snprintf(buf, sizeof buf, "D %d inv", c);
            v.push_back({buf, uint16_t(IntToBcd(12000 + c))});
        }
        return v;
    }();
    return items;
}

int ToneItemIndex(uint16_t code) {
    // A stored 0x0000 is looked up as 0xFFFF, so both read as None at index 0.
    if (code == 0x0000) code = 0xFFFF;
    const auto& items = ToneItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code) return int(i);
    return -1;
}

std::string ToneText(uint16_t code) {
    const int i = ToneItemIndex(code);
    if (i >= 0) return ToneItems()[size_t(i)].text;
    char buf[16];
    // Unknown codes show as hexadecimal, so the stored value survives being read back.
    std::snprintf(buf, sizeof buf, "0x%04X", code);
    return buf;
}

// ---- names ----

std::u16string ReadNameUnits(const uint8_t* field, int units) {
    std::u16string s;
    for (int i = 0; i < units; ++i) {
        const char16_t u = char16_t(field[2 * i] | (field[2 * i + 1] << 8));
        if (u == 0x0000 || u == 0xFFFF) break;
        s += u;
    }
    return s;
}

std::u16string TrimName16(const std::u16string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] <= 32) ++a;
    while (b > a && s[b - 1] <= 32) --b;
    return s.substr(a, b - a);
}

std::string TrimName(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}

namespace {
std::string Utf16ToUtf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // A high surrogate followed by a low one becomes one code point; any other surrogate
        // becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;   // lone surrogate
        }
        if (c < 0x80) out += char(c);
        else if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Characters past the 16-bit range have no place in a name: each becomes
// '?' (NameCharactersReplaced counts them for the reports); bytes that are
// not UTF-8 become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t n = Utf8Sequence(s, i, cp);
        // Utf8Sequence returning 0 marks a byte that starts no valid sequence; it becomes U+FFFD
        // and only that byte is skipped.
        if (n == 0) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        out += cp > 0xFFFF ? u'?' : char16_t(cp);
        i += n;
    }
    return out;
}
} // namespace

std::u16string ReadNameField16(const uint8_t* field, int units, int number) {
    // A first unit of zero gives "" with no placeholder. Only a name that trims to nothing, such
    // as blanks or an erased 0xFFFF field, gets "no_name-N".
    if (units > 0 && field[0] == 0 && field[1] == 0) return u"";
    std::u16string s = TrimName16(ReadNameUnits(field, units));
    if (s.empty() && number >= 0) {
        const std::string n = "no_name-" + std::to_string(number);
        s.assign(n.begin(), n.end());
    }
    return s;
}

std::string ReadNameField(const uint8_t* field, int units, int number) {
    return Utf16ToUtf8(ReadNameField16(field, units, number));
}

// Units past the text are zero-filled and text beyond `units` is cut off. Text coming through
// WriteNameField holds no surrogate pairs, since characters past U+FFFF become '?', so none can be
// split.
void WriteNameField16(uint8_t* field, int units, const std::u16string& text) {
    for (int i = 0; i < units; ++i) {
        const char16_t u = size_t(i) < text.size() ? text[size_t(i)] : char16_t(0);
        field[2 * i] = uint8_t(u);
        field[2 * i + 1] = uint8_t(u >> 8);
    }
}

void WriteNameField(uint8_t* field, int units, const std::string& utf8Text) {
    WriteNameField16(field, units, Utf8ToUtf16(utf8Text));
}

// Only four-byte UTF-8 sequences encode characters past U+FFFF, so each one counts once. Invalid
// bytes advance by one and are not counted.
int NameCharactersReplaced(const std::string& utf8Text) {
    int replaced = 0;
    for (size_t i = 0; i < utf8Text.size();) {
        char32_t cp = 0;
        const size_t n = Utf8Sequence(utf8Text, i, cp);
        replaced += n == 4 ? 1 : 0;
        i += n ? n : 1;
    }
    return replaced;
}

size_t NameUnitCount(const std::string& utf8Text) { return Utf8ToUtf16(utf8Text).size(); }

// Every code point, and every invalid byte, takes one unit after Utf8ToUtf16, so counting
// sequences counts units. For example, "Ab€" with units 2 gives "Ab".
std::string NameUnitPrefix(const std::string& utf8Text, size_t units) {
    size_t i = 0;
    for (size_t taken = 0; i < utf8Text.size() && taken < units; ++taken) {
        char32_t cp = 0;
        const size_t n = Utf8Sequence(utf8Text, i, cp);
        i += n ? n : 1;
    }
    return utf8Text.substr(0, i);
}

// A name beginning with 0x0000 or erased 0xFFFF marks an unused slot.
bool IsRecordUsed(const uint8_t* nameField) {
    const uint16_t u = uint16_t(nameField[0] | (nameField[1] << 8));
    return u != 0x0000 && u != 0xFFFF;
}

bool NameCharAccepted(char16_t ch) {
    const unsigned low = ch & 0xFF;
    // Accepts only when the low byte is at least 32 and bit 7 is clear, and refuses '|' and '"'.
    // So U+00E9 is refused while U+4E2D, whose low byte is 0x2D, passes.
    return low >= 32 && !(ch & 0x80) && ch != u'|' && ch != u'"';
}

std::string TxTimeoutText(uint8_t value) {
    if (value == 0) return "Infinite ";
    // Values 1..37 are 15-second steps, up to 555 secs; any value above 37 gives "".
    if (value <= 37) return std::to_string(value * 15) + " secs";
    return "";
}

std::string TxRekeyDelayText(uint8_t value) {
    if (value == 0) return "None";
    return std::to_string(value) + " secs";
}
