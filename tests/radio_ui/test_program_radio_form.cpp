// The "Program Radio" window driven like a user would, with emulated radios
// on an in-process USB bus and a clock that never waits.
#include "radio_ui_rig.h"
#include "codeplug/text/codeplug_check.h"
#include "codeplug/text/text_sections.h"
#include <cstring>
#include <fstream>
#include <QAbstractItemView>
#include <QDesktopServices>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <set>
#include "radio/radio_jobs.h"
#include "tests/radio_host/test_pattern.h"
#include "tests/support/widget_test_main.h"

namespace {

// A timeout in milliseconds, used alone for one scan and doubled when two scans are awaited.
constexpr int kScanWait = 8000;   // many ticker periods: the machine may be busy

// Reads the file's bytes in binary mode. A missing file gives an empty vector, which cannot equal
// a radio image.
std::vector<uint8_t> ReadWhole(const QString& name) {
    std::ifstream in(name.toStdString(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Creates or truncates the file and writes the bytes unchanged.
void WriteWhole(const QString& name, const std::vector<uint8_t>& data) {
    std::ofstream out(name.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// A well-formed firmware file around the payload.
std::vector<uint8_t> FirmwareFile(const std::vector<uint8_t>& payload) {
    // The header is 256 bytes pre-filled with 0xFF, so every byte not set below reads 0xFF. A
    // 256-byte footer closes the file after the payload.
    std::vector<uint8_t> f(256, 0xFF);
    // The literal has 14 letters, an explicit NUL and the implicit one: exactly the 16 bytes
    // copied. BadFirmwareFileIsRefusedBeforeTheRadio alters byte 0 of this tag to get the
    // magic-string error.
    std::memcpy(&f[0], "OutSecurityBin\0", 16);
    const uint8_t jst[16] = {'J', 'S', 'T', '5', '1', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(&f[16], jst, 16);
    // Only the first eight bytes are given, so the other eight of the 16 copied are zero.
    const uint8_t foo[16] = {0x30, 0x02, 0x00, 0x30, 0x00, 0x40, 0x00, 0x47};
    std::memcpy(&f[32], foo, 16);
    std::memset(&f[48], 0x11, 33);
    // Stores a 32-bit value at the given header offset, low byte first.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
    };
    put(124, 1);
    // This is the payload's address: the write tests look for the payload in internal flash at
    // this address minus kInternalFlashBase. The next word holds the payload length, 0x4400 in
    // every caller here.
    put(128, 0x0800C000);
    put(132, uint32_t(payload.size()));
    f.insert(f.end(), payload.begin(), payload.end());
    std::vector<uint8_t> footer(256, 0xFF);
    // The end tag fills the footer's last 16 bytes.
    std::memcpy(&footer[240], "OutputBinDataEnd", 16);
    f.insert(f.end(), footer.begin(), footer.end());
    return f;
}

// Puts an MD-390 image holding this radio memory into a slot, as if loaded from a file.
void LoadSlot(CCommon& common, int slot, const std::vector<uint8_t>& memory, const std::string& name = "loaded.rdt") {
    // Starts from the blank MD390 template so the header is valid, then overwrites the radio
    // memory just after kHeaderSize. The memory must fit in the template past the header.
    std::vector<uint8_t> image = common.templates[BLANK_MD390];
    std::copy(memory.begin(), memory.end(), image.begin() + kHeaderSize);
    // On failure, QVERIFY returns from this void helper only; the failure is still recorded
    // against the calling test.
    QVERIFY(common.SetCodeplug(slot, MODEL_MD390, name, int64_t(image.size()), image.data()) >= 0);
}

// Shows the window for a slot and waits until the ticker has listed the radios.
bool ShowWithRadios(RadioUiRig& rig, int slot, int radios) {
    // Fails at once if the window refuses the slot. Otherwise it waits until the ticker's scans
    // list exactly this many radios.
    if (!rig.form->PrepareFor(slot)) return false;
    rig.form->show();
    return QTest::qWaitFor([&] { return rig.Box()->count() == radios; }, kScanWait);
}

// These are the buttons that start a radio job. Close, Clear, Read Firmware and Write Flash Chip
// are left out.
const char* const kJobButtons[] = {"QueryUSBDeviceButton", "RebootButton", "ReadCodeplugRadioBitBtn",
                                   "SaveFlashChipBitBtn", "EraseUserDatabaseBitBtn", "WriteFirmwareBitBtn",
                                   "WriteCodeplugRadioBitBtn", "WriteDatabaseRadioBitBtn"};

// Records every URL the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Filled by Open, which QDesktopServices calls by its slot name once the object is registered
    // as the handler for a scheme.
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

} // namespace

// Each private slot runs as one test case, in the order declared.
class TestProgramRadioForm : public QObject {
    Q_OBJECT
private slots:
    void ControlsCarryTheirCaptionsAndHints();
    void LabelNamesTheSlot();
    void DeviceListFollowsTheRadiosAndKeepsTheChoice();
    void NoRadioLogsHowToConnectOne();
    void QueryLogsTheRadioAndClosesIt();
    void FailedQueryLeavesTheRadioClosed();
    void ReadCodeplugFillsTheSlot();
    void ReadIntoUnsavedSlotAsksFirst();
    void WriteCodeplugPutsTheSlotIntoTheRadio();
    void LargerRadiosTakeTheirCodeplug();
    void WriteCodeplugAsksFirstWhenTheCheckFindsProblems();
    void CodeplugOfAnotherModelIsRefusedBeforeTheQuestion();
    void FaultDuringReadLeavesTheWindowUsable();
    void NothingElseStartsWhileAJobRuns();
    void RadioThatStaysBusyDoesNotFreezeTheWindow();
    void RebootWaitsFiveSeconds();
    void ReadFlashChipSavesTheChip();
    void EraseAndWriteUserDatabase();
    void WriteFirmwareFromTheChosenFile();
    void WebsiteMenuOpensTheDatabaseSite();
    void WindowStaysReachableAndEscCloses();
    void FileDialogsAddTheBinExtension();
    void RightClickOnWriteUserDatabaseOpensTheMenu();
    void LastRadioGoneLeavesNothingToStart();
    void FirmwareDialogStartsInTheFirmwareFolder();
    void BadFirmwareFileIsRefusedBeforeTheRadio();
    void LogIsFixedPitchAndFollowsItsLastLine();
    void LongLogLinesWrapInsideTheWindow();
};

void TestProgramRadioForm::ControlsCarryTheirCaptionsAndHints() {
    RadioUiRig rig(0);
    struct Expected {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // Captions and hints are compared exactly, trailing and doubled spaces included.
    const Expected table[] = {
        {"QueryUSBDeviceButton", "?", "Query the selected USB device "},
        {"RebootButton", "Reboot", "Reboots the radio"},
        {"CloseBitBtn", "Close", "Close this window"},
        {"ReadFirmwareBitBtn", "Read Firmware", "Read and save the current radios firmware"},
        {"ReadCodeplugRadioBitBtn", "Read Codeplug", "Read codeplug from the radio"},
        {"SaveFlashChipBitBtn", "Read Flash Chip", "Reads and saves the entire contents of the SPI flash chip"},
        {"EraseUserDatabaseBitBtn", "Erase User Database", "Erase the large user database"},
        {"WriteFirmwareBitBtn", "Write Firmware", "Write new firmware to the radio"},
        {"WriteCodeplugRadioBitBtn", "Write Codeplug", "Write codeplug to the radio"},
        {"WriteFlashChipBitBtn", "Write Flash Chip",
         "WARNING !!     Writes the entire contents of the SPI flash chip from a previously saved file "},
        {"WriteDatabaseRadioBitBtn", "Write User Database", "Write the large database to the radio  "},
        {"ClearButton", "Clear", "Clears the text below"},
    };
    for (const Expected& e : table) {
        QPushButton* b = rig.W(e.name);
        QVERIFY2(b, e.name);
        QCOMPARE(b->text(), QString::fromLatin1(e.caption));
        QCOMPARE(b->toolTip(), QString::fromLatin1(e.hint));
        QVERIFY2(!b->autoDefault(), e.name);   // Enter must not start a job
    }
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Program Radio"));
    // The window must stay on top of other windows.
    QVERIFY(rig.form->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(rig.W<QLabel>("CodeplugLabel")->text(), QStringLiteral(" No Codeplug loaded "));
    QCOMPARE(rig.W<QLabel>("Label1")->text(), QStringLiteral("Radio "));
    QCOMPARE(rig.Box()->toolTip(), QStringLiteral("Select the radio to read/write "));
    auto* bar = rig.W<QProgressBar>("ProgressBar1");
    QCOMPARE(bar->minimum(), 0);
    // The bar's range matches the 0..200 scale the link reports progress in.
    QCOMPARE(bar->maximum(), 200);
    QVERIFY(rig.W<QPlainTextEdit>("Memo1")->isReadOnly());
    auto* menu = rig.W<QMenu>("PopupMenu1");
    QVERIFY(menu);
    // The popup menu has four entries: the website, the shown countries, a separator and Cancel.
    QCOMPARE(menu->actions().size(), 4);
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("Go to database &website"));
    QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Write only the countries shown"));
    QVERIFY(menu->actions()[2]->isSeparator());
    QCOMPARE(menu->actions()[3]->text(), QStringLiteral("&Cancel"));
    // Both file dialogs default to the bin suffix and offer two filters. The dialog's type box
    // shows each filter by the part before its bracketed patterns.
    for (const char* name : {"SaveDialogBin", "OpenDialogBin"}) {
        auto* dialog = rig.W<QFileDialog>(name);
        QVERIFY2(dialog, name);
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("bin"));
        QCOMPARE(dialog->nameFilters(), QStringList({"*.bin (*.bin)", "*.* (*)"}));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY2(types, name);
        QCOMPARE(types->count(), 2);
        QCOMPARE(types->itemText(0), QStringLiteral("*.bin"));
        QCOMPARE(types->itemText(1), QStringLiteral("*.*"));
    }
    QCOMPARE(rig.W<QFileDialog>("SaveDialogBin")->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(rig.W<QFileDialog>("OpenDialogBin")->acceptMode(), QFileDialog::AcceptOpen);
}

void TestProgramRadioForm::LabelNamesTheSlot() {
    RadioUiRig rig(0);
    auto* label = rig.W<QLabel>("CodeplugLabel");
    // The name is given with a folder and surrounding spaces; the label shows only the trimmed
    // base name.
    LoadSlot(rig.common, 0, std::vector<uint8_t>(kRadioMemory256, 0xFF), "/some/folder/ My plug.rdt ");
    struct Case {
        int slot;
        bool accepted;
        QString text;
    };
    // Slot 1 is empty and slot 0 holds the loaded plug. Slots 4 and -1 are refused, and the label
    // keeps what the last accepted slot set.
    const Case cases[] = {
        {1, true, " Codeplug 2 .. empty "},
        {0, true, " Codeplug 1 .. MD390, My plug.rdt "},
        {4, false, " Codeplug 1 .. MD390, My plug.rdt "},
        {-1, false, " Codeplug 1 .. MD390, My plug.rdt "},
    };
    for (const Case& c : cases) {
        QCOMPARE(rig.form->PrepareFor(c.slot), c.accepted);
        QCOMPARE(label->text(), c.text);
    }
    // A slot outside the list does not open the window at all.
    rig.form->Execute(7);
    QVERIFY(!rig.form->isVisible());
    // SlotIndex still names slot 0, the last slot PrepareFor accepted.
    QCOMPARE(rig.form->SlotIndex(), 0);
}

void TestProgramRadioForm::DeviceListFollowsTheRadiosAndKeepsTheChoice() {
    RadioUiRig rig(0);
    QComboBox* box = rig.Box();
    rig.form->PrepareFor(0);
    rig.form->show();

    // No radio: empty, disabled, every job button disabled, across scans.
    QVERIFY(rig.WaitForScans(2, 2 * kScanWait));
    // Two scans have run with no radio, so the empty, disabled state is seen to hold rather than
    // being only the first result.
    QCOMPARE(box->count(), 0);
    QVERIFY(!box->isEnabled());
    for (const char* name : kJobButtons) QVERIFY2(!rig.W(name)->isEnabled(), name);

    // One radio: shown and selected, but the box stays disabled.
    rig.AddRadio();
    QTRY_COMPARE_WITH_TIMEOUT(box->count(), 1, kScanWait);
    QCOMPARE(box->currentIndex(), 0);
    // The entry text is the radio's name and then its path, each followed by a space.
    QCOMPARE(box->currentText(),
             QStringLiteral("emulated radio 1 ") + QString::fromStdString(CEmulatedUsbBackend::PathOf(0)) + " ");
    QVERIFY(!box->isEnabled());
    // The slot is empty: only the jobs that need no codeplug.
    for (const char* name : {"QueryUSBDeviceButton", "RebootButton", "ReadCodeplugRadioBitBtn", "SaveFlashChipBitBtn",
                             "WriteFirmwareBitBtn"})
        QVERIFY2(rig.W(name)->isEnabled(), name);
    // Read Firmware and Write Flash Chip are never enabled.
    for (const char* name : {"WriteCodeplugRadioBitBtn", "EraseUserDatabaseBitBtn", "WriteDatabaseRadioBitBtn",
                             "ReadFirmwareBitBtn", "WriteFlashChipBitBtn"})
        QVERIFY2(!rig.W(name)->isEnabled(), name);

    // Two radios: the box is enabled; the user's choice queries that radio.
    rig.AddRadio();
    QTRY_COMPARE_WITH_TIMEOUT(box->count(), 2, kScanWait);
    QVERIFY(box->isEnabled());
    QCOMPARE(box->currentIndex(), 0);
    box->setFocus();
    // Moving the selection opens the chosen radio to query it and logs its Opening line. It then
    // closes the radio, so the window is idle afterwards.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(rig.Logged("Opening " + QString::fromStdString(CEmulatedUsbBackend::PathOf(1)) + " "));
    QVERIFY(!rig.form->IsBusy());
    // The link now points at the second radio.
    QCOMPARE(rig.form->Link().state.selected_device_path, CEmulatedUsbBackend::PathOf(1));

    // Later scans keep the choice.
    rig.AddRadio();
    QTRY_COMPARE_WITH_TIMEOUT(box->count(), 3, kScanWait);
    // A scan that adds a third radio leaves the selection on the second.
    QCOMPARE(box->currentIndex(), 1);

    // While the list is dropped down, scans leave it alone.
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    rig.Radio(2).Unplug();
    // 1.3 s of real time passes with the list dropped down, and the count still includes the
    // unplugged radio.
    QTest::qWait(1300);
    QCOMPARE(box->count(), 3);
    box->hidePopup();
    // Once the popup closes, a scan drops the unplugged radio and the selection stays on the
    // second entry.
    QTRY_COMPARE_WITH_TIMEOUT(box->count(), 2, kScanWait);
    QCOMPARE(box->currentIndex(), 1);

    // The chosen radio goes away: the list falls back to the first entry.
    rig.Radio(1).Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(box->count(), 1, kScanWait);
    QCOMPARE(box->currentIndex(), 0);
    // The link follows the fallback to the first radio's path.
    QCOMPARE(rig.form->Link().state.selected_device_path, CEmulatedUsbBackend::PathOf(0));

    // A hidden window does not scan.
    rig.form->hide();
    rig.AddRadio();
    // The added radio is not listed while the window is hidden.
    QTest::qWait(1300);
    QCOMPARE(box->count(), 1);
}

void TestProgramRadioForm::NoRadioLogsHowToConnectOne() {
    RadioUiRig rig(0);
    rig.form->PrepareFor(0);
    rig.form->show();
    const QString first = QString::fromLatin1(TProgramRadioForm::kNoRadioHint[0]);
    // The hint's first line appears once a scan finds no radio.
    QTRY_VERIFY_WITH_TIMEOUT(rig.Logged(first), kScanWait);
    const QString log = rig.Log();
    QVERIFY(log.contains("hold PTT and the button above it"));
    QVERIFY(log.contains("udev rule of the README"));
    QVERIFY(rig.WaitForScans(2, 2 * kScanWait));   // later scans do not repeat it
    // Counted over the whole log, the first line appears exactly once.
    QCOMPARE(rig.Log().count(first), 1);
    rig.form->hide();

    // A radio present from the start: no hint.
    RadioUiRig withRadio(1);
    // This rig has a radio from the start, and after one more scan the hint is still absent.
    QVERIFY(ShowWithRadios(withRadio, 0, 1));
    QVERIFY(withRadio.WaitForScans(1, kScanWait));
    QVERIFY(!withRadio.Log().contains(first));
}

void TestProgramRadioForm::QueryLogsTheRadioAndClosesIt() {
    RadioUiRig rig(1);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    // The query has finished by the time the click returns, so the log lines are checked at once.
    QTest::mouseClick(rig.W("QueryUSBDeviceButton"), Qt::LeftButton);
    for (const char* line : {"block size: 1024 ", "vid: 0x0483 ", "pid: 0xDF11 ", "unit is not read protected ",
                             "SPI flash chip: 16777216 bytes, W25Q128FV"})
        QVERIFY2(rig.Logged(QString::fromLatin1(line)), qPrintable(rig.Log()));
    QVERIFY(rig.Logged("Opening " + QString::fromStdString(CEmulatedUsbBackend::PathOf(0)) + " "));
    QVERIFY2(rig.Logged("model: MD390"), qPrintable(rig.Log()));   // as the command line shows it
    QVERIFY(!rig.form->IsBusy());
    QVERIFY(rig.W("ReadCodeplugRadioBitBtn")->isEnabled());
    QVERIFY(rig.ui.events.empty());   // a query answers in the log only
}

void TestProgramRadioForm::FailedQueryLeavesTheRadioClosed() {
    RadioUiRig rig(1);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    // The radio opens, then its first status request is lost on the bus.
    rig.Radio().StallRequest(3 /* DFU_GETSTATUS */);
    QTest::mouseClick(rig.W("QueryUSBDeviceButton"), Qt::LeftButton);
    // The failed select is logged, the window is idle and nothing still holds the window lock.
    QVERIFY2(rig.Logged(" error: select current config "), qPrintable(rig.Log()));
    QVERIFY(!rig.form->IsBusy());
    QCOMPARE(rig.form->Link().WindowLock().Count(), 0);
    QVERIFY(rig.ui.events.empty());   // the log is the answer
    for (const char* name : {"QueryUSBDeviceButton", "ReadCodeplugRadioBitBtn", "RebootButton"})
        QVERIFY2(rig.W(name)->isEnabled(), name);
    // The radio was closed: the next query opens it afresh and gets through.
    QTest::mouseClick(rig.W("QueryUSBDeviceButton"), Qt::LeftButton);
    QVERIFY(rig.Logged("unit is not read protected "));
    // The backend saw two opens: the failed query closed the radio, and the retry opened it again.
    QCOMPARE(rig.backend.opens, 2);
}

void TestProgramRadioForm::ReadCodeplugFillsTheSlot() {
    RadioUiRig rig(1);
    // The radio holds patterned memory with seed 7, so the slot can be compared byte for byte.
    const std::vector<uint8_t> memory = Pattern(kRadioMemory256, 7);
    rig.Radio().CodeplugMemory() = memory;
    QVERIFY(ShowWithRadios(rig, 1, 1));
    QCOMPARE(rig.W<QLabel>("CodeplugLabel")->text(), QStringLiteral(" Codeplug 2 .. empty "));
    QVERIFY(!rig.W("WriteCodeplugRadioBitBtn")->isEnabled());

    // SlotFilled carries the filled slot's index as its first argument.
    QSignalSpy filled(rig.form.get(), &TProgramRadioForm::SlotFilled);
    QSignalSpy progress(rig.W<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged);
    const int restarts = rig.Radio().RestartCount();
    const double before = rig.clock.Seconds();
    QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);

    const c_codeplug& slot = *rig.common.Slot(1);
    QCOMPARE(slot.model, int32_t(MODEL_MD390));
    // A codeplug read from the radio has no file name. Its image is the full MD390 size, with the
    // memory after the header.
    QVERIFY(slot.fileName.empty());
    QCOMPARE(slot.image.size(), kImageSize256);
    QVERIFY(std::equal(memory.begin(), memory.end(), slot.image.begin() + kHeaderSize));
    QCOMPARE(filled.size(), 1);
    QCOMPARE(filled[0][0].toInt(), 1);
    // The header follows the slot: it holds the radio's codeplug now, never saved.
    QCOMPARE(rig.W<QLabel>("CodeplugLabel")->text(), QStringLiteral(" Codeplug 2 .. MD390, not saved yet "));
    QVERIFY(rig.Logged("read codeplug "));
    QVERIFY(rig.Logged(" done "));
    QVERIFY(rig.Logged("rebooting the radio .. "));
    bool reached = false;
    // Any reported value of 200 means the bar reached its end during the job.
    for (const auto& args : progress) reached |= args[0].toInt() == 200;
    QVERIFY(reached);
    QVERIFY(rig.ui.Boxes().empty());
    // The read ends with a reboot: the radio restarts one more time and at least 5 simulated
    // seconds pass.
    QCOMPARE(rig.Radio().RestartCount(), restarts + 1);
    QVERIFY(rig.clock.Seconds() - before >= 5.0);   // the pause after the reboot
    QVERIFY(!rig.form->IsBusy());
    QVERIFY(rig.W("WriteCodeplugRadioBitBtn")->isEnabled());   // the slot has an image now
    QVERIFY(rig.W("ReadCodeplugRadioBitBtn")->isEnabled());
}

void TestProgramRadioForm::ReadIntoUnsavedSlotAsksFirst() {
    RadioUiRig rig(1);
    LoadSlot(rig.common, 0, Pattern(kRadioMemory256, 3));
    // Flipping one byte of the loaded image makes the slot unsaved, so a read must ask before
    // replacing it.
    rig.common.Slot(0)->image[kHeaderSize + 100] ^= 0x55;
    const std::vector<uint8_t> edited = rig.common.Slot(0)->image;
    QVERIFY(ShowWithRadios(rig, 0, 1));
    const uint64_t transfers = rig.Radio().TransferCount();

    // On No, the question follows an 800 Hz, 500 ms beep and carries the question icon. No
    // transfer reaches the radio, and the edited image stays.
    rig.ui.answer = false;
    QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
    QVERIFY(rig.ui.EachPrecededByBeep("Unsaved code plug. \n\nDiscard it ? ", 800, 500));
    QCOMPARE(rig.ui.events.back().icon, MsgIcon::Question);
    QCOMPARE(rig.Radio().TransferCount(), transfers);
    QVERIFY(rig.common.Slot(0)->image == edited);
    QVERIFY(rig.W("ReadCodeplugRadioBitBtn")->isEnabled());

    // On Yes, the read goes ahead and the slot holds the radio's memory after its header.
    rig.ui.answer = true;
    QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
    QVERIFY(std::equal(rig.Radio().CodeplugMemory().begin(), rig.Radio().CodeplugMemory().end(),
                       rig.common.Slot(0)->image.begin() + kHeaderSize));
}

void TestProgramRadioForm::WriteCodeplugPutsTheSlotIntoTheRadio() {
    RadioUiRig rig(1);
    const std::vector<uint8_t> memory = Pattern(kRadioMemory256, 11);
    // Slot 2 gets a loaded MD390 image, and the window is prepared for that slot.
    LoadSlot(rig.common, 2, memory);
    QVERIFY(ShowWithRadios(rig, 2, 1));
    QVERIFY(rig.W("WriteCodeplugRadioBitBtn")->isEnabled());
    QTest::mouseClick(rig.W("WriteCodeplugRadioBitBtn"), Qt::LeftButton);
    // The radio's codeplug memory now equals the slot's memory exactly.
    QVERIFY2(rig.Radio().CodeplugMemory() == memory, qPrintable(rig.Log()));
    QVERIFY(rig.Logged("write codeplug .. "));
    QVERIFY(rig.ui.Boxes().empty());
    QVERIFY(!rig.form->IsBusy());

    // An MD-UV390 codeplug does not go into this radio: refused with both models named.
    std::vector<uint8_t> big = rig.common.templates[BLANK_UV390];
    // Putting the UV390 blank template in the same slot changes the model the button would write.
    QVERIFY(rig.common.SetCodeplug(2, MODEL_UV390, "", int64_t(big.size()), big.data()) >= 0);
    QTest::mouseClick(rig.W("WriteCodeplugRadioBitBtn"), Qt::LeftButton);
    const std::string refusal =
        "the radio is an MD-380/390 (\"MD390\"), the codeplug is for the MD-UV390: nothing was written ";
    QVERIFY(rig.Logged(QString::fromStdString(" error: " + refusal)));
    // The same refusal text is logged with an error prefix. It is also shown in an error box after
    // a 440 Hz, 100 ms beep, and the radio keeps its earlier memory.
    QVERIFY(rig.ui.EachPrecededByBeep("Could not write the codeplug: " + refusal, 440, 100));
    QCOMPARE(rig.ui.events.back().icon, MsgIcon::Error);
    QVERIFY(rig.Radio().CodeplugMemory() == memory);
}

// An MD-UV390 codeplug and radio: the buttons without meaning for it say why,
// and Write Codeplug puts both memory parts into the radio.
void TestProgramRadioForm::LargerRadiosTakeTheirCodeplug() {
    EmulatedRadioOptions uv;
    uv.modelName = "MD-UV390";
    RadioUiRig rig(1, uv);
    // The UV390 file is built from its blank template. The first 0x40000 bytes of the pattern go
    // at file offset 0x225 and the rest at 0x40235. This lets CodeplugImage be compared with the
    // unsplit pattern.
    const std::vector<uint8_t>& blank = rig.common.templates[BLANK_UV390];
    std::vector<uint8_t> file = blank;
    const std::vector<uint8_t> memory = Pattern(EmulatedRadio::kCodeplugSize832, 12);
    std::copy_n(memory.begin(), 0x40000, file.begin() + 0x225);
    std::copy(memory.begin() + 0x40000, memory.end(), file.begin() + 0x40235);
    QVERIFY(rig.common.SetCodeplug(0, MODEL_UV390, "uv.rdt", int64_t(file.size()), file.data()) >= 0);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    // For this model, Write Firmware and Read Flash Chip are disabled, and each hint says why.
    for (const char* name : {"WriteFirmwareBitBtn", "SaveFlashChipBitBtn"}) {
        QVERIFY2(!rig.W(name)->isEnabled(), name);
        QVERIFY2(rig.W(name)->toolTip().startsWith(QStringLiteral("Not for the MD-UV390: ")), name);
    }
    QVERIFY(rig.W("WriteCodeplugRadioBitBtn")->isEnabled());
    QTest::mouseClick(rig.W("WriteCodeplugRadioBitBtn"), Qt::LeftButton);
    QVERIFY2(rig.Radio().CodeplugImage() == memory, qPrintable(rig.Log()));
    QVERIFY(rig.ui.Boxes().empty());
    // An MD-390 codeplug in the same window: the buttons are back with their hints.
    LoadSlot(rig.common, 0, Pattern(kRadioMemory256, 13));
    // After an MD390 plug is loaded into the same slot, QTRY waits for the window to re-enable the
    // button.
    QTRY_VERIFY(rig.W("WriteFirmwareBitBtn")->isEnabled());
    QCOMPARE(rig.W("WriteFirmwareBitBtn")->toolTip(), QStringLiteral("Write new firmware to the radio"));
}

namespace {
// A section whose own check flags the image when `flagged` says so.
TextSection ProbeSection(bool (*flagged)(const c_codeplug& slot)) {
    // The section has a one-field table with no entries, records at the image's first radio byte
    // and a capacity of 0. Only its check matters here.
    TextSection probe;
    probe.key = "probe";
    // Static, so the table the lambda returns outlives each call.
    static const FieldTable table{"probe", 1, {}, {}};
    probe.table = [](const c_codeplug&) { return &table; };
    probe.records = [](c_codeplug& slot) { return slot.image.data() + kHeaderSize; };
    probe.capacity = [](const c_codeplug&) { return 0; };
    // Appends one finding, "label: flagged", when the predicate holds for the slot.
    probe.check = [flagged](c_codeplug& slot, int, const std::string& label, std::vector<std::string>& out) {
        if (flagged(slot)) out.push_back(label + ": flagged");
    };
    return probe;
}
} // namespace

void TestProgramRadioForm::WriteCodeplugAsksFirstWhenTheCheckFindsProblems() {
    // The check flags the image's first radio byte.
    RadioUiRig rig(1, {}, TextSectionList({ProbeSection([](const c_codeplug& slot) { return slot.image[kHeaderSize] == 0x42; })}));
    // The first memory byte is set to 0x42 so the probe flags this plug.
    std::vector<uint8_t> memory = Pattern(kRadioMemory256, 12);
    memory[0] = 0x42;
    LoadSlot(rig.common, 2, memory);
    const std::vector<uint8_t> before = rig.Radio().CodeplugMemory();
    QVERIFY(ShowWithRadios(rig, 2, 1));
    // CheckQuestion builds the question from the findings and puts the finding on its own line.
    const std::string question = CheckQuestion({"probe: flagged"});
    QVERIFY(question.find("probe: flagged\n") != std::string::npos);
    int asked = 0;
    // The loop answers No and then Yes. Each click asks once more, after an 800 Hz, 500 ms beep.
    // No leaves the radio as it was; Yes writes the slot.
    for (bool answer : {false, true}) {
        rig.ui.answer = answer;
        QTest::mouseClick(rig.W("WriteCodeplugRadioBitBtn"), Qt::LeftButton);
        QCOMPARE(int(std::count_if(rig.ui.events.begin(), rig.ui.events.end(),
                                   [&](const UiEvent& e) { return e.kind == "ask" && e.text == question; })),
                 ++asked);
        QVERIFY(rig.ui.EachPrecededByBeep(question, 800, 500));
        QVERIFY(rig.Radio().CodeplugMemory() == (answer ? memory : before));
    }
}

// An MD-UV390 codeplug for an MD-390 radio: refused at once, with no question
// about what the check found (a Yes there could not write it anyway).
void TestProgramRadioForm::CodeplugOfAnotherModelIsRefusedBeforeTheQuestion() {
    // The probe flags every image, so a question would be due if the model check came after it.
    RadioUiRig rig(1, {}, TextSectionList({ProbeSection([](const c_codeplug&) { return true; })}));
    const std::vector<uint8_t>& uv = rig.common.templates[BLANK_UV390];
    QVERIFY(rig.common.SetCodeplug(0, MODEL_UV390, "uv.rdt", int64_t(uv.size()), uv.data()) >= 0);
    const std::vector<uint8_t> before = rig.Radio().CodeplugMemory();
    QVERIFY(ShowWithRadios(rig, 0, 1));
    rig.ui.answer = true;
    QTest::mouseClick(rig.W("WriteCodeplugRadioBitBtn"), Qt::LeftButton);
    // No question is asked at all: one box names the UV390 codeplug, the radio is untouched and
    // the window idle.
    QVERIFY(std::none_of(rig.ui.events.begin(), rig.ui.events.end(), [](const UiEvent& e) { return e.kind == "ask"; }));
    const auto boxes = rig.ui.Boxes();
    QCOMPARE(int(boxes.size()), 1);
    QVERIFY2(boxes[0].find("the codeplug is for the MD-UV390") != std::string::npos, boxes[0].c_str());
    QVERIFY(rig.Radio().CodeplugMemory() == before);
    QVERIFY(!rig.form->IsBusy());
}

void TestProgramRadioForm::FaultDuringReadLeavesTheWindowUsable() {
    struct Fault {
        const char* name;
        std::function<void(EmulatedRadio&)> inject;
    };
    // The two faults are a forced target error given 20 as its second argument, and an unplug
    // after 200 transfers.
    const Fault faults[] = {
        {"dfuERROR in a block read", [](EmulatedRadio& r) { r.ForceError(EmulatedRadio::errTARGET, 20); }},
        {"unplugged mid-read", [](EmulatedRadio& r) { r.UnplugAfterTransfers(200); }},
    };
    for (const Fault& fault : faults) {
        RadioUiRig rig(1);
        LoadSlot(rig.common, 0, Pattern(kRadioMemory256, 5));
        // The loaded image is kept so the test can show that a failed read installs nothing.
        const std::vector<uint8_t> before = rig.common.Slot(0)->image;
        QVERIFY(ShowWithRadios(rig, 0, 1));
        // The pattern at the read's start differs from the slot, so a partial install would show.
        rig.Radio().CodeplugMemory() = Pattern(kRadioMemory256, 6);
        // Once the query is over, the fault strikes during the transfer.
        QTest::mouseClick(rig.W("QueryUSBDeviceButton"), Qt::LeftButton);
        // The query's events are dropped, so only the read's box is checked.
        rig.ui.events.clear();
        fault.inject(rig.Radio());

        QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
        // The failure box follows a 440 Hz, 100 ms beep. The slot is unchanged, the window idle
        // and still shown, and the window lock free.
        QVERIFY2(rig.ui.EachPrecededByBeep("Failed to read the codeplug.", 440, 100), fault.name);
        QVERIFY2(rig.common.Slot(0)->image == before, fault.name);
        QVERIFY2(!rig.form->IsBusy(), fault.name);
        QCOMPARE(rig.form->Link().WindowLock().Count(), 0);
        QVERIFY2(rig.form->isVisible(), fault.name);

        // Usable again: after a fresh radio appears, the next job runs.
        if (rig.Radio().Unplugged()) {
            // The unplugged radio is gone, so a new one is attached. The test waits until the
            // window selects it at PathOf(1) and enables Read.
            rig.AddRadio();
            QTRY_VERIFY_WITH_TIMEOUT(rig.W("ReadCodeplugRadioBitBtn")->isEnabled() &&
                                         rig.form->Link().state.selected_device_path == CEmulatedUsbBackend::PathOf(1),
                                     kScanWait);
        }
        QVERIFY2(rig.W("ReadCodeplugRadioBitBtn")->isEnabled(), fault.name);
        rig.ui.events.clear();
        rig.ui.answer = true;   // the slot still holds the loaded codeplug; a read replaces it
        QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
        QVERIFY2(rig.ui.Boxes().empty(), fault.name);
        // The second read succeeds with no box and replaces the slot's image.
        QVERIFY2(rig.common.Slot(0)->image != before, fault.name);
    }
}

void TestProgramRadioForm::NothingElseStartsWhileAJobRuns() {
    RadioUiRig rig(1);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    rig.AddRadio();   // a scan during the job must not list it

    // The watcher sets these flags. Flags that start true are cleared by any failed check; the two
    // phase flags must be set by reaching each phase.
    struct Seen {
        bool duringTransfer = false, duringPause = false;
        bool visibleAfterCloses = true, buttonsDisabled = true, listUnchanged = true, visibleInPause = true;
        bool mainWindowWouldWait = true;
    } seen;
    QTimer watch;
    // A zero-interval timer fires on each pass of the event loop, so it runs whenever the job lets
    // events through.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TProgramRadioForm& form = *rig.form;
        // The first pass with the link open tries every way of closing and checks that the buttons
        // and the box are disabled. It also checks that a scan does not list the added radio.
        // form.IsBusy is what the main window would consult.
        if (form.Link().IsBusy() && !seen.duringTransfer) {
            seen.duringTransfer = true;
            form.close();
            QTest::keyClick(&form, Qt::Key_Escape);
            rig.W("CloseBitBtn")->click();
            seen.visibleAfterCloses = form.isVisible();
            for (const char* name : kJobButtons) seen.buttonsDisabled &= !rig.W(name)->isEnabled();
            seen.buttonsDisabled &= !rig.Box()->isEnabled();
            form.ScanDevices();   // what the ticker asks for
            seen.listUnchanged = rig.Box()->count() == 1;
            seen.mainWindowWouldWait = form.IsBusy();
        } else if (!form.Link().IsBusy() && form.IsBusy() && !seen.duringPause) {
            // The radio is closed and rebooting: the 5 s pause.
            seen.duringPause = true;
            // One more close attempt and scan in this phase, and both must still be refused.
            form.close();
            seen.visibleInPause = form.isVisible();
            for (const char* name : kJobButtons) seen.buttonsDisabled &= !rig.W(name)->isEnabled();
            form.ScanDevices();
            seen.listUnchanged &= rig.Box()->count() == 1;
        }
    });
    watch.start();
    // The click returns only after the job, pause included, is over.
    QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
    watch.stop();

    QVERIFY(seen.duringTransfer);
    QVERIFY(seen.duringPause);
    QVERIFY(seen.visibleAfterCloses);
    QVERIFY(seen.visibleInPause);
    QVERIFY(seen.buttonsDisabled);
    QVERIFY(seen.listUnchanged);
    QVERIFY(seen.mainWindowWouldWait);
    // Close, Esc, the Close button and the close in the pause: four refusals.
    const std::string busy = kBusyText;
    int refusals = 0;
    for (const std::string& box : rig.ui.Boxes()) refusals += box == busy;
    QCOMPARE(refusals, 4);
    // Each refusal follows an 800 Hz, 500 ms beep, and every box in the run carries the
    // information icon.
    QVERIFY(rig.ui.EachPrecededByBeep(busy, 800, 500));
    for (const UiEvent& e : rig.ui.events)
        if (e.kind == "box") QCOMPARE(e.icon, MsgIcon::Information);
    // The job itself went through.
    QCOMPARE(rig.common.Slot(0)->model, int32_t(MODEL_MD390));

    // Idle again: scans resume and the window closes.
    QTRY_COMPARE_WITH_TIMEOUT(rig.Box()->count(), 2, kScanWait);
    // Once idle, the scan lists the radio added before the job, and Close hides the window and
    // clears its slot.
    rig.W("CloseBitBtn")->click();
    QVERIFY(!rig.form->isVisible());
    QCOMPARE(rig.form->SlotIndex(), -1);
}

void TestProgramRadioForm::RadioThatStaysBusyDoesNotFreezeTheWindow() {
    RadioUiRig rig(1);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    rig.Radio().NeverIdle(true);

    // Events must keep flowing while the job waits out the busy radio.
    const QString gaveUp = " error: select current config ";
    const double start = rig.clock.Seconds();
    bool aliveInWait = false;
    std::set<int> barWhileWaiting;   // the bar keeps moving while the radio is waited for
    auto* bar = rig.form->findChild<QProgressBar*>("ProgressBar1");
    QVERIFY(bar);
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The link is seen busy after 50 simulated seconds and before the give-up line, which
        // shows the event loop kept running inside the wait.
        if (rig.form->Link().IsBusy() && rig.clock.Seconds() - start > 50 && !rig.Logged(gaveUp)) aliveInWait = true;
        // Collects each distinct bar value while the link is busy, and at least five must appear.
        if (rig.form->Link().IsBusy()) barWhileWaiting.insert(bar->value());
    });
    watch.start();
    QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
    watch.stop();

    QVERIFY(aliveInWait);
    QVERIFY2(barWhileWaiting.size() >= 5, qPrintable(QString::number(barWhileWaiting.size())));
    // The last notice before the 100 s timeout is logged at 95 s.
    QVERIFY2(rig.Log().contains(" the radio is busy: still waiting for it (95 of 100 s) "), qPrintable(rig.Log()));
    QVERIFY2(rig.Logged(gaveUp), qPrintable(rig.Log()));
    QVERIFY(rig.clock.Seconds() - start >= 100);   // the wait ran to its timeout
    QVERIFY(rig.ui.Boxes().empty());               // a failed query answers in the log only
    QVERIFY(!rig.form->IsBusy());
    // No box is shown, the window is idle and the slot is still empty.
    QVERIFY(rig.common.Slot(0)->Empty());

    // Once the radio answers again, the same button reads the codeplug into the slot.
    rig.Radio().NeverIdle(false);
    QVERIFY(rig.W("ReadCodeplugRadioBitBtn")->isEnabled());
    QTest::mouseClick(rig.W("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
    QCOMPARE(rig.common.Slot(0)->model, int32_t(MODEL_MD390));
}

void TestProgramRadioForm::RebootWaitsFiveSeconds() {
    RadioUiRig rig(1);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    QVERIFY(rig.W("RebootButton")->isEnabled());
    const int restarts = rig.Radio().RestartCount();
    const double before = rig.clock.Seconds();
    // A reboot adds one restart and takes at least 5 simulated seconds, and the button is usable
    // again afterwards.
    QTest::mouseClick(rig.W("RebootButton"), Qt::LeftButton);
    QVERIFY(rig.Logged("rebooting the radio .."));
    QCOMPARE(rig.Radio().RestartCount(), restarts + 1);
    QVERIFY(rig.clock.Seconds() - before >= 5.0);
    QVERIFY(!rig.form->IsBusy());
    QVERIFY(rig.W("RebootButton")->isEnabled());
}

void TestProgramRadioForm::ReadFlashChipSavesTheChip() {
    EmulatedRadioOptions small;
    small.smallFlash = true;
    RadioUiRig rig(1, small);
    // The small-flash radio gets a patterned chip image, so the saved file can be compared with
    // it.
    std::vector<uint8_t> chip = Pattern(EmulatedRadio::kSmallSpiFlashSize, 9);
    rig.Radio().LoadSpiFlashImage(chip);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    QTemporaryDir dir;
    const QString file = dir.filePath("chip.bin");

    // The dialog starts in the folder of the last read-out: the name alone is enough.
    rig.form->flashFolder = dir.path();
    AnswerFileDialog(rig.form.get(), "SaveDialogBin", QStringLiteral("chip.bin"));
    QTest::mouseClick(rig.W("SaveFlashChipBitBtn"), Qt::LeftButton);
    // The saved file holds exactly the chip image.
    QVERIFY2(ReadWhole(file) == rig.Radio().SpiFlashImage(), qPrintable(rig.Log()));
    // flashFolder now names the folder used. It is compared by canonical path so symbolic links in
    // the temporary path do not matter.
    QCOMPARE(QDir(rig.form->flashFolder).canonicalPath(), QDir(dir.path()).canonicalPath());
    // The log gives the full path after a blank line and two spaces.
    QVERIFY(rig.Log().contains("Entire SPI flash chip saved to .. \n\n  " + file));
    QVERIFY(rig.ui.Boxes().empty());

    // Cancelled: nothing saved, but the radio was still rebooted.
    const int restarts = rig.Radio().RestartCount();
    // An empty name makes the dialog helper reject the dialog.
    AnswerFileDialog(rig.form.get(), "SaveDialogBin", QString());
    QTest::mouseClick(rig.W("SaveFlashChipBitBtn"), Qt::LeftButton);
    // The reboot still happens, and the folder still holds only the first file.
    QCOMPARE(rig.Radio().RestartCount(), restarts + 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"chip.bin"}));
    QVERIFY(!rig.form->IsBusy());
}

void TestProgramRadioForm::EraseAndWriteUserDatabase() {
    RadioUiRig rig(1);
    std::vector<uint8_t>& flash = rig.Radio().SpiFlash();
    // Zeros in the first 0x400 bytes from 0x100000 make the erase visible.
    std::fill(flash.begin() + 0x100000, flash.begin() + 0x100400, 0x00);
    LoadSlot(rig.common, 0, Pattern(kRadioMemory256, 2));
    QVERIFY(ShowWithRadios(rig, 0, 1));

    QTest::mouseClick(rig.W("EraseUserDatabaseBitBtn"), Qt::LeftButton);
    QVERIFY2(rig.Logged("Entire SPI flash chip erased "), qPrintable(rig.Log()));
    // From 0x100000 to the end of the chip, every byte reads 0xFF after the erase.
    QVERIFY(std::all_of(flash.begin() + 0x100000, flash.end(), [](uint8_t b) { return b == 0xFF; }));

    // No database yet: an information box without a beep.
    rig.ui.events.clear();
    // With no database yet, there is exactly one event: an information box with no beep before it.
    QTest::mouseClick(rig.W("WriteDatabaseRadioBitBtn"), Qt::LeftButton);
    QCOMPARE(rig.ui.events.size(), size_t(1));
    QCOMPARE(rig.ui.events[0].text, std::string(kNoDatabaseText));
    QCOMPARE(rig.ui.events[0].icon, MsgIcon::Information);

    UserDatabaseLine user;
    user.dmrId = 1234567;
    user.callsign = "AB1CD";
    user.name = "Ann";
    user.city = "Town";
    user.state = "ST";
    user.country = "Land";
    // userDatabase supplies the users to write, here just one.
    rig.form->userDatabase = [user] { return std::vector<UserDatabaseLine>{user}; };
    rig.ui.events.clear();
    QTest::mouseClick(rig.W("WriteDatabaseRadioBitBtn"), Qt::LeftButton);
    // After a first line comes the record, with its fields in the order id, callsign, an empty
    // field, city, state, name, country. Lines end in CRLF, two NUL bytes follow, and the byte
    // after them stays 0xFF.
    const std::string expected = std::string("33\r\n1234567,AB1CD,,Town,ST,Ann,Land\r\n") + '\0' + '\0';
    QVERIFY2(std::equal(expected.begin(), expected.end(), flash.begin() + 0x100000), qPrintable(rig.Log()));
    QCOMPARE(flash[0x100000 + expected.size()], uint8_t(0xFF));
    QVERIFY(rig.ui.Boxes().empty());
    QVERIFY2(rig.Logged("1 user written "), qPrintable(rig.Log()));

    // "Write only the countries shown" writes the shown list instead.
    UserDatabaseLine other = user;
    other.dmrId = 7654321;
    // shownUserDatabase supplies the list for the menu item, here the same user with another id.
    rig.form->shownUserDatabase = [other] { return std::vector<UserDatabaseLine>{other}; };
    auto* menu = rig.W<QMenu>("PopupMenu1");
    QAction* shown = menu->findChild<QAction*>("WriteShownCountriesMenuItem");
    QVERIFY(shown);
    // Waits until the previous job leaves the button enabled before triggering the menu item.
    QTRY_VERIFY(rig.W("WriteDatabaseRadioBitBtn")->isEnabled());
    shown->trigger();
    // Only the shown user's record is written over the same area.
    const std::string only = std::string("33\r\n7654321,AB1CD,,Town,ST,Ann,Land\r\n") + '\0' + '\0';
    QVERIFY2(std::equal(only.begin(), only.end(), flash.begin() + 0x100000), qPrintable(rig.Log()));
}

void TestProgramRadioForm::WriteFirmwareFromTheChosenFile() {
    EmulatedRadioOptions firmwareMode;
    firmwareMode.firmwareMode = true;
    RadioUiRig rig(1, firmwareMode);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("fw"));
    // The firmware sits in a subfolder so the update of the folder can be checked.
    const QString file = dir.filePath("fw/new.bin");
    const std::vector<uint8_t> payload = Pattern(0x4400, 4);
    WriteWhole(file, FirmwareFile(payload));
    QVERIFY(ShowWithRadios(rig, 0, 1));
    rig.form->firmwareFolder = dir.path();

    // The dialog is answered with the full path.
    AnswerFileDialog(rig.form.get(), "OpenDialogBin", file);
    QTest::mouseClick(rig.W("WriteFirmwareBitBtn"), Qt::LeftButton);
    const auto& flash = rig.Radio().InternalFlash();
    // The payload's place in the emulated internal flash is its header address minus the flash
    // base.
    const size_t at = 0x0800C000 - EmulatedRadio::kInternalFlashBase;
    QVERIFY2(std::equal(payload.begin(), payload.end(), flash.begin() + at), qPrintable(rig.Log()));
    QVERIFY(rig.Logged("****   DO NOT SWITCH THE RADIO OFF OR UNPLUG IT UNTIL DONE !!"));
    QVERIFY(rig.ui.Boxes().empty());
    // firmwareFolder moves to the folder of the chosen file.
    QCOMPARE(rig.form->firmwareFolder, QFileInfo(file).absolutePath());

    // A cancelled dialog starts nothing.
    const uint64_t transfers = rig.Radio().TransferCount();
    // A cancelled dialog sends no transfer to the radio.
    AnswerFileDialog(rig.form.get(), "OpenDialogBin", QString());
    QTest::mouseClick(rig.W("WriteFirmwareBitBtn"), Qt::LeftButton);
    QCOMPARE(rig.Radio().TransferCount(), transfers);

    // A radio in normal mode gets the firmware-mode box and nothing is written.
    RadioUiRig normal(1);
    QVERIFY(ShowWithRadios(normal, 0, 1));
    const std::vector<uint8_t> untouched = normal.Radio().InternalFlash();
    AnswerFileDialog(normal.form.get(), "OpenDialogBin", file);
    QTest::mouseClick(normal.W("WriteFirmwareBitBtn"), Qt::LeftButton);
    // The firmware-mode box follows a 440 Hz, 100 ms beep, and internal flash is unchanged.
    QVERIFY(normal.ui.EachPrecededByBeep(kFirmwareModeText, 440, 100));
    QVERIFY(normal.Radio().InternalFlash() == untouched);
}

void TestProgramRadioForm::WebsiteMenuOpensTheDatabaseSite() {
    RadioUiRig rig(0);
    UrlCatcher catcher;
    // https URLs go to the catcher's Open slot instead of the desktop.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    auto* menu = rig.W<QMenu>("PopupMenu1");
    QAction* cancel = menu->actions().back();
    QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
    cancel->trigger();   // Cancel does nothing
    QVERIFY(catcher.urls.isEmpty());
    menu->actions()[0]->trigger();
    // The handler is removed before comparing, so a failed compare does not leave it registered.
    QDesktopServices::unsetUrlHandler("https");
    // Exactly one URL was opened: the database website constant.
    QCOMPARE(catcher.urls, QList<QUrl>({QUrl(QString::fromLatin1(TProgramRadioForm::kDatabaseWebsite))}));
    // The menu belongs to the Write User Database button.
    QCOMPARE(rig.W("WriteDatabaseRadioBitBtn")->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestProgramRadioForm::WindowStaysReachableAndEscCloses() {
    RadioUiRig rig(0);
    rig.form->PrepareFor(0);
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    const QScreen* screen = rig.form->screen();
    const int top = screen->virtualGeometry().top();
    // The lowest top edge allowed is 80 pixels above the bottom of the available area.
    const int lowest = screen->availableVirtualGeometry().bottom() - 80;
    const struct {
        int y, expected;
    } moves[] = {{top - 400, top}, {lowest + 5000, lowest}, {top + 10, top + 10}};
    // A move above the screen clamps to its top, and one far below clamps to the lowest allowed
    // edge. A position inside the screen stays as set.
    for (const auto& m : moves) {
        rig.form->move(20, m.y);
        // QTRY is used because the window system may apply the move later.
        QTRY_COMPARE(rig.form->frameGeometry().top(), m.expected);
    }
    QCOMPARE(rig.form->minimumWidth(), rig.form->maximumWidth());   // fixed width

    // Esc on an idle window closes it silently and clears the slot.
    QTest::keyClick(rig.form.get(), Qt::Key_Escape);
    QVERIFY(!rig.form->isVisible());
    QCOMPARE(rig.form->SlotIndex(), -1);
    QVERIFY(rig.ui.events.empty());
}

void TestProgramRadioForm::FileDialogsAddTheBinExtension() {
    // Each title check builds and drops its own rig with no radio.
    QCOMPARE(RadioUiRig(0).W<QFileDialog>("SaveDialogBin")->windowTitle(), QStringLiteral("Save As"));
    QCOMPARE(RadioUiRig(0).W<QFileDialog>("OpenDialogBin")->windowTitle(), QStringLiteral("Open"));

    // A name typed without extension saves the chip as .bin.
    EmulatedRadioOptions small;
    small.smallFlash = true;
    RadioUiRig rig(1, small);
    rig.Radio().LoadSpiFlashImage(Pattern(EmulatedRadio::kSmallSpiFlashSize, 2));
    QVERIFY(ShowWithRadios(rig, 0, 1));
    QTemporaryDir dir;
    // The bare path ending in chip is accepted, and the save dialog adds .bin.
    AnswerFileDialog(rig.form.get(), "SaveDialogBin", dir.filePath("chip"));
    QTest::mouseClick(rig.W("SaveFlashChipBitBtn"), Qt::LeftButton);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"chip.bin"}));
    QVERIFY(ReadWhole(dir.filePath("chip.bin")) == rig.Radio().SpiFlashImage());

    // A firmware file named without its extension is found as .bin.
    EmulatedRadioOptions firmwareMode;
    firmwareMode.firmwareMode = true;
    RadioUiRig fw(1, firmwareMode);
    const std::vector<uint8_t> payload = Pattern(0x4400, 8);
    WriteWhole(dir.filePath("new.bin"), FirmwareFile(payload));
    QVERIFY(ShowWithRadios(fw, 0, 1));
    // The open dialog is given the name new and finds new.bin in the same folder.
    AnswerFileDialog(fw.form.get(), "OpenDialogBin", dir.filePath("new"));
    QTest::mouseClick(fw.W("WriteFirmwareBitBtn"), Qt::LeftButton);
    const auto& flash = fw.Radio().InternalFlash();
    const size_t at = 0x0800C000 - EmulatedRadio::kInternalFlashBase;
    QVERIFY2(std::equal(payload.begin(), payload.end(), flash.begin() + at), qPrintable(fw.Log()));
}

void TestProgramRadioForm::RightClickOnWriteUserDatabaseOpensTheMenu() {
    RadioUiRig rig(1);
    LoadSlot(rig.common, 0, Pattern(kRadioMemory256, 2));
    QVERIFY(ShowWithRadios(rig, 0, 1));
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    QPushButton* button = rig.W("WriteDatabaseRadioBitBtn");
    const QPoint at(5, 5);
    // A mouse context-menu event at (5, 5) inside the button, with its global position, stands in
    // for a right click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &event);
    auto* menu = rig.W<QMenu>("PopupMenu1");
    QTRY_VERIFY(menu->isVisible());
    // Esc closes the menu only, and the window stays open.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(rig.form->isVisible());
}

void TestProgramRadioForm::LastRadioGoneLeavesNothingToStart() {
    RadioUiRig rig(1);
    LoadSlot(rig.common, 0, Pattern(kRadioMemory256, 1));
    QVERIFY(ShowWithRadios(rig, 0, 1));
    QVERIFY(rig.W("WriteCodeplugRadioBitBtn")->isEnabled());
    // Unplugging the last radio empties and disables the box, leaves no current entry and disables
    // every job button.
    rig.Radio().Unplug();
    QTRY_COMPARE_WITH_TIMEOUT(rig.Box()->count(), 0, kScanWait);
    QVERIFY(!rig.Box()->isEnabled());
    QCOMPARE(rig.Box()->currentIndex(), -1);
    for (const char* name : kJobButtons) QVERIFY2(!rig.W(name)->isEnabled(), name);
    // Another radio comes: listed, chosen, and the buttons follow.
    rig.AddRadio();
    QTRY_COMPARE_WITH_TIMEOUT(rig.Box()->count(), 1, kScanWait);
    QCOMPARE(rig.Box()->currentIndex(), 0);
    // The new radio is the backend's second attached, so its path is PathOf(1).
    QCOMPARE(rig.form->Link().state.selected_device_path, CEmulatedUsbBackend::PathOf(1));
    QVERIFY(rig.W("WriteCodeplugRadioBitBtn")->isEnabled());
}

void TestProgramRadioForm::FirmwareDialogStartsInTheFirmwareFolder() {
    EmulatedRadioOptions firmwareMode;
    firmwareMode.firmwareMode = true;
    RadioUiRig rig(1, firmwareMode);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("fw"));
    const std::vector<uint8_t> payload = Pattern(0x4400, 11);
    WriteWhole(dir.filePath("fw/new.bin"), FirmwareFile(payload));
    QVERIFY(ShowWithRadios(rig, 0, 1));
    // The folder is set to fw itself, so the bare name only resolves if the dialog opens there.
    rig.form->firmwareFolder = dir.filePath("fw");
    // Only the bare name is typed: the dialog must be showing the firmware folder.
    AnswerFileDialog(rig.form.get(), "OpenDialogBin", QStringLiteral("new.bin"));
    QTest::mouseClick(rig.W("WriteFirmwareBitBtn"), Qt::LeftButton);
    const auto& flash = rig.Radio().InternalFlash();
    const size_t at = 0x0800C000 - EmulatedRadio::kInternalFlashBase;
    QVERIFY2(std::equal(payload.begin(), payload.end(), flash.begin() + at), qPrintable(rig.Log()));
    // firmwareFolder still names fw, compared by canonical path.
    QCOMPARE(QDir(rig.form->firmwareFolder).canonicalPath(), QDir(dir.filePath("fw")).canonicalPath());
}

void TestProgramRadioForm::BadFirmwareFileIsRefusedBeforeTheRadio() {
    EmulatedRadioOptions firmwareMode;
    firmwareMode.firmwareMode = true;
    RadioUiRig rig(1, firmwareMode);
    QTemporaryDir dir;
    const std::vector<uint8_t> good = FirmwareFile(Pattern(0x4400, 12));
    std::vector<uint8_t> badHeader = good;
    // Changing byte 0 breaks the magic string, while the good file is saved with a .dat extension.
    badHeader[0] = 'X';
    const QString dat = dir.filePath("firmware.dat"), broken = dir.filePath("broken.bin");
    WriteWhole(dat, good);
    WriteWhole(broken, badHeader);
    QVERIFY(ShowWithRadios(rig, 0, 1));
    const std::vector<uint8_t> flash = rig.Radio().InternalFlash();
    // Backend opens are counted to show that both refusals come before the radio is opened.
    const int opens = rig.backend.opens;

    // Wrong extension: the file's box (no beep), the radio not opened.
    AnswerFileDialog(rig.form.get(), "OpenDialogBin", dat);
    QTest::mouseClick(rig.W("WriteFirmwareBitBtn"), Qt::LeftButton);
    // With the wrong extension there is exactly one event: an error box naming the file, with no
    // beep before it.
    QCOMPARE(rig.ui.events.size(), size_t(1));
    QCOMPARE(rig.ui.events[0].kind, std::string("box"));
    QCOMPARE(QString::fromStdString(rig.ui.events[0].text),
             "Unknown file type. Only .bin files are used .. \n\n" + dat);
    QCOMPARE(rig.ui.events[0].icon, MsgIcon::Error);

    // A damaged header: its log line and the failure box, the radio not opened.
    rig.ui.events.clear();
    AnswerFileDialog(rig.form.get(), "OpenDialogBin", broken);
    QTest::mouseClick(rig.W("WriteFirmwareBitBtn"), Qt::LeftButton);
    // For the broken header, the magic-string error is logged and the failure box follows a 440
    // Hz, 100 ms beep.
    QVERIFY2(rig.Logged(" error: invalid firmware header magic string "), qPrintable(rig.Log()));
    QVERIFY(rig.ui.EachPrecededByBeep(
        "Failed to write the firmware. \r\n\nPlease reboot the radio back into firmware mode and try again. ", 440, 100));

    // Neither attempt opened the radio or touched its flash, and the button stays enabled.
    QCOMPARE(rig.backend.opens, opens);
    QVERIFY(rig.Radio().InternalFlash() == flash);
    QVERIFY(!rig.form->IsBusy());
    QVERIFY(rig.W("WriteFirmwareBitBtn")->isEnabled());
}

void TestProgramRadioForm::LogIsFixedPitchAndFollowsItsLastLine() {
    RadioUiRig rig(1);
    auto* memo = rig.W<QPlainTextEdit>("Memo1");
    // Columns line up: narrow and wide letters take the same room.
    const QFontMetrics metrics(memo->font());
    // Equal widths for four narrow and four wide letters show that the font is fixed-pitch.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")));
    QVERIFY(ShowWithRadios(rig, 0, 1));
    // Four queries write more lines than the log can show at once.
    for (int i = 0; i < 4; ++i) QTest::mouseClick(rig.W("QueryUSBDeviceButton"), Qt::LeftButton);
    QScrollBar* bar = memo->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);   // more lines than the log shows
    // The view sits on the last line.
    QCOMPARE(bar->value(), bar->maximum());
    // Scrolled up by the user, the next job brings the newest line back into view.
    bar->setValue(0);
    QTest::mouseClick(rig.W("QueryUSBDeviceButton"), Qt::LeftButton);
    QCOMPARE(bar->value(), bar->maximum());
}

// The hint's longest line is wider than the log: it wraps, and nothing of it
// hides beyond the right edge.
void TestProgramRadioForm::LongLogLinesWrapInsideTheWindow() {
    RadioUiRig rig(0);
    rig.form->PrepareFor(0);
    rig.form->show();
    QTRY_VERIFY_WITH_TIMEOUT(rig.Logged(QString::fromLatin1(TProgramRadioForm::kNoRadioHint[0])), kScanWait);
    auto* memo = rig.W<QPlainTextEdit>("Memo1");
    const QString longest = QString::fromLatin1(TProgramRadioForm::kNoRadioHint[3]);
    // The fourth hint line is wider than the visible area, yet there is no horizontal scroll
    // range.
    QVERIFY(QFontMetrics(memo->font()).horizontalAdvance(longest) > memo->viewport()->width());
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    // The block is found by the line's trimmed text, and it is laid out over two or more lines.
    const QTextBlock block = memo->document()->find(longest.trimmed()).block();
    QVERIFY(block.isValid());
    QVERIFY(block.layout()->lineCount() >= 2);
    rig.form->hide();
}

QM_WIDGET_TEST(TestProgramRadioForm)
#include "test_program_radio_form.moc"
