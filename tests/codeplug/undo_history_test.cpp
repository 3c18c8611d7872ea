/*
 * Tests the undo history on raw images and on a codeplug slot. CUndoHistory is reset to an image;
 * Record then stores a named step when bytes changed since the last state, and Undo and Redo apply
 * steps to the image in place. The SlotUndo tests go through NoteEdit, UndoEdit and RedoEdit on a
 * CCommon slot. They check that file name, model, views and the modified state follow the image.
 */
#include <gtest/gtest.h>
#include <functional>
#include "codeplug/codeplug.h"
#include "codeplug/undo_history.h"
#include "codeplug/user_interface.h"
#include "test_support.h"

namespace {

std::vector<uint8_t> Image() {
    // 851968 bytes is 832 KiB; the pattern i * 7 makes neighbouring bytes differ, so a byte
    // restored to the wrong place shows.
    std::vector<uint8_t> img(851968);
    for (size_t i = 0; i < img.size(); ++i) img[i] = uint8_t(i * 7);
    return img;
}

TEST(UndoHistory, UndoAndRedoGiveBackEachImageByteForByte) {
    auto img = Image();
    const auto original = img;
    CUndoHistory h;
    h.Reset(img);
    // Record reports false and stores nothing when the image equals the last recorded state.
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
    // The unrecorded change to byte 6 is undone first as a step of its own named edit, so byte 5
    // keeps the change from step a.
    ASSERT_TRUE(h.Undo(img));
    EXPECT_EQ(img[6], Image()[6]);
    EXPECT_EQ(img[5], 1);
    EXPECT_EQ(h.RedoName(), "edit");
    img[7] = 3;
    h.Record(img, "b");
    // Recording after an undo drops the redo step.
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
    // Undo until nothing is left; only the last kMaxSteps steps can be undone.
    while (h.Undo(img)) {}
    // Steps 0..4 were dropped: their changes stay.
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(img[i * 100], Image()[i * 100]);
    // Step 5, the oldest step kept, flipped byte 500, which is now back to its original value.
    EXPECT_EQ(img[5 * 100], Image()[5 * 100]);
}

} // namespace

// ---------------------------------------------------------------- a slot's history


namespace {

class SlotUndo : public ::testing::Test {
protected:
    CScriptedUserInterface ui{true};   // every question answered Yes
    // Declared after ui, so ui is constructed before common receives its address.
    CCommon common{&ui};
    std::filesystem::path dir = ScratchDir("slot_undo");

    // Slot 0 holds a saved MD-390 codeplug "saved.rdt", unmodified.
    c_codeplug& LoadSaved() {
        const std::string name = (dir / "saved.rdt").string();
        WriteFile(name, common.templates[BLANK_MD390]);
        EXPECT_EQ(common.LoadCodeplugFile(0, name, false), 0);
        EXPECT_EQ(common.SaveCodeplugFile(0, name), 0);   // as loading tidies it
        EXPECT_FALSE(common.IsModified(0));
        return common.slotList[0];
    }
};

TEST_F(SlotUndo, ModifiedStateFollowsTheImageThroughUndoAndRedo) {
    c_codeplug& s = LoadSaved();
    s.image[20000] ^= 0x0F;
    // The place given with the edit is what AppliedPlace reports once the step has been undone.
    ASSERT_TRUE(NoteEdit(s, "edit channel name", {"channels", {3}}));
    EXPECT_TRUE(common.IsModified(0));
    ASSERT_TRUE(UndoEdit(s));
    EXPECT_FALSE(common.IsModified(0)) << "undone back to the saved image";
    EXPECT_EQ(s.history.AppliedPlace().list, "channels");
    EXPECT_EQ(s.history.AppliedPlace().rows, std::vector<int>{3});
    ASSERT_TRUE(RedoEdit(s));
    EXPECT_TRUE(common.IsModified(0));

    // Save does not clear the history; undo past the save is a change again.
    ASSERT_EQ(common.SaveCodeplugFile(0, s.fileName), 0);
    EXPECT_FALSE(common.IsModified(0));
    EXPECT_TRUE(s.history.CanUndo());
    ASSERT_TRUE(UndoEdit(s));
    EXPECT_TRUE(common.IsModified(0));
}

TEST_F(SlotUndo, LoadNewAndCloseStartTheHistoryAfresh) {
    using Op = std::function<bool(CCommon&)>;
    const std::vector<std::pair<const char*, Op>> ops = {
        {"reload", [this](CCommon& c) { return c.LoadCodeplugFile(0, (dir / "saved.rdt").string(), false) == 0; }},
        {"new", [](CCommon& c) { return c.NewCodeplug(MODEL_UV390); }},
        {"close", [](CCommon& c) { return c.CloseCodeplug(); }},
    };
    for (const auto& [name, op] : ops) {
        c_codeplug& s = LoadSaved();
        s.image[30000] ^= 1;
        NoteEdit(s, "edit");
        s.image[30000] ^= 1;   // back to the saved bytes: no question asked
        NoteEdit(s, "edit");
        ASSERT_TRUE(s.history.CanUndo()) << name;
        ASSERT_TRUE(op(common)) << name;
        EXPECT_FALSE(s.history.CanUndo()) << name;
        EXPECT_FALSE(UndoEdit(s)) << name;
    }
}

TEST_F(SlotUndo, AReplacedDocumentComesBackWithItsModelNameAndSavedState) {
    c_codeplug& s = LoadSaved();
    const auto loaded = s.image;
    const std::string name = s.fileName;
    std::vector<uint8_t> read = common.templates[BLANK_MD390];
    // Changes every third byte after the header, leaving the last 16, so the read image differs
    // from the loaded one.
    for (size_t i = kHeaderSize; i < read.size() - 16; i += 3) read[i] = uint8_t(i);
    // Replacing records a step under the given name and clears the file name, as the next lines
    // check.
    ASSERT_EQ(common.ReplaceCodeplug(0, MODEL_MD390, "", int64_t(read.size()), read.data(), "read codeplug from the radio"), 0);
    EXPECT_EQ(s.image, read);
    EXPECT_TRUE(s.fileName.empty());
    EXPECT_EQ(s.history.UndoName(), "read codeplug from the radio");

    // Undoing the replacement brings back the loaded image, its file name and model, and the
    // unmodified state.
    ASSERT_TRUE(UndoEdit(s));
    EXPECT_EQ(s.image, loaded);
    EXPECT_EQ(s.fileName, name);
    EXPECT_EQ(s.model, MODEL_MD390);
    EXPECT_FALSE(common.IsModified(0));
    ASSERT_TRUE(RedoEdit(s));
    EXPECT_EQ(s.image, read);
    EXPECT_TRUE(s.fileName.empty());
    EXPECT_TRUE(common.IsModified(0));

}

TEST_F(SlotUndo, AReadIntoAnEmptySlotOrOverAnotherSizeIsUndoneToWhatWasThere) {
    std::vector<uint8_t> read = common.templates[BLANK_MD390];
    for (size_t i = kHeaderSize; i < read.size() - 16; i += 5) read[i] = uint8_t(i);
    c_codeplug& s = common.Current();
    ASSERT_TRUE(s.Empty());
    ASSERT_EQ(common.ReplaceCodeplug(0, MODEL_MD390, "", int64_t(read.size()), read.data(), "read"), 0);
    ASSERT_TRUE(UndoEdit(s));
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(s.model, 0);
    ASSERT_TRUE(RedoEdit(s));
    EXPECT_EQ(s.image, read);
    EXPECT_EQ(s.model, MODEL_MD390);

    // Over an 832 KiB codeplug with an edit of its own: undo gives back that
    // codeplug with the edit, byte for byte, and its model.
    ASSERT_TRUE(common.NewCodeplug(MODEL_UV390));
    s.image[300000] ^= 0x55;
    const std::vector<uint8_t> big = s.image;
    ASSERT_EQ(common.ReplaceCodeplug(0, MODEL_MD390, "", int64_t(read.size()), read.data(), "read"), 0);
    EXPECT_EQ(s.image, read);
    ASSERT_TRUE(UndoEdit(s));
    EXPECT_EQ(s.image, big);
    EXPECT_EQ(s.model, MODEL_UV390);
    // The views follow the model: 3000 channels for the larger layout, and 1000 after redoing the
    // 256 KiB read.
    EXPECT_EQ(s.views.channelCount, 3000);
    ASSERT_TRUE(UndoEdit(s));   // the edit before the read is a step of its own
    EXPECT_NE(s.image, big);
    ASSERT_TRUE(RedoEdit(s));
    ASSERT_TRUE(RedoEdit(s));
    EXPECT_EQ(s.image, read);
    EXPECT_EQ(s.views.channelCount, 1000);
}

TEST_F(SlotUndo, TheHistoryTellsItsObserverOfEveryChange) {
    c_codeplug& s = LoadSaved();
    int calls = 0;
    s.history.onChange = [&] { ++calls; };
    s.image[40000] ^= 1;
    NoteEdit(s, "a");
    EXPECT_FALSE(NoteEdit(s, "nothing changed"));
    UndoEdit(s);
    RedoEdit(s);
    // The NoteEdit with a change, the Undo and the Redo each notify once; the NoteEdit that found
    // nothing changed does not.
    EXPECT_EQ(calls, 3);
    UndoEdit(s);
    ASSERT_TRUE(common.CloseCodeplug());   // unmodified: closes without a question
    // The last Undo and the reset of the history on closing make calls 4 and 5.
    EXPECT_EQ(calls, 5);
}

} // namespace
