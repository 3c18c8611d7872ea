// Loading, recognising, normalising, saving: the document operations.
#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/user_interface.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {
// Fixture for the document tests. Each test gets a scripted UI, a CCommon that reports to that UI,
// and its own scratch folder for the files it writes and loads.
class Document : public ::testing::Test {
protected:
    // Questions are answered No until a test sets ui.answer. The UI records the last message, the
    // last question and their counts, so tests can check what the loader and saver said.
    CScriptedUserInterface ui{false};
    CCommon common{&ui};
    // The folder is named after the running test, so tests never read each other's files. The file
    // count at the end of FailedSaveKeepsTheOldFile depends on this.
    fs::path dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());

    // A template with its model string replaced, written to a file.
    fs::path FileWith(TemplateId t, const char* modelString, const char* name = "cp.rdt") {
        // `auto` without `&` copies the template, so the shared blank in common.templates stays
        // unchanged for later cases.
        auto img = common.templates[t];
        // The 16-byte model field at offset 293 is zeroed first. Without this, a shorter string
        // such as "DR780" would be followed by the tail of the template's own model string.
        std::memset(img.data() + 293, 0, 16);
        std::memcpy(img.data() + 293, modelString, std::strlen(modelString));
        WriteFile(dir / name, img);
        return dir / name;
    }
    int Load(const fs::path& p, int slot = 0, bool ctrlAlt = false) {
        // Passing true asks for error messages. The 4th argument lets TP660 be recognised.
        return common.LoadCodeplugFile(slot, p.string(), true, ctrlAlt);
    }
};

TEST_F(Document, ModelRecognition) {
    // Matching ignores case ("md-uv390" gives 4) and allows a suffix ("MD390-X" gives 2). It does
    // not allow a prefix ("XMD390" gives 0). TP660 gives model 8 only when ctrlAlt is set.
    const struct { const char* s; bool ctrlAlt; int32_t model; } cases[] = {
        {"DR780", false, 1}, {"MD390", false, 2}, {"md-uv390", false, 4}, {"MD390-X", false, 2},
        {"MD-UV380", false, 3}, {"MD-UV390", false, 4}, {"MD9600", false, 5}, {"2017", false, 6},
        {"DM-1701", false, 7}, {"TP660", false, 0}, {"TP660", true, 8}, {"XMD390", false, 0}, {"", false, 0},
    };
    for (auto c : cases) EXPECT_EQ(RecogniseModel(c.s, c.ctrlAlt), c.model) << c.s;
    // Control bytes inside the model string are dropped; 0xFF ends it.
    const uint8_t raw[] = {'M', 'D', 0x07, '3', '9', '0', 0xFF, 'X'};
    // 400 zero bytes are enough to hold the 8 raw bytes at offset 293. The 0x07 is skipped and
    // reading stops at 0xFF, so the trailing 'X' never appears.
    std::vector<uint8_t> img(400, 0);
    std::memcpy(img.data() + 293, raw, sizeof raw);
    EXPECT_EQ(ReadModelString(img.data(), img.size()), "MD390");
}

TEST_F(Document, LoadsEveryTemplateAsItsModel) {
    // Both DR780 and MD390 load from the MD390 blank. The channel and contact counts follow the
    // model: 1000/1000 for models 1–2 and 3000/10000 for models above that.
    const struct { TemplateId t; const char* s; int32_t model; int channels; int contacts; } cases[] = {
        {BLANK_MD390, "DR780", 1, 1000, 1000}, {BLANK_MD390, "MD390", 2, 1000, 1000},
        {BLANK_UV390, "MD-UV380", 3, 3000, 10000}, {BLANK_MD9600, "MD9600", 5, 3000, 10000},
        {BLANK_DM1701, "DM-1701", 7, 3000, 10000},
    };
    for (auto c : cases) {
        ASSERT_EQ(Load(FileWith(c.t, c.s)), 0) << c.s;
        const c_codeplug& s = common.slotList[0];
        EXPECT_EQ(s.model, c.model);
        EXPECT_EQ(s.views.channelCount, c.channels);
        EXPECT_EQ(s.views.contactCount, c.contacts);
        // VFO views exist only for models above 2.
        EXPECT_EQ(s.views.vfos != nullptr, c.model > 2);
        // Each blank template holds exactly one used record in each list, and its first channel is
        // named "Channel1" at byte 32.
        const ListUsage u = CountUsedRecords(s);
        EXPECT_EQ(u.channels, 1);
        EXPECT_EQ(u.contacts, 1);
        EXPECT_EQ(u.zones, 1);
        EXPECT_EQ(u.textMessages, 1);
        EXPECT_EQ(u.emergencySystems, 1);
        EXPECT_EQ(ReadNameField(s.views.channels[0].b + 32, 16, -1), "Channel1");
    }
    // An MD390 string in an 832 KiB file: model 2 with the 256 KiB views.
    ASSERT_EQ(Load(FileWith(BLANK_UV390, "MD390")), 0);
    EXPECT_EQ(common.slotList[0].model, 2);
    EXPECT_EQ(common.slotList[0].views.channelCount, 1000);
    // The layout follows the model string, not the file size. The channel view therefore starts
    // 0x1F025 bytes into the image, as in the 256 KiB layout.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(common.slotList[0].views.channels) - common.slotList[0].image.data(), 0x1F025);
    // TP660 gets the VFO views though its tab stays hidden.
    ASSERT_EQ(Load(FileWith(BLANK_MD390, "TP660"), 0, true), 0);
    // ctrlAlt makes TP660 model 8. Since 8 > 2, it gets two VFOs.
    EXPECT_EQ(common.slotList[0].views.vfoCount, 2);
}

TEST_F(Document, BadFilesGetTheirCodeAndLeaveTheSlotAlone) {
    // Slot 1 holds a good MD390 image. Every failed load below must leave its bytes and its model
    // 2 in place.
    ASSERT_EQ(Load(FileWith(BLANK_MD390, "MD390", "good.rdt"), 1), 0);
    const auto before = common.slotList[1].image;
    auto good = common.templates[BLANK_MD390];
    // Each variant differs from the valid MD390 file in exactly one way, so a case fails for one
    // reason only.
    auto variant = [&](auto change) { auto v = good; change(v); return v; };
    // The "random" case has the right size, so it passes the size check. Its model field reads as
    // sixteen 'Z's and fails with -9 rather than -10, which shows the type is checked before the
    // DfuSe header fields.
    const struct { const char* what; std::vector<uint8_t> bytes; int code; const char* message; } cases[] = {
        {"empty", {}, -4, "Could not seek to the end of the code plug file ..\n\n"},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1), -5, "Code plug file size error ..\n\n"},
        {"oversized", variant([](auto& v) { v.push_back(0); }), -5, "Code plug file size error ..\n\n"},
        {"random", std::vector<uint8_t>(262709, 0x5A), -9, "Unknown codeplug type (ZZZZZZZZZZZZZZZZ) ..\n\n"},
        {"not DfuSe", variant([](auto& v) { v[0] = 'X'; }), -10, "Invalid code plug file .. \n\n"},
        {"version", variant([](auto& v) { v[5] = 2; }), -10, "Invalid code plug file .. \n\n"},
        {"image size", variant([](auto& v) { v[6] = 0; }), -10, "Invalid code plug file .. \n\n"},
        {"targets", variant([](auto& v) { v[10] = 2; }), -10, "Invalid code plug file .. \n\n"},
        {"TP660", variant([](auto& v) { std::memcpy(v.data() + 293, "TP660", 6); }), -9,
         "Unknown codeplug type (TP660) ..\n\n"},
        {"832 KiB model in a 256 KiB file", variant([](auto& v) { std::memcpy(v.data() + 293, "MD-UV390", 9); }),
         -10, "The code plug file is too small for its radio type (MD-UV390)"},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "bad.rdt", c.bytes);
        ui.lastMessage.clear();
        EXPECT_EQ(Load(dir / "bad.rdt", 1), c.code) << c.what;
        // rfind(message, 0) == 0 means the message starts with the expected text. The next check
        // requires the file path to appear somewhere in it.
        EXPECT_EQ(ui.lastMessage.rfind(c.message, 0), 0u) << c.what << ": " << ui.lastMessage;
        EXPECT_NE(ui.lastMessage.find((dir / "bad.rdt").string()), std::string::npos) << c.what;
        EXPECT_EQ(common.slotList[1].image, before) << c.what;
        EXPECT_EQ(common.slotList[1].model, 2);
    }
    EXPECT_EQ(Load(FileWith(BLANK_MD390, "TP660", "tp.rdt"), 1), -9);
    // The full TP660 message is the prefix, then the path, then the list of supported radios.
    EXPECT_EQ(ui.lastMessage, "Unknown codeplug type (TP660) ..\n\n" + (dir / "tp.rdt").string() +
                                  "\n\nMD380, MD390, UV380, UV390, MD9600 & MD2017 only. ");
    EXPECT_EQ(Load(dir / "missing.rdt", 1), -2);
    EXPECT_EQ(Load(dir, 1), -3);   // a folder is not a codeplug file
    ASSERT_EQ(::mkfifo((dir / "fifo.rdt").c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer appears. The type must therefore be
    // rejected without opening the file.
    EXPECT_EQ(Load(dir / "fifo.rdt", 1), -3);   // refused at once, no writer awaited
    // Slot index 4 gives -1 even though good.rdt is a valid file.
    EXPECT_EQ(common.LoadCodeplugFile(4, (dir / "good.rdt").string(), true), -1);
    ui.messages = 0;
    // bad.rdt still holds the last table case (MD-UV390 in a 256 KiB file), so the result is -10
    // while showing nothing.
    EXPECT_EQ(common.LoadCodeplugFile(1, (dir / "bad.rdt").string(), false), -10);
    EXPECT_EQ(ui.messages, 0);   // no message unless asked for
}

TEST_F(Document, NormalisationWipesListsAfterTheFirstEmptyName) {
    auto img = common.templates[BLANK_MD390];
    // The views are built by hand on model 2, so the setters below write straight into
    // probe.image, which is then saved as the test file.
    c_codeplug probe;
    probe.model = 2;
    probe.image = img;
    BuildViews(probe);
    auto& v = probe.views;
    for (int i = 0; i < 8; ++i) SetTextMessage(&probe, i, "Message " + std::to_string(i));
    // Messages 0–7 are set and then 5 is cleared. Records 5 to 49 must therefore be all zero after
    // loading, including the stray bytes written into record 6.
    SetTextMessage(&probe, 5, "");                                  // the list ends here...
    std::memset(v.textMessages[6].b + 200, 0x41, 10);               // ...so this text goes
    WriteNameField16(v.zones[0].b, 16, u" Home  ");
    // Zone 1 holds UTF-16 'A' followed by a 0xFFFF end mark and a 'B'. After loading, only "A"
    // remains in its 32-byte name.
    v.zones[1].b[0] = 'A';                                          // zone 1 "A" ends at 0xFFFF
    v.zones[1].b[1] = 0;
    v.zones[1].b[2] = 0xFF;
    v.zones[1].b[3] = 0xFF;
    v.zones[1].b[4] = 'B';
    // Channel 1 gets a name, so two channels are in use. Channels 2 and 999 must equal a freshly
    // made blank record.
    InitChannelRecord(2, 2, &v.channels[1], "Second");
    WriteFile(dir / "n.rdt", probe.image);

    ASSERT_EQ(Load(dir / "n.rdt"), 0);
    const c_codeplug& s = common.slotList[0];
    // The tidy-up is part of opening: nothing to save until the user edits.
    EXPECT_FALSE(common.IsModified(0));
    EXPECT_FALSE(common.slotList[0].history.CanUndo());
    // Text message records are 288 bytes apart from mm::kTextMessages.
    for (int i = 5; i < 50; ++i)
        EXPECT_EQ(Slice(s.image, mm::kTextMessages + size_t(i) * 288, 288), std::vector<uint8_t>(288, 0)) << i;
    EXPECT_EQ(ReadNameField(s.views.textMessages[4].b, 144, -1), "Message 4");
    EXPECT_EQ(Slice(s.image, mm::kZones, 32), Hex("'Home'u32"));
    EXPECT_EQ(Slice(s.image, mm::kZones + 64, 32), Hex("'A'u32"));
    EXPECT_EQ(CountUsedRecords(s).channels, 2);
    tyt_code_plug_channel_entry blank;
    InitChannelRecord(2, 2, &blank, "");
    EXPECT_EQ(std::memcmp(s.views.channels[2].b, blank.b, 64), 0);
    EXPECT_EQ(std::memcmp(s.views.channels[999].b, blank.b, 64), 0);

    // The next save writes the tidied image.
    ASSERT_EQ(WriteCodeplugFile(&common.slotList[0], (dir / "n2.rdt").string()), 262709);
    EXPECT_EQ(ReadFile(dir / "n2.rdt"), s.image);
    // Slot 0 is changed by hand, then a file is loaded into slot 2. Only slot 2's modified state
    // may change.
    common.slotList[0].image[mm::kZones] ^= 1;
    ASSERT_EQ(Load(dir / "n2.rdt", 2), 0);
    EXPECT_FALSE(common.IsModified(2));
    EXPECT_TRUE(common.IsModified(0)) << "loading into slot 2 leaves slot 0 as it was";
}

TEST_F(Document, SetCodeplugStates) {
    const auto& t = common.templates[BLANK_MD390];
    // A size one byte short (262708) is refused, as is slot 7. The slot stays empty after both.
    EXPECT_EQ(common.SetCodeplug(0, 2, "", 262708, t.data()), -1);
    EXPECT_EQ(common.SetCodeplug(7, 2, "", 262709, t.data()), -1);
    EXPECT_TRUE(common.slotList[0].Empty());
    ASSERT_EQ(common.SetCodeplug(0, 2, "a.rdt", 262709, t.data()), 0);
    const uint8_t* buffer = common.slotList[0].image.data();
    EXPECT_FALSE(common.IsModified(0));
    // Setting identical content again keeps the buffer pointer, so views into it stay valid.
    ASSERT_EQ(common.SetCodeplug(0, 2, "a.rdt", 262709, t.data()), 0);
    EXPECT_EQ(common.slotList[0].image.data(), buffer) << "identical content keeps the buffer";
    // Modified is judged by comparing content. A byte flipped and flipped back counts as no
    // change.
    common.slotList[0].image[10000] ^= 1;
    EXPECT_TRUE(common.IsModified(0));
    common.slotList[0].image[10000] ^= 1;
    EXPECT_FALSE(common.IsModified(0)) << "an edit undone by hand is no change";
    // An empty file name makes a loaded image count as modified.
    ASSERT_EQ(common.SetCodeplug(0, 2, "", 262709, t.data()), 0);
    EXPECT_TRUE(common.IsModified(0)) << "unnamed counts as modified";
    // An 832 KiB layout never gets views into a 256 KiB image.
    EXPECT_EQ(common.SetCodeplug(0, 4, "", 262709, t.data()), -1);
    // Model 0 with size 0 and no data clears the slot. The result is no views, zero counts, and
    // not modified, unlike the unnamed image at 212.
    ASSERT_EQ(common.SetCodeplug(0, 0, "", 0, nullptr), 0);
    EXPECT_TRUE(common.slotList[0].Empty());
    EXPECT_EQ(common.slotList[0].views.channels, nullptr);
    EXPECT_EQ(common.slotList[0].views.channelCount, 0);
    EXPECT_FALSE(common.IsModified(0));
}

TEST_F(Document, NewAndCloseAskBeforeDiscarding) {
    // A new codeplug in an empty slot asks nothing.
    ASSERT_TRUE(common.NewCodeplug(3));
    EXPECT_EQ(common.Current().model, 3);
    EXPECT_EQ(ReadModelString(common.Current().image.data(), common.Current().image.size()), "MD-UV390");
    EXPECT_EQ(ui.questions, 0);
    // The new image is unnamed and so counts as modified. New and Close both ask first, and a No
    // leaves model 3 in place.
    EXPECT_FALSE(common.NewCodeplug(1));   // unsaved: the question is answered No
    EXPECT_EQ(ui.lastQuestion, "Unsaved code plug. \n\nDiscard it ? ");
    EXPECT_EQ(common.Current().model, 3);
    EXPECT_FALSE(common.CloseCodeplug());
    EXPECT_EQ(common.Current().model, 3);
    ui.answer = true;
    int chooserCalls = 0;
    // Model 0 calls the chooser. A chooser result of 0 means cancelled.
    EXPECT_FALSE(common.NewCodeplug(0, [&] { ++chooserCalls; return 0; }));   // chooser cancelled
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(common.NewCodeplug(0, [] { return 7; }));
    EXPECT_EQ(common.Current().model, 7);
    // Model 9 is refused with a message even though the discard question is now answered Yes.
    EXPECT_FALSE(common.NewCodeplug(9));
    EXPECT_EQ(ui.lastMessage, "Unknown radio type.");
    EXPECT_TRUE(common.CloseCodeplug());
    EXPECT_TRUE(common.Current().Empty());
}

TEST_F(Document, SavingAsksAboutPasswordsAndRewritesTheCrc) {
    ASSERT_TRUE(common.NewCodeplug(1));   // the MD390 blank holds a programming password
    EXPECT_TRUE(common.HasPasswords(0));
    const fs::path out = dir / "p.rdt";
    // With passwords present and the question answered No, saving returns -1 and creates no file.
    EXPECT_EQ(common.SaveCodeplugFile(0, out.string()), -1);
    EXPECT_NE(ui.lastQuestion.find("This code plug has passwords set (General Tab)."), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
    ui.answer = true;
    ASSERT_EQ(common.SaveCodeplugFile(0, out.string()), 0);
    const auto saved = ReadFile(out);
    ASSERT_EQ(saved.size(), 262709u);
    // The last four bytes of the saved file hold the little-endian DfuCrc of every byte before
    // them.
    EXPECT_EQ(GetLE32(saved.data() + saved.size() - 4), DfuCrc(saved.data(), saved.size() - 4));
    EXPECT_EQ(common.Current().fileName, "") << "Save does not rename the slot";

    const uint8_t abc[] = {'a', 'b', 'c'};
    // Pins DfuCrc to a fixed result for a fixed three-byte input.
    EXPECT_EQ(DfuCrc(abc, 3), 0xCADBBE3Du);

    // Each password field alone triggers the question.
    for (size_t offset : {mm::kPowerOnPasswordSwitch, mm::kPcProgPassword, mm::kRadioProgPassword}) {
        ASSERT_TRUE(common.NewCodeplug(4));
        EXPECT_FALSE(common.HasPasswords(0));
        auto& b = common.Current().image[offset];
        b = offset == mm::kPowerOnPasswordSwitch ? uint8_t(b & ~0x20) : uint8_t(0x12);
        EXPECT_TRUE(common.HasPasswords(0)) << offset;
    }
}

TEST_F(Document, Image832IsSavedUnchanged) {
    ASSERT_TRUE(common.NewCodeplug(5));
    // Offset size − 3 lies inside the last four bytes. The save must leave it as it is, so no CRC
    // is written over an 832 KiB image.
    common.Current().image[common.Current().image.size() - 3] = 0x42;   // whatever the suffix holds
    const auto image = common.Current().image;
    ASSERT_EQ(common.SaveCodeplugFile(0, (dir / "u.rdt").string()), 0);
    EXPECT_EQ(ReadFile(dir / "u.rdt"), image);
}

TEST_F(Document, FailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(common.NewCodeplug(4));
    const fs::path target = dir / "keep.rdt";
    // An existing 3-byte file with mode 0640 is the target for the later save.
    WriteFile(target, {1, 2, 3});
    ::chmod(target.c_str(), 0640);
    // Saving into a folder that does not exist fails cleanly.
    EXPECT_EQ(common.SaveCodeplugFile(0, (dir / "no" / "such.rdt").string()), -2);
    EXPECT_EQ(ui.lastMessage.rfind("Could not write to the code plug file\n\nCannot create a file in the folder of " +
                                        (dir / "no" / "such.rdt").string(), 0),
              0u)
        << ui.lastMessage;
    // A name of only spaces gives -3, and a null codeplug gives -1.
    EXPECT_EQ(WriteCodeplugFile(&common.Current(), "   "), -3);
    EXPECT_EQ(WriteCodeplugFile(nullptr, target.string()), -1);
    // A target that cannot be replaced (a folder) leaves it, and no temporary file.
    fs::create_directory(dir / "folder.rdt");
    // When the target is a folder, the save fails and both the folder and keep.rdt are left
    // untouched.
    EXPECT_LT(WriteCodeplugFile(&common.Current(), (dir / "folder.rdt").string()), 0);
    EXPECT_TRUE(fs::is_directory(dir / "folder.rdt"));
    EXPECT_EQ(ReadFile(target), (std::vector<uint8_t>{1, 2, 3}));
    // A good save replaces the file whole and keeps its permissions.
    EXPECT_EQ(WriteCodeplugFile(&common.Current(), target.string()), 852533);
    EXPECT_EQ(ReadFile(target), common.Current().image);
    // The replaced file keeps its 0640 permissions.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Exactly two entries in the folder shows that no temporary file was left behind by any save
    // above.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) { (void)e; ++files; }
    EXPECT_EQ(files, 2) << "only keep.rdt and folder.rdt";
}

TEST(RecordInit, BlankRecordsOfEachKind) {
    tyt_code_plug_channel_entry ch;
    // The name "  Rep 1 " is stored trimmed. The two calls use different leading arguments, and
    // their blank records differ byte for byte.
    InitChannelRecord(2, 0, &ch, "  Rep 1 ");
    EXPECT_EQ(std::vector<uint8_t>(ch.b, ch.b + 64),
              Hex("61 14 00 E1 01 C3 00 00 04 00 00 00 00 80 00 FF 00 00 50 14 00 00 50 14 FF FF FF FF 00 00 FF FF 'Rep 1'u32"));
    InitChannelRecord(4, 2, &ch, "");
    EXPECT_EQ(std::vector<uint8_t>(ch.b, ch.b + 64),
              Hex("61 14 00 E1 29 C0 00 00 04 00 00 00 00 80 00 01 00 00 00 43 00 00 00 43 FF FF FF FF 00 00 FE FF 00 x32"));
    // 439125000 Hz appears at offset 16 as 0x43912500. The decimal digits of the frequency in 10
    // Hz units are stored as hex digits, little-endian. Offset 20 works the same way.
    MakeRepeaterChannel(4, 2, &ch, "R", 0, 20, 439125000, 431525000);
    EXPECT_EQ(ch.b[0] & 3, 2);
    EXPECT_EQ(ch.b[1] >> 4, 15);
    EXPECT_EQ((ch.b[1] >> 2) & 3, 1);
    EXPECT_EQ(GetLE32(ch.b + 16), 0x43912500u);
    EXPECT_EQ(GetLE32(ch.b + 20), 0x43152500u);

    tyt_code_plug_contact_entry c;
    InitContactRecord(&c, "x");
    EXPECT_EQ(std::vector<uint8_t>(c.b, c.b + 36), Hex("00 00 00 C1 'x'u32"));
    InitContactRecord(&c, "  ");
    // A name of only spaces gives a blank contact record rather than a named one.
    EXPECT_EQ(std::vector<uint8_t>(c.b, c.b + 36), Hex("FF FF FF C0 FF x32"));

    tyt_code_plug_scanlist_entry sl;
    InitScanListRecord(&sl, "");
    // The scan list, emergency system and group records are checked over their full 104, 40 and 96
    // bytes.
    EXPECT_EQ(std::vector<uint8_t>(sl.b, sl.b + 104), Hex("00 x32 FF x6 F1 14 08 FF 00 x62"));

    tyt_code_plug_emergency_system_entry es;
    InitEmergencySystemRecord(&es, "");
    EXPECT_EQ(std::vector<uint8_t>(es.b, es.b + 40), Hex("00 x32 CD 0F 05 0A 00 00 FF FF"));

    tyt_code_plug_group_entry g;
    InitGroupRecord(&g, "G");
    EXPECT_EQ(std::vector<uint8_t>(g.b, g.b + 96), Hex("'G'u32 00 x64"));
}
} // namespace

namespace {
TEST(SaveTarget, ThroughALinkAndWithLongNames) {
    // CCommon is built here with no user interface, so saving must work without one.
    CCommon common;
    ASSERT_TRUE(common.NewCodeplug(4));
    const auto dir = ScratchDir("save_target");
    // A link is followed: the file it points to is updated, the link stays.
    WriteFile(dir / "real.rdt", {1});
    std::filesystem::create_symlink(dir / "real.rdt", dir / "link.rdt");
    // Saving through the link writes real.rdt, and link.rdt stays a symbolic link.
    ASSERT_EQ(WriteCodeplugFile(&common.Current(), (dir / "link.rdt").string()), 852533);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.rdt"));
    EXPECT_EQ(ReadFile(dir / "real.rdt"), common.Current().image);
    // A name at the file system's length limit still saves.
    const std::string longName = std::string(250, 'n') + ".rdt";
    EXPECT_EQ(WriteCodeplugFile(&common.Current(), (dir / longName).string()), 852533);
    EXPECT_EQ(ReadFile(dir / longName).size(), 852533u);
}
} // namespace
