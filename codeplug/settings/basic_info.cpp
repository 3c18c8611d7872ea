/*
 * Decodes and encodes the basic information block and the programming stamp. The two tables give
 * each field's offset and width; fields that are not plain numbers are Bytes fields carrying a
 * show function that turns their raw bytes into text. StoreBand and WriteSerialNumber write the
 * same layout those tables read, so a stored band or serial reads back through BandLimitText and
 * SerialNumberText.
 */
#include "codeplug/settings/basic_info.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "codeplug/radio_model.h"
#include "codeplug/records.h"

namespace {

char Nibble(unsigned n) { return char('0' + n); }   // above 9: ':' .. '?', as the radio's own tools show them

// Reads up to 16 bytes, stopping at 0x00 or 0xFF, and drops bytes below 0x20 while keeping bytes
// of 0x80 and above.
std::string ModelStringText(const uint8_t* field) {
    std::string s;
    for (int i = 0; i < 16 && field[i] != 0x00 && field[i] != 0xFF; ++i)
        if (field[i] >= 0x20) s += char(field[i]);
    return s;
}

std::vector<FieldValueText> BandTexts() {
    std::vector<FieldValueText> t;
    for (int c = 0; c < basic_info::kBandCodeCount; ++c) t.push_back({c, BandItemText(c)});
    return t;
}

FieldDesc Special(const char* name, int offset, int bytes, std::string (*show)(const uint8_t*)) {
    FieldDesc f = MakeField(name, offset, 0, bytes * 8, FieldCodec::Bytes);
    f.show = show;
    return f;
}

// Band limits of a code in 100 kHz units as BCD (0x1360 = 136.0 MHz).
bool BandLimitsBcd(int code, uint16_t& low, uint16_t& high) {
    static const uint16_t limits[][2] = {{0x1360, 0x1740}, {0x3500, 0x4000}, {0x4000, 0x4800}, {0x4500, 0x5200}};
    if (code < 0 || code >= basic_info::kBandCodeCount) return false;
    low = limits[code][0];
    high = limits[code][1];
    return true;
}

// TimeStampText takes three parameters and so cannot be a show pointer; this one-argument wrapper
// fits, and IsTimeStampField recognises the stamp field by comparing against its address.
std::string LastProgrammedText(const uint8_t* field) { return TimeStampText(field); }

} // namespace

const FieldTable& BasicInfoTable() {
    static const FieldTable table{"basic information", 256, {
        Special("model string", 0x00, 16, ModelStringText),
        MakeField("model code", 0x10, 0, 8),
        MakeField("band a", 0x11, 0, 8, FieldCodec::Unsigned, BandTexts()),
        MakeField("band b", 0x12, 0, 8, FieldCodec::Unsigned, BandTexts()),
        MakeField("feature code", 0x13, 0, 8),
        Special("band a limits", 0x14, 4, BandLimitText),
        Special("band b limits", 0x18, 4, BandLimitText),
        Special("serial number", 0x20, basic_info::kSerialBytes, SerialNumberText),
        Special("hardware version", 0x34, 4, VersionText),
        Special("mcu version", 0x40, 4, McuVersionText),
        Special("unique device id", 0x48, 12, DeviceIdText),
    }};
    return table;
}

const FieldTable& ProgrammingStampTable() {
    static const FieldTable table{"programming stamp", 12, {
        Special("last programmed", 1, 7, LastProgrammedText),
        Special("software version", 8, 4, VersionText),
    }};
    return table;
}

std::string BandItemText(int code) {
    static const char* texts[] = {"136MHz .. 174MHz ", "350MHz .. 400MHz ", "400MHz .. 480MHz ", "450MHz .. 520MHz "};
    return code >= 0 && code < basic_info::kBandCodeCount ? texts[code] : "";
}

void StoreBand(uint8_t* block, int which, int code) {
    uint16_t low, high;
    if (!BandLimitsBcd(code, low, high) || which < 0 || which > 1) return;
    // which 1 puts the code at 0x12 and the limits at 0x18 and 0x1A, the offsets the band b fields
    // read.
    block[0x11 + which] = uint8_t(code);
    PutLE16(block + 0x14 + 4 * which, low);
    PutLE16(block + 0x16 + 4 * which, high);
}

std::string SerialNumberText(const uint8_t* field) {
    std::string s;
    for (int i = 0; i < basic_info::kSerialBytes && field[i] != 0x00 && field[i] != 0xFF; ++i)
        if (field[i] >= 0x20 && field[i] <= 0x7F) s += char(field[i]);
    return s;
}

std::string VersionText(const uint8_t* field) {
    if (field[0] == 0xFF) return "";
    char buf[32];
    // Each byte prints in decimal with at least one digit, so bytes 0, 1, 3, 7 give V01.37, and a
    // byte above 9 prints two or three digits.
    std::snprintf(buf, sizeof buf, "V%1d%1d.%1d%1d", field[0], field[1], field[2], field[3]);
    return buf;
}

std::string McuVersionText(const uint8_t* field) {
    if (field[0] == 0xFF) return "";
    std::string s(1, char(field[0]));
    s += Nibble(field[1] >> 4);
    s += Nibble(field[1] & 15);
    s += Nibble(field[2] >> 4);
    s += '.';
    s += Nibble(field[2] & 15);
    s += Nibble(field[3] >> 4);
    s += Nibble(field[3] & 15);
    return s;
}

std::string DeviceIdText(const uint8_t* field) {
    if (field[0] == 0xFF) return "";
    uint64_t n = 0;
    // Bytes 4 down to 0 build a little-endian number: bytes 01 00 00 00 00 give 1, printed as
    // 0000000000001; bytes 11 down to 5 then come first as characters, in reverse.
    for (int i = 4; i >= 0; --i) n = (n << 8) | field[i];
    char digits[32];
    std::snprintf(digits, sizeof digits, "%013llu", static_cast<unsigned long long>(n));
    std::string s;
    for (int i = 11; i >= 5; --i) {
        const uint8_t c = field[i];
        s += c >= 0x20 && c < 0x7F ? char(c) : '?';   // a control byte would not show
    }
    return s + digits;
}

std::string TimeStampText(const uint8_t* field, char dateSeparator, const char* gap) {
    if (field[0] == 0xFF) return "";
    std::string d;
    for (int i = 0; i < 7; ++i) {
        d += Nibble(field[i] >> 4);
        d += Nibble(field[i] & 15);
    }
    // The 14 digits split 4, 2, 2, 2, 2, 2; byte 0x12 followed by 0x34 gives the year digits 1234.
    return d.substr(0, 4) + dateSeparator + d.substr(4, 2) + dateSeparator + d.substr(6, 2) + gap + d.substr(8, 2) +
           ":" + d.substr(10, 2) + ":" + d.substr(12, 2);
}

bool IsTimeStampField(const FieldDesc& f) { return f.show == LastProgrammedText; }

bool IsRealTimeStamp(const uint8_t* field) {
    if (std::all_of(field, field + 7, [](uint8_t b) { return b == 0xFF; })) return true;
    int v[7];
    for (int i = 0; i < 7; ++i) {
        // Any nibble above 9 rejects the stamp, so the characters after '9' that TimeStampText can
        // show never pass here.
        if ((field[i] >> 4) > 9 || (field[i] & 15) > 9) return false;
        v[i] = (field[i] >> 4) * 10 + (field[i] & 15);
    }
    const int year = v[0] * 100 + v[1], month = v[2], day = v[3];
    // A year divisible by 100 but not by 400 is not a leap year, so its February has 28 days.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    return v[4] <= 23 && v[5] <= 59 && v[6] <= 59;
}

std::string BandLimitText(const uint8_t* field) {
    if (GetLE32(field) == 0xFFFFFFFF) return "";
    auto mhz = [](uint16_t v) {
        // The nibbles become digits with a point before the last: 0x4800 gives 480.0, and one
        // leading 0 is dropped, so 0x0500 gives 50.0.
        std::string s{Nibble(v >> 12), Nibble((v >> 8) & 15), Nibble((v >> 4) & 15), '.', Nibble(v & 15)};
        return s.substr(s[0] == '0' ? 1 : 0);
    };
    return mhz(GetLE16(field)) + " .. " + mhz(GetLE16(field + 2));
}

std::string NormalisedSerial(const std::string& shown) {
    std::string out;
    for (char c : shown) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // Lower case is raised first so it survives the filter; any other character, spaces and
        // dashes included, vanishes: ab-12 c becomes AB12C.
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) out += c;
    }
    return out.substr(0, basic_info::kSerialBytes);
}

std::string WriteSerialNumber(uint8_t* field, const std::string& text) {
    const std::string s = NormalisedSerial(text);
    std::memset(field, 0xFF, basic_info::kSerialBytes);
    std::memcpy(field, s.data(), s.size());
    // Sixteen characters fill the field with no terminator, and an empty text leaves it all 0xFF,
    // which SerialNumberText reads as empty.
    if (!s.empty() && s.size() < size_t(basic_info::kSerialBytes)) field[s.size()] = 0x00;
    return s;
}
