// The codeplug, SPI flash and firmware jobs against the emulated radio.
#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>
#include "job_rig.h"
#include "radio/firmware_file.h"
#include "radio/user_database_image.h"

namespace {
const char* const kFirmwareFailed =
    "Failed to write the firmware. \r\n\nPlease reboot the radio back into firmware mode and try again. ";

// Copies out the radio-memory part of a slot image, the kRadioMemory256 bytes that follow the
// kHeaderSize header, so tests can compare it with the emulated radio's codeplug memory without
// the header getting in the way.
std::vector<uint8_t> RadioMemoryOf(const c_codeplug& slot) {
    return std::vector<uint8_t>(slot.image.begin() + kHeaderSize, slot.image.begin() + kHeaderSize + kRadioMemory256);
}

// Installs an MD-390 image whose radio memory is the given bytes, as if
// loaded from a file (named, unmodified).
void FillSlot(JobRig& rig, int slot, const std::vector<uint8_t>& memory) {
    // Starting from the blank MD-390 template keeps the header exactly as a fresh image has it, so
    // only the memory part differs between slots filled this way.
    std::vector<uint8_t> image = rig.common.templates[BLANK_MD390];
    std::copy(memory.begin(), memory.end(), image.begin() + kHeaderSize);
    // SetCodeplug reports failure with a negative result; a fatal assertion here ends only this
    // helper, and the calling test then carries on with whatever the slot holds.
    ASSERT_GE(rig.common.SetCodeplug(slot, MODEL_MD390, "loaded.rdt", int64_t(image.size()), image.data()), 0);
    // A slot given a file name this way counts as saved, which the unsaved-changes and undo tests
    // rely on as their starting point.
    ASSERT_FALSE(rig.common.IsModified(slot));
}

// A well-formed firmware file around the payload.
std::vector<uint8_t> FirmwareFile(const std::vector<uint8_t>& payload, uint32_t model = 1) {
    // The file is a 256-byte header, then the payload, then a 256-byte footer; a 0x4400-byte
    // payload therefore gives a 17920-byte file, and the header's size field says 17408.
    std::vector<uint8_t> f(256, 0xFF);
    const char magic[16] = "OutSecurityBin";
    std::memcpy(&f[0], magic, 16);
    const uint8_t jst[16] = {'J', 'S', 'T', '5', '1', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(&f[16], jst, 16);
    const uint8_t foo[16] = {0x30, 0x02, 0x00, 0x30, 0x00, 0x40, 0x00, 0x47};
    std::memcpy(&f[32], foo, 16);
    // Bytes 48 to 80 are set to 0x11; bytes 81 to 123 keep the 0xFF fill, and the "ff-1" case
    // below spoils byte 100 in that run.
    std::memset(&f[48], 0x11, 33);
    // Stores v little-endian, lowest byte first: 0x0800C000 lands as 00 C0 00 08 at offsets 128 to
    // 131.
    auto put = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i)); };
    // The three fields sit back to back at 124, 128 and 132: model, base address and payload
    // length. The bad-file cases below alter each one in turn.
    put(124, model);
    put(128, 0x0800C000);
    put(132, uint32_t(payload.size()));
    f.insert(f.end(), payload.begin(), payload.end());
    // The footer is 240 bytes of 0xFF followed by the 16-byte end marker, so its last byte is the
    // marker's last character.
    std::vector<uint8_t> footer(256, 0xFF);
    std::memcpy(&footer[240], "OutputBinDataEnd", 16);
    f.insert(f.end(), footer.begin(), footer.end());
    return f;
}

std::vector<uint8_t> InternalFirmwareArea(EmulatedRadio& radio, size_t length) {
    auto& flash = radio.InternalFlash();
    // The base address written into the file is turned into an offset in the emulated internal
    // flash vector, so the payload can be compared byte for byte after a write.
    const size_t at = 0x0800C000 - EmulatedRadio::kInternalFlashBase;
    return std::vector<uint8_t>(flash.begin() + at, flash.begin() + at + length);
}

// Helpers that build radio options differing from the default in a single setting. The default is
// an MD-390 in normal user mode with the larger SPI chip.
EmulatedRadioOptions FirmwareMode() {
    EmulatedRadioOptions o;
    o.firmwareMode = true;
    return o;
}
EmulatedRadioOptions Uv390() {
    EmulatedRadioOptions o;
    o.modelName = "MD-UV390";
    return o;
}
EmulatedRadioOptions SmallFlash() {
    EmulatedRadioOptions o;
    o.smallFlash = true;
    return o;
}
} // namespace

TEST(ReadCodeplug, InstallsTheRadioMemoryAsAnMd390Image) {
    JobRig rig;
    // Pattern gives each seed its own byte sequence, so the slot and the radio never match by
    // accident; other tests use seeds 1 to 18 for the same reason.
    const auto memory = Pattern(kRadioMemory256, 1);
    rig.radio.CodeplugMemory() = memory;
    int filled = -1;
    // currentSlot and the slot being read are both set to 2; the callback must report slot 2, the
    // one that was filled.
    rig.common.currentSlot = 2;
    const RadioJobResult result = ReadCodeplugFromRadio(rig.link, rig.common, 2, rig.ui, [&](int s) { filled = s; });
    ASSERT_TRUE(result.ok) << rig.LogText();
    const c_codeplug& slot = rig.common.slotList[2];
    EXPECT_EQ(slot.model, MODEL_MD390);
    // A read from the radio leaves no file name, so the slot does not pose as a saved file.
    EXPECT_TRUE(slot.fileName.empty());
    ASSERT_EQ(slot.image.size(), kImageSize256);
    EXPECT_EQ(RadioMemoryOf(slot), memory);
    const auto& blank = rig.common.templates[BLANK_MD390];
    // Only the radio memory comes from the radio; the first kHeaderSize bytes must equal the blank
    // template's header.
    EXPECT_TRUE(std::equal(blank.begin(), blank.begin() + kHeaderSize, slot.image.begin()));
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(rig.ui.messages, 0);

    // Find returns the index of a log line, or -1, and takes an optional start index. The reboot
    // line must come straight after the " done " of the read, and a second " done " must be the
    // last line.
    const int read = rig.Find("read codeplug ");
    ASSERT_GE(read, 0) << rig.LogText();
    const int done = rig.Find(" done ", read);
    EXPECT_EQ(rig.Find("rebooting the radio .. ", done), done + 1);
    EXPECT_EQ(rig.log.back(), " done ");
    // The bar reaches 200 with the last block, then the reboot sets it back.
    ASSERT_GE(rig.progress.size(), 2u);
    EXPECT_EQ(rig.progress[rig.progress.size() - 2], 200);
    EXPECT_EQ(rig.progress.back(), 0);
    EXPECT_FALSE(rig.link.IsBusy());
    // Both the busy flag and the window lock count must be back to their idle values once the job
    // returns.
    EXPECT_EQ(rig.link.WindowLock().Count(), 0);
    EXPECT_GE(rig.clock.Seconds(), 5.0);   // the pause after the reboot
}

TEST(ReadCodeplug, AsksBeforeReplacingUnsavedChanges) {
    for (bool answer : {false, true}) {
        // The rig is given the answer it will give to the question: when it answers no, the read
        // must not start; when it answers yes, the read replaces the edited image.
        JobRig rig({}, answer);
        FillSlot(rig, 0, Pattern(kRadioMemory256, 2));
        // Flipping one byte of the loaded memory makes the slot differ from what was loaded, which
        // counts as an unsaved edit.
        rig.common.slotList[0].image[kHeaderSize + 5] ^= 0xFF;   // an edit not yet saved
        ASSERT_TRUE(rig.common.IsModified(0));
        const auto before = rig.common.slotList[0].image;
        rig.radio.CodeplugMemory() = Pattern(kRadioMemory256, 3);
        const RadioJobResult result = ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui);
        EXPECT_EQ(rig.ui.questions, 1);
        EXPECT_EQ(rig.ui.lastQuestion, "Unsaved code plug. \n\nDiscard it ? ");
        EXPECT_EQ(result.ok, answer);
        if (answer) {
            EXPECT_EQ(RadioMemoryOf(rig.common.slotList[0]), rig.radio.CodeplugMemory());
        } else {
            EXPECT_EQ(rig.common.slotList[0].image, before);
            // No transfer at all proves the question comes before any contact with the radio.
            EXPECT_EQ(rig.radio.TransferCount(), 0u);   // nothing was sent to the radio
        }
    }
}

TEST(ReadCodeplug, ReadingOverALoadedCodeplugIsOneUndoableStep) {
    // The yes answer is passed here as well, though a slot fresh from a file has no unsaved
    // changes.
    JobRig rig({}, true);
    FillSlot(rig, 0, Pattern(kRadioMemory256, 4));
    c_codeplug& slot = rig.common.slotList[0];
    const auto loaded = slot.image;
    rig.radio.CodeplugMemory() = Pattern(kRadioMemory256, 5);
    ASSERT_TRUE(ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui).ok) << rig.LogText();
    const auto read = slot.image;
    // The whole read is recorded as a single history entry under this name, so one undo takes back
    // both the image and the file name.
    EXPECT_EQ(slot.history.UndoName(), "read codeplug from the radio");

    ASSERT_TRUE(UndoEdit(slot));
    EXPECT_EQ(slot.image, loaded);
    EXPECT_EQ(slot.fileName, "loaded.rdt");
    // After undo the slot matches its saved state again, so it must count as unmodified; redo
    // brings back the read image, the empty name and the modified state.
    EXPECT_FALSE(rig.common.IsModified(0));
    ASSERT_TRUE(RedoEdit(slot));
    EXPECT_EQ(slot.image, read);
    EXPECT_TRUE(slot.fileName.empty());
    EXPECT_TRUE(rig.common.IsModified(0));
}

TEST(ReadCodeplug, NeedsNormalUserMode) {
    // A radio in firmware mode is refused before any codeplug transfer, so no "read codeplug "
    // line is ever logged.
    JobRig rig(FirmwareMode());
    const RadioJobResult result = ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(rig.ui.lastMessage, kNormalUserModeText);
    EXPECT_EQ(rig.ui.lastMessageIcon, MsgIcon::Error);
    EXPECT_TRUE(rig.common.slotList[0].Empty());
    EXPECT_FALSE(rig.link.IsBusy());
    EXPECT_EQ(rig.link.WindowLock().Count(), 0);
    EXPECT_EQ(rig.Find("read codeplug "), -1);
}

TEST(ReadCodeplug, AFaultyRadioLeavesTheSlotAlone) {
    // Each case names a fault injected into the emulated radio and, where one is required, a log
    // line the failed read must leave.
    struct Fault {
        const char* name;
        std::function<void(EmulatedRadio&)> inject;
        const char* logLine;   // expected, or null
    };
    const Fault faults[] = {
        {"stall at block 100", [](EmulatedRadio& r) { r.StallRequest(2, 106); }, " error: reading block "},
        {"dfuERROR", [](EmulatedRadio& r) { r.ForceError(EmulatedRadio::errTARGET, 50); }, nullptr},
        {"short replies", [](EmulatedRadio& r) { r.ShortReplies(true); }, nullptr},
        {"read protected", [](EmulatedRadio& r) { r.ReadProtected(true); }, " error: reading block "},
        {"never idle", [](EmulatedRadio& r) { r.NeverIdle(true); }, nullptr},
    };
    for (const Fault& fault : faults) {
        JobRig rig;
        FillSlot(rig, 0, Pattern(kRadioMemory256, 4));
        const auto before = rig.common.slotList[0].image;
        rig.radio.CodeplugMemory() = Pattern(kRadioMemory256, 5);
        fault.inject(rig.radio);
        const RadioJobResult result = ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui);
        // started is true in every case: the faults only show up after the job has begun talking
        // to the radio, and the slot must still be left unchanged.
        EXPECT_TRUE(result.started) << fault.name;
        EXPECT_EQ(rig.ui.questions, 0) << fault.name;
        EXPECT_FALSE(result.ok) << fault.name << "\n" << rig.LogText();
        EXPECT_EQ(rig.common.slotList[0].image, before) << fault.name;
        if (fault.logLine) {
            EXPECT_TRUE(rig.Logged(fault.logLine)) << fault.name << "\n" << rig.LogText();
        }
        EXPECT_FALSE(rig.link.IsBusy()) << fault.name;
        EXPECT_EQ(rig.link.WindowLock().Count(), 0) << fault.name;
        // The rig's clock must stay under 1300 seconds, so each fault ends through a timeout or an
        // error and never loops forever.
        EXPECT_LT(rig.clock.Seconds(), 1300.0) << fault.name;   // bounded by the timeouts
    }
}

TEST(ReadCodeplug, UnpluggingAnywhereNeverChangesTheSlotUnlessTheReadCompleted) {
    // One full run tells how many transfers the job takes.
    uint64_t total = 0;
    {
        JobRig rig;
        ASSERT_TRUE(ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui).ok);
        // This count is the number of transfers a clean read needs; the loop below pulls the cable
        // at every 97th transfer below it.
        total = rig.radio.TransferCount();
    }
    // A fresh rig's slot 0 is empty, so a failed read must leave it empty, and a completed one
    // must hold the full memory; partial data is never installed.
    for (uint64_t after = 0; after < total; after += 97) {
        JobRig rig;
        rig.radio.CodeplugMemory() = Pattern(kRadioMemory256, 6);
        rig.radio.UnplugAfterTransfers(int64_t(after));
        const RadioJobResult result = ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui);
        if (result.ok) {
            EXPECT_EQ(RadioMemoryOf(rig.common.slotList[0]), rig.radio.CodeplugMemory()) << after;
        } else {
            EXPECT_TRUE(rig.common.slotList[0].Empty()) << after;
        }
        EXPECT_FALSE(rig.link.IsBusy()) << after;
        EXPECT_EQ(rig.link.WindowLock().Count(), 0) << after;
    }
}

TEST(WriteCodeplug, PutsTheSlotImageIntoTheRadio) {
    JobRig rig;
    const auto memory = Pattern(kRadioMemory256, 7);
    FillSlot(rig, 1, memory);
    // The radio memory is zeroed first, so a match afterwards can only come from the write.
    std::fill(rig.radio.CodeplugMemory().begin(), rig.radio.CodeplugMemory().end(), 0x00);   // erased first
    const RadioJobResult result = WriteCodeplugToRadio(rig.link, rig.common, 1, rig.ui);
    ASSERT_TRUE(result.ok) << rig.LogText();
    EXPECT_EQ(rig.radio.CodeplugMemory(), memory);
    EXPECT_TRUE(rig.Logged("write codeplug .. "));
    EXPECT_EQ(rig.ui.messages, 0);
    // The bar must reach 200 exactly once during the write.
    EXPECT_EQ(std::count(rig.progress.begin(), rig.progress.end(), 200), 1);
    EXPECT_FALSE(rig.link.IsBusy());

    JobRig empty;
    // An empty slot has nothing to send: the job does not start and makes no transfer.
    EXPECT_FALSE(WriteCodeplugToRadio(empty.link, empty.common, 0, empty.ui).started);
    EXPECT_EQ(empty.radio.TransferCount(), 0u);
}

// An 832 KiB codeplug does not go into an MD-390: refused after the radio
// told its model, before anything is erased, with both models named.
TEST(WriteCodeplug, RefusesACodeplugOfTheLargerRadios) {
    JobRig rig;
    const auto before = rig.radio.CodeplugMemory();
    const auto& uv = rig.common.templates[BLANK_UV390];
    // The UV390 blank template is loaded into slot 0 of an MD-390 rig with no file name, so the
    // model check is the only thing that can stop the write.
    ASSERT_GE(rig.common.SetCodeplug(0, MODEL_UV390, "", int64_t(uv.size()), uv.data()), 0);
    const RadioJobResult result = WriteCodeplugToRadio(rig.link, rig.common, 0, rig.ui);
    EXPECT_FALSE(result.ok);
    const std::string refusal = "the radio is an MD-380/390 (\"MD390\"), the codeplug is for the MD-UV390: "
                                "nothing was written ";
    const int start = rig.Find("write codeplug .. ");
    ASSERT_GE(start, 0);
    const int refused = rig.Find(" error: " + refusal, start);
    ASSERT_GE(refused, 0) << rig.LogText();
    // Right after the refusal the radio is rebooted, and the unchanged codeplug memory shows
    // nothing was erased first.
    EXPECT_EQ(rig.log[size_t(refused) + 1], "rebooting the radio .. ");
    EXPECT_EQ(rig.ui.lastMessage, "Could not write the codeplug: " + refusal);
    EXPECT_EQ(rig.radio.CodeplugMemory(), before);
}

TEST(TransferWriteCodeplug, TakesTheContainerOrTheRawMemory) {
    const auto memory = Pattern(kRadioMemory256, 8);
    // An image of kImageSize256 bytes that begins with "DfuSe" and holds the memory after the
    // header. The same bytes with the first letter changed are refused with a size error, even
    // though the length is the same.
    std::vector<uint8_t> file(kImageSize256, 0);
    std::memcpy(file.data(), "DfuSe", 5);
    std::copy(memory.begin(), memory.end(), file.begin() + kHeaderSize);
    std::vector<uint8_t> notDfuSe = file;
    notDfuSe[0] = 'X';
    struct Case { const std::vector<uint8_t>* data; bool ok; };
    // The raw memory alone, with no header, is also accepted and ends up as the same radio
    // contents.
    const Case cases[] = {{&file, true}, {&memory, true}, {&notDfuSe, false}};
    for (const Case& c : cases) {
        RadioRig rig;
        // QueryDevice opens the link for the direct transfer, and CloseLink(true) at the end of
        // each pass releases it before the rig goes away.
        ASSERT_TRUE(rig.link.QueryDevice());
        EXPECT_EQ(rig.link.TransferWriteCodeplug(c.data->data(), int64_t(c.data->size())), c.ok) << rig.LogText();
        if (c.ok) {
            EXPECT_EQ(rig.radio.CodeplugMemory(), memory);
        } else {
            EXPECT_EQ(rig.log.back(), " error: incorrect codeplug size ");
        }
        rig.link.CloseLink(true);
    }
}

TEST(WriteCodeplug, AFaultMidWriteIsReported) {
    JobRig rig;
    FillSlot(rig, 0, Pattern(kRadioMemory256, 9));
    // Cutting the link after 400 transfers lands after the write has begun, so the failure is
    // logged as a block write error.
    rig.radio.UnplugAfterTransfers(400);
    const RadioJobResult result = WriteCodeplugToRadio(rig.link, rig.common, 0, rig.ui);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(rig.ui.lastMessage, "Could not write the codeplug ");
    EXPECT_TRUE(rig.Logged(" error: writing block ")) << rig.LogText();
    EXPECT_FALSE(rig.link.IsBusy());
}

TEST(SpiFlash, ReadsTheWholeChipIntoAFile) {
    JobRig rig(SmallFlash());
    TempDir dir;
    // The 1 MiB chip (SmallFlash) is filled with a pattern. The read must return that chip with
    // the radio's codeplug memory laid over its first bytes.
    rig.radio.SpiFlash() = Pattern(rig.radio.SpiFlash().size(), 10);
    rig.radio.CodeplugMemory() = Pattern(kRadioMemory256, 11);
    const std::string name = dir.File("flash.bin");
    // The name comes back wrapped in spaces and the file still appears at name, so surrounding
    // spaces are trimmed before the file is created.
    const RadioJobResult result = SaveSpiFlashToFile(rig.link, rig.ui, [&] { return "  " + name + " "; });
    ASSERT_TRUE(result.ok) << rig.LogText();
    // The chip holds the codeplug in its first 256 KiB.
    std::vector<uint8_t> expected = rig.radio.SpiFlash();
    std::copy(rig.radio.CodeplugMemory().begin(), rig.radio.CodeplugMemory().end(), expected.begin());
    EXPECT_EQ(ReadWhole(name), expected);
    // The log shows the start address and the length, 1048576 bytes, which is the whole small
    // chip.
    EXPECT_TRUE(rig.Logged("reading SPI flash chip .. 00000000 1048576 ")) << rig.LogText();
    EXPECT_EQ(rig.log.back(), "Entire SPI flash chip saved to .. \r\n\n  " + name);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path)->path(), name);   // no temporary left

    JobRig cancelled(SmallFlash());
    // A name of nothing but spaces counts as a cancel: the job fails with no message box, yet the
    // radio is still rebooted and the 5 s pause still happens.
    const RadioJobResult none = SaveSpiFlashToFile(cancelled.link, cancelled.ui, [] { return std::string("  "); });
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(cancelled.Logged("rebooting the radio .. "));
    EXPECT_GE(cancelled.clock.Seconds(), 5.0);
    EXPECT_EQ(cancelled.ui.messages, 0);

    // A folder that does not exist: the user is told, nothing is left behind.
    JobRig nowhere(SmallFlash());
    const std::string lost = dir.File("missing/flash.bin");
    EXPECT_FALSE(SaveSpiFlashToFile(nowhere.link, nowhere.ui, [&] { return lost; }).ok);
    // rfind with position 0 is a starts-with check; the text after the prefix is left free.
    EXPECT_EQ(nowhere.ui.lastMessage.rfind("Could not create file .. \r\n\n" + lost + "\r\n\n", 0), 0u);

    // A FIFO as the target is refused and stays a FIFO (it would block or be replaced).
    JobRig fifo(SmallFlash());
    const std::string pipe = dir.File("pipe.bin");
    // mkfifo creates a named pipe; the job must report it is not a regular file, and afterwards
    // the path must still be a pipe.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(SaveSpiFlashToFile(fifo.link, fifo.ui, [&] { return pipe; }).ok);
    EXPECT_NE(fifo.ui.lastMessage.find("not a regular file"), std::string::npos) << fifo.ui.lastMessage;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    JobRig failing(SmallFlash());
    // A stalled request during the read makes the job fail, and no x.bin is left behind.
    failing.radio.StallRequest(2, 300);
    const RadioJobResult broken = SaveSpiFlashToFile(failing.link, failing.ui, [&] { return dir.File("x.bin"); });
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(failing.ui.lastMessage, "Error reading the SPI flash chip.");
    EXPECT_TRUE(failing.Logged(" error: read flash "));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.bin")));
}

TEST(SpiFlash, ErasesTheUserDatabaseArea) {
    JobRig rig;
    auto& flash = rig.radio.SpiFlash();
    // Zeroing the chip first means any 0xFF byte afterwards was erased by the job.
    std::fill(flash.begin(), flash.end(), 0x00);
    const RadioJobResult result = EraseUserDatabase(rig.link, rig.ui);
    ASSERT_TRUE(result.ok) << rig.LogText();
    // Everything from 0x100000 to the end must read 0xFF, while 0x40000 to 0x100000 keeps its
    // zeros; the erase covers only the area above the first MiB.
    EXPECT_TRUE(std::all_of(flash.begin() + 0x100000, flash.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(flash.begin() + 0x40000, flash.begin() + 0x100000, [](uint8_t b) { return b == 0; }));
    // 15728640 bytes is 16 MiB less the first 1 MiB. The 240 sectors the sleep check counts make
    // that 65536 bytes per sector, and 240 × 500 ms gives at least 120000 ms slept.
    EXPECT_TRUE(rig.Logged("erasing SPI flash chip sectors .. 00100000 15728640 "));
    EXPECT_TRUE(rig.Logged("Entire SPI flash chip erased "));
    EXPECT_GE(rig.clock.sleptMilliseconds.load(), 240 * 500);   // 500 ms after each sector

    // A 1 MiB chip has no user database area: only the programming command goes out.
    JobRig small(SmallFlash());
    ASSERT_TRUE(EraseUserDatabase(small.link, small.ui).ok);
    // On the small chip the erase length is 0, yet the job still completes and logs that the chip
    // was erased.
    EXPECT_TRUE(small.Logged("erasing SPI flash chip sectors .. 00100000 0 "));
    EXPECT_TRUE(small.Logged("Entire SPI flash chip erased "));
}

TEST(UserDatabase, BuildsTheImageTheRadioReads) {
    UserDatabaseLine ann{1234567, "AB1CD", "Town", "ST", "Ann", "Land"};
    const auto image = BuildUserDatabaseImage({ann}, 0x1000000);
    // The image is the body length in decimal with CRLF, then one CRLF line per user. Here that is
    // "33\r\n" plus the 33-byte line, 37 bytes, followed by two zero bytes, 39 in total.
    const std::string text = "33\r\n1234567,AB1CD,,Town,ST,Ann,Land\r\n";
    ASSERT_EQ(image.size(), 39u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 37), text);
    EXPECT_EQ(image[37], 0);
    EXPECT_EQ(image[38], 0);

    // Lines stop once the body reaches the room the chip leaves (the last may cross it).
    std::vector<UserDatabaseLine> many(40, ann);   // 33 bytes per line
    const int64_t chip = 0x10000A + 1024 + 100;    // room for 100 body bytes
    size_t written = 0;
    // The optional third argument receives the number of users written.
    const auto cut = BuildUserDatabaseImage(many, chip, &written);
    // Three lines take 99 bytes, still under the 100-byte room, so a fourth is added; the body
    // then holds 132 bytes and building stops there.
    EXPECT_EQ(std::string(cut.begin(), cut.begin() + 5), "132\r\n");   // 99 < 100: a fourth line
    EXPECT_EQ(written, 4u);
}

// Erased flash already reads 0xFF: such a block is not sent at all.
TEST(SpiFlash, AnErasedBlockIsNotSent) {
    RadioRig rig;
    // A raw link is used with no job around it; the command is sent before the sector writes, and
    // the link is closed at the end.
    ASSERT_TRUE(rig.link.QueryDevice());
    ASSERT_TRUE(rig.link.SendCommand(0x91, 0x01));
    std::vector<uint8_t> block(1024, 0xFF);
    const uint64_t before = rig.radio.TransferCount();
    // A block that is all 0xFF makes no transfer and still reports success; changing its last byte
    // makes the same call send data and store 0x12.
    EXPECT_TRUE(rig.link.WriteSpiSector(0x100000, uint32_t(block.size()), block.data()));
    EXPECT_EQ(rig.radio.TransferCount(), before);
    block[1023] = 0x12;
    EXPECT_TRUE(rig.link.WriteSpiSector(0x100000, uint32_t(block.size()), block.data()));
    EXPECT_GT(rig.radio.TransferCount(), before);
    EXPECT_EQ(rig.radio.SpiFlash()[0x100000 + 1023], 0x12);
    rig.link.CloseLink(true);
}

TEST(UserDatabase, IsWrittenBehindTheFirstMebibyte) {
    JobRig rig;
    const std::vector<UserDatabaseLine> users = {{1234567, "AB1CD", "Town", "ST", "Ann", "Land"}};
    const RadioJobResult result = WriteUserDatabase(rig.link, rig.ui, users);
    ASSERT_TRUE(result.ok) << rig.LogText();
    // A one-user image built for a 16 MiB chip must sit at 0x100000, with the 39 bytes followed
    // only by erased flash.
    const auto image = BuildUserDatabaseImage(users, 0x1000000);
    auto& flash = rig.radio.SpiFlash();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin() + 0x100000));
    EXPECT_TRUE(std::all_of(flash.begin() + 0x100000 + 39, flash.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(rig.Logged("writing user database .. "));
    EXPECT_TRUE(rig.Logged("1 user written "));

    JobRig none;
    // An empty list does not start a job. It only shows kNoDatabaseText as information, with no
    // beep and no transfer.
    EXPECT_FALSE(WriteUserDatabase(none.link, none.ui, {}).started);
    EXPECT_EQ(none.ui.lastMessage, kNoDatabaseText);
    EXPECT_EQ(none.ui.lastMessageIcon, MsgIcon::Information);
    EXPECT_EQ(none.ui.beeps, 0);
    EXPECT_EQ(none.radio.TransferCount(), 0u);

    // A stored list that could not be read is damaged, not missing.
    JobRig damaged;
    // A source with damaged set must be refused with that text inside an error message that never
    // says "No database". The result's message matches what the user saw.
    UserDatabaseSource unreadable;
    unreadable.damaged = "/lists/dmr_database.dat is damaged: the header checksum is wrong.";
    const RadioJobResult refused = WriteUserDatabase(damaged.link, damaged.ui, unreadable);
    EXPECT_FALSE(refused.started);
    EXPECT_NE(damaged.ui.lastMessage.find(unreadable.damaged), std::string::npos) << damaged.ui.lastMessage;
    EXPECT_EQ(damaged.ui.lastMessage.find("No database"), std::string::npos);
    EXPECT_EQ(damaged.ui.lastMessageIcon, MsgIcon::Error);
    EXPECT_EQ(refused.message, damaged.ui.lastMessage);
    EXPECT_EQ(damaged.radio.TransferCount(), 0u);

    JobRig small(SmallFlash());
    // The small chip has no room above its first MiB, so writing the database fails with the
    // chip-size message and the link is released.
    EXPECT_FALSE(WriteUserDatabase(small.link, small.ui, users).ok);
    EXPECT_EQ(small.ui.lastMessage, "No SPI flash chip size .. we need it. ");
    EXPECT_FALSE(small.link.IsBusy());
}

TEST(Firmware, IsWrittenIntoARadioInFirmwareMode) {
    JobRig rig(FirmwareMode());
    TempDir dir;
    // 0x4400 bytes are 17408, logged in decimal in the header lines checked below.
    const auto payload = Pattern(0x4400, 12);   // sector 0 whole, one block of sector 1
    const std::string name = dir.File("new.BIN");
    WriteWhole(name, FirmwareFile(payload));
    const RadioJobResult result = WriteFirmwareFromFile(rig.link, rig.ui, name);
    ASSERT_TRUE(result.ok) << rig.LogText();
    EXPECT_EQ(InternalFirmwareArea(rig.radio, payload.size()), payload);
    // The header lines must appear in this order with an empty line after them. std::equal checks
    // the four log entries that begin at the first one.
    const std::vector<std::string> header = {"  radio model: 00000001 ", " base address: 0800C000 ",
                                             "         size: 17408 ", ""};
    const int at = rig.Find(header[0]);
    ASSERT_GE(at, 0) << rig.LogText();
    EXPECT_TRUE(std::equal(header.begin(), header.end(), rig.log.begin() + at));
    EXPECT_TRUE(rig.Logged("****   DO NOT SWITCH THE RADIO OFF OR UNPLUG IT UNTIL DONE !!"));
    EXPECT_TRUE(rig.Logged("erasing old firmware .. "));
    EXPECT_TRUE(rig.Logged("writing new firmware .. "));
    EXPECT_EQ(rig.log.back(), " done ");
    // One manifest at the emulated radio means the job ended with a single DFU leave.
    EXPECT_EQ(rig.radio.ManifestCount(), 1);   // DFU leave at the end
    EXPECT_EQ(rig.ui.messages, 0);
}

TEST(Firmware, AnErasedPayloadSendsNoBlocks) {
    JobRig rig(FirmwareMode());
    TempDir dir;
    auto& flash = rig.radio.InternalFlash();
    // The area from the firmware base to the end of internal flash is filled with 0x5A; an
    // all-0xFF area afterwards proves it was erased.
    std::fill(flash.begin() + (0x0800C000 - EmulatedRadio::kInternalFlashBase), flash.end(), 0x5A);
    const std::string name = dir.File("blank.bin");
    // A payload of 0x8000 bytes of 0xFF with model 0xFFFFFFFF is accepted and writes successfully.
    WriteWhole(name, FirmwareFile(std::vector<uint8_t>(0x8000, 0xFF), 0xFFFFFFFF));
    ASSERT_TRUE(WriteFirmwareFromFile(rig.link, rig.ui, name).ok) << rig.LogText();
    // All nine sectors erased.
    EXPECT_TRUE(std::all_of(flash.begin() + (0x0800C000 - EmulatedRadio::kInternalFlashBase), flash.end(),
                            [](uint8_t b) { return b == 0xFF; }));
}

TEST(Firmware, BadFilesAreRefusedBeforeTheRadioIsTouched) {
    const auto payload = Pattern(0x2000, 13);
    struct Case { const char* name; std::function<void(std::vector<uint8_t>&)> spoil; const char* line; };
    // Same little-endian store as in FirmwareFile, used to corrupt single header fields.
    auto put = [](std::vector<uint8_t>& f, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
    };
    // Each case spoils one part of an otherwise valid file. Offsets 3, 20 and 40 fall in the three
    // leading 16-byte fields, 100 and 200 in the two 0xFF runs, size−100 in the footer's 0xFF run
    // and the last byte in the footer marker.
    const Case cases[] = {
        {"magic", [](auto& f) { f[3] = 'x'; }, " error: invalid firmware header magic string "},
        {"jst", [](auto& f) { f[20] = 'x'; }, " error: invalid firmware header jst string "},
        {"foo", [](auto& f) { f[40] = 1; }, " error: invalid firmware header foo value "},
        {"ff-1", [](auto& f) { f[100] = 0; }, " error: invalid firmware header ff-1 "},
        {"ff-2", [](auto& f) { f[200] = 0; }, " error: invalid firmware header ff-2 "},
        {"footer ff", [](auto& f) { f[f.size() - 100] = 0; }, " error: invalid firmware footer ff "},
        {"footer magic", [](auto& f) { f.back() = 'x'; }, " error: invalid firmware footer magic string "},
        {"model", [&](auto& f) { put(f, 124, 2); }, " error: invalid firmware radio model "},
        {"base", [&](auto& f) { put(f, 128, 0x08000000); }, " error: invalid firmware base address "},
        {"size", [&](auto& f) { put(f, 132, 0x1000); }, " error: invalid firmware size "},
        {"empty payload", [](auto& f) { f.erase(f.begin() + 256, f.end() - 256); }, " error: firmware file is too small "},
        {"short", [](auto& f) { f.resize(300); }, " error: firmware file is too small "},
    };
    for (const Case& c : cases) {
        JobRig rig(FirmwareMode());
        TempDir dir;
        auto file = FirmwareFile(payload);
        c.spoil(file);
        const std::string name = dir.File("fw.bin");
        WriteWhole(name, file);
        const RadioJobResult result = WriteFirmwareFromFile(rig.link, rig.ui, name);
        EXPECT_FALSE(result.ok) << c.name;
        // Every refusal happens before any transfer, and the last log line names the cause.
        EXPECT_EQ(rig.radio.TransferCount(), 0u) << c.name;
        EXPECT_EQ(rig.log.back(), c.line) << c.name << "\n" << rig.LogText();
        // The first log line is the radio model, so the header fields are printed before they are
        // checked.
        EXPECT_EQ(rig.log.at(0).rfind("  radio model: ", 0), 0u) << c.name;   // the header is shown first
        EXPECT_EQ(rig.ui.lastMessage, kFirmwareFailed) << c.name;
    }

    JobRig rig(FirmwareMode());
    TempDir dir;
    const std::string wrongType = dir.File("firmware.dat");
    WriteWhole(wrongType, FirmwareFile(payload));
    // The file's suffix is checked first, with no beep. A missing file and an empty one are then
    // refused with their own messages.
    EXPECT_FALSE(WriteFirmwareFromFile(rig.link, rig.ui, wrongType).ok);
    EXPECT_EQ(rig.ui.lastMessage, "Unknown file type. Only .bin files are used .. \n\n" + wrongType);
    EXPECT_EQ(rig.ui.beeps, 0);
    EXPECT_FALSE(WriteFirmwareFromFile(rig.link, rig.ui, dir.File("missing.bin")).ok);
    EXPECT_EQ(rig.ui.lastMessage, "Could not open the firmware file .. \r\n\n" + dir.File("missing.bin"));
    WriteWhole(dir.File("empty.bin"), {});
    EXPECT_FALSE(WriteFirmwareFromFile(rig.link, rig.ui, dir.File("empty.bin")).ok);
    EXPECT_EQ(rig.ui.lastMessage, "File size error. ");

    // Larger than the radio's flash: refused on its size, before it is read
    // (a sparse 2 GiB file would otherwise be loaded whole).
    auto large = FirmwareFile(payload);
    // The extra bytes push the file past the size limit. huge.bin is grown to 2 GiB by
    // resize_file, so both must be refused on their size alone.
    large.insert(large.begin() + 256, size_t(0xF4000), uint8_t(0x42));
    WriteWhole(dir.File("large.bin"), large);
    WriteWhole(dir.File("huge.bin"), {});
    std::filesystem::resize_file(dir.File("huge.bin"), 2ull << 30);
    for (const char* name : {"large.bin", "huge.bin"}) {
        EXPECT_FALSE(WriteFirmwareFromFile(rig.link, rig.ui, dir.File(name)).ok);
        EXPECT_EQ(rig.ui.lastMessage.rfind("File size error. \r\n\n" + dir.File(name), 0), 0u) << rig.ui.lastMessage;
    }
    // A folder or a FIFO is not a firmware file, and opening one never blocks.
    std::filesystem::create_directory(dir.File("folder.bin"));
    ASSERT_EQ(::mkfifo(dir.File("fifo.bin").c_str(), 0600), 0);
    for (const char* name : {"folder.bin", "fifo.bin"}) {
        // A folder and a named pipe both give the same could-not-open message; the pipe must not
        // block the open.
        EXPECT_FALSE(WriteFirmwareFromFile(rig.link, rig.ui, dir.File(name)).ok);
        EXPECT_EQ(rig.ui.lastMessage, "Could not open the firmware file .. \r\n\n" + dir.File(name));
    }
    // Across all these refusals the radio has seen no transfer at all.
    EXPECT_EQ(rig.radio.TransferCount(), 0u);
}

TEST(Firmware, NeedsFirmwareModeAndSurvivesAFault) {
    TempDir dir;
    const std::string name = dir.File("fw.bin");
    WriteWhole(name, FirmwareFile(Pattern(0x3000, 14)));
    {
        JobRig rig;   // normal user mode
        // In normal user mode the firmware job is refused with kFirmwareModeText, and the internal
        // flash is left unchanged.
        const auto before = rig.radio.InternalFlash();
        EXPECT_FALSE(WriteFirmwareFromFile(rig.link, rig.ui, name).ok);
        EXPECT_EQ(rig.ui.lastMessage, kFirmwareModeText);
        EXPECT_EQ(rig.radio.InternalFlash(), before);
        EXPECT_FALSE(rig.link.IsBusy());
    }
    {
        JobRig rig(FirmwareMode());
        // The stall lands in the erase phase; the job must fail with kFirmwareFailed and still try
        // to reboot the radio, leaving the link and the window lock free.
        rig.radio.StallRequest(1, 25);   // a download in the middle of the erase
        EXPECT_FALSE(WriteFirmwareFromFile(rig.link, rig.ui, name).ok);
        EXPECT_EQ(rig.ui.lastMessage, kFirmwareFailed);
        EXPECT_TRUE(rig.Logged("rebooting the radio ..")) << rig.LogText();
        EXPECT_FALSE(rig.link.IsBusy());
        EXPECT_EQ(rig.link.WindowLock().Count(), 0);
    }
}

TEST(Jobs, RefuseToStartWhileTheLinkIsBusy) {
    JobRig rig;
    FillSlot(rig, 0, Pattern(kRadioMemory256, 15));
    // QueryDevice leaves the link open, so every job tried while it is open must not start and
    // must send nothing.
    ASSERT_TRUE(rig.link.QueryDevice());
    const uint64_t count = rig.radio.TransferCount();
    EXPECT_FALSE(ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui).started);
    EXPECT_FALSE(WriteCodeplugToRadio(rig.link, rig.common, 0, rig.ui).started);
    EXPECT_FALSE(EraseUserDatabase(rig.link, rig.ui).started);
    EXPECT_FALSE(QueryRadio(rig.link).started);
    EXPECT_FALSE(RebootRadio(rig.link).started);
    EXPECT_EQ(rig.radio.TransferCount(), count);
    rig.link.CloseLink(true);
}

TEST(Jobs, NothingElseStartsDuringAJobOrItsPause) {
    JobRig rig;
    FillSlot(rig, 0, Pattern(kRadioMemory256, 18));
    int attempts = 0, started = 0, scans = 0;
    // The window keeps painting during the job and its pause; a click then must do nothing.
    rig.link.hooks.processEvents = [&] {
        ++attempts;
        started += WriteCodeplugToRadio(rig.link, rig.common, 0, rig.ui).started;
        started += RebootRadio(rig.link).started;
        scans += rig.link.ScanIfIdle();
    };
    ASSERT_TRUE(ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui).ok);
    EXPECT_GT(attempts, 0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(scans, 0);
    // Once the job has returned the link is idle again, and a scan is accepted.
    EXPECT_FALSE(rig.link.JobActive());
    EXPECT_TRUE(rig.link.ScanIfIdle());
}

TEST(Jobs, EveryJobSurvivesAnUnplugAnywhere) {
    TempDir dir;
    const std::string firmwareName = dir.File("fw.bin");
    WriteWhole(firmwareName, FirmwareFile(Pattern(0x6000, 16)));
    // Fifty users give the database jobs enough data to span several transfers.
    const std::vector<UserDatabaseLine> users(50, UserDatabaseLine{1234567, "AB1CD", "Town", "ST", "Ann", "Land"});
    struct Job {
        const char* name;
        EmulatedRadioOptions options;
        std::function<RadioJobResult(JobRig&)> run;
    };
    // Each entry pairs a job with the radio options it needs. Each first runs clean to count its
    // transfers, then again with the cable pulled at spread-out points.
    const Job jobs[] = {
        {"write codeplug", {}, [](JobRig& r) {
             FillSlot(r, 0, Pattern(kRadioMemory256, 17));
             return WriteCodeplugToRadio(r.link, r.common, 0, r.ui);
         }},
        {"read flash", SmallFlash(), [&](JobRig& r) {
             return SaveSpiFlashToFile(r.link, r.ui, [&] { return dir.File("flash.bin"); });
         }},
        {"erase user database", {}, [](JobRig& r) { return EraseUserDatabase(r.link, r.ui); }},
        {"write user database", {}, [&](JobRig& r) { return WriteUserDatabase(r.link, r.ui, users); }},
        {"firmware", FirmwareMode(), [&](JobRig& r) { return WriteFirmwareFromFile(r.link, r.ui, firmwareName); }},
        {"write MD-UV390 codeplug", Uv390(), [](JobRig& r) {
             EXPECT_TRUE(r.common.NewCodeplug(MODEL_UV390));
             return WriteCodeplugToRadio(r.link, r.common, 0, r.ui);
         }},
        {"write MD-UV390 contacts", Uv390(), [&](JobRig& r) { return WriteUserDatabase(r.link, r.ui, users); }},
    };
    for (const Job& job : jobs) {
        uint64_t total = 0;
        {
            JobRig rig(job.options);
            ASSERT_TRUE(job.run(rig).ok) << job.name << "\n" << rig.LogText();
            total = rig.radio.TransferCount();
        }
        // About 15 unplug points per job: a job of 3000 transfers is cut at 0, 200, …, 2800; jobs
        // with fewer than 15 transfers are cut at every one.
        const uint64_t step = std::max<uint64_t>(1, total / 15);
        for (uint64_t after = 0; after < total; after += step) {
            JobRig rig(job.options);
            rig.radio.UnplugAfterTransfers(int64_t(after));
            const RadioJobResult result = job.run(rig);
            EXPECT_FALSE(rig.link.IsBusy()) << job.name << " " << after;
            EXPECT_EQ(rig.link.WindowLock().Count(), 0) << job.name << " " << after;
            // Under 1000 seconds on the rig's clock shows that no job waits on a lost radio
            // without a bound.
            EXPECT_LT(rig.clock.Seconds(), 1000.0) << job.name << " " << after;
            // A job that lost its radio says why, and never claims to have rebooted it.
            if (!result.ok) {
                EXPECT_FALSE(result.message.empty()) << job.name << " " << after;
                // Losing the radio must never be reported as the small-chip size message, and
                // every failure here must come from the unplug.
                EXPECT_NE(result.message, "No SPI flash chip size .. we need it. ") << job.name << " " << after;
                ASSERT_TRUE(rig.radio.Unplugged()) << job.name << " " << after;
                EXPECT_TRUE(rig.Logged(CRadioLink::kJobRadioGone)) << job.name << " " << after << "\n"
                                                                   << rig.LogText();
                // The reboot line appears with or without a trailing space; the larger index picks
                // whichever one was logged. If the radio was gone by then, the next line must be
                // kRebootRadioGone and not a claim that it rebooted.
                const int reboot = std::max(rig.Find("rebooting the radio .. "), rig.Find("rebooting the radio .."));
                if (reboot >= 0) {
                    ASSERT_LT(size_t(reboot) + 1, rig.log.size());
                    EXPECT_EQ(rig.log[size_t(reboot) + 1], CRadioLink::kRebootRadioGone) << job.name << " " << after;
                }
            }
        }
    }
}

// A read refused once by a passing fault is not taken for read protection;
// a radio that refuses every read is.
TEST(QueryDevice, OnlyARepeatedRefusalMeansReadProtected) {
    JobRig rig;
    // One forced target error during the probe's read must not count as read protection: the read
    // still succeeds, and the log says the unit is not read protected.
    rig.radio.ForceError(EmulatedRadio::errTARGET, 1);   // the probe's read
    ASSERT_TRUE(ReadCodeplugFromRadio(rig.link, rig.common, 0, rig.ui).ok) << rig.LogText();
    EXPECT_TRUE(rig.Logged("unit is not read protected ")) << rig.LogText();
    EXPECT_FALSE(rig.Logged("unit is READ PROTECTED "));

    JobRig protectedRig;
    // A radio that refuses every read is reported as READ PROTECTED by QueryRadio; its return
    // value is not checked here.
    protectedRig.radio.ReadProtected(true);
    QueryRadio(protectedRig.link);
    EXPECT_TRUE(protectedRig.Logged("unit is READ PROTECTED ")) << protectedRig.LogText();
}
