/*
 * Checks the free codec functions that turn codeplug bytes into shown text and back: BCD numbers
 * and frequencies, typed frequency entry clamped to the radio's bands, band ranges, the tone list,
 * UTF-16 name fields, typing filters and timer texts. Each test feeds literal inputs to one
 * function family and compares exact results, so the tests share no state. The exception is the
 * last test, which switches the process's C locale to one with a comma decimal point and sets it
 * back to "C" at its end, so it checks that no codec output follows the locale.
 */
#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"

// Below 10000 each decimal digit fills one nibble. From 10000 up, the thousands count t is written
// in binary above the three low digits: 12023 has t = 12, which becomes nibble C, giving 0xC023.
TEST(Bcd, IntToBcdCarriesThousandsIntoTopNibbles) {
    EXPECT_EQ(IntToBcd(670), 0x0670u);
    EXPECT_EQ(IntToBcd(2541), 0x2541u);
    EXPECT_EQ(IntToBcd(8023), 0x8023u);
    EXPECT_EQ(IntToBcd(12023), 0xC023u);
    EXPECT_EQ(IntToBcd(12754), 0xC754u);
    EXPECT_EQ(IntToBcd(20000), 0x14000u);   // t = 20: 20 mod 16 = 4, 20 / 16 = 1
}

// Each nibble prints as '0' plus its value, so 0xA shows as ':' and 0xF as '?'. FormatFrequency
// shows nothing for 0 and 1, while FormatFrequencyAlways prints even 1 as "000.00001".
TEST(Frequency, Display) {
    EXPECT_EQ(FormatFrequency(0x43912500, '.'), "439.12500");
    EXPECT_EQ(FormatFrequency(0x43912500, ','), "439,12500");
    EXPECT_EQ(FormatFrequency(0, '.'), "");
    EXPECT_EQ(FormatFrequency(1, '.'), "");
    EXPECT_EQ(FormatFrequency(0xFFFFFFFF, ','), "???,?????");
    EXPECT_EQ(FormatFrequency(0x1A000000, '.'), "1:0.00000");
    EXPECT_EQ(FormatFrequencyAlways(1, '.'), "000.00001");
}

// One typed-entry case: the text, the model, the band A and band B codes, and the stored BCD value
// expected, or nullopt when the entry is refused.
struct Entry {
    const char* text;
    int model, bandA, bandB;
    std::optional<uint32_t> stored;
};

// A point or comma ends the megahertz part. A bare digit string takes its first three digits as
// megahertz, so "1445" becomes 144.5 and "43912" becomes 439.12. Values outside the bands clamp:
// with band 0, "0.5" goes up to 136 MHz and "200" down to 174 MHz. On model 4 with band B code 2,
// "440" stays, but "300" and "500" both fall back to the top of band A.
TEST(Frequency, ParseTypedEntry) {
    const Entry cases[] = {
        {"439.125", 2, 2, 0xFF, 0x43912500},
        {"439,125", 2, 2, 0xFF, 0x43912500},
        {"439.12500", 2, 2, 0xFF, 0x43912500},
        {"439.1234567", 2, 2, 0xFF, 0x43912345},   // six fractional digits read, hertz digit dropped
        {"439.1.25", 2, 2, 0xFF, 0x43912500},      // second point skipped
        {"4a3b9", 2, 2, 0xFF, 0x43900000},         // letters ignored
        {"145", 2, 0, 0xFF, 0x14500000},
        {"1445", 2, 0, 0xFF, 0x14450000},
        {"43912", 2, 2, 0xFF, 0x43912000},
        {"0.5", 2, 0, 0xFF, 0x13600000},           // below band A
        {"200", 2, 0, 0xFF, 0x17400000},           // above band A
        {"300", 4, 0, 2, 0x17400000},              // between the bands: top of band A
        {"500", 4, 0, 2, 0x17400000},              // above band B: top of band A
        {"440", 4, 0, 2, 0x44000000},              // within band B
        {"100", 4, 0, 2, 0x13600000},              // below band A
        {"", 2, 0, 0, std::nullopt},
        {"abc", 2, 0, 0, std::nullopt},
        {"99999999999", 2, 0, 0, std::nullopt},     // too large for the converter
        // A damaged band code limits nothing instead of clamping to 0 Hz.
        {"439.125", 1, 7, 0xFF, 0x43912500},
        {"146.52", 4, 0x55, 0x66, 0x14652000},
        {"1500000000", 1, 9, 0, 0x99999999},             // but never beyond what the field holds
        {"440", 4, 0, 0x66, 0x17400000},           // an unknown band B adds no second band
    };
    // The text and model are streamed into each failure so a broken case can be found among the
    // rows.
    for (const Entry& e : cases)
        EXPECT_EQ(ParseFrequencyEntry(e.text, e.model, e.bandA, e.bandB), e.stored) << e.text << " model " << e.model;
}

TEST(Frequency, FromHzRoundsAndRefusesOutOfRange) {
    EXPECT_EQ(FrequencyFromHz(439125000), 0x43912500u);
    EXPECT_EQ(FrequencyFromHz(145612345), 0x14561235u);   // nearest 10 Hz
    EXPECT_EQ(FrequencyFromHz(100000000), 0x10000000u);
    EXPECT_EQ(FrequencyFromHz(999999990), 0x99999999u);
    EXPECT_EQ(FrequencyFromHz(99999999), std::nullopt);
    EXPECT_EQ(FrequencyFromHz(999999996), std::nullopt);  // would round up to 1000 MHz
    EXPECT_EQ(FrequencyFromHz(1000000000), std::nullopt);
    EXPECT_EQ(FrequencyFromHz(4000000000ull), std::nullopt);
}

TEST(Frequency, OffsetLabel) {
    EXPECT_EQ(FrequencyOffsetText("439.12500", "434.12500", '.'), "-5.00000");
    EXPECT_EQ(FrequencyOffsetText("145,00000", "145,60000", ','), "+0,60000");
    EXPECT_EQ(FrequencyOffsetText("145.00000", "145.00000", '.'), "");
    EXPECT_EQ(FrequencyOffsetText("", "145.00000", '.'), "");
    EXPECT_EQ(FrequencyOffsetText("???.?????", "145.00000", '.'), "");
}

// Digits and backspace pass. A separator passes only while the text holds neither '.' nor ','.
// Letters and '-' are refused.
TEST(Frequency, EditKeyFilter) {
    EXPECT_TRUE(FrequencyKeyAccepted('7', "439"));
    EXPECT_TRUE(FrequencyKeyAccepted('\b', "439.1"));
    EXPECT_TRUE(FrequencyKeyAccepted('.', "439"));
    EXPECT_FALSE(FrequencyKeyAccepted(',', "439.1"));
    EXPECT_FALSE(FrequencyKeyAccepted('.', "439,1"));
    EXPECT_FALSE(FrequencyKeyAccepted('a', "439"));
    EXPECT_FALSE(FrequencyKeyAccepted('-', ""));
}

// An unknown band code such as 4 yields a zero range rather than an error. BandDefaultFrequency
// also answers for code 0xFF.
TEST(Bands, RangeTable) {
    EXPECT_EQ(BandRange(0).low, 136000000u);
    EXPECT_EQ(BandRange(3).high, 520000000u);
    EXPECT_EQ(BandRange(4).low, 0u);
    EXPECT_EQ(BandRange(4).high, 0u);
    EXPECT_EQ(BandDefaultFrequency(1), 0x35000000u);
    EXPECT_EQ(BandDefaultFrequency(0xFF), 0x45000000u);
}

// The 259 items are: "None", 50 CTCSS tones (items 1 to 50), 104 DCS codes (51 to 154) and the
// same 104 inverted (155 to 258). Their codes are the values the Bcd test builds, for example 8023
// for D 23's 0x8023 and 12023 for its inverted 0xC023. Codes 0x0000 and 0xFFFF both read as
// "None", and ToneItemIndex maps 0x0000 to item 0.
TEST(Tones, ItemsAndTexts) {
    const auto& items = ToneItems();
    ASSERT_EQ(items.size(), 259u);
    EXPECT_EQ(items[0].text, "None");
    EXPECT_EQ(items[0].code, 0xFFFF);
    EXPECT_EQ(items[1].text, "67.0 Hz");
    EXPECT_EQ(items[1].code, 0x0670);
    EXPECT_EQ(items[50].text, "254.1 Hz");
    EXPECT_EQ(items[50].code, 0x2541);
    EXPECT_EQ(items[51].text, "D 23");
    EXPECT_EQ(items[51].code, 0x8023);
    EXPECT_EQ(items[155].text, "D 23 inv");
    EXPECT_EQ(items[155].code, 0xC023);
    EXPECT_EQ(items[258].text, "D 754 inv");
    EXPECT_EQ(ToneText(0x0000), "None");
    EXPECT_EQ(ToneText(0x0885), "88.5 Hz");
    EXPECT_EQ(ToneText(0x8754), "D 754");
    EXPECT_EQ(ToneText(0xC023), "D 23 inv");
    EXPECT_EQ(ToneItemIndex(0x0000), 0);
    EXPECT_EQ(ToneItemIndex(0x1234), -1);   // no item: shown as no selection
}

TEST(Names, ReadTrimAndDefault) {
    uint8_t f[32];
    // Writes 16 UTF-16 units little-endian into f, filling the rest with pad, to mimic a stored
    // name field.
    auto put = [&](std::u16string s, char16_t pad) {
        for (int i = 0; i < 16; ++i) {
            const char16_t u = size_t(i) < s.size() ? s[size_t(i)] : pad;
            f[2 * i] = uint8_t(u);
            f[2 * i + 1] = uint8_t(u >> 8);
        }
    };
    put(u" Home  ", 0);
    EXPECT_EQ(ReadNameField(f, 16, -1), "Home");
    put(u"ABCDEFGHIJKLMNOP", 0);
    EXPECT_EQ(ReadNameField(f, 16, -1), "ABCDEFGHIJKLMNOP");
    put(u"Ab", 0xFFFF);
    EXPECT_EQ(ReadNameField(f, 16, 3), "Ab");
    put(u"    ", 0);
    EXPECT_EQ(ReadNameField(f, 16, 7), "no_name-7");
    EXPECT_EQ(ReadNameField(f, 16, -1), "");
    put(u"", 0);
    EXPECT_EQ(ReadNameField(f, 16, 7), "");   // a first unit of 0x0000 is an empty name
    EXPECT_FALSE(IsRecordUsed(f));
    put(u"", 0xFFFF);
    EXPECT_FALSE(IsRecordUsed(f));
    put(u"Zo\u00e9", 0);
    EXPECT_EQ(ReadNameField(f, 16, -1), "Zo\xc3\xa9");
    EXPECT_TRUE(IsRecordUsed(f));
}

// The field is 16 units, or 32 bytes. Shorter names are padded with zero units and longer ones cut
// at 16 units; byte 32, just past the field, must stay untouched.
TEST(Names, WritePadsWithZeroAndCuts) {
    uint8_t f[34];
    std::memset(f, 0xAB, sizeof f);
    WriteNameField(f, 16, "Home");
    EXPECT_EQ(f[0], 'H');
    EXPECT_EQ(f[1], 0);
    for (int i = 8; i < 32; ++i) EXPECT_EQ(f[i], 0) << i;
    EXPECT_EQ(f[32], 0xAB);   // nothing beyond the field
    WriteNameField(f, 16, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(ReadNameField(f, 16, -1), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(f[32], 0xAB);
}

// Only plain printable characters pass. '|', '"', control characters and any unit with bit 7 set
// are refused; 0x7F80 fails because its low byte is 0x80.
TEST(Names, TypingFilter) {
    EXPECT_TRUE(NameCharAccepted(u'a'));
    EXPECT_TRUE(NameCharAccepted(u' '));
    EXPECT_FALSE(NameCharAccepted(u'|'));
    EXPECT_FALSE(NameCharAccepted(u'"'));
    EXPECT_FALSE(NameCharAccepted(u'\t'));
    EXPECT_FALSE(NameCharAccepted(u'\u00e9'));   // bit 7 set
    EXPECT_FALSE(NameCharAccepted(0x7F80));
}

// A timeout code n reads as 15 × n seconds, so 37 gives 555. Code 0 reads "Infinite " with its
// trailing space. A rekey delay is shown in plain seconds, with 0 meaning "None".
TEST(Timers, Texts) {
    EXPECT_EQ(TxTimeoutText(0), "Infinite ");
    EXPECT_EQ(TxTimeoutText(1), "15 secs");
    EXPECT_EQ(TxTimeoutText(37), "555 secs");
    EXPECT_EQ(TxRekeyDelayText(0), "None");
    EXPECT_EQ(TxRekeyDelayText(255), "255 secs");
}

// Qt sets the C library's locale from the environment; on a desktop whose
// decimal separator is a comma the codecs must read and write the same texts.
TEST(Locale, CommaDesktopChangesNoText) {
    // The comma locale is compiled into a temporary directory with localedef. The test is skipped
    // where that tool or the locale sources are missing.
    const auto dir = std::filesystem::temp_directory_path() / "qm_locale";
    std::filesystem::create_directories(dir);
    const std::string cmd = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "cannot build a comma locale here (package locales missing)";
    ::setenv("LOCPATH", dir.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // This proves the locale really uses a comma. Without it, the texts checked below would pass
    // on a point locale and prove nothing.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');   // the trap is set
    EXPECT_EQ(FrequencyOffsetText("439.12500", "434.12500", '.'), "-5.00000");
    EXPECT_EQ(FrequencyOffsetText("145,00000", "145,60000", ','), "+0,60000");
    // CtcssToneText formats a float, the case most likely to pick up the locale's comma; it must
    // still print a point.
    EXPECT_EQ(CtcssToneText(67.0f), "67.0 Hz");
    EXPECT_EQ(CtcssToneText(254.1f), "254.1 Hz");
    // Puts back the C locale and the default locale search path, so later tests in the same
    // process format numbers as before.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}
