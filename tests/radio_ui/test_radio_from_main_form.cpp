// The programming window as the main window opens it: the Radio button, the
// slot it works on, the firmware folder handed over and back, a codeplug read
// that the main window notices, and the quit guard while a job runs.
#include <memory>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include "app/gui_user_interface.h"
#include "app/main_form.h"
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "radio/emulated_usb_backend.h"
#include "radio/radio_jobs.h"
#include "radio/ui/program_radio_form.h"
#if __has_include("radio/manual_clock.h")
#include "radio/manual_clock.h"
#include "tests/support/widget_test_main.h"
#endif

namespace {

// The GUI interface with its beeps recorded instead of played.
class TCountingUi : public TGuiUserInterface {
public:
    void Beep(int hertz, int milliseconds) override { beeps.push_back({hertz, milliseconds}); }
    std::vector<std::pair<int, int>> beeps;
};

// Dismisses every message box the program opens and notes its text and the
// beep heard just before it.
class BoxDismisser : public QObject {
public:
    explicit BoxDismisser(TCountingUi& ui) : ui(ui) {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("seen").toBool()) return;
            box->setProperty("seen", true);
            seen.push_back({box->text(), this->ui.beeps.empty() ? std::pair<int, int>() : this->ui.beeps.back()});
            QPointer<QMessageBox> guard(box);
            QTimer::singleShot(0, box, [guard] {
                if (guard) guard->accept();
            });
        });
        timer.start(5);
    }
    struct Seen {
        QString text;
        std::pair<int, int> beepBefore;
    };
    std::vector<Seen> seen;

private:
    TCountingUi& ui;
    QTimer timer;
};

// The main window with an emulated radio and a clock that never waits. The
// radio outlives the main window, which owns the programming window.
struct MainWindowAndRadio {
    EmulatedRadio radio;
    CEmulatedUsbBackend backend;
    CManualClock clock;
    QTemporaryDir dir;
    TCountingUi ui;
    CCommon common{&ui};
    TMainForm main{common, ui, dir.filePath("quillmere.ini")};
};

} // namespace

class TestRadioFromMainForm : public QObject {
    Q_OBJECT
private slots:
    void RadioButtonReadsIntoTheCurrentSlot();
    void RadioButtonOnAnEmptySlot();
};

void TestRadioFromMainForm::RadioButtonReadsIntoTheCurrentSlot() {
    MainWindowAndRadio rig;
    auto& [radio, backend, clock, dir, ui, common, main] = rig;
    backend.Attach(&radio);
    main.show();
    QTRY_VERIFY(main.StartedUp());

    // Slot 1 holds an MD-390 codeplug loaded from a file.
    const QString plug = dir.filePath("plug.rdt");
    {
        CScriptedUserInterface yes(true);
        CCommon maker(&yes);
        QVERIFY(maker.NewCodeplug(MODEL_MD390));
        QCOMPARE(maker.SaveCodeplugFile(0, plug.toStdString()), 0);
    }
    QVERIFY(common.LoadCodeplugFile(0, plug.toStdString(), false) >= 0);
    common.MarkSaved(0);
    main.RefreshAll();
    QVERIFY(main.windowTitle().contains("plug.rdt"));

    // The radio holds a codeplug whose channel records differ from the file's.
    // (The settings tabs rewrite settings bytes that are not in the form they
    // write them, as soon as they show them, so those come from a real codeplug.)
    std::vector<uint8_t> memory;
    {
        CScriptedUserInterface yes(true);
        CCommon maker(&yes);
        QVERIFY(maker.NewCodeplug(MODEL_MD390));
        const std::vector<uint8_t>& image = maker.Current().image;
        memory.assign(image.begin() + kHeaderSize, image.begin() + kHeaderSize + kRadioMemory256);
    }
    for (size_t i = mm::kChannels256 - kHeaderSize; i < mm::kVfos - kHeaderSize; ++i)
        memory[i] = uint8_t(i * 7 + (i >> 10));
    radio.CodeplugMemory() = memory;
    auto* form = new TProgramRadioForm(common, AllTextSections(), ui, backend, clock);
    main.SetProgramRadioForm(form);
    QCOMPARE(main.ProgramRadioForm(), form);
    main.SetFirmwareFolder(dir.path());

    BoxDismisser boxes(ui);
    struct {
        QString label, labelAfterRead, folderGiven, flashFolderGiven;
        bool mainStayedOpen = false, closeTried = false, readDone = false;
    } seen;

    // Runs inside the job: the main window is asked to quit while the radio is open.
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (seen.closeTried || !form->Link().IsBusy()) return;
        seen.closeTried = true;
        main.close();
        seen.mainStayedOpen = main.isVisible();
    });
    watch.start(0);

    // The user's steps inside the modal window.
    QTimer script;
    int step = 0;
    connect(&script, &QTimer::timeout, [&] {
        auto* box = form->findChild<QComboBox*>("USBDeviceComboBox");
        if (step == 0 && form->isVisible() && box->count() == 1) {
            step = 1;
            seen.label = form->findChild<QLabel*>("CodeplugLabel")->text();
            seen.folderGiven = form->firmwareFolder;
            seen.flashFolderGiven = form->flashFolder;
            QTimer::singleShot(0, form, [&] {
                QTest::mouseClick(form->findChild<QPushButton*>("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
                seen.readDone = true;
                seen.labelAfterRead = form->findChild<QLabel*>("CodeplugLabel")->text();
                form->firmwareFolder = dir.filePath("firmware");   // as if a firmware file was chosen there
                form->flashFolder = dir.filePath("flash");         // and a flash read-out saved there
                form->findChild<QPushButton*>("CloseBitBtn")->click();
            });
        }
    });
    script.start(5);

    QTest::mouseClick(main.findChild<QToolButton*>("RadioToolButton"), Qt::LeftButton);
    script.stop();
    watch.stop();

    QVERIFY(seen.readDone);
    QVERIFY(!form->isVisible());
    QCOMPARE(seen.label, QStringLiteral(" Codeplug 1 .. MD390, plug.rdt "));
    // The slot now holds what the radio had, not the file.
    QCOMPARE(seen.labelAfterRead, QStringLiteral(" Codeplug 1 .. MD390, not saved yet "));
    QCOMPARE(seen.folderGiven, dir.path());
    QCOMPARE(main.FirmwareFolder(), dir.filePath("firmware"));
    QCOMPARE(seen.flashFolderGiven, QCoreApplication::applicationDirPath());
    QCOMPARE(main.FlashFolder(), dir.filePath("flash"));

    // The quit guard: refused with the busy box after its beep, the main window stayed.
    QVERIFY(seen.closeTried);
    QVERIFY(seen.mainStayedOpen);
    QVERIFY(main.isVisible());
    QCOMPARE(boxes.seen.size(), size_t(1));
    QCOMPARE(boxes.seen[0].text, QString::fromLatin1(kBusyText));
    QCOMPARE(boxes.seen[0].beepBefore, std::make_pair(800, 500));

    // The slot holds what the radio had, as an unsaved MD-390 codeplug, and the
    // main window shows it (its caption no longer names the file).
    const c_codeplug& slot = *common.Slot(0);
    QCOMPARE(slot.model, int32_t(MODEL_MD390));
    QVERIFY(slot.fileName.empty());
    QVERIFY(std::equal(memory.begin(), memory.end(), slot.image.begin() + kHeaderSize));
    QVERIFY(common.IsModified(0));
    QTRY_VERIFY(!main.windowTitle().contains("plug.rdt"));

    // Idle again: the main window may close (it asks about the unread slot first).
    QVERIFY(!form->IsBusy());
    main.SetProgramRadioForm(nullptr);
}

// The Radio button on an empty slot: only the jobs that need no codeplug, and
// Read Codeplug fills the slot.
void TestRadioFromMainForm::RadioButtonOnAnEmptySlot() {
    MainWindowAndRadio rig;   // the radio is not plugged in yet
    auto& [radio, backend, clock, dir, ui, common, main] = rig;
    main.show();
    QTRY_VERIFY(main.StartedUp());
    QVERIFY(common.Current().Empty());
    auto* radioButton = main.findChild<QToolButton*>("RadioToolButton");
    QVERIFY(radioButton->isEnabled());

    // A real codeplug with other channel records: the settings tabs normalise
    // settings bytes when they show them.
    std::vector<uint8_t> memory;
    {
        CScriptedUserInterface yes(true);
        CCommon maker(&yes);
        QVERIFY(maker.NewCodeplug(MODEL_MD390));
        const std::vector<uint8_t>& image = maker.Current().image;
        memory.assign(image.begin() + kHeaderSize, image.begin() + kHeaderSize + kRadioMemory256);
    }
    for (size_t i = mm::kChannels256 - kHeaderSize; i < mm::kVfos - kHeaderSize; ++i)
        memory[i] = uint8_t(i * 13 + (i >> 9));
    radio.CodeplugMemory() = memory;
    auto* form = new TProgramRadioForm(common, AllTextSections(), ui, backend, clock);
    main.SetProgramRadioForm(form);
    BoxDismisser boxes(ui);

    struct {
        bool hint = false, radioListed = false, readDone = false;
        QStringList enabled, disabled;
    } seen;
    QTimer script;
    int step = 0;
    connect(&script, &QTimer::timeout, [&] {
        if (!form->isVisible()) return;
        auto* log = form->findChild<QPlainTextEdit*>("Memo1");
        auto* box = form->findChild<QComboBox*>("USBDeviceComboBox");
        if (step == 0 && log->toPlainText().contains(QString::fromLatin1(TProgramRadioForm::kNoRadioHint[0]))) {
            seen.hint = true;
            step = 1;
            backend.Attach(&radio);   // the user plugs the radio in
        } else if (step == 1 && box->count() == 1) {
            step = 2;
            seen.radioListed = true;
            for (auto* b : form->findChildren<QPushButton*>())
                (b->isEnabled() ? seen.enabled : seen.disabled) << b->objectName();
            QTimer::singleShot(0, form, [&] {
                QTest::mouseClick(form->findChild<QPushButton*>("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
                seen.readDone = true;
                form->findChild<QPushButton*>("CloseBitBtn")->click();
            });
        }
    });
    script.start(5);
    QTest::mouseClick(radioButton, Qt::LeftButton);
    script.stop();

    QVERIFY(seen.hint);
    QVERIFY(seen.radioListed);
    for (const char* name : {"QueryUSBDeviceButton", "RebootButton", "ReadCodeplugRadioBitBtn", "SaveFlashChipBitBtn",
                             "WriteFirmwareBitBtn"})
        QVERIFY2(seen.enabled.contains(name), name);
    for (const char* name : {"WriteCodeplugRadioBitBtn", "WriteDatabaseRadioBitBtn", "EraseUserDatabaseBitBtn"})
        QVERIFY2(seen.disabled.contains(name), name);
    QVERIFY(seen.readDone);
    QVERIFY(boxes.seen.empty());
    QCOMPARE(common.Current().model, int32_t(MODEL_MD390));
    QVERIFY(std::equal(memory.begin(), memory.end(), common.Current().image.begin() + kHeaderSize));
    // The main window shows the codeplug read.
    QTRY_VERIFY(main.findChild<QWidget*>("MainPageControl")->isVisible());
    QVERIFY(radioButton->isEnabled());
    main.SetProgramRadioForm(nullptr);

    // The read is one step: undo gives the empty slot back, redo the codeplug read.
    const std::vector<uint8_t> read = common.Current().image;
    auto* undo = main.findChild<QToolButton*>("UndoToolButton");
    QVERIFY(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    QTRY_VERIFY(common.Current().Empty());
    QTRY_VERIFY(!main.findChild<QWidget*>("MainPageControl")->isVisible());
    QTest::mouseClick(main.findChild<QToolButton*>("RedoToolButton"), Qt::LeftButton);
    QTRY_COMPARE(common.Current().image, read);
    QCOMPARE(common.Current().model, int32_t(MODEL_MD390));
    QTRY_VERIFY(main.findChild<QWidget*>("MainPageControl")->isVisible());
}

QM_WIDGET_TEST(TestRadioFromMainForm)
#include "test_radio_from_main_form.moc"
