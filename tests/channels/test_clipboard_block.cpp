// The clipboard block of copied channels: layout, paste limits and refusals.
#include "channel_test_fixture.h"
#include "codeplug/lists/clipboard_block.h"
#include "codeplug/lists/record_list.h"

namespace {

// Checks the block that copied channels travel in. It has a 9-byte header (a little-endian format
// id, a little-endian record count and the model byte), followed by the 64-byte records in list
// order. PasteClipboardBlock writes the records into the free records after the used ones and
// returns the zero-based index of the first. A refused block reports exactly one message through
// the fixture's ui and leaves the image untouched.
class ClipboardBlockTest : public ChannelListTest {};

TEST_F(ClipboardBlockTest, BlockHoldsHeaderAndRecordsInListOrder) {
    Make(MODEL_MD390, 6);
    // Rows {4, 1} come out sorted, channel 2 before channel 5, giving 9 + 2 * 64 = 137 bytes.
    auto block = BuildClipboardBlock(ChannelListKind(), S(), {4, 1});
    ASSERT_EQ(block.size(), 9u + 2 * 64);
    EXPECT_EQ(GetLE32(block.data()), ClipboardFormatId("tyt_code_plug_channel_entry"));
    EXPECT_EQ(GetLE32(block.data() + 4), 2u);
    EXPECT_EQ(block[8], MODEL_MD390);
    EXPECT_EQ(0, memcmp(block.data() + 9, Channel(2), 64));
    EXPECT_EQ(0, memcmp(block.data() + 9 + 64, Channel(5), 64));
    // An empty selection gives no block at all, not a bare header.
    EXPECT_TRUE(BuildClipboardBlock(ChannelListKind(), S(), {}).empty());
    // The format id differs per record kind, so a block of another list is not taken for channels.
    EXPECT_NE(ClipboardFormatId("tyt_code_plug_channel_entry"), ClipboardFormatId("tyt_code_plug_zone_entry"));
}

TEST_F(ClipboardBlockTest, PasteBetweenModelsKeepsBytesAndNumbers) {
    Make(MODEL_MD390, 3);
    Channel(2)[6] = 42;   // a contact number: pasted unchanged
    Channel(2)[11] = 7;
    auto block = BuildClipboardBlock(ChannelListKind(), S(), {0, 1});
    // The block built on an MD390 is pasted into a UV390 with 5 used channels. The first pasted
    // record is therefore index 5, channel 6, although the model byte differs.
    Make(MODEL_UV390, 5);
    int pasted = 0;
    EXPECT_EQ(PasteClipboardBlock(ChannelListKind(), S(), block.data(), block.size(), &ui, &pasted), 5);
    EXPECT_EQ(pasted, 2);
    EXPECT_EQ(0, memcmp(Channel(6), block.data() + 9, 64));
    EXPECT_EQ(0, memcmp(Channel(7), block.data() + 9 + 64, 64));
    EXPECT_EQ(Channel(7)[6], 42);
    EXPECT_EQ(Channel(7)[11], 7);
    EXPECT_FALSE(IsRecordUsed(Channel(8) + 32));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClipboardBlockTest, PasteIsLimitedToFreeSpace) {
    Make(MODEL_MD390, 20);
    auto block = BuildClipboardBlock(ChannelListKind(), S(), [] { std::vector<int> r; for (int i = 0; i < 20; ++i) r.push_back(i); return r; }());
    // With 995 of the 1000 records used, there is room for 5 of the 20 copied. The rest are
    // dropped without a message, as the single message counted below shows.
    Make(MODEL_MD390, 995);
    int pasted = 0;
    EXPECT_EQ(PasteClipboardBlock(ChannelListKind(), S(), block.data(), block.size(), &ui, &pasted), 995);
    EXPECT_EQ(pasted, 5);
    EXPECT_EQ(ChannelName(1000), "Ch5");
    const std::vector<uint8_t> full = S().image;
    // Now the list is full, so the whole paste is refused and nothing changes.
    EXPECT_EQ(PasteClipboardBlock(ChannelListKind(), S(), block.data(), block.size(), &ui), kPasteNoFreeSpace);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Error: no free space. ");
    EXPECT_TRUE(S().image == full);
}

TEST_F(ClipboardBlockTest, ForeignOrTruncatedBlocksAreRefusedUnchanged) {
    Make(MODEL_MD390, 4);
    auto good = BuildClipboardBlock(ChannelListKind(), S(), {0, 1, 2});
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({});                                         // empty
    // Eight bytes stop just before the model byte.
    bad.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 8));   // header cut
    bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 1));     // last record cut
    auto foreign = good; foreign[0] ^= 0x5A; bad.push_back(foreign);       // another format
    // A record count far beyond the bytes present.
    auto huge = good; PutLE32(huge.data() + 4, 0xFFFFFFFFu); bad.push_back(huge);
    auto nameless = good;                                      // records without names
    // Zeroes the 32 name bytes at offset 32 of each record.
    for (int i = 0; i < 3; ++i) memset(nameless.data() + 9 + 64 * i + 32, 0, 32);
    bad.push_back(nameless);
    const std::vector<uint8_t> before = S().image;
    for (const auto& b : bad) {
        // Cleared per case so each refusal is shown to produce exactly one message.
        ui.messages.clear();
        EXPECT_EQ(PasteClipboardBlock(ChannelListKind(), S(), b.data(), b.size(), &ui), kPasteIncorrectFormat);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], "Error: incorrect clipboard format. ");
        EXPECT_TRUE(S().image == before);
    }
}

} // namespace
