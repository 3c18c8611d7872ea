// The programming window as the main window opens it: the Radio button, the
// slot it works on, the firmware folder handed over and back, a codeplug read
// that the main window notices, and the quit guard while a job runs.
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"   // before Qt: its "slots" member clashes with the Qt keyword
#include <memory>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include "app/gui_user_interface.h"
#include "app/main_form.h"
#include "radio/emulated_usb_backend.h"
#include "radio/radio_jobs.h"
#include "radio/ui/program_radio_form.h"
#if __has_include("radio/manual_clock.h")
#include "radio/manual_clock.h"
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

} // namespace

class TestRadioFromMainForm : public QObject {
    Q_OBJECT
private slots:
    void RadioButtonReadsIntoTheCurrentSlot();
};

void TestRadioFromMainForm::RadioButtonReadsIntoTheCurrentSlot() {
    // The radio outlives the main window, which owns the programming window.
    EmulatedRadio radio;
    CEmulatedUsbBackend backend;
    backend.Attach(&radio);
    CManualClock clock;
    QTemporaryDir dir;
    TCountingUi ui;
    CCommon common(&ui);
    TMainForm main(common, ui, dir.filePath("quillmere.ini"));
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
    auto* form = new TProgramRadioForm(common, ui, backend, clock);
    main.SetProgramRadioForm(form);
    QCOMPARE(main.ProgramRadioForm(), form);
    main.SetFirmwareFolder(dir.path());

    BoxDismisser boxes(ui);
    struct {
        QString label, folderGiven;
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
            QTimer::singleShot(0, form, [&] {
                QTest::mouseClick(form->findChild<QPushButton*>("ReadCodeplugRadioBitBtn"), Qt::LeftButton);
                seen.readDone = true;
                form->firmwareFolder = dir.filePath("firmware");   // as if a firmware file was chosen there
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
    QCOMPARE(seen.label, QStringLiteral(" Codeplug 1 .. plug.rdt "));
    QCOMPARE(seen.folderGiven, dir.path());
    QCOMPARE(main.FirmwareFolder(), dir.filePath("firmware"));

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

QTEST_MAIN(TestRadioFromMainForm)
#include "test_radio_from_main_form.moc"
