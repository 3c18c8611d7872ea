// The main window and the settings window driven like a user would: tool
// buttons, menus, the real message boxes and file dialogs, and the settings
// file they read and write.
#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QStatusBar>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <QTableView>
#include "app/editor_factory.h"
#include "app/gui_user_interface.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "editors/channels/tchannels_form.h"
#include "settings_file/ini_file.h"
#include "editors/common/editor_page.h"
#include "app/main_form.h"
#include "app/radio_model_form.h"
#include "app/settings_form.h"
#include "app/theme_manager.h"
#include "app/editor_factory.h"
#include "app/main_page_control.h"
#include "online/list_locations.h"
#include "tests/support/widget_test_main.h"

namespace {

// The GUI interface with its beeps counted instead of played.
class TCountingUi : public TGuiUserInterface {
public:
    // Records each requested tone as a (hertz, milliseconds) pair instead of sounding it. Tests
    // compare the pair list, or its length against SeenBox::beepsBefore, to tell whether a warning
    // beep came before or after a box.
    void Beep(int hertz, int milliseconds) override { beeps.push_back({hertz, milliseconds}); }
    std::vector<std::pair<int, int>> beeps;
};

// A snapshot of one message box, taken when the driver first sees it, before any planned answer
// runs. The text keeps the program's exact spacing, so comparisons must match it character for
// character.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon;
    // The default button as a standard button, or NoButton when the box has none, so a test can
    // check which answer Enter would give.
    QMessageBox::StandardButton defaultButton;
    // The number of beeps recorded when the box appeared. For example, 1 with a single recorded
    // beep means the beep came before the box, not after it was answered.
    size_t beepsBefore;
};

// Answers the modal windows the program opens, in order, and records every
// message box it saw. An unplanned window is recorded and dismissed.
class ModalDriver : public QObject {
public:
    // Polling starts at once, every 5 ms. The timer fires inside the nested event loop of each
    // modal exec(), so a blocking dialog call in the program is answered while the test is still
    // waiting on its click. The referenced interface must outlive the driver.
    explicit ModalDriver(TCountingUi& ui) : ui(ui) {
        connect(&timer, &QTimer::timeout, this, &ModalDriver::Poll);
        timer.start(5);
    }
    // Queues a click on the given standard button. A window that is not a message box, or lacks
    // that button, is closed instead, so a mismatched plan still lets the modal loop return rather
    // than hang the test.
    void Answer(QMessageBox::StandardButton button) {
        plan.push_back([button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->button(button)) box->button(button)->click();
            else w->close();
        });
    }
    // Queues an answer for the next file dialog: it moves to the path's folder, types the bare
    // file name and accepts. Any other window is closed, which still consumes this planned step.
    void ChooseFile(const QString& path) {
        plan.push_back([path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            dialog->setDirectory(QFileInfo(path).absolutePath());
            // The name is typed only when a line edit of that object name exists. Without it the
            // dialog is accepted with whatever name it already shows.
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(QFileInfo(path).fileName());
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    // Queues an answer for the model chooser: it picks the combo index, then presses OK or Cancel.
    // A window without the RadioModelComboBox child is closed. Used with Choose, index 4 makes
    // Choose return 5, as the chooser test checks.
    void ChooseModel(int index, bool ok = true) {
        plan.push_back([index, ok](QWidget* w) {
            auto* combo = w->findChild<QComboBox*>("RadioModelComboBox");
            if (!combo) {
                w->close();
                return;
            }
            combo->setCurrentIndex(index);
            w->findChild<QPushButton*>(ok ? "OKButton" : "CancelButton")->click();
        });
    }
    // Any other handling of the next modal window.
    void Then(std::function<void(QWidget*)> action) { plan.push_back(std::move(action)); }
    // True once every queued answer has been used. Cleanup fails the test when an answer is left
    // over, so each planned step must meet a real window.
    bool Done() const { return plan.empty(); }

    // Every message box seen, in order, whether or not an answer was planned for it.
    std::vector<SeenBox> boxes;
    // The text of each message box, or the object name of each other window, that arrived with no
    // answer planned. Each is rejected, and cleanup reports them.
    QStringList unexpected;

private:
    // Only modal windows are handled, not pop-up menus. A drop-down opened by a test therefore
    // stays open until the test closes it.
    void Poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->property("answered").toBool()) return;
        // The mark stops later polls from answering the same window twice while it is still shown.
        // For a dialog, the one-shot finished connection clears the mark, so a reused dialog such
        // as the model chooser is answered again the next time it opens.
        w->setProperty("answered", true);
        // A dialog that is shown again (the model chooser) is answered again.
        if (auto* dialog = qobject_cast<QDialog*>(w))
            connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty("answered", false); },
                    Qt::SingleShotConnection);
        // The box is recorded before the plan is checked, so even an unplanned box shows up in
        // boxes as well as in unexpected.
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            auto* def = box->defaultButton();
            boxes.push_back({box->windowTitle(), box->text(), box->icon(),
                             def ? box->standardButton(def) : QMessageBox::NoButton, ui.beeps.size()});
        }
        // With nothing planned, the window is rejected through a queued call. The modal loop then
        // returns after this poll ends, and the test does not block forever.
        if (plan.empty()) {
            unexpected << (qobject_cast<QMessageBox*>(w) ? static_cast<QMessageBox*>(w)->text() : w->objectName());
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        // Answers are consumed strictly first in, first out. Two queued answers therefore meet the
        // next two windows in the order they open.
        auto action = plan.front();
        plan.erase(plan.begin());
        // The action runs on a later event-loop turn, once the window's own exec() is running. The
        // timer is bound to the window, and the QPointer also skips the action if the window was
        // destroyed before then.
        QPointer<QWidget> guard(w);
        QTimer::singleShot(0, w, [action, guard] {
            if (guard) action(guard);
        });
    }
    TCountingUi& ui;
    QTimer timer;
    std::vector<std::function<void(QWidget*)>> plan;
};

// The exact question asked before a single-slot codeplug is discarded, trailing spaces included.
// The exit sequence asks a longer form that names the slot, its model and its file.
const QString kUnsaved = "Unsaved code plug. \n\nDiscard it ? ";

} // namespace

// Each test runs with a fresh temporary folder and settings path from init. Cleanup destroys the
// window and then fails the test if any window went unanswered or any planned answer went unused.
class TestMainForm : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Declared before common and form: both are built from *ui, and the interface outlives them
    // because init replaces it only at the next test.
    std::unique_ptr<TCountingUi> ui;
    std::unique_ptr<CCommon> common;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<ModalDriver> driver;
    QString iniPath;

    // A null QByteArray, the default, leaves any existing settings file untouched, whereas a
    // string literal always writes one. A second Start within one test needs form.reset() first,
    // because common is replaced while the old window still refers to it.
    void Start(const QByteArray& iniText = {}) {
        if (!iniText.isNull()) {
            QFile f(iniPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(iniText);
        }
        common = std::make_unique<CCommon>(ui.get());
        form = std::make_unique<TMainForm>(*common, *ui, iniPath);
        form->show();
        form->activateWindow();
        // Waits for the window to be active, not merely exposed, so keyboard shortcuts sent
        // afterwards reach it. StartedUp is then polled until the window reports it has finished
        // starting.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTRY_VERIFY(form->StartedUp());
    }
    // Searches every descendant of the window by object name. A missing name aborts the whole test
    // run through qFatal rather than failing one test. The default type is QToolButton, the type
    // of the tool-bar buttons.
    template <class T = QToolButton> T* Get(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Get<>(name), Qt::LeftButton); }
    QTabWidget* Tabs() { return Get<QTabWidget>("MainPageControl"); }
    // Finds a menu item by its exact text. Because qFatal is used, a renamed item stops the run
    // with the missing text in the message.
    QAction* MenuAction(const char* menu, const QString& text) {
        for (QAction* a : Get<QMenu>(menu)->actions())
            if (a->text() == text) return a;
        qFatal("no menu item %s", qPrintable(text));
        return nullptr;
    }
    // Triggers a New menu item directly. This skips the model chooser that the New button itself
    // opens, so no modal answer is needed.
    void NewModel(const QString& item) { MenuAction("NewMenu", item)->trigger(); }
    // Reads the file from disk on every call, so a test sees what the program actually wrote, not
    // its in-memory settings.
    CIniFile Ini() { return CIniFile::Load(iniPath); }
    QString Path(const QString& name) { return dir->filePath(name); }
    // A codeplug file that loads without needing normalisation.
    void MakeCodeplugFile(const QString& path, int model) {
        CScriptedUserInterface yes(true);
        CCommon c(&yes);
        QVERIFY(c.NewCodeplug(model));
        QVERIFY(c.SaveCodeplugFile(0, path.toStdString()) == 0);
        // The file is saved from slot 0, loaded into slot 1 and saved again from there. Its bytes
        // are therefore what loading leaves behind, and opening it later marks nothing as
        // modified.
        QVERIFY(c.LoadCodeplugFile(1, path.toStdString(), false) == 0);
        QVERIFY(c.SaveCodeplugFile(1, path.toStdString()) == 0);
    }

    // A saved MD-390 codeplug with channels Ch1..Ch5 and one zone holding
    // channels 2 and 4.
    void MakeChannelFile(const QString& path) {
        CScriptedUserInterface yes(true);
        CCommon c(&yes);
        QVERIFY(c.NewCodeplug(MODEL_MD390));
        c_codeplug& s = c.Current();
        // Channels beyond the fifth are initialised with an empty name, so only Ch1 to Ch5 show as
        // rows in the channels list.
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < 5 ? "Ch" + std::to_string(i + 1) : "");
        WriteNameField(s.views.zones[0].b, 16, "Zone");
        // Zone members are little-endian 16-bit numbers starting at byte 32 of the zone record.
        // Members 2 and 4 here are the channels Ch2 and Ch4, which the undo test's delete
        // questions name.
        PutLE16(s.views.zones[0].b + 32, 2);
        PutLE16(s.views.zones[0].b + 34, 4);
        QVERIFY(c.SaveCodeplugFile(0, path.toStdString()) == 0);
        QVERIFY(c.LoadCodeplugFile(1, path.toStdString(), false) == 0);
        QVERIFY(c.SaveCodeplugFile(1, path.toStdString()) == 0);
    }

private slots:
    // The temporary folder is new for each test, so settings and codeplug files never carry over.
    // The driver is made after the interface because it keeps a reference to it.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        iniPath = dir->filePath("quillmere.ini");
        ui = std::make_unique<TCountingUi>();
        driver = std::make_unique<ModalDriver>(*ui);
    }
    void cleanup() {
        // The driver's findings are copied before anything is destroyed. The checks come last so
        // that a failure still leaves the window, the codeplug state and the driver torn down.
        const QStringList unexpected = driver->unexpected;
        const bool allAnswered = driver->Done();
        form.reset();
        common.reset();
        driver.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable("unplanned window: " + unexpected.join(" | ")));
        QVERIFY2(allAnswered, "a planned answer was not used");
    }

    void startsWithDefaultsAndFirstWriteHasEveryKeyButFiles() {
        Start();
        QCOMPARE(common->currentSlot, 0);
        for (int i = 0; i < 4; ++i) QVERIFY(common->Slot(i)->Empty());
        // With no settings file, the decimal sign follows the system locale's decimal point, and
        // the warning beep starts switched on.
        QCOMPARE(QString(QLatin1Char(common->decimalSign)), QLocale::system().decimalPoint());
        QVERIFY(ui->warningBeepOn);
        // Both remembered folders default to the application's own folder when the settings file
        // gives none.
        QCOMPARE(form->CodeplugFolder(), QCoreApplication::applicationDirPath());
        QCOMPARE(form->FirmwareFolder(), QCoreApplication::applicationDirPath());
        QVERIFY(!Tabs()->isVisible());
        QVERIFY(Get("Codeplug1ToolButton")->isChecked());
        // With the selected slot empty, nothing can be saved, reloaded or closed.
        for (const char* b : {"SaveToolButton", "SaveAsToolButton", "ReloadToolButton", "CloseToolButton"})
            QVERIFY2(!Get(b)->isEnabled(), b);
        QVERIFY(Get("RadioToolButton")->isEnabled());   // a radio can be read into the empty slot
        QCOMPARE(Tabs()->count(), 16);
        QCOMPARE(Tabs()->tabText(0), QString("Basic"));
        QCOMPARE(Tabs()->tabText(12), QString("Channels"));
        QCOMPARE(Tabs()->tabText(15), QString("VFO"));
        QVERIFY(form->minimumSize() == QSize(970, 530));
        QVERIFY(!form->windowIcon().isNull());

        // The settings file is written on close, not at start. The key order checked below is the
        // order of that first write.
        QVERIFY(!QFile::exists(iniPath));
        QVERIFY(form->close());
        QFile f(iniPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QStringList order;
        // section('=', 0, 0) keeps the key of each line, or the whole line for a section header.
        // No File keys appear because every slot is empty.
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            order << line.section('=', 0, 0);
        QCOMPARE(order, QStringList({"[MainForm]", "Top", "Left", "Width", "Height", "Geometry", "[Misc]", "Style",
                                     "DecimapPoint", "WarningBeep", "Tab", "[CodePlug]", "Selected",
                                     "[FileDir]", "CodeplugPath", "FirmwarePath", "FlashPath", "CsvPath", "ListPath", "[Contacts]", "Country", "[Lists]",
                                     "UserDatabaseHttps", "UserDatabaseHttp", "LastHeard", "RepeatersHttps",
                                     "RepeatersHttp", "Talkgroups"}));
        const CIniFile ini = Ini();
        QCOMPARE(ini.String("Lists", "UserDatabaseHttps", ""), QString("https://radioid.net/static/users.csv"));
        QCOMPARE(ini.String("Lists", "RepeatersHttp", ""), QString("http://ham-digital.org/status/rptrs.csv"));
        QCOMPARE(ini.String("Misc", "WarningBeep", ""), QString("1"));
        // The saved style is the theme active at the time, whatever it was before the test.
        QCOMPARE(ini.String("Misc", "Style", ""), ThemeManager::ActiveThemeName());
        QCOMPARE(ini.String("FileDir", "CodeplugPath", ""), QCoreApplication::applicationDirPath());
        QCOMPARE(ini.String("FileDir", "FlashPath", ""), QCoreApplication::applicationDirPath());
        QCOMPARE(ini.String("FileDir", "CsvPath", ""), QCoreApplication::applicationDirPath());
    }

    void toolBarCaptionsHintsAndMenus() {
        Start();
        // Captions carry the & of their keyboard accelerator. The four slot buttons have no
        // tooltip until they hold a codeplug or a file name.
        const struct { const char* name; QString caption, hint; } buttons[] = {
            {"NewToolButton", "&New", "Create a new codeplug"},
            {"OpenToolButton", "&Open", "Open a codeplug file"},
            {"ReloadToolButton", "&Reload", "Reload a codeplug file"},
            {"SaveToolButton", "&Save", "Save too codeplug file"},
            {"SaveAsToolButton", "Save &As", "Save too a different codeplug file"},
            {"CloseToolButton", "&Close", "Close codeplug"},
            {"Codeplug1ToolButton", "1", ""},
            {"Codeplug2ToolButton", "2", ""},
            {"Codeplug3ToolButton", "3", ""},
            {"Codeplug4ToolButton", "4", ""},
            {"RadioToolButton", "Rad&io", "Read/Write directly from/to the radio "},
            {"SettingsToolButton", "Settings", "Program settings "},
            {"ExitToolButton", "E&xit", "Exit the program"},
        };
        const QStringList tabs = {"Basic", "General", "Menus", "Buttons", "Digi Text Msg", "Digi Voice Encryption",
                                  "Digi Emergency Systems", "Digi Contacts", "Digi Repeaters", "Digi Rx Groups",
                                  "Zones", "Scan Lists", "Channels", "DTMF", "GPS", "VFO"};
        QCOMPARE(Tabs()->count(), int(tabs.size()));
        for (int i = 0; i < Tabs()->count(); ++i) {
            QCOMPARE(Tabs()->tabText(i), tabs[i]);
            QVERIFY(form->Editor(i));
            // Checks that each editor sits inside its own tab page, so a tab index and an editor
            // index address the same page.
            QVERIFY(Tabs()->widget(i)->isAncestorOf(form->Editor(i)));   // each editor inside its own tab
        }
        int previousX = -1;
        for (const auto& b : buttons) {
            QToolButton* button = Get(b.name);
            QCOMPARE(button->text(), b.caption);
            QCOMPARE(button->toolTip(), b.hint);
            // Strictly increasing x positions prove the array's order is the tool bar's order from
            // left to right.
            QVERIFY2(button->x() > previousX, b.name);   // left to right in this order
            previousX = button->x();
        }
        for (int i = 1; i <= 4; ++i)
            QVERIFY(Get(QString("Codeplug%1ToolButton").arg(i).toLatin1().constData())->isCheckable());

        // A separator is an action with empty text, which is why the New menu list holds an empty
        // string before its last two items.
        auto texts = [](QMenu* menu) {
            QStringList list;
            for (QAction* a : menu->actions()) list << a->text();
            return list;
        };
        QCOMPARE(Get("NewToolButton")->menu(), Get<QMenu>("NewMenu"));
        QCOMPARE(texts(Get<QMenu>("NewMenu")),
                 QStringList({"MD380", "MD390", "UV380", "UV390", "MD9600", "MD2017", "DM-1701", "",
                              "Convert to model...", "Cancel"}));
        QCOMPARE(Get("SettingsToolButton")->menu(), Get<QMenu>("SettingsMenu"));
        QCOMPARE(texts(Get<QMenu>("SettingsMenu")),
                 QStringList({"Show decimal sign as a Full Stop 0.00", "Show decimal sign as a Comma 0,00",
                              "Warning beep", "Settings window", "Cancel"}));

        // The menu's checks follow a change made in the settings window.
        const bool comma = common->decimalSign == ',';
        // The settings window's switches work while it is hidden. The menu checks follow on a
        // later event-loop turn, hence QTRY_COMPARE.
        form->SettingsForm()->findChild<QCheckBox*>("DPToggleSwitch")->click();
        QTRY_COMPARE(MenuAction("SettingsMenu", "Show decimal sign as a Comma 0,00")->isChecked(), !comma);
        QCOMPARE(MenuAction("SettingsMenu", "Show decimal sign as a Full Stop 0.00")->isChecked(), comma);
        form->SettingsForm()->findChild<QCheckBox*>("WarningBeepToggleSwitch")->click();
        QTRY_VERIFY(!MenuAction("SettingsMenu", "Warning beep")->isChecked());
    }

    // ProgramListServers() returns a program-wide object that later tests also read. A copy is
    // taken first and assigned back at the end.
    void listServersComeFromTheFileAndTheSettingsWindow() {
        const ListServers saved = ProgramListServers();
        Start("[Lists]\nRepeatersHttps=https://example.org:8443/status/rptrs.csv\n");
        QCOMPARE(ProgramListServers().repeatersHttps, std::string("https://example.org:8443/status/rptrs.csv"));
        QCOMPARE(ProgramListServers().userDatabaseHttps, saved.userDatabaseHttps);   // keys not in the file keep theirs
        form->SettingsForm()->show();
        auto* edit = form->SettingsForm()->findChild<QLineEdit*>("LastHeardEdit");
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString::fromStdString(saved.lastHeard));
        edit->setText("https://lists.example.net/user_by_lh.php");
        // Emits editingFinished directly, as if the user had left the field. The new address then
        // applies at once and is written to the settings file shortly after.
        QMetaObject::invokeMethod(edit, "editingFinished");
        QCOMPARE(ProgramListServers().lastHeard, std::string("https://lists.example.net/user_by_lh.php"));
        QTRY_COMPARE(Ini().String("Lists", "LastHeard", ""), QString("https://lists.example.net/user_by_lh.php"));
        ProgramListServers() = saved;
    }

    void rememberedFileThatIsGoneLeavesSlotEmptyButNamed() {
        const QString gone = Path("gone.rdt");
        // The missing remembered file brings no message at start. The slot stays empty but keeps
        // the name, for the tooltip, the caption and the next write.
        Start(QString("[CodePlug]\nSelected=2\nFile2=%1\n[Misc]\nDecimapPoint=,\nWarningBeep=0\n").arg(gone).toUtf8());
        QVERIFY(driver->boxes.empty());
        QCOMPARE(common->currentSlot, 2);
        QVERIFY(common->Slot(2)->Empty());
        QCOMPARE(QString::fromStdString(common->Slot(2)->fileName), gone);
        QVERIFY(Get("Codeplug3ToolButton")->isChecked());
        QCOMPARE(Get("Codeplug3ToolButton")->toolTip(), gone);
        QVERIFY(!Get("ReloadToolButton")->isEnabled());
        QVERIFY(!Tabs()->isVisible());
        QCOMPARE(common->decimalSign, ',');
        QVERIFY(!ui->warningBeepOn);
        // The caption ends with three spaces, the file path and one space.
        QVERIFY(form->windowTitle().endsWith("   " + gone + " "));

        QVERIFY(form->close());
        QCOMPARE(Ini().String("CodePlug", "File2", ""), gone);   // still remembered
        // Slot 0 never had a name, so no File0 key is written at all, not even an empty one.
        QVERIFY(!Ini().Value("CodePlug", "File0"));
    }

    void unknownStyleAndSlotOutOfRangeStartQuietly() {
        const QString before = ThemeManager::ActiveThemeName();
        // An unknown style name is ignored and leaves the current theme. Selected=7 is beyond the
        // four slots and becomes 3, the last slot, with no message.
        Start("[Misc]\nStyle=No Such Look\n[CodePlug]\nSelected=7\n");
        QVERIFY(driver->boxes.empty());
        QCOMPARE(ThemeManager::ActiveThemeName(), before);
        QCOMPARE(common->currentSlot, 3);
        QVERIFY(Get("Codeplug4ToolButton")->isChecked());
        QVERIFY(!Get("Codeplug1ToolButton")->isChecked());
        QVERIFY(form->close());
        QCOMPARE(Ini().String("Misc", "Style", ""), before);
        QCOMPARE(Ini().Integer("CodePlug", "Selected", -1), 3);
    }

    void windowSizeFromTheFileStaysOnTheDesktop() {
        // For example, on a 1920x1080 available desktop with a 970x530 minimum, the saved 100000
        // by 90000 becomes 1920 by 1080. A desktop smaller than the minimum gives the minimum.
        Start("[MainForm]\nTop=10\nLeft=10\nWidth=100000\nHeight=90000\n");
        const QSize desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
        QCOMPARE(form->width(), std::max(desktop.width(), form->minimumWidth()));
        QCOMPARE(form->height(), std::max(desktop.height(), form->minimumHeight()));
    }

    void unwritableSettingsFileIsNotReported() {
        // The settings file's folder is a plain file: every write fails.
        QFile blocker(Path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        iniPath = Path("blocker/quillmere.ini");
        Start();
        MenuAction("SettingsMenu", "Show decimal sign as a Comma 0,00")->trigger();
        QCOMPARE(common->decimalSign, ',');
        QVERIFY(form->close());   // no message box (the driver would record one)
        QVERIFY(driver->boxes.empty());
        // The blocking file is still empty, so nothing was written into it in place of the folder.
        QCOMPARE(QFileInfo(Path("blocker")).size(), qint64(0));
    }

    void rememberedTab_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("tab");
        // A saved tab index of 13 is restored; 99, past the sixteen tabs, and -1 both fall back to
        // the first tab.
        QTest::newRow("valid") << QByteArray("13") << 13;
        QTest::newRow("99 out of range") << QByteArray("99") << 0;
        QTest::newRow("negative") << QByteArray("-1") << 0;
    }
    void rememberedTab() {
        QFETCH(QByteArray, value);
        QFETCH(int, tab);
        Start("[Misc]\nTab=" + value + "\n");
        QCOMPARE(Tabs()->currentIndex(), tab);
    }

    void newCodeplugThroughTheModelChooser() {
        Start();
        // Combo index 2 is the third model item. Cancelling leaves the slot empty.
        driver->ChooseModel(2, false);          // Cancel: nothing happens
        Click("NewToolButton");
        QVERIFY(common->Current().Empty());

        driver->ChooseModel(2);                 // "MD-UV380 "
        Click("NewToolButton");
        QCOMPARE(common->Current().model, int(MODEL_UV380));
        QVERIFY(Tabs()->isVisible());
        QCOMPARE(Tabs()->currentIndex(), 0);
        for (const char* b : {"SaveToolButton", "SaveAsToolButton", "CloseToolButton"})
            QVERIFY2(Get(b)->isEnabled(), b);
        QVERIFY(!Get("ReloadToolButton")->isEnabled());   // no file to read again
        QCOMPARE(Get("Codeplug1ToolButton")->toolTip(), QString("MD-UV380, not saved yet"));
        QVERIFY(Get("Codeplug1ToolButton")->font().bold());
        QVERIFY(!Get("Codeplug2ToolButton")->font().bold());
        QVERIFY(driver->boxes.empty());
        // The chooser keeps a fixed size.
        QCOMPARE(form->RadioModelForm()->size(), QSize(226, 150));
    }

    // Choose returns the chosen combo index plus one, or 0 when cancelled. The chooser is also a
    // dialog, whose result is Rejected after Esc.
    void modelChooserOffersTheSevenModels() {
        Start();
        TRadioModelForm* chooser = form->RadioModelForm();
        QVERIFY(chooser->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(chooser->findChild<QLabel*>()->text(), QString("Select the radio type .. "));
        auto* combo = chooser->findChild<QComboBox*>();
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        QCOMPARE(items, QStringList({"MD380 ", "MD390 ", "MD-UV380 ", "MD-UV390 ", "MD9600 ", "MD2017 ", "DM1701 "}));

        driver->ChooseModel(4);
        QCOMPARE(chooser->Choose(QPoint(50, 60)), 5);
        // A failed QCOMPARE inside this action only returns from the action. The outer checks on
        // the return value and the result still fail the test.
        driver->Then([](QWidget* w) {
            // The first item is preselected each time; Esc cancels.
            QCOMPARE(w->findChild<QComboBox*>()->currentIndex(), 0);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(chooser->Choose(QPoint(50, 60)), 0);
        QCOMPARE(chooser->result(), int(QDialog::Rejected));
    }

    void radioButtonAndVfoTabFollowTheModel_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("vfo");
        // In all four rows the radio button stays enabled; only the VFO tab depends on the model.
        QTest::newRow("MD380") << "MD380" << true << false;
        QTest::newRow("MD390") << "MD390" << true << false;
        QTest::newRow("UV390") << "UV390" << true << true;
        QTest::newRow("MD2017") << "MD2017" << true << true;
    }
    void radioButtonAndVfoTabFollowTheModel() {
        QFETCH(QString, item);
        QFETCH(bool, radio);
        QFETCH(bool, vfo);
        Start();
        NewModel(item);
        QCOMPARE(Get("RadioToolButton")->isEnabled(), radio);
        // Index 15 is the VFO tab, the last of the sixteen.
        QCOMPARE(Tabs()->isTabVisible(15), vfo);
        // Answer the exit question for the unsaved codeplug.
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    void unsavedQuestionGuardsOpenNewAndClose() {
        Start();
        NewModel("MD380");
        // A new codeplug counts as modified until it is first saved under a name.
        QVERIFY(common->IsModified(0));   // never saved under a name

        driver->Answer(QMessageBox::No);
        Click("OpenToolButton");          // no file dialog may follow a No
        // Exactly one box: a file dialog after No would have been recorded by the driver as
        // unplanned.
        QCOMPARE(driver->boxes.size(), size_t(1));
        const SeenBox box = driver->boxes[0];
        QCOMPARE(box.text, kUnsaved);
        QCOMPARE(box.title, QString("Quillmere"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.defaultButton, QMessageBox::No);
        // One beep was recorded before the question appeared, and it was the 440 Hz, 100 ms
        // warning tone.
        QCOMPARE(box.beepsBefore, size_t(1));
        QCOMPARE(ui->beeps.back(), std::make_pair(440, 100));

        driver->Answer(QMessageBox::No);
        // Answering No to the discard question keeps the first model, so the menu's new model
        // never replaces it.
        NewModel("UV380");
        QCOMPARE(common->Current().model, int(MODEL_MD380));

        driver->Answer(QMessageBox::No);
        Click("CloseToolButton");
        QVERIFY(!common->Current().Empty());

        // Warning beep switched off from the settings menu: the question comes without a beep.
        MenuAction("SettingsMenu", "Warning beep")->trigger();
        // Triggering the menu item both switches the beep off and writes the settings file at
        // once.
        QVERIFY(!ui->warningBeepOn);
        QCOMPARE(Ini().String("Misc", "WarningBeep", ""), QString("0"));
        const size_t beeps = ui->beeps.size();
        driver->Answer(QMessageBox::Yes);
        Click("CloseToolButton");
        QCOMPARE(driver->boxes.back().text, kUnsaved);
        // With the warning beep off, the question still comes, but no tone is added.
        QCOMPARE(ui->beeps.size(), beeps);
        QVERIFY(common->Current().Empty());
        QVERIFY(!Tabs()->isVisible());
        QVERIFY(!Get("SaveToolButton")->isEnabled());
    }

    void switchingSlotsAsksNothingAndExitAsksPerModifiedSlot() {
        Start();
        NewModel("MD380");
        // Switching slots asks nothing. The first slot keeps its unsaved codeplug, and the empty
        // second slot hides the tabs.
        Click("Codeplug2ToolButton");
        QVERIFY(driver->boxes.empty());
        QCOMPARE(common->currentSlot, 1);
        QVERIFY(Get("Codeplug2ToolButton")->isChecked());
        QVERIFY(!Get("Codeplug1ToolButton")->isChecked());
        QCOMPARE(common->Slot(0)->model, int(MODEL_MD380));   // kept with its changes
        QVERIFY(!Tabs()->isVisible());

        driver->Answer(QMessageBox::No);
        Click("ExitToolButton");
        QVERIFY(form->isVisible());
        QCOMPARE(driver->boxes.size(), size_t(1));
        // The exit question names the slot number, its model and its file, or "not saved yet" when
        // there is none.
        QCOMPARE(driver->boxes[0].text, QString("Unsaved code plug 1 (MD380, not saved yet). \n\nDiscard it ? "));
        QCOMPARE(driver->boxes[0].defaultButton, QMessageBox::No);
        // The settings file, including the selected slot, is written before any question, so it is
        // saved even when No keeps the window open.
        QVERIFY(QFile::exists(iniPath));   // written before asking
        QCOMPARE(Ini().Integer("CodePlug", "Selected", -1), 1);

        Click("Codeplug3ToolButton");
        NewModel("UV390");
        // The exit sequence asks once per modified slot, in slot order: Yes discards slot 1, then
        // No for slot 3 stops the exit.
        driver->Answer(QMessageBox::Yes);
        driver->Answer(QMessageBox::No);
        QTest::keyClick(form.get(), Qt::Key_Escape);   // Esc runs the same sequence
        QVERIFY(form->isVisible());
        QCOMPARE(driver->boxes.back().text, QString("Unsaved code plug 3 (MD-UV390, not saved yet). \n\nDiscard it ? "));

        driver->Answer(QMessageBox::Yes);
        driver->Answer(QMessageBox::Yes);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form->isVisible());
        // Five boxes in all: one from the Exit button, two from Esc and two from Ctrl+Q.
        QCOMPARE(driver->boxes.size(), size_t(5));
    }

    // Esc quits only when no text box, open drop-down or in-place edit takes it.
    void escapeStaysInTheWidgetThatTakesIt_data() {
        QTest::addColumn<QString>("target");
        // Each row puts the keyboard focus in a different widget that handles Esc itself. Esc
        // there must not start the close sequence.
        QTest::newRow("search box") << "SearchBox1";
        QTest::newRow("frequency box") << "RxFrequencyEdit";
        QTest::newRow("open drop-down") << "ColourCodeComboBox";
        QTest::newRow("in-place name edit") << "NameEdit";
    }
    void escapeStaysInTheWidgetThatTakesIt() {
        QFETCH(QString, target);
        Start();
        NewModel("MD380");   // unsaved: a close would ask
        Tabs()->setCurrentIndex(TAB_CHANNELS);
        TEditorPage* channels = form->Editor(TAB_CHANNELS);
        auto* list = channels->findChild<QAbstractItemView*>("ListView");
        QVERIFY(list->model()->rowCount() > 0);
        // Column 2 holds the channel name, the value the in-place edit row compares after
        // cancelling.
        const QRect row = list->visualRect(list->model()->index(0, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        const QString name = list->model()->index(0, 2).data().toString();

        QWidget* receiver = nullptr;
        if (target == "ColourCodeComboBox") {
            auto* combo = channels->findChild<QComboBox*>(target);
            combo->setFocus();
            QTest::mouseClick(combo, Qt::LeftButton);
            QTRY_VERIFY(combo->view()->isVisible());
            receiver = combo->view();
        } else if (target == "NameEdit") {
            // A double-click opens the in-place editor. It is found as a child of the list under
            // the name NameEdit.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
            receiver = list->findChild<QLineEdit*>(target);
            QVERIFY(receiver);
            QTest::keyClicks(receiver, "Other");
        } else {
            receiver = channels->findChild<QLineEdit*>(target);
            QTest::mouseClick(receiver, Qt::LeftButton);
            QTest::keyClicks(receiver, "4");
        }
        QTRY_VERIFY(receiver->hasFocus());
        QTest::keyClick(receiver, Qt::Key_Escape);
        // A short wait lets any queued close sequence run. If Esc had leaked to the window, a box
        // would be recorded or the window would hide.
        QTest::qWait(50);
        QVERIFY(form->isVisible());
        QVERIFY(driver->boxes.empty());
        if (target == "ColourCodeComboBox")
            QTRY_VERIFY(!channels->findChild<QComboBox*>(target)->view()->isVisible());
        if (target == "NameEdit") {
            QTRY_VERIFY(!list->findChild<QLineEdit*>(target) || !list->findChild<QLineEdit*>(target)->isVisible());
            QCOMPARE(list->model()->index(0, 2).data().toString(), name);   // cancelled
        }

        // Where nothing takes it, Esc starts the close sequence.
        list->setFocus();
        driver->Answer(QMessageBox::No);
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(driver->boxes.size(), size_t(1));
        QCOMPARE(driver->boxes[0].text, QString("Unsaved code plug 1 (MD380, not saved yet). \n\nDiscard it ? "));
        QVERIFY(form->isVisible());
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    void tabScrollArrowsReachTheLastShownTab_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("minimumSize");
        QTest::addColumn<int>("lastTab");
        // The last tab shown is GPS for a model without the VFO tab, and VFO for one with it.
        QTest::newRow("MD380 default size") << "MD380" << false << int(TAB_GPS);
        QTest::newRow("MD380 minimum size") << "MD380" << true << int(TAB_GPS);
        QTest::newRow("UV380 default size") << "UV380" << false << int(TAB_VFO);
        QTest::newRow("UV380 minimum size") << "UV380" << true << int(TAB_VFO);
    }
    void tabScrollArrowsReachTheLastShownTab() {
        QFETCH(QString, model);
        QFETCH(bool, minimumSize);
        QFETCH(int, lastTab);
        Start();
        form->resize(minimumSize ? form->minimumSize() : TMainForm::kDefaultSize);
        NewModel(model);
        QTabBar* bar = Tabs()->tabBar();
        // Waits for the layout to give the tab bar its full width before the scroll arrows are
        // looked for.
        QTRY_COMPARE(bar->width(), Tabs()->width());
        QToolButton* right = nullptr;
        QToolButton* left = nullptr;
        for (auto* b : bar->findChildren<QToolButton*>()) {
            if (b->arrowType() == Qt::RightArrow) right = b;
            if (b->arrowType() == Qt::LeftArrow) left = b;
        }
        // The visible part of the bar: up to the first scroll arrow shown.
        auto visibleRight = [&] {
            int edge = bar->width();
            for (QToolButton* b : {left, right})
                if (b && b->isVisible()) edge = std::min(edge, b->x());
            return edge;
        };
        // Clicks the right arrow until it hides or is disabled, capped at 40 clicks. When the tabs
        // fit, there is no arrow and nothing is clicked.
        for (int i = 0; i < 40 && right && right->isVisible() && right->isEnabled(); ++i)
            QTest::mouseClick(right, Qt::LeftButton);
        const QRect last = bar->tabRect(lastTab);
        QVERIFY2(last.width() > 0 && last.right() < visibleRight(),
                 qPrintable(QString("tab %1..%2, visible up to %3").arg(last.left()).arg(last.right()).arg(visibleRight())));
        // Clicking the centre of the last tab must select it, which also proves it is not covered
        // by an arrow.
        QTest::mouseClick(bar, Qt::LeftButton, {}, last.center());
        QCOMPARE(Tabs()->currentIndex(), lastTab);
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    // Every tool-bar symbol stands out from the bar, in the light and the dark
    // theme, also after switching themes while the window is open.
    void toolBarIconsStayLegible_data() {
        QTest::addColumn<QString>("theme");
        // The rows run in order. The theme is application-wide, and each row starts a new window
        // under the theme the row applies.
        QTest::newRow("Fusion") << "Fusion";
        QTest::newRow("Fusion Dark") << ThemeManager::kDarkTheme;
        QTest::newRow("back to Fusion") << "Fusion";
    }
    void toolBarIconsStayLegible() {
        QFETCH(QString, theme);
        Start();
        QVERIFY(ThemeManager::ApplyTheme(theme));
        auto* bar = Get<QToolBar>("ToolBar");
        // Luminance as the eye weighs it (sRGB, linearised).
        auto luminance = [](QRgb c) {
            auto lin = [](int v) {
                const double x = v / 255.0;
                return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
        };
        // The new palette reaches the widgets from the event loop.
        QTRY_COMPARE(bar->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
        const double background = luminance(bar->palette().color(QPalette::Window).rgb());
        int checked = 0;
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            // Only icons of the program's own buttons are checked, which skips the bar's extension
            // arrow and similar buttons.
            if (b->icon().isNull() || !b->objectName().endsWith("ToolButton")) continue;
            const QImage image = b->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
            // The share of the symbol's pixels that differ clearly from the bar
            // (an outline is enough).
            int visible = 0, clear = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // Pixels under half opacity count as background, not part of the symbol.
                    if (qAlpha(p) < 128) continue;
                    ++visible;
                    const double l = luminance(p);
                    // Contrast ratio as (lighter + 0.05) / (darker + 0.05). Black on white gives
                    // 1.05 / 0.05 = 21; a pixel passes at 3 or more.
                    if ((std::max(l, background) + 0.05) / (std::min(l, background) + 0.05) >= 3.0) ++clear;
                }
            QVERIFY2(visible > 0, qPrintable(b->objectName()));
            // At least a fifth of the symbol must pass: for example, 400 visible pixels need 80
            // clear ones.
            QVERIFY2(clear * 5 >= visible, qPrintable(QString("%1: %2 of %3 pixels stand out")
                                                          .arg(b->objectName()).arg(clear).arg(visible)));
            ++checked;
        }
        // At least nine icons were checked, so a bar that lost its icons cannot pass unnoticed.
        QVERIFY(checked >= 9);
        // The light theme is restored so later tests start from it.
        ThemeManager::ApplyTheme("Fusion");
    }

    void statusBarFollowsTheSlot() {
        Start();
        auto text = [this](const char* name) { return Get<QLabel>(name)->text(); };
        auto* bar = Get<QStatusBar>("StatusBar");
        QVERIFY(bar->isVisible());
        // The status bar's top lies at or below the tab control's bottom.
        QVERIFY(bar->geometry().top() >= Tabs()->geometry().bottom());   // at the bottom
        QCOMPARE(text("SlotStatusLabel"), QString("Slot 1"));
        QCOMPARE(text("ModifiedStatusLabel"), QString());

        NewModel("MD390");
        // The model label gives the model's display name and the image size.
        QCOMPARE(text("ModelStatusLabel"), QString("MD-390, 256 KiB"));
        QCOMPARE(text("FileStatusLabel"), QString("not saved yet"));
        QCOMPARE(text("ModifiedStatusLabel"), QString("modified"));
        const QString caption = form->windowTitle();

        const QString file = Path("plug.rdt");
        driver->ChooseFile(file);
        // The new codeplug's template holds a password, so the password warning follows the file
        // dialog and needs a Yes.
        driver->Answer(QMessageBox::Yes);   // its template holds a password
        Click("SaveAsToolButton");
        QCOMPARE(text("FileStatusLabel"), file);
        QCOMPARE(text("ModifiedStatusLabel"), QString());

        // An edit through the channels editor shows the mark; Save takes it away.
        Tabs()->setCurrentIndex(TAB_CHANNELS);
        TEditorPage* channels = form->Editor(TAB_CHANNELS);
        auto* list = channels->findChild<QAbstractItemView*>("ListView");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
        auto* colour = channels->findChild<QComboBox*>("ColourCodeComboBox");
        QTest::mouseClick(colour, Qt::LeftButton);
        QTRY_VERIFY(colour->view()->isVisible());
        // Picks entry 7, or 8 when 7 is already current, so Return always makes a real change that
        // sets the modified mark.
        colour->view()->setCurrentIndex(colour->view()->model()->index(colour->currentIndex() == 7 ? 8 : 7, 0));
        QTest::keyClick(colour->view(), Qt::Key_Return);
        QVERIFY(common->IsModified(0));
        QTRY_COMPARE(text("ModifiedStatusLabel"), QString("modified"));
        driver->Answer(QMessageBox::Yes);   // the password warning again
        Click("SaveToolButton");
        QVERIFY(!common->IsModified(0));
        QCOMPARE(text("ModifiedStatusLabel"), QString());
        // chopped(1) drops the caption's last character before the padded path is appended.
        QCOMPARE(form->windowTitle(), caption.chopped(1) + "   " + file + " ");   // the caption keeps its wording

        Click("Codeplug2ToolButton");
        QCOMPARE(text("SlotStatusLabel"), QString("Slot 2"));
        QCOMPARE(text("ModelStatusLabel"), QString("no codeplug"));
        QCOMPARE(text("FileStatusLabel"), QString());
        NewModel("UV390");
        QCOMPARE(text("ModelStatusLabel"), QString("MD-UV390, 832 KiB"));
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    // At the default size the channels editor's field panel shows all of its
    // frequency buttons without scrolling.
    void channelFieldPanelFitsTheDefaultWindow() {
        Start();
        form->resize(TMainForm::kDefaultSize);
        NewModel("UV380");   // the 832 KiB panel has the most rows
        Tabs()->setCurrentIndex(TAB_CHANNELS);
        TEditorPage* channels = form->Editor(TAB_CHANNELS);
        auto* list = channels->findChild<QAbstractItemView*>("ListView");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
        auto* panel = channels->findChild<QWidget*>("ChannelFieldPanel");
        // The panel's grandparent is the scroll area: the panel sits in its viewport.
        auto* scroll = qobject_cast<QAbstractScrollArea*>(panel->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QTRY_COMPARE(form->size(), TMainForm::kDefaultSize);
        QTest::qWait(50);
        const QRect viewport = scroll->viewport()->rect();
        for (const char* name : {"CopyRxFreqToTxFreqBitBtn", "CopyTxFreqToRxFreqBitBtn", "SwapRxTxFreqsBitBtn",
                                 "TxFrequencyEdit", "RxFrequencyEdit"}) {
            auto* w = panel->findChild<QWidget*>(name);
            QVERIFY2(w->isVisible(), name);
            // The widget's rectangle in viewport coordinates, so a widget only reachable by
            // scrolling falls outside the viewport's rectangle.
            const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(viewport.contains(shown), qPrintable(QString("%1 at %2,%3 %4x%5 outside %6 wide").arg(name)
                         .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height()).arg(viewport.width())));
        }
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    // A tab hidden for the model is reached by no key, wheel or remembered index.
    void hiddenTabCannotBeReached() {
        Start();
        NewModel("MD380");
        QVERIFY(!Tabs()->isTabVisible(TAB_VFO));
        QTabBar* bar = Tabs()->tabBar();
        // Sends a synthetic wheel event at the current tab's centre. A delta of -120 is one notch
        // down, moving to the next tab; +120 moves to the previous one.
        auto wheel = [bar](int delta) {
            const QPointF at = bar->tabRect(bar->currentIndex()).center();
            QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &event);
        };

        Tabs()->setCurrentIndex(TAB_GPS);
        bar->setFocus();
        // From GPS, Right would reach the hidden VFO tab, so the current tab stays on GPS. Three
        // wheel notches down do the same.
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(Tabs()->currentIndex(), int(TAB_GPS));
        for (int i = 0; i < 3; ++i) wheel(-120);
        QCOMPARE(Tabs()->currentIndex(), int(TAB_GPS));
        // Ctrl+Tab wraps past the hidden last tab to Basic. Left on Basic does not wrap.
        QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(Tabs()->currentIndex(), int(TAB_BASIC));
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(Tabs()->currentIndex(), int(TAB_BASIC));
        Tabs()->setCurrentIndex(TAB_GPS);
        QTest::keyClick(bar, Qt::Key_Left);
        // From GPS, Left gives DTMF and a wheel notch up gives Channels, the two shown tabs before
        // it.
        QCOMPARE(Tabs()->currentIndex(), int(TAB_DTMF));
        wheel(120);
        QCOMPARE(Tabs()->currentIndex(), int(TAB_CHANNELS));

        // Leaving a UV380 on its VFO tab for the MD380 leaves the VFO tab.
        Click("Codeplug2ToolButton");
        NewModel("UV380");
        Tabs()->setCurrentIndex(TAB_VFO);
        // The first slot's model hides the VFO tab, so switching to it moves the current tab to a
        // shown one.
        Click("Codeplug1ToolButton");
        QVERIFY(Tabs()->isTabVisible(Tabs()->currentIndex()));
        QVERIFY(Tabs()->currentIndex() != TAB_VFO);
        // Two Yes answers: both slots hold unsaved codeplugs when the window closes.
        driver->Answer(QMessageBox::Yes);
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    // The tab control alone, with a hidden tab in the middle and at the end.
    void tabControlSkipsHiddenTabs() {
        TMainPageControl tabs;
        for (int i = 0; i < 12; ++i) tabs.AddPage(new QWidget, QString("Tab number %1").arg(i));
        tabs.resize(400, 200);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QTabBar* bar = tabs.tabBar();
        tabs.setCurrentIndex(10);
        // Hiding the current tab moves the selection to the nearest shown tab before it, 9.
        tabs.SetTabShown(10, false);   // current: moves to a shown tab
        tabs.SetTabShown(11, false);
        QCOMPARE(tabs.currentIndex(), 9);
        QVERIFY(!tabs.isTabVisible(10) && !tabs.isTabVisible(11));

        // Setting a hidden index is refused and the current tab stays at 9.
        tabs.setCurrentIndex(10);   // as a remembered index would
        QCOMPARE(tabs.currentIndex(), 9);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(tabs.currentIndex(), 9);
        // Right on the last shown tab stays there, while Ctrl+Tab wraps to the first tab.
        QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs.currentIndex(), 0);

        // With 11 shown again, tab 10 is hidden between two shown tabs, and every way of moving
        // steps over it.
        tabs.SetTabShown(11, true);   // 10 hidden between shown tabs
        QVERIFY(tabs.isTabVisible(11));
        tabs.setCurrentIndex(9);
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(tabs.currentIndex(), 11);
        QTest::keyClick(bar, Qt::Key_Left);
        QCOMPARE(tabs.currentIndex(), 9);
        QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs.currentIndex(), 11);
        QTest::keyClick(bar, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs.currentIndex(), 9);
        const QPointF at = bar->tabRect(9).center();
        QWheelEvent down(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &down);
        QCOMPARE(tabs.currentIndex(), 11);
        // Hiding a tab keeps its page in the control, parented as before.
        QVERIFY(tabs.widget(10)->parentWidget());   // the page itself is kept
        QCOMPARE(tabs.IsTabShown(10), false);
        QCOMPARE(tabs.IsTabShown(11), true);
    }

    void rememberedIndexOfAHiddenTabIsNotRestored() {
        const QString file = Path("md380.rdt");
        MakeCodeplugFile(file, MODEL_MD380);
        // The remembered index 15 is the VFO tab, hidden for the loaded model.
        Start(QString("[CodePlug]\nFile0=%1\n[Misc]\nTab=15\n").arg(file).toUtf8());
        // Either of two models is accepted, since both lack the VFO tab.
        QVERIFY(common->Current().model == MODEL_MD380 || common->Current().model == MODEL_MD390);
        QVERIFY(!Tabs()->isTabVisible(TAB_VFO));
        QVERIFY2(Tabs()->currentIndex() != TAB_VFO, "the hidden VFO tab is shown");
        QVERIFY(Tabs()->isTabVisible(Tabs()->currentIndex()));
        QVERIFY(Tabs()->currentWidget()->isVisible());
    }

    void acceleratorsRunTheButtons() {
        Start();
        // The offscreen platform has no window manager to give the focus back
        // after a modal window closed.
        auto activate = [this] {
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        };
        driver->ChooseModel(0, false);
        // Alt+N opens the model chooser. Cancel leaves the slot empty; QTRY waits until the answer
        // has been used.
        QTest::keyClick(form.get(), Qt::Key_N, Qt::AltModifier);   // "&New" asks for the model
        QTRY_VERIFY(driver->Done());
        QVERIFY(common->Current().Empty());
        activate();
        driver->ChooseModel(0);
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);   // so does Ctrl+N
        QTRY_COMPARE(common->Current().model, int(MODEL_MD380));
        activate();
        driver->Answer(QMessageBox::No);
        // Alt+X runs the exit sequence, whose question No answers, so the window stays.
        QTest::keyClick(form.get(), Qt::Key_X, Qt::AltModifier);   // "E&xit" asks for the unsaved slot
        QTRY_COMPARE(driver->boxes.size(), size_t(1));
        QCOMPARE(driver->boxes[0].text, QString("Unsaved code plug 1 (MD380, not saved yet). \n\nDiscard it ? "));
        QVERIFY(form->isVisible());
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    void busyRadioKeepsTheWindowOpen() {
        Start();
        NewModel("MD390");
        bool busy = true;
        // Replaces the form's busy check with one that reads the local flag, so the test switches
        // the busy state without a radio.
        form->radioTransferInProgress = [&busy] { return busy; };
        driver->Answer(QMessageBox::Ok);
        // While busy, close is refused with a single information box and no unsaved question, yet
        // the settings file has still been written.
        QVERIFY(!form->close());
        QCOMPARE(driver->boxes.size(), size_t(1));   // no unsaved question while busy
        QCOMPARE(driver->boxes[0].text, QString("Currently busy reading/writing with the radio. "));
        QCOMPARE(driver->boxes[0].icon, QMessageBox::Information);
        QVERIFY(QFile::exists(iniPath));

        busy = false;
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    // Save without a codeplug says so; on a codeplug never saved it is Save As.
    void saveOnANewCodeplugOpensSaveAs() {
        Start();
        QVERIFY(!Get("SaveToolButton")->isEnabled());
        driver->Answer(QMessageBox::Ok);
        // Called directly because the Save button is disabled on an empty slot.
        form->SaveCodeplug();
        QCOMPARE(driver->boxes.back().text, QString("No codeplug to save"));
        QCOMPARE(driver->boxes.back().icon, QMessageBox::Critical);

        NewModel("UV380");
        QVERIFY(!Get("ReloadToolButton")->isEnabled());
        // The typed name has no extension, so it is saved as first.rdt.
        driver->ChooseFile(Path("first"));
        Click("SaveToolButton");
        QTRY_VERIFY(driver->Done());
        // Still one box, the earlier error. Save on a never-saved codeplug opens the file dialog,
        // with no message first.
        QCOMPARE(driver->boxes.size(), size_t(1));   // no box, the dialog instead
        QCOMPARE(QString::fromStdString(common->Current().fileName), Path("first.rdt"));
        // The file is checked against a fixed byte count.
        QCOMPARE(QFileInfo(Path("first.rdt")).size(), qint64(852533));
        QVERIFY(!common->IsModified(0));
        QVERIFY(Get("ReloadToolButton")->isEnabled());

        // The quit question names the file of the slot it asks about.
        common->Current().image[1000] ^= 0x01;
        driver->Answer(QMessageBox::No);
        QVERIFY(!form->close());
        QCOMPARE(driver->boxes.back().text, QString("Unsaved code plug 1 (MD-UV380, first.rdt). \n\nDiscard it ? "));
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    void saveAsAppliesTheRdtNameRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        // An extension other than .rdt, in any letter case, gets .rdt appended. A name already
        // ending in .RDT is kept, while .rdt in the middle, as in a.rdt.bak, does not count.
        QTest::newRow("name") << "name" << "name.rdt";
        QTest::newRow("name.RDT") << "name.RDT" << "name.RDT";
        QTest::newRow("a.rdt.bak") << "a.rdt.bak" << "a.rdt.bak.rdt";
    }
    void saveAsAppliesTheRdtNameRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        Start();
        NewModel("UV380");
        driver->ChooseFile(Path(chosen));
        Click("SaveAsToolButton");
        const QString expected = Path(saved);
        QVERIFY2(QFile::exists(expected), qPrintable(expected));
        QCOMPARE(QFileInfo(expected).size(), qint64(852533));
        QCOMPARE(QString::fromStdString(common->Current().fileName), expected);
        QVERIFY(!common->IsModified(0));
        QVERIFY(form->windowTitle().endsWith("   " + expected + " "));
        QCOMPARE(Get("Codeplug1ToolButton")->toolTip(), expected);
        // The codeplug folder follows the folder of the last save.
        QCOMPARE(form->CodeplugFolder(), dir->path());

        // A named codeplug saves with Save, quietly.
        common->Current().image[1000] ^= 0x01;
        QVERIFY(common->IsModified(0));
        Click("SaveToolButton");
        QVERIFY(!common->IsModified(0));
        QVERIFY(driver->boxes.empty());
        QVERIFY(form->close());
        QCOMPARE(Ini().String("CodePlug", "File0", ""), expected);
    }

    void passwordWarningCanStopTheSave() {
        Start();
        NewModel("MD380");   // its template holds a radio programming password
        driver->ChooseFile(Path("pw"));
        // No to the password warning stops the save: no file is written, and the slot stays
        // without a name.
        driver->Answer(QMessageBox::No);
        Click("SaveAsToolButton");
        QCOMPARE(driver->boxes.size(), size_t(1));
        QVERIFY(driver->boxes[0].text.startsWith("This code plug has passwords set (General Tab)."));
        QCOMPARE(driver->boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(driver->boxes[0].defaultButton, QMessageBox::No);
        QCOMPARE(driver->boxes[0].beepsBefore, size_t(1));
        QVERIFY(!QFile::exists(Path("pw.rdt")));
        QVERIFY(common->Current().fileName.empty());
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    void openAndReload() {
        const QString file = Path("plug.rdt");
        MakeCodeplugFile(file, MODEL_UV390);
        QFile bad(Path("short.rdt"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // A file of 1000 bytes, used to make opening fail.
        bad.write(QByteArray(1000, 'x'));
        bad.close();

        Start();
        // Tab 5 is selected first to show that a successful open returns to the Basic tab.
        Tabs()->setCurrentIndex(5);
        driver->ChooseFile(file);
        Click("OpenToolButton");
        QCOMPARE(common->Current().model, int(MODEL_UV390));
        QVERIFY(!common->IsModified(0));
        QVERIFY(Tabs()->isVisible());
        QCOMPARE(Tabs()->currentIndex(), 0);   // Basic after opening
        QVERIFY(Get("ReloadToolButton")->isEnabled());

        // A failed open reports with the library's wording and keeps the slot.
        driver->ChooseFile(bad.fileName());
        driver->Answer(QMessageBox::Ok);
        Click("OpenToolButton");
        QCOMPARE(driver->boxes.back().text, "Code plug file size error ..\n\n" + bad.fileName());
        QCOMPARE(driver->boxes.back().icon, QMessageBox::Critical);
        // The failed open keeps the codeplug already in the slot, with its file name.
        QCOMPARE(QString::fromStdString(common->Current().fileName), file);

        const uint8_t before = common->Current().image[2000];
        common->Current().image[2000] ^= 0xFF;
        // Reload over a modified codeplug asks first. No keeps the change; Yes rereads the file
        // and restores the byte.
        driver->Answer(QMessageBox::No);
        Click("ReloadToolButton");
        QVERIFY(common->IsModified(0));
        driver->Answer(QMessageBox::Yes);
        Click("ReloadToolButton");
        QCOMPARE(common->Current().image[2000], before);
        QVERIFY(!common->IsModified(0));
        QCOMPARE(driver->boxes.back().text, kUnsaved);
    }

    // The CSV dialogs start in the folder of the last CSV file, across runs.
    void csvDialogsStartInTheLastCsvFolder() {
        QVERIFY(QDir(dir->path()).mkpath("lists/old"));
        QVERIFY(QDir(dir->path()).mkpath("lists/new"));
        const QString oldFolder = Path("lists/old"), newFolder = Path("lists/new");
        Start(QString("[FileDir]\nCsvPath=%1\n").arg(oldFolder).toUtf8());
        NewModel("UV380");
        Tabs()->setCurrentIndex(TAB_CHANNELS);
        QString shownFolder;
        // Notes the folder the export dialog opened in, then steers it to another folder. The bare
        // name "channels" is saved as channels.csv.
        driver->Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            shownFolder = dialog->directory().absolutePath();
            dialog->setDirectory(newFolder);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("channels");
            static_cast<QDialog*>(dialog)->accept();
        });
        driver->Answer(QMessageBox::Ok);   // "Exported 1 channel too .. "
        QTest::mouseClick(form->Editor(TAB_CHANNELS)->findChild<QPushButton*>("ExportBitBtn"), Qt::LeftButton);
        QCOMPARE(shownFolder, oldFolder);
        QVERIFY(QFile::exists(newFolder + "/channels.csv"));
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
        // The folder of the last CSV file replaces the remembered one on close.
        QCOMPARE(Ini().String("FileDir", "CsvPath", ""), newFolder);

        // The next run starts the import there.
        form.reset();
        Start();
        NewModel("UV380");
        Tabs()->setCurrentIndex(TAB_CHANNELS);
        driver->Then([&](QWidget* w) {
            shownFolder = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
            w->close();
        });
        QTest::mouseClick(form->Editor(TAB_CHANNELS)->findChild<QPushButton*>("ImportBitBtn"), Qt::LeftButton);
        QCOMPARE(shownFolder, newFolder);
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    void closingASlotDropsItsFileKey() {
        const QString one = Path("one.rdt"), two = Path("two.rdt");
        MakeCodeplugFile(one, MODEL_UV390);
        MakeCodeplugFile(two, MODEL_MD2017);
        Start(QString("[CodePlug]\nFile0=%1\nFile1=%2\n").arg(one, two).toUtf8());
        QCOMPARE(common->Slot(0)->model, int(MODEL_UV390));
        QCOMPARE(common->Slot(1)->model, int(MODEL_MD2017));
        QVERIFY(Tabs()->isVisible());

        Click("Codeplug2ToolButton");
        Click("CloseToolButton");   // unmodified: no question
        QVERIFY(common->Slot(1)->Empty());
        // Closing the slot removes its File key from the settings file at once, before the window
        // closes.
        QVERIFY(!Ini().Value("CodePlug", "File1"));   // written at once
        QVERIFY(form->close());
        QCOMPARE(Ini().String("CodePlug", "File0", ""), one);
        QVERIFY(!Ini().Value("CodePlug", "File1"));
        QVERIFY(driver->boxes.empty());
    }

    void captionShowsVersionWithFullStopsWhateverTheDecimalSign() {
        Start("[Misc]\nDecimapPoint=.\n");
        // The version is split and rejoined with full stops, so the caption check does not depend
        // on the chosen decimal sign.
        const QStringList v = QString(QM_VERSION).split('.');
        MenuAction("SettingsMenu", "Show decimal sign as a Comma 0,00")->trigger();
        QCOMPARE(common->decimalSign, ',');
        // Besides the version, the caption holds the build date in the C __DATE__ form (month
        // abbreviation, space-padded day, year), then the time, with three-space gaps.
        const QRegularExpression caption(
            "^Quillmere v" + QRegularExpression::escape(v.join('.')) + " by Tobrin   compiled [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} "
            "[0-9]{2}:[0-9]{2}:[0-9]{2}   $");
        QVERIFY2(caption.match(form->windowTitle()).hasMatch(), qPrintable(form->windowTitle()));
        QCOMPARE(Ini().String("Misc", "DecimapPoint", ""), QString(","));
        // The settings window follows without being shown.
        QVERIFY(form->SettingsForm()->findChild<QCheckBox*>("DPToggleSwitch")->isChecked());
        QVERIFY(!form->SettingsForm()->isVisible());

        MenuAction("SettingsMenu", "Show decimal sign as a Full Stop 0.00")->trigger();
        QVERIFY(form->windowTitle().startsWith("Quillmere v" + v.join('.') + " by Tobrin"));
        QCOMPARE(Ini().String("Misc", "DecimapPoint", ""), QString("."));
    }

    void decimalSwitchRedrawsTheFrequencies() {
        Start("[Misc]\nDecimapPoint=.\n");
        NewModel("UV380");
        Tabs()->setCurrentIndex(15);   // VFO
        auto* rx = form->Editor(15)->findChild<QLineEdit*>("RxFrequencyEdit");
        QVERIFY(rx);
        QVERIFY2(rx->text().contains('.'), qPrintable(rx->text()));
        Click("SettingsToolButton");
        form->SettingsForm()->findChild<QCheckBox*>("DPToggleSwitch")->click();
        QTRY_VERIFY2(rx->text().contains(','), qPrintable(rx->text()));
        QVERIFY(!rx->text().contains('.'));
        QCOMPARE(Ini().String("Misc", "DecimapPoint", ""), QString(","));
        driver->Answer(QMessageBox::Yes);
        QVERIFY(form->close());
    }

    void toolBarOffersTheSettings() {
        Start();
        auto* bar = Get<QToolBar>("ToolBar");
        // A double-click on an empty part of the tool bar, 200 pixels from its right end, opens
        // the settings window.
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 200, bar->height() / 2));
        QVERIFY(form->SettingsForm()->isVisible());
        form->SettingsForm()->hide();

        // A context-menu event on the tool bar shows the settings menu.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(bar, &menuEvent);
        auto* menu = Get<QMenu>("SettingsMenu");
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(MenuAction("SettingsMenu", "Warning beep")->isChecked());
        QVERIFY(!QFile::exists(iniPath));
        // Even Cancel writes the settings file. It is then removed to show that Settings window
        // writes it too.
        MenuAction("SettingsMenu", "Cancel")->trigger();   // writes the settings file
        menu->hide();
        QVERIFY(QFile::exists(iniPath));
        QVERIFY(QFile::remove(iniPath));
        MenuAction("SettingsMenu", "Settings window")->trigger();
        QVERIFY(form->SettingsForm()->isVisible());
        QVERIFY(QFile::exists(iniPath));   // so does every other item
    }

    void settingsWindowLabelsAndEscape() {
        Start();
        Click("SettingsToolButton");
        TSettingsForm* settings = form->SettingsForm();
        QVERIFY(settings->isVisible());
        QVERIFY(settings->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(settings->minimumHeight(), 200);
        QCOMPARE(settings->maximumHeight(), 1000);
        QStringList labels;
        for (QLabel* label : settings->findChildren<QLabel*>()) labels << label->text();
        for (const QString text : {"GUI style ", "Warning beep ", "Preferred decimal point "})
            QVERIFY2(labels.contains(text), qPrintable(text));
        auto* close = settings->findChild<QPushButton*>("CloseBitBtn");
        QCOMPARE(close->text(), QString("Close"));
        QCOMPARE(close->toolTip(), QString("Close this window"));

        // Escape hides the window without announcing a change.
        QTest::keyClick(settings, Qt::Key_Escape);
        QVERIFY(!settings->isVisible());
        QTest::qWait(50);
        QVERIFY(!QFile::exists(iniPath));
        // Close announces one: the main window writes the file.
        Click("SettingsToolButton");
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!settings->isVisible());
        QTRY_VERIFY(QFile::exists(iniPath));
    }

    void settingsWindowChangesThePreferences() {
        Start("[Misc]\nDecimapPoint=.\nStyle=Windows\n");
        Click("SettingsToolButton");
        TSettingsForm* settings = form->SettingsForm();
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->windowTitle(), QString("Settings"));
        // The window opens 476 pixels wide.
        QCOMPARE(settings->width(), 476);

        auto* dp = settings->findChild<QCheckBox*>("DPToggleSwitch");
        QCOMPARE(dp->text(), QString("Full stop"));
        dp->click();
        QCOMPARE(common->decimalSign, ',');
        QCOMPARE(dp->text(), QString("Comma"));
        QTRY_COMPARE(Ini().String("Misc", "DecimapPoint", ""), QString(","));
        // The caption's version keeps its full stops with a comma chosen.
        QVERIFY(form->windowTitle().contains(" v" + QString(QM_VERSION) + " "));   // a version keeps its full stops

        auto* beep = settings->findChild<QCheckBox*>("WarningBeepToggleSwitch");
        QVERIFY(beep->isChecked());
        beep->click();
        QVERIFY(!ui->warningBeepOn);
        QVERIFY(ui->beeps.empty());
        QTRY_COMPARE(Ini().String("Misc", "WarningBeep", ""), QString("0"));
        // No beep while switching off; exactly one 440 Hz, 100 ms tone when switching back on.
        beep->click();
        QVERIFY(ui->warningBeepOn);
        QCOMPARE(ui->beeps, (std::vector<std::pair<int, int>>{{440, 100}}));   // one beep when switched on

        auto* styles = settings->findChild<QListWidget*>("GUIStyleListBox");
        QStringList names;
        for (int i = 0; i < styles->count(); ++i) names << styles->item(i)->text();
        QVERIFY(names.contains(ThemeManager::kDarkTheme));
        QStringList sorted = names;
        sorted.sort(Qt::CaseInsensitive);
        // The theme list is sorted without regard to letter case.
        QCOMPARE(names, sorted);
        QCOMPARE(styles->currentItem()->text(), QString("Windows"));
        QListWidgetItem* dark = styles->findItems(ThemeManager::kDarkTheme, Qt::MatchExactly).first();
        QTest::mouseClick(styles->viewport(), Qt::LeftButton, {}, styles->visualItemRect(dark).center());
        QCOMPARE(ThemeManager::ActiveThemeName(), ThemeManager::kDarkTheme);
        QTRY_COMPARE(Ini().String("Misc", "Style", ""), ThemeManager::kDarkTheme);

        // From the keyboard: move to a theme and press Enter.
        styles->setFocus();
        // Moving the current item with a key only selects it. Return applies the theme and leaves
        // the window open.
        QTest::keyClick(styles, Qt::Key_Up);   // the theme above "Fusion Dark"
        QVERIFY(styles->currentItem()->text() != ThemeManager::kDarkTheme);
        const QString above = styles->currentItem()->text();
        QCOMPARE(ThemeManager::ActiveThemeName(), ThemeManager::kDarkTheme);   // moving alone changes nothing
        QTest::keyClick(styles, Qt::Key_Return);
        QCOMPARE(ThemeManager::ActiveThemeName(), above);
        QVERIFY(settings->isVisible());   // Enter did not close the window
        QTest::mouseClick(styles->viewport(), Qt::LeftButton, {}, styles->visualItemRect(dark).center());
        QCOMPARE(ThemeManager::ActiveThemeName(), ThemeManager::kDarkTheme);

        QTest::mouseClick(settings->findChild<QPushButton*>("CloseBitBtn"), Qt::LeftButton);
        QVERIFY(!settings->isVisible());
        QVERIFY(form->close());

        // The next start restores the look.
        ThemeManager::ApplyTheme("Windows");
        form.reset();
        Start();
        QCOMPARE(ThemeManager::ActiveThemeName(), ThemeManager::kDarkTheme);
        QCOMPARE(common->decimalSign, ',');
        // The light theme is restored for later tests.
        ThemeManager::ApplyTheme("Fusion");
    }

    void ctrlZInTheChannelsEditorTakesBackADelete() {
        MakeChannelFile(Path("channels.rdt"));
        Start();
        // Loaded straight into slot 0, then selected so the window shows it, unmodified and with
        // an empty history.
        QVERIFY(common->LoadCodeplugFile(0, Path("channels.rdt").toStdString(), false) == 0);
        form->SelectSlot(0);
        QVERIFY(!common->IsModified(0));
        QVERIFY(!Get("UndoToolButton")->isEnabled());
        QCOMPARE(Get("UndoToolButton")->toolTip(), QString("Undo"));
        Tabs()->setCurrentIndex(TAB_CHANNELS);
        auto* editor = qobject_cast<TChannelsForm*>(form->Editor(TAB_CHANNELS));
        QVERIFY(editor);
        auto* list = editor->findChild<QTableView*>("ListView");   // every list editor has one
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        const std::vector<uint8_t> saved = common->Current().image;
        // The i-th member of the first zone, read as a little-endian 16-bit number at byte 32 plus
        // two per member.
        auto zoneMember = [this](int i) { return GetLE16(common->Current().views.zones[0].b + 32 + 2 * i); };

        auto clickRow = [list](int row, Qt::KeyboardModifiers mods = {}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(list->model()->index(row, 2)).center());
        };
        clickRow(1);
        // A click on row 1 and a Shift-click on row 3 select rows 1 to 3, channels Ch2 to Ch4.
        clickRow(3, Qt::ShiftModifier);
        // One question per deleted channel that a zone uses, Ch4 first and then Ch2.
        driver->Answer(QMessageBox::Yes);   // "Ch4" is used in a zone
        driver->Answer(QMessageBox::Yes);   // so is "Ch2"
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->model()->rowCount(), 2);
        // The deleted channel is also removed from the zone, leaving its first member 0.
        QCOMPARE(zoneMember(0), uint16_t(0));
        QVERIFY(common->IsModified(0));
        QVERIFY(Get("UndoToolButton")->isEnabled());
        QCOMPARE(Get("UndoToolButton")->toolTip(), QString("Undo delete 3 channels"));

        // The questions' boxes have closed: the window is active again.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        // Undo restores the image byte for byte, and with it the unmodified state and the
        // selection of rows 1 to 3.
        QVERIFY(common->Current().image == saved);
        QCOMPARE(list->model()->rowCount(), 5);
        QCOMPARE(list->model()->index(1, 2).data().toString(), QString("Ch2"));
        QCOMPARE(editor->SelectedRows(), (std::vector<int>{1, 2, 3}));
        QCOMPARE(zoneMember(0), uint16_t(2));
        QCOMPARE(zoneMember(1), uint16_t(4));
        QVERIFY(!common->IsModified(0));
        QVERIFY(!Get("UndoToolButton")->isEnabled());
        QCOMPARE(Get("RedoToolButton")->toolTip(), QString("Redo delete 3 channels"));

        // Both redo keys; then undo from another tab brings the channels forward.
        QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(list->model()->rowCount(), 2);
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(list->model()->rowCount(), 2);
        // Undo from another tab switches back to the channels page where the step was made.
        Tabs()->setCurrentIndex(TAB_BASIC);
        Click("UndoToolButton");
        QCOMPARE(Tabs()->currentIndex(), int(TAB_CHANNELS));
        QCOMPARE(list->model()->rowCount(), 5);

        // The editor's pop-up menu offers the same commands.
        QMenu* menu = editor->ShowPopupMenu(list->mapToGlobal(QPoint(5, 5)));
        auto* redo = menu->findChild<QAction*>("RedoMenuItem");
        QVERIFY(redo && redo->isEnabled());
        QCOMPARE(redo->text(), QString("Redo delete 3 channels"));
        redo->trigger();
        QCOMPARE(list->model()->rowCount(), 2);
        menu->close();

        // Reload starts the history afresh (after the discard question).
        driver->Answer(QMessageBox::Yes);
        Click("ReloadToolButton");
        QCOMPARE(list->model()->rowCount(), 5);
        QVERIFY(!Get("UndoToolButton")->isEnabled());
        QVERIFY(!Get("RedoToolButton")->isEnabled());
    }

    // A settings page names its steps' place: undoing a change made there
    // from another tab brings that page forward, showing the value restored.
    void undoOfASettingsChangeBringsItsPageForward() {
        MakeChannelFile(Path("channels.rdt"));
        Start();
        QVERIFY(common->LoadCodeplugFile(0, Path("channels.rdt").toStdString(), false) == 0);
        form->SelectSlot(0);
        Tabs()->setCurrentIndex(TAB_GENERAL);
        auto* vox = form->Editor(TAB_GENERAL)->findChild<QComboBox*>("VOXSensitivityComboBox");
        QVERIFY(vox);
        QTRY_VERIFY(vox->isVisible());
        const std::vector<uint8_t> before = common->Current().image;
        const int old = vox->currentIndex();
        // Moves down one entry, or up when the current entry is the last, so the value always
        // changes.
        QTest::keyClick(vox, old + 1 < vox->count() ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(common->Current().image != before);
        QVERIFY(Get("UndoToolButton")->isEnabled());

        Tabs()->setCurrentIndex(TAB_CHANNELS);
        Click("UndoToolButton");
        // Undo from the channels tab brings the settings page forward and restores both the image
        // and the shown value.
        QCOMPARE(Tabs()->currentIndex(), int(TAB_GENERAL));
        QVERIFY(common->Current().image == before);
        QCOMPARE(vox->currentIndex(), old);
    }
};

QM_WIDGET_TEST(TestMainForm)
#include "test_main_form.moc"

