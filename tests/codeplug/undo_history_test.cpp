#include <gtest/gtest.h>
#include "codeplug/undo_history.h"

namespace {

std::vector<uint8_t> Image() {
    std::vector<uint8_t> img(851968);
    for (size_t i = 0; i < img.size(); ++i) img[i] = uint8_t(i * 7);
    return img;
}

TEST(UndoHistory, UndoAndRedoGiveBackEachImageByteForByte) {
    auto img = Image();
    const auto original = img;
    CUndoHistory h;
    h.Reset(img);
    EXPECT_FALSE(h.Record(img, "nothing"));

    img[10] ^= 1; img[30] ^= 1; img[800000] = 0xAA;   // two near changes and one far
    ASSERT_TRUE(h.Record(img, "edit name"));
    const auto first = img;
    std::fill(img.begin() + 4000, img.begin() + 68000, 0xFF);   // a whole-list delete
    ASSERT_TRUE(h.Record(img, "delete 1000 channels"));
    const auto second = img;

    EXPECT_EQ(h.UndoName(), "delete 1000 channels");
    ASSERT_TRUE(h.Undo(img));
    EXPECT_EQ(img, first);
    EXPECT_EQ(h.RedoName(), "delete 1000 channels");
    ASSERT_TRUE(h.Undo(img));
    EXPECT_EQ(img, original);
    EXPECT_FALSE(h.Undo(img));
    ASSERT_TRUE(h.Redo(img));
    ASSERT_TRUE(h.Redo(img));
    EXPECT_EQ(img, second);
    EXPECT_FALSE(h.Redo(img));
    // Only the changed bytes are kept, not copies of the image.
    EXPECT_LT(h.MemoryBytes(), 2u * 64000u + 4096u);
}

TEST(UndoHistory, ChangesNotYetNamedAreUndoneFirstAndANewChangeDropsRedo) {
    auto img = Image();
    CUndoHistory h;
    h.Reset(img);
    img[5] = 1;
    h.Record(img, "a");
    img[6] = 2;   // not recorded by its editor
    ASSERT_TRUE(h.Undo(img));
    EXPECT_EQ(img[6], Image()[6]);
    EXPECT_EQ(img[5], 1);
    EXPECT_EQ(h.RedoName(), "edit");
    img[7] = 3;
    h.Record(img, "b");
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.UndoName(), "b");
}

TEST(UndoHistory, OldestStepsGoFirstPastTheBound) {
    auto img = Image();
    CUndoHistory h;
    h.Reset(img);
    for (size_t i = 0; i < CUndoHistory::kMaxSteps + 5; ++i) {
        img[i * 100] ^= 0x5A;
        ASSERT_TRUE(h.Record(img, "step " + std::to_string(i)));
    }
    EXPECT_EQ(h.StepCount(), CUndoHistory::kMaxSteps);
    EXPECT_LT(h.MemoryBytes(), size_t(1) << 20);
    while (h.Undo(img)) {}
    // Steps 0..4 were dropped: their changes stay.
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(img[i * 100], Image()[i * 100]);
    EXPECT_EQ(img[5 * 100], Image()[5 * 100]);
}

} // namespace
