// Every 832 KiB model through the real libusb backend, the emulated radio on a
// mock USB bus (umockdev) in this process; CTest runs this preloaded.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "radio/emulator/radio_testbed.h"
#include "radio/libusb_backend.h"
#include "radio/manual_clock.h"
#include "radio/radio_jobs.h"
#include "radio/radio_memory_layout.h"
#include "test_pattern.h"

namespace {
// One parameter of the 832 KiB suite: the name the emulated radio reports, and the model code the
// host is expected to derive from it.
struct ModelCase {
    const char* reported;   // what the radio answers to the identification query
    int32_t model;
};
// The five 832 KiB models. The refusal test wraps from the last entry back to the first.
const ModelCase kModels[] = {
    {"MD-UV380", MODEL_UV380}, {"MD-UV390", MODEL_UV390}, {"2017", MODEL_MD2017},
    {"MD9600", MODEL_MD9600},  {"DM-1701", MODEL_DM1701},
};

class Model832 : public ::testing::TestWithParam<ModelCase> {
protected:
    // Static so it can run in the constructor's initializer list, before the radio exists.
    // GetParam is static in gtest, so it is usable there.
    static EmulatedRadioOptions Options() {
        EmulatedRadioOptions o;
        o.modelName = GetParam().reported;
        return o;
    }
    // Declaration order matters: radio is built first, then the testbed puts it on the mock bus.
    Model832() : radio(Options()) {}
    void SetUp() override {
        ASSERT_TRUE(testbed.Ok()) << testbed.Error();
        backend = std::make_unique<CLibUsbBackend>();   // after the testbed: libusb must see its bus
        // The link only keeps references to backend and clock, so TearDown resets it before the
        // backend.
        link = std::make_unique<CRadioLink>(*backend, clock);
        link->hooks.log = [this](const std::string& line) { log.push_back(line); };
        Rescan();
    }
    void TearDown() override {
        link.reset();
        backend.reset();
        EXPECT_TRUE(testbed.UnhandledIoctls().empty());
        // The testbed must have counted no implicit claims by the end of each test.
        EXPECT_EQ(testbed.ImplicitClaims(), 0);
    }
    // Each job gets a fresh scan and selection. The log is cleared so Logged and LogText see only
    // the next job's lines.
    void Rescan() {
        link->ScanDevices();
        ASSERT_TRUE(link->SelectDevice());
        log.clear();
    }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    std::string LogText() const {
        std::string all;
        for (const auto& line : log) all += "[" + line + "]\n";
        return all;
    }
    // Copies the whole SPI flash through the testbed so it can be compared after the radio has
    // changed.
    std::vector<uint8_t> Chip() {
        return testbed.WithRadio([](EmulatedRadio& r) { return r.SpiFlashImage(); });
    }
    // A codeplug of this model in slot 0 whose radio memory is the given image.
    void FillSlot(const std::vector<uint8_t>& memory, int32_t model) {
        // Starts from the model's blank file, puts the radio memory into it and loads it into slot
        // 0. Any bytes of the file outside the memory are the blank's.
        std::vector<uint8_t> file = *common.TemplateForModel(model);
        radio_memory::CodeplugIntoRdt(memory.data(), file.data());
        ASSERT_GE(common.SetCodeplug(0, model, "loaded.rdt", int64_t(file.size()), file.data()), 0);
    }

    EmulatedRadio radio;
    RadioTestbed testbed{radio};
    std::unique_ptr<CLibUsbBackend> backend;
    CManualClock clock;
    std::unique_ptr<CRadioLink> link;
    // true makes the scripted user answer yes to every question a job asks.
    CScriptedUserInterface ui{true};
    CCommon common{&ui};
    std::vector<std::string> log;
};

// Users as the radio's firmware keeps them, computed from the record layout.
std::vector<uint8_t> ExpectedContactImage(std::vector<UserDatabaseLine> users) {
    // Records are stored in ascending DMR ID order. The caller's order is irrelevant.
    std::sort(users.begin(), users.end(), [](const auto& a, const auto& b) { return a.dmrId < b.dmrId; });
    const size_t n = users.size();
    // Layout: 3 count bytes, 0x4000 bytes of 4-byte index entries (0xFF where unused), then 120
    // bytes per user.
    std::vector<uint8_t> image(0x4003 + 120 * n, 0x00);
    std::fill(image.begin() + 3, image.begin() + 0x4003, 0xFF);
    // The user count is big-endian. For example, 122197 gives 0x01, 0xDD, 0x55.
    image[0] = uint8_t(n >> 16), image[1] = uint8_t(n >> 8), image[2] = uint8_t(n);
    std::map<uint32_t, uint32_t> firstOfRun;   // ID bits 23..12 -> 1-based number of its first record
    // emplace keeps the first insert, so each key (ID bits 23..12) maps to the 1-based number of
    // the first sorted record with those bits.
    for (size_t i = 0; i < n; ++i) firstOfRun.emplace(users[i].dmrId >> 12, uint32_t(i + 1));
    size_t at = 3;
    for (const auto& [key, number] : firstOfRun) {
        const uint32_t id = users[number - 1].dmrId;
        // Entry bytes: ID bits 23..16; ID bits 15..12 in the high nibble with number bits 19..16
        // in the low; then number bits 15..0. For the test users sorted, 0x27FFFF is record 2 and
        // gives {0x27, 0xF0, 0x00, 0x02}.
        const uint8_t entry[4] = {uint8_t(id >> 16), uint8_t(((id >> 8) & 0xF0) | (number >> 16)), uint8_t(number >> 8),
                                  uint8_t(number)};
        std::copy(entry, entry + 4, image.begin() + std::ptrdiff_t(at));
        at += 4;
    }
    for (size_t i = 0; i < n; ++i) {
        uint8_t* r = &image[0x4003 + 120 * i];
        const UserDatabaseLine& u = users[i];
        // Record: 3-byte little-endian ID, 0xFF, up to 16 call-sign bytes at 4 padded with 0x00,
        // then up to 100 text bytes at 20.
        r[0] = uint8_t(u.dmrId), r[1] = uint8_t(u.dmrId >> 8), r[2] = uint8_t(u.dmrId >> 16), r[3] = 0xFF;
        std::copy_n(u.callsign.begin(), std::min<size_t>(16, u.callsign.size()), r + 4);
        // A 50-character name plus a 60-character city already passes 100 bytes, so that user's
        // text is cut inside the city.
        const std::string text = u.name + "," + u.city + "," + u.state + "," + u.country + ",";
        std::copy_n(text.begin(), std::min<size_t>(100, text.size()), r + 20);
    }
    return image;
}
} // namespace

TEST_P(Model832, ReadsAndWritesTheCodeplugByteForByte) {
    const ModelCase model = GetParam();
    const auto memory = Pattern(radio_memory::kCodeplugSize832, 1);
    // Fills the chip gap 0x40000..0x10FFFF with a different pattern so a write that spills into
    // the gap is caught.
    const auto between = Pattern(0x110000 - 0x40000, 7);   // chip bytes that are no codeplug
    testbed.WithRadio([&](EmulatedRadio& r) {
        r.LoadCodeplugImage(memory);
        std::copy(between.begin(), between.end(), r.SpiFlash().begin() + 0x40000);
    });
    // Read into an empty slot: the codeplug comes with the model the radio reported.
    ASSERT_TRUE(ReadCodeplugFromRadio(*link, common, 0, ui).ok) << LogText();
    const c_codeplug& slot = common.slotList[0];
    EXPECT_EQ(slot.model, model.model);
    ASSERT_EQ(slot.image.size(), kImageSize832);
    EXPECT_TRUE(radio_memory::CodeplugFromRdt(slot.image.data()) == memory);
    const auto& blank = *common.TemplateForModel(model.model);
    // The 16 bytes at 0x40225..0x40234 of the read file must match the model's blank template.
    EXPECT_TRUE(std::equal(blank.begin() + 0x40225, blank.begin() + 0x40235, slot.image.begin() + 0x40225))
        << "the element header between the parts is the blank's";
    // The model string in the read file must lead back to the same model code.
    EXPECT_EQ(RecogniseModel(ReadModelString(slot.image.data(), slot.image.size()), false), model.model);

    // Write another codeplug back: both parts land byte for byte, the rest of the chip stays.
    Rescan();
    const auto other = Pattern(radio_memory::kCodeplugSize832, 2);
    FillSlot(other, model.model);
    ASSERT_TRUE(WriteCodeplugToRadio(*link, common, 0, ui).ok) << LogText();
    testbed.WithRadio([&](EmulatedRadio& r) {
        EXPECT_TRUE(r.CodeplugImage() == other);
        EXPECT_TRUE(std::equal(between.begin(), between.end(), r.SpiFlash().begin() + 0x40000));
        // One restart for the read and one for the write.
        EXPECT_EQ(r.RestartCount(), 2) << "rebooted after each job";
    });
}

TEST_P(Model832, RefusesACodeplugOfAnotherModelWithNothingWritten) {
    const ModelCase model = GetParam();
    // The next model of the table, and an MD-390 codeplug.
    const auto next = std::find_if(std::begin(kModels), std::end(kModels),
                                   [&](const ModelCase& c) { return c.model == model.model; }) + 1;
    // Example: for DM-1701, the last entry, the other model is MD-UV380, the first.
    const int32_t other = next == std::end(kModels) ? kModels[0].model : next->model;
    const auto chip = Chip();
    for (const int32_t slotModel : {other, int32_t(MODEL_MD390)}) {
        Rescan();
        // The MD-390 case loads the blank template as it stands. The other case puts a pattern
        // into the other model's file.
        if (slotModel == MODEL_MD390) {
            const auto& blank = common.templates[BLANK_MD390];
            ASSERT_GE(common.SetCodeplug(0, slotModel, "x.rdt", int64_t(blank.size()), blank.data()), 0);
        } else {
            FillSlot(Pattern(radio_memory::kCodeplugSize832, 3), slotModel);
        }
        const RadioJobResult result = WriteCodeplugToRadio(*link, common, 0, ui);
        EXPECT_FALSE(result.ok);
        const std::string refusal = "the radio is an " + ModelDisplayName(model.model) + ", the codeplug is for the " +
                                    ModelDisplayName(slotModel) + ": nothing was written ";
        EXPECT_EQ(ui.lastMessage, "Could not write the codeplug: " + refusal) << LogText();
        // The chip is compared with its state before both attempts, so neither refusal wrote a
        // byte.
        EXPECT_TRUE(Chip() == chip);
        EXPECT_FALSE(link->IsBusy());
    }
}

TEST_P(Model832, WritesTheContactDatabaseOfTheRadiosFirmware) {
    // The whole chip starts as a pattern, so every byte the job should leave alone can be checked.
    const auto chip = Pattern(radio_memory::kChipSize, 5);
    testbed.WithRadio([&](EmulatedRadio& r) { r.LoadSpiFlashImage(chip); });
    const std::vector<UserDatabaseLine> users = {
        // Not in ID order; 0x27FFFF and 0x280000 are two runs of ID bits 23..12.
        {0x280001, "DL1ABC", "Berlin", "BE", "Hans Meier", "Germany"},
        {0x27FFFF, "ABCDEFGHIJKLMNOP", "Town", "ST", "Ann", "Land"},   // a 16-character call sign
        {0x280000, "G4XYZ", " City ", "", " Bob Smith ", "United Kingdom"},
        {1234567, "K1LONG", std::string(60, 'c'), "State", std::string(50, 'n'), "United States"},   // cut at 100
    };
    ASSERT_TRUE(WriteUserDatabase(*link, ui, users).ok) << LogText();
    std::vector<UserDatabaseLine> trimmed = users;
    // The expected image uses the trimmed city and name. The empty state stays empty.
    trimmed[2].city = "City", trimmed[2].name = "Bob Smith";
    const auto expected = ExpectedContactImage(trimmed);
    const auto after = Chip();
    // The list starts at chip offset 0x200000. Four users take 0x4003 + 4 × 120 = 0x41E3 bytes,
    // well inside that 64 KiB sector.
    const auto at = after.begin() + 0x200000;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), at)) << LogText();
    // The rest of the erased sector stays 0xFF; the sector after it, and everything else, is untouched.
    EXPECT_TRUE(std::all_of(at + std::ptrdiff_t(expected.size()), after.begin() + 0x210000,
                            [](uint8_t b) { return b == 0xFF; }));
    // Past 0x210000 the chip must equal the starting pattern.
    EXPECT_TRUE(std::equal(after.begin() + 0x210000, after.end(), chip.begin() + 0x210000));
    EXPECT_TRUE(std::equal(after.begin(), at, chip.begin()));
    EXPECT_TRUE(Logged("4 users written ")) << LogText();

    // Erase User Database erases the sectors the list occupies.
    Rescan();
    ASSERT_TRUE(EraseUserDatabase(*link, ui).ok) << LogText();
    const auto erased = Chip();
    // Erasing sets 0x200000..0x20FFFF to 0xFF. The bytes after it are compared below, and the
    // bytes before it are not checked.
    EXPECT_TRUE(std::all_of(erased.begin() + 0x200000, erased.begin() + 0x210000, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::equal(erased.begin() + 0x210000, erased.end(), chip.begin() + 0x210000));
}

// A fault in the middle of each job ends it with its log line and box; the
// radio is rebooted and the link let go.
TEST_P(Model832, AFaultInTheMiddleOfEachJobLeavesAClearMessage) {
    // One job with its fault, the first log line expected after the fault, and the expected box.
    // nullptr means the generic "Could not write the codeplug " message.
    struct Job {
        const char* name;
        std::function<void(EmulatedRadio&)> fault;
        std::function<RadioJobResult()> run;
        const char* logLine;
        const char* box;
    };
    // 2000 identical users make a database long enough that the write is still running when the
    // fault comes.
    const std::vector<UserDatabaseLine> users(2000, {3100000, "N0CALL", "Town", "ST", "Name", "Land"});
    const std::vector<Job> jobs = {
        {"read", [](EmulatedRadio& r) { r.ForceError(EmulatedRadio::errTARGET, 400); },
         [&] { return ReadCodeplugFromRadio(*link, common, 1, ui); }, " error: reading block ",
         "Failed to read the codeplug."},
        {"write", [](EmulatedRadio& r) { r.ErrorAfterBusy(EmulatedRadio::errPROG, 400, 2); },
         [&] { return WriteCodeplugToRadio(*link, common, 0, ui); }, " error: writing block ",
         nullptr},
        {"user database", [](EmulatedRadio& r) { r.ErrorAfterBusy(EmulatedRadio::errPROG, 150, 3); },
         [&] { return WriteUserDatabase(*link, ui, users); }, " error: writing block ",
         "Failed to write the database."},
        {"erase user database", [](EmulatedRadio& r) { r.ErrorAfterBusy(EmulatedRadio::errERASE, 9, 1); },
         [&] { return EraseUserDatabase(*link, ui); }, " error: block erase 200000 ",
         "Failed to erase the flash chip."},
    };
    // Slot 0 holds this model's codeplug so the write job gets past the model check.
    FillSlot(Pattern(radio_memory::kCodeplugSize832, 9), GetParam().model);
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.name);
        Rescan();
        testbed.WithRadio([&](EmulatedRadio& r) { job.fault(r); });
        const RadioJobResult result = job.run();
        EXPECT_FALSE(result.ok);
        // The fault line must be followed directly by the reboot line, so the radio is restarted
        // before anything else is logged.
        const auto failed = std::find(log.begin(), log.end(), job.logLine);
        ASSERT_NE(failed, log.end()) << LogText();
        ASSERT_NE(failed + 1, log.end());
        EXPECT_EQ(*(failed + 1), "rebooting the radio .. ") << LogText();
        EXPECT_EQ(ui.lastMessage, job.box ? std::string(job.box) : "Could not write the codeplug ");
        EXPECT_FALSE(link->IsBusy());
        // The read job targets slot 1, which must still be empty after every failed job.
        EXPECT_TRUE(common.slotList[1].Empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, Model832, ::testing::ValuesIn(kModels),
                         [](const auto& info) {
                             // Hyphens are dropped and "M" is prefixed. For example, "MD-UV380"
                             // becomes "MMDUV380" and "2017" becomes "M2017".
                             std::string name = info.param.reported;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return "M" + name;
                         });

// More users than the radio holds: the first 122,197 by ID go in, and the log
// and a box say how many of how many.
class ContactLimit : public Model832 {};
TEST_P(ContactLimit, AListLongerThanTheRadioHoldsIsNotCutSilently) {
    std::vector<UserDatabaseLine> users;
    // IDs 1000000 upward are already in order and each forms runs of 4096. Three users more than
    // the limit are added.
    for (uint32_t i = 0; i < radio_memory::kMaxContacts + 3; ++i)
        users.push_back({1000000 + i, "C" + std::to_string(i), "", "", "N", "L"});
    ASSERT_TRUE(WriteUserDatabase(*link, ui, users).ok) << LogText();
    const std::string cut = "122197 of 122200 users were written: the rest do not fit into the radio's contact list. "
                            "\r\n\nWrite only some countries (a country filter) to make the database fit. ";
    EXPECT_EQ(ui.lastMessage, cut);
    EXPECT_TRUE(Logged(cut));
    const auto chip = Chip();
    EXPECT_EQ(chip[0x200000], 0x01);   // 122197 = 0x01DD55
    EXPECT_EQ(chip[0x200001], 0xDD);
    EXPECT_EQ(chip[0x200002], 0x55);
    // Offset of the last record written, record 122197. Its end is 0x200000 + 0x4003 + 120 ×
    // 122197 = 16777179, 37 bytes short of 16 MiB.
    const size_t last = 0x200000 + 0x4003 + 120 * (radio_memory::kMaxContacts - 1);
    EXPECT_EQ(size_t(chip[last] | chip[last + 1] << 8 | chip[last + 2] << 16), 1000000 + radio_memory::kMaxContacts - 1);
    // No record of the three extra users is found after the last one: the chip is 0xFF to its end.
    EXPECT_TRUE(std::all_of(chip.begin() + std::ptrdiff_t(last + 120), chip.end(), [](uint8_t b) { return b == 0xFF; }));
}
// One model is enough here. The name is set directly to "MDUV390".
INSTANTIATE_TEST_SUITE_P(OneModel, ContactLimit, ::testing::Values(kModels[1]),
                         [](const auto&) { return std::string("MDUV390"); });

// For every model, the MD-390 too: a block the radio refuses on a poll after
// dfuDNBUSY is not counted as written.
TEST(RefusedAfterBusy, TheJobFailsForEveryModel) {
    for (const char* reported : {"MD390", "MD-UV390"}) {
        SCOPED_TRACE(reported);
        EmulatedRadioOptions options;
        options.modelName = reported;
        // Each pass builds its own radio, testbed, backend and link in this order. They are
        // destroyed in reverse at the end of the pass, before the next model starts.
        EmulatedRadio radio(options);
        RadioTestbed testbed(radio);
        ASSERT_TRUE(testbed.Ok());
        CLibUsbBackend backend;
        CManualClock clock;
        CRadioLink link(backend, clock);
        std::vector<std::string> log;
        link.hooks.log = [&](const std::string& line) { log.push_back(line); };
        link.ScanDevices();
        ASSERT_TRUE(link.SelectDevice());
        CScriptedUserInterface ui(true);
        CCommon common(&ui);
        // The blank codeplug matches the radio's size class, so the write reaches the flash
        // instead of being refused for a model mismatch.
        ASSERT_TRUE(common.NewCodeplug(radio_memory::Is832KModelString(reported) ? MODEL_UV390 : MODEL_MD390));
        // The write is expected to fail at the block the radio refuses after reporting busy.
        testbed.WithRadio([](EmulatedRadio& r) { r.ErrorAfterBusy(EmulatedRadio::errPROG, 100, 3); });
        EXPECT_FALSE(WriteCodeplugToRadio(link, common, 0, ui).ok);
        EXPECT_NE(std::find(log.begin(), log.end(), " error: writing block "), log.end());
        EXPECT_EQ(ui.lastMessage, "Could not write the codeplug ");
    }
}
