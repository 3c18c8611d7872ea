/*
 * Tests the field codecs and the field table lookups. Each codec case writes a value into a
 * four-byte record filled with 0xFF, so any bit the codec touches outside its field shows up when
 * the whole record is compared. It then reads the value back to check the round trip.
 */
#include <gtest/gtest.h>
#include "codeplug/fields/field_table.h"

namespace {

TEST(FieldTable, EachCodecWritesOnlyItsOwnBits) {
    struct Case { FieldDesc f; int64_t value; std::vector<uint8_t> expect; };
    const std::vector<Case> cases = {
        {MakeField("bits", 1, 2, 3, FieldCodec::Unsigned), 5, {0xFF, 0xF7, 0xFF, 0xFF}},
        {MakeField("inverted", 0, 7, 1, FieldCodec::Inverted), 1, {0x7F, 0xFF, 0xFF, 0xFF}},
        {MakeField("word", 1, 0, 16, FieldCodec::Unsigned), 0x1234, {0xFF, 0x34, 0x12, 0xFF}},
        {MakeField("bcd", 0, 0, 32, FieldCodec::Bcd), 12345678, {0x78, 0x56, 0x34, 0x12}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> rec(4, 0xFF);
        SetField(rec.data(), c.f, c.value);
        EXPECT_EQ(rec, c.expect) << c.f.name;
        EXPECT_EQ(GetField(rec.data(), c.f), c.value) << c.f.name;
    }
}

TEST(FieldTable, ItemTextsAndLookUp) {
    FieldTable t{"test", 4,
                 {MakeField("call type", 3, 0, 2, FieldCodec::Unsigned,
                            NumberedTexts({"Group call", "Private call", "All call"}, 1))},
                 {}};
    const FieldDesc* f = t.Find("call type");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(t.Find("nope"), nullptr);
    EXPECT_EQ(FieldItemText(*f, 2), "Private call");
    // The texts are numbered from 1: item 2 gives the second text, so item 0 has none.
    EXPECT_FALSE(FieldItemText(*f, 0));
    EXPECT_EQ(FieldItemValue(*f, "All call"), 3);
    EXPECT_EQ(f->Limit(), 3);
}

} // namespace
