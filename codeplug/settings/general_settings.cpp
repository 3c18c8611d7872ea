/*
 * Builds the general settings field table (offsets from the block start), and a reduced copy of it
 * for models that are not 832K. Also provides the readers and writers for the 8-bit texts, DMR IDs
 * and three passwords, and a normaliser built on them. NormaliseGeneralSettings reads each text
 * and password with its display function and writes it back with the matching writer. A field in
 * an unusual form therefore comes out in the writer's form. The normaliser compares the block with
 * a snapshot to report whether anything changed.
 */
#include "codeplug/settings/general_settings.h"
#include <algorithm>
#include <cstring>
#include "codeplug/radio_model.h"
#include "codeplug/records.h"

namespace {

// Explicit value/text pairs, for lists whose values are not a run of steps, such as 255 for
// "Manual".
std::vector<FieldValueText> Texts(std::initializer_list<std::pair<int64_t, std::string>> items) {
    std::vector<FieldValueText> out;
    for (const auto& [v, t] : items) out.push_back({v, t});
    return out;
}

// first .. last in steps, shown as value * unit followed by the suffix.
std::vector<FieldValueText> Scaled(int first, int last, int step, int unit, const char* suffix) {
    // For example, Scaled(0, 70, 5, 100, " ms") stores 0, 5, .. 70 and shows them as "0 ms" ..
    // "7000 ms".
    std::vector<FieldValueText> out;
    for (int n = first; n <= last; n += step) out.push_back({n, std::to_string(n * unit) + suffix});
    return out;
}

// Value 1 takes the singular suffix, and 2 .. 255 take the plural one.
std::vector<FieldValueText> LoneWorkerTimes(const char* one, const char* many) {
    std::vector<FieldValueText> out{{1, std::string("1") + one}};
    for (int n = 2; n <= 255; ++n) out.push_back({n, std::to_string(n) + many});
    return out;
}

// Values 1 .. 10, with the two ends labelled by their sensitivity.
std::vector<FieldValueText> VoxSensitivity() {
    std::vector<FieldValueText> out{{1, "1 .. high sensitivity"}};
    for (int n = 2; n <= 9; ++n) out.push_back({n, std::to_string(n)});
    out.push_back({10, "10 .. low sensitivity"});
    return out;
}

// Stored values 0 .. 24 fit the 5-bit field and stand for hour offsets n - 12. For example, n = 3
// shows "utc  -9 hour", because %+3d pads to width 3, and n = 12 shows just "utc".
std::vector<FieldValueText> TimeZones() {
    std::vector<FieldValueText> out;
    for (int n = 0; n <= 24; ++n) {
        const int h = n - 12;
        char buf[32];
        if (h == 0) std::snprintf(buf, sizeof buf, "utc");
        else std::snprintf(buf, sizeof buf, "utc %+3d hour", h);
        out.push_back({n, buf});
    }
    return out;
}

// Stored in tenths of a second: 0, then 5 .. 70 in steps of 5. For example, 25 shows "2.5 sec".
std::vector<FieldValueText> ChannelsHangTimes() {
    std::vector<FieldValueText> out{{0, "0 sec"}};
    for (int n = 5; n <= 70; n += 5) out.push_back({n, std::to_string(n / 10) + "." + std::to_string(n % 10) + " sec"});
    return out;
}

const auto kEnabled = Texts({{0, "Disabled"}, {1, "Enabled"}});

// A 32-bit field limited to 0 .. kMaxRadioId. RadioIdText shows any larger stored value as empty.
FieldDesc Id(const char* name, int offset) {
    FieldDesc f = MakeField(name, offset, 0, 32);
    f.minValue = 0;
    f.maxValue = general_settings::kMaxRadioId;
    f.show = RadioIdText;
    return f;
}

// Raw bytes shown through the given function, rather than being decoded as a number.
FieldDesc Shown(const char* name, int offset, int bytes, std::string (*show)(const uint8_t*)) {
    FieldDesc f = MakeField(name, offset, 0, bytes * 8, FieldCodec::Bytes);
    f.show = show;
    return f;
}

// Four 0xFF bytes mean no password and show ""; anything else shows as BCD digits.
std::string DigitsOrNone(const uint8_t* field) { return GetLE32(field) == 0xFFFFFFFF ? "" : PasswordDigitsText(field); }
// The table hands the display function the field's own address. PcPasswordText expects the block
// start, so the offset is subtracted first.
std::string PcPasswordField(const uint8_t* field) {
    return PcPasswordText(field - general_settings::kPcPasswordOffset);
}

// True only for exactly eight ASCII digits.
bool Digits8(const std::string& s) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Drops bytes up to 32 (space and control characters) at both ends. The uint8_t cast keeps bytes
// of 0x80 and above from counting as low when char is signed.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && uint8_t(s[a]) <= 32) ++a;
    while (b > a && uint8_t(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}

// Packs eight digits into four BCD bytes, high nibble first, so "12345678" becomes 12 34 56 78.
// The caller must have checked the input with Digits8.
void StoreDigits(uint8_t* p, const std::string& digits) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(((digits[2 * i] - '0') << 4) | (digits[2 * i + 1] - '0'));
}

} // namespace

// The intro lines hold 10 UTF-16 units each (20 bytes, at 0x40 and 0x54), and the radio name holds
// 16 units at 0xB0. Several fields share bytes 0x80, 0x81, 0xAB and 0xE0 at different bits.
const FieldTable& GeneralSettingsTable() {
    static const FieldTable table{"general settings", general_settings::kBlockSize, [] {
        std::vector<FieldDesc> f{
            MakeField("intro line 1", 0x40, 0, general_settings::kIntroUnits * 16, FieldCodec::Name),
            MakeField("intro line 2", 0x54, 0, general_settings::kIntroUnits * 16, FieldCodec::Name),
            MakeField("leds", 0x80, 2, 1, FieldCodec::Unsigned, kEnabled),
            MakeField("monitor type", 0x80, 4, 1, FieldCodec::Unsigned, Texts({{0, "Silent"}, {1, "Open Squelch"}})),
            MakeField("tx mode", 0x80, 6, 2, FieldCodec::Unsigned,
                      NumberedTexts({"Last Call CH", "Last Call CH + Hand CH", "Designed CH", "Designed CH + Hand CH"})),
            MakeField("save preamble", 0x81, 0, 1),
            MakeField("save mode rx", 0x81, 1, 1),
            MakeField("all alert tones", 0x81, 2, 1, FieldCodec::Unsigned, kEnabled),
            MakeField("channel free tone", 0x81, 4, 1, FieldCodec::Inverted, kEnabled),
            MakeField("power-on password off", 0x81, 5, 1),
            MakeField("talk permit tone", 0x81, 6, 2, FieldCodec::Unsigned,
                      NumberedTexts({"None", "Digital", "Analogue", "Digital & Analogue"})),
            MakeField("ch voice announcement", 0x82, 1, 1, FieldCodec::Unsigned, NumberedTexts({"Off", "English"})),
            MakeField("intro screen type", 0x82, 4, 1, FieldCodec::Unsigned, Texts({{0, "Logo"}, {1, "Text"}})),
            MakeField("mode select a", 0x83, 2, 1, FieldCodec::Unsigned, Texts({{0, "VFO"}, {1, "Memory"}})),
            MakeField("mode select b", 0x83, 7, 1, FieldCodec::Unsigned, Texts({{0, "VFO"}, {1, "Memory"}})),
            Id("radio id", 0x84),
            MakeField("tx preamble duration", 0x88, 0, 8, FieldCodec::Unsigned, Scaled(0, 144, 1, 60, " ms")),
            MakeField("group call hang time", 0x89, 0, 8, FieldCodec::Unsigned, Scaled(0, 70, 5, 100, " ms")),
            MakeField("private call hang time", 0x8A, 0, 8, FieldCodec::Unsigned, Scaled(0, 70, 5, 100, " ms")),
            MakeField("vox sensitivity", 0x8B, 0, 8, FieldCodec::Unsigned, VoxSensitivity()),
            MakeField("rx low battery interval", 0x8E, 0, 8, FieldCodec::Unsigned, Scaled(0, 127, 1, 5, " secs")),
            MakeField("call alert tone duration", 0x8F, 0, 8, FieldCodec::Unsigned, [] {
                auto t = Scaled(1, 240, 1, 5, " secs");
                t.insert(t.begin(), {0, "Continuous"});
                return t;
            }()),
            MakeField("lone worker response time", 0x90, 0, 8, FieldCodec::Unsigned, LoneWorkerTimes(" min", " mins")),
            MakeField("lone worker reminder time", 0x91, 0, 8, FieldCodec::Unsigned, LoneWorkerTimes(" sec", " secs")),
            MakeField("scan digital hang time", 0x93, 0, 8, FieldCodec::Unsigned, Scaled(5, 100, 5, 100, " ms")),
            MakeField("scan analogue hang time", 0x94, 0, 8, FieldCodec::Unsigned, Scaled(0, 100, 5, 100, " ms")),
            MakeField("backlight time", 0x95, 0, 2, FieldCodec::Unsigned,
                      NumberedTexts({"Always", "5 secs", "10 secs", "15 secs"})),
            MakeField("keypad lock time", 0x96, 0, 8, FieldCodec::Unsigned,
                      Texts({{255, "Manual"}, {1, "5 secs"}, {2, "10 secs"}, {3, "15 secs"}})),
            MakeField("freq channel mode", 0x97, 0, 8, FieldCodec::Unsigned, Texts({{0, "Frequency"}, {255, "Channel"}})),
            Shown("power-on password", general_settings::kPowerOnPasswordOffset, 4, PasswordDigitsText),
            Shown("radio programming password", general_settings::kRadioProgPasswordOffset, 4, DigitsOrNone),
            Shown("pc programming password", general_settings::kPcPasswordOffset, 8, PcPasswordField),
            MakeField("group call match", 0xAB, 0, 1),
            MakeField("private call match", 0xAB, 1, 1),
            MakeField("time zone", 0xAB, 3, 5, FieldCodec::Unsigned, TimeZones()),
            MakeField("radio name", 0xB0, 0, general_settings::kNameUnits * 16, FieldCodec::Name),
            MakeField("channels hang time", 0xD0, 0, 8, FieldCodec::Unsigned, ChannelsHangTimes()),
            MakeField("public zone", 0xD2, 2, 1),
            Id("radio id 1", 0xD4),
            Id("radio id 2", 0xD8),
            Id("radio id 3", 0xDC),
            MakeField("mic level", 0xE0, 3, 3),
            MakeField("edit radio id", 0xE0, 6, 1, FieldCodec::Inverted),
        };
        // The 3-bit mic level could hold 7 but is capped at 5. MakeField takes no maximum, so the
        // cap is set after the list is built, by looking the field up by name.
        for (auto& x : f)
            if (x.name == "mic level") x.maxValue = 5;
        return f;
    }()};
    return table;
}

const FieldTable& GeneralSettingsTableOfModel(int32_t model) {
    static const FieldTable small = [] {
        // Fields are removed by name, so renaming any of these in the full table would leave it in
        // the small one.
        static const char* const kOnly832K[] = {"tx mode",       "ch voice announcement", "mode select a",
                                                "mode select b", "freq channel mode",     "group call match",
                                                "private call match", "time zone",         "channels hang time",
                                                "public zone",   "radio id 1",            "radio id 2",
                                                "radio id 3",    "mic level",             "edit radio id"};
        FieldTable t = GeneralSettingsTable();
        std::erase_if(t.fields, [](const FieldDesc& f) {
            return std::find(std::begin(kOnly832K), std::end(kOnly832K), f.name) != std::end(kOnly832K);
        });
        return t;
    }();
    // Models that are not 832K get the small table, which leaves the removed fields' bytes
    // untouched.
    return Is832KModel(model) ? GeneralSettingsTable() : small;
}

std::u16string EightBitTextShown(const uint8_t* field, int units) {
    std::u16string s;
    for (int i = 0; i < units; ++i) {
        // Units are little-endian. Reading stops at the first 0x0000 or 0xFFFF, or after `units`
        // units.
        const char16_t u = char16_t(GetLE16(field + 2 * i));
        if (u == 0x0000 || u == 0xFFFF) break;
        s += u;
    }
    return s;
}

void WriteEightBitText(uint8_t* field, int units, const std::u16string& text) {
    size_t a = 0, b = text.size();
    while (a < b && text[a] <= 32) ++a;
    while (b > a && text[b - 1] <= 32) --b;
    // The whole field is zeroed first, so each unit's high byte and every unit after the text stay
    // 0x0000. Text longer than the field is cut off.
    std::memset(field, 0, size_t(units) * 2);
    for (size_t i = a, k = 0; i < b && k < size_t(units); ++i, ++k) field[2 * k] = text[i] <= 0xFF ? uint8_t(text[i]) : '?';
}

std::string RadioIdText(const uint8_t* field) {
    const uint32_t v = GetLE32(field);
    // For example, an erased 0xFFFFFFFF is above the limit and shows "".
    return v > general_settings::kMaxRadioId ? "" : std::to_string(v);
}

std::optional<uint32_t> ParseRadioId(const std::string& text) {
    const std::string t = Trim(text);
    size_t i = 0;
    bool negative = false;
    // A leading sign is skipped. negative records only whether the sign was '-'.
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) negative = t[i++] == '-';
    // Empty text, or a sign with nothing after it, is not a number.
    if (i >= t.size()) return std::nullopt;
    uint64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        // The running value is clamped at kMaxRadioId + 1, so long digit strings cannot overflow.
        // For example, "99999999" ends as 16777215.
        v = std::min<uint64_t>(v * 10 + uint64_t(t[i] - '0'), uint64_t(general_settings::kMaxRadioId) + 1);
    }
    // Digits are checked before the sign matters, so "-5" gives 0 but "-x" gives nothing.
    if (negative) return 0u;
    return uint32_t(std::min<uint64_t>(v, general_settings::kMaxRadioId));
}

std::string PasswordDigitsText(const uint8_t* field) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        for (unsigned n : {unsigned(field[i] >> 4), unsigned(field[i] & 15)}) s += n <= 9 ? char('0' + n) : '?';
    return s;
}

std::string PowerOnPasswordText(const uint8_t* block) {
    // Bit 5 of byte 0x81 set means the password is switched off, so any digits stored at 0x98 are
    // not shown.
    return (block[general_settings::kPasswordSwitchOffset] & 0x20)
               ? ""
               : PasswordDigitsText(block + general_settings::kPowerOnPasswordOffset);
}

std::string RadioProgPasswordText(const uint8_t* block) {
    return DigitsOrNone(block + general_settings::kRadioProgPasswordOffset);
}

std::string PcPasswordText(const uint8_t* block) {
    const uint8_t* p = block + general_settings::kPcPasswordOffset;
    std::string s;
    // Up to 8 bytes, stopping at the first 0xFF or 0x00. Bytes outside 0x20 .. 0x7F show as '?'.
    for (int i = 0; i < 8 && p[i] != 0xFF && p[i] != 0x00; ++i) s += p[i] >= 0x20 && p[i] <= 0x7F ? char(p[i]) : '?';
    return s;
}

void WritePowerOnPassword(uint8_t* block, const std::string& text) {
    const std::string t = Trim(text);
    uint8_t* p = block + general_settings::kPowerOnPasswordOffset;
    // Eight digits store the password and clear the off bit. Anything else sets the off bit and
    // zeroes the four digit bytes.
    if (Digits8(t)) {
        StoreDigits(p, t);
        block[general_settings::kPasswordSwitchOffset] &= uint8_t(~0x20);
    } else {
        block[general_settings::kPasswordSwitchOffset] |= 0x20;
        std::memset(p, 0x00, 4);
    }
}

void WriteRadioProgPassword(uint8_t* block, const std::string& text) {
    const std::string t = Trim(text);
    uint8_t* p = block + general_settings::kRadioProgPasswordOffset;
    if (Digits8(t)) StoreDigits(p, t);
    else std::memset(p, 0xFF, 4);
}

void WritePcPassword(uint8_t* block, const std::string& text) {
    // The text is trimmed before it is cut to 8 characters.
    const std::string t = Trim(text).substr(0, 8);
    uint8_t* p = block + general_settings::kPcPasswordOffset;
    std::memset(p, 0xFF, 8);
    std::memcpy(p, t.data(), t.size());
    // 1 to 7 characters end in 0x00. Exactly 8 fill the field, and an empty text leaves all 0xFF.
    if (!t.empty() && t.size() < 8) p[t.size()] = 0x00;
}

bool NormaliseGeneralSettings(uint8_t* block, int32_t model) {
    uint8_t before[general_settings::kBlockSize];
    // Snapshot of the block, used to report whether normalising changed anything.
    std::memcpy(before, block, general_settings::kBlockSize);
    const FieldTable& t = GeneralSettingsTable();
    for (const char* name : {"intro line 1", "intro line 2", "radio name"}) {
        // Dereferenced unchecked, so these three names must stay in the full table.
        const FieldDesc& f = *t.Find(name);
        const int units = f.bitCount / 16;
        const std::u16string shown = EightBitTextShown(block + f.offset, units);
        bool eightBit = true;
        // A text is rewritten only when all its shown characters fit in 8 bits. Rewriting clears
        // bytes after the end and any leading or trailing spaces.
        for (char16_t c : shown) eightBit = eightBit && c <= 0xFF;
        if (eightBit) WriteEightBitText(block + f.offset, units, shown);
    }
    // For example, a switched-off power-on password that still has digits reads as "", and writing
    // "" zeroes those digits. A radio password with a nibble above 9 shows '?', fails Digits8, and
    // becomes 0xFF x4.
    WritePowerOnPassword(block, PowerOnPasswordText(block));
    WriteRadioProgPassword(block, RadioProgPasswordText(block));
    WritePcPassword(block, PcPasswordText(block));
    if (Is832KModel(model)) {
        uint8_t& fc = block[t.Find("freq channel mode")->offset];
        // On 832K models, any non-zero frequency/channel byte becomes 0xFF.
        fc = fc ? 0xFF : 0x00;
    }
    return std::memcmp(before, block, general_settings::kBlockSize) != 0;
}
