// DTMF digit strings and the reset of a decode entry.
#include <cstring>
#include <gtest/gtest.h>
#include "codeplug/codeplug.h"
#include "codeplug/settings/dtmf_decode_entry.h"
#include "codeplug/settings/dtmf_digits.h"
#include "tests/codeplug/test_support.h"

namespace {
// One encode case: the typed text, the count byte EncodeDtmfDigits must write, and the expected
// digit bytes in Hex()'s notation.
struct EncodeCase {
    const char* text;
    int count;
    const char* digits;   // the 15 digit bytes
};

class DtmfEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(DtmfEncode, StoresNibblesAndCount) {
    const EncodeCase& c = GetParam();
    uint8_t area[16];
    std::memset(area, 0x00, sizeof area);
    // The count byte goes to area[0] and the packed digits to the 15 bytes after it, two per byte
    // with the first digit in the low nibble.
    EncodeDtmfDigits(area + 1, area, c.text);
    EXPECT_EQ(area[0], c.count);
    EXPECT_EQ(std::vector<uint8_t>(area + 1, area + 16), Hex(c.digits));
}

// "12A*#" packs 1,2 as 0x21 and A,* as 0xEA; '#' is nibble F and the unused nibble is also F,
// giving 0xFF with count 5. In "  bcd0 " blanks are skipped and lower case is accepted: 0xCB 0x0D.
INSTANTIATE_TEST_SUITE_P(Cases, DtmfEncode, ::testing::Values(
    EncodeCase{"12A*#", 5, "21 EA FF, FF x12"},
    EncodeCase{"1x2", 2, "21, FF x14"},
    EncodeCase{"  bcd0 ", 4, "CB 0D, FF x13"},
    EncodeCase{"", 0, "FF x15"},
    // 30 characters are looked at, the skipped ones included: 15 digits, the 9s are beyond.
    EncodeCase{"1x1x1x1x1x1x1x1x1x1x1x1x1x1x1x999", 15, "11 x7, F1, FF x7"},
    EncodeCase{"123456789012345678901234567890", 30, "21 43 65 87 09 21 43 65 87 09 21 43 65 87 09"}));

TEST(DtmfDigits, DecodesUpToThirtyDigits) {
    const auto digits = Hex("21 EA FF, FF x12");
    EXPECT_EQ(DecodeDtmfDigits(digits.data(), 5), "12A*#");
    // A null digit pointer yields an empty string whatever the count.
    EXPECT_EQ(DecodeDtmfDigits(digits.data(), 0), "");
    EXPECT_EQ(DecodeDtmfDigits(nullptr, 5), "");
    // An erased count byte reads as 30 digits.
    EXPECT_EQ(DecodeDtmfDigits(digits.data(), 0xFF), "12A*##" + std::string(24, '#'));
}

TEST(DtmfDigits, NothingWithoutAreaOrLimit) {
    uint8_t area[16];
    std::memset(area, 0x42, sizeof area);
    // A limit of 0, or a null digit or count pointer, writes nothing; the 0x42 fill shows no byte
    // was touched.
    EncodeDtmfDigits(area + 1, area, "123", 0);
    EncodeDtmfDigits(nullptr, area, "123");
    EncodeDtmfDigits(area + 1, nullptr, "123");
    EXPECT_EQ(std::vector<uint8_t>(area, area + 16), std::vector<uint8_t>(16, 0x42));
}

TEST(DtmfDigits, TypedCharacters) {
    for (char32_t c : std::u32string(U"0123456789ABCDabcd*#")) EXPECT_TRUE(DtmfCharAccepted(c)) << char(c);
    // E and F are hex digits but not DTMF characters; blanks, signs and non-ASCII letters are
    // rejected too.
    for (char32_t c : std::u32string(U"EeFf x-+\u0131\u0441")) EXPECT_FALSE(DtmfCharAccepted(c)) << uint32_t(c);
}

TEST(DtmfDecodeEntry, ClearResetsTheWholeEntry) {
    CCommon common;
    const auto* tpl = common.TemplateForModel(MODEL_MD9600);
    ASSERT_EQ(common.SetCodeplug(0, MODEL_MD9600, "", int64_t(tpl->size()), tpl->data()), 0);
    c_codeplug& s = common.slotList[0];
    // Decode entries are 24 bytes from offset 704 of the DTMF block; entry 0's byte 16 is 0x03 in
    // this template, so the clear visibly changes it.
    uint8_t* e = s.views.dtmfSettings + 704;
    EXPECT_EQ(e[16], 0x03);
    std::memset(e + 24, 0x77, 24);   // the next entry stays
    ClearDtmfDecodeEntry(&s, 0);
    EXPECT_EQ(std::vector<uint8_t>(e, e + 24), Hex("00, FF x15, 00 x6, FF FF"));
    EXPECT_EQ(std::vector<uint8_t>(e + 24, e + 48), std::vector<uint8_t>(24, 0x77));
    // Indices 8 and -1 lie outside the eight entries and change nothing.
    ClearDtmfDecodeEntry(&s, 8);
    ClearDtmfDecodeEntry(&s, -1);
    EXPECT_EQ(std::vector<uint8_t>(e + 24, e + 48), std::vector<uint8_t>(24, 0x77));
}
} // namespace
