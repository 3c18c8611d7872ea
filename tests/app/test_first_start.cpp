// A first start as a new user meets it: the start page of an empty slot with
// its buttons and recent files, the Open button's drop-down, the files given
// on the command line, the default window on a full-HD and a laptop desktop,
// and the window coming back where it was closed.
#include <functional>
#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include "app/command_line.h"
#include "app/editor_factory.h"
#include "app/gui_user_interface.h"
#include "settings_file/ini_file.h"
#include "app/main_form.h"
#include "app/start_page.h"
#include "codeplug/codeplug.h"
#include "codeplug/radio_model.h"
#include "editors/common/editor_page.h"
#include "quiet_ui.h"
#include "tests/support/widget_test_main.h"

namespace {

// Answers the next modal windows in order and records what each one was.
class RecordingModalAnswers : public QObject {
public:
    RecordingModalAnswers() {
        connect(&timer, &QTimer::timeout, this, &RecordingModalAnswers::Poll);
        timer.start(5);
    }
    void Then(std::function<void(QWidget*)> action) { plan.push_back(std::move(action)); }
    void ChooseFile(const QString& path) {
        Then([path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(path).fileName());
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    QStringList seen;   // message box texts, or the object names of other windows

private:
    void Poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activePopupWidget();
        if (!w || w->property("answered").toBool()) return;
        w->setProperty("answered", true);
        auto* box = qobject_cast<QMessageBox*>(w);
        seen << (box ? box->text() : w->objectName());
        auto action = plan.empty() ? std::function<void(QWidget*)>([](QWidget* x) { x->close(); }) : plan.front();
        if (!plan.empty()) plan.erase(plan.begin());
        QPointer<QWidget> guard(w);
        QTimer::singleShot(0, w, [action, guard] {
            if (guard) action(guard);
        });
    }
    QTimer timer;
    std::vector<std::function<void(QWidget*)>> plan;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestFirstStart : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TQuietUi> ui;
    std::unique_ptr<CCommon> common;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<RecordingModalAnswers> answers;
    QString iniPath;

    void Start(const QByteArray& iniText = {}) {
        if (!iniText.isNull()) WriteFile(iniPath, iniText);
        form.reset();
        common = std::make_unique<CCommon>(ui.get());
        form = std::make_unique<TMainForm>(*common, *ui, iniPath);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY(form->StartedUp());
    }
    template <class T = QPushButton> T* Get(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    QTabWidget* Tabs() { return Get<QTabWidget>("MainPageControl"); }
    QWidget* Page() { return Get<QWidget>("StartPage"); }
    QString Path(const QString& name) { return dir->filePath(name); }
    void MakeCodeplugFile(const QString& path, int model) {
        CScriptedUserInterface yes(true);
        CCommon c(&yes);
        QVERIFY(c.NewCodeplug(model));
        QVERIFY(c.SaveCodeplugFile(0, path.toStdString()) == 0);
        // Saved once more after loading, so that it loads unmodified.
        QVERIFY(c.LoadCodeplugFile(1, path.toStdString(), false) == 0);
        QVERIFY(c.SaveCodeplugFile(1, path.toStdString()) == 0);
    }
    void ClickRecent(int row) {
        auto* list = Get<QListWidget>("RecentFilesListView");
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        iniPath = dir->filePath("quillmere.ini");
        ui = std::make_unique<TQuietUi>();
        answers = std::make_unique<RecordingModalAnswers>();
    }
    void cleanup() {
        if (form) {
            for (int i = 0; i < CCommon::kSlotCount; ++i) common->MarkSaved(i);
            form->close();
        }
        form.reset();
        common.reset();
        answers.reset();
    }

    void eachButtonOfTheStartPageDoesItsJob() {
        Start();
        QVERIFY(Page()->isVisible());
        QVERIFY(!Tabs()->isVisible());

        // New, with the model chosen beside it by the keyboard: MD380 -> MD390 -> MD-UV380.
        auto* models = Get<QComboBox>("StartModelComboBox");
        models->setFocus();
        QTest::keyClick(models, Qt::Key_Down);
        QTest::keyClick(models, Qt::Key_Down);
        QTest::mouseClick(Get("StartNewButton"), Qt::LeftButton);
        QCOMPARE(common->Current().model, int(MODEL_UV380));
        QVERIFY(Tabs()->isVisible());
        QVERIFY(!Page()->isVisible());
        QVERIFY(Get<QToolButton>("Codeplug1ToolButton")->font().bold());

        // Slot 2 is empty: its start page opens a file into it.
        const QString file = Path("md390.rdt");
        MakeCodeplugFile(file, MODEL_MD390);
        QTest::mouseClick(Get<QToolButton>("Codeplug2ToolButton"), Qt::LeftButton);
        QVERIFY(Page()->isVisible());
        answers->ChooseFile(file);
        QTest::mouseClick(Get("StartOpenButton"), Qt::LeftButton);
        QCOMPARE(common->currentSlot, 1);
        QCOMPARE(common->Current().model, int(MODEL_MD390));
        QCOMPARE(Get<QToolButton>("Codeplug2ToolButton")->toolTip(), file);
        QCOMPARE(form->RecentFiles(), QStringList{file});
        QVERIFY(!Page()->isVisible());

        // Slot 3: Read from a radio opens the programming window for this slot.
        QTest::mouseClick(Get<QToolButton>("Codeplug3ToolButton"), Qt::LeftButton);
        QWidget* programming = nullptr;
        answers->Then([&programming](QWidget* w) {
            programming = w;
            w->close();
        });
        QTest::mouseClick(Get("StartReadButton"), Qt::LeftButton);
        QVERIFY(programming);
        QCOMPARE(programming->metaObject()->className(), "TProgramRadioForm");
        QVERIFY(common->Slot(2)->Empty());
    }

    void recentFilesOpenIntoTheSlotAndMissingOnesAreRefused() {
        const QString present = Path("present.rdt"), gone = Path("gone.rdt");
        MakeCodeplugFile(present, MODEL_UV390);
        Start(QString("[CodePlug]\nSelected=1\n[Recent]\nFile0=%1\nFile1=%2\n").arg(gone, present).toUtf8());
        auto* list = Get<QListWidget>("RecentFilesListView");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->toolTip(), MissingFileHint(gone));
        QCOMPARE(list->item(0)->foreground().color(), list->palette().color(QPalette::Disabled, QPalette::Text));
        QCOMPARE(list->item(1)->toolTip(), present);

        // The Open button's arrow offers the same files; the missing one is greyed.
        auto* open = Get<QToolButton>("OpenToolButton");
        QMenu* menu = open->menu();
        QVERIFY(menu);
        QStringList offered;
        QList<bool> enabled;
        answers->Then([&](QWidget* w) {
            for (QAction* a : static_cast<QMenu*>(w)->actions()) offered << a->text(), enabled << a->isEnabled();
            w->close();
        });
        open->showMenu();
        QCOMPARE(offered, QStringList({gone, present}));
        QCOMPARE(enabled, QList<bool>({false, true}));

        // The missing file: a message, and nothing changes.
        answers->Then([](QWidget* w) { w->close(); });
        ClickRecent(0);
        QCOMPARE(answers->seen.last(), QString("The file \"%1\" no longer exists.").arg(gone));
        QVERIFY(common->Slot(1)->Empty());
        QCOMPARE(form->RecentFiles(), QStringList({gone, present}));
        QVERIFY(Page()->isVisible());

        // The present one opens into the current slot (2) and moves to the top.
        ClickRecent(1);
        QCOMPARE(common->currentSlot, 1);
        QCOMPARE(common->Slot(1)->model, int(MODEL_UV390));
        QVERIFY(common->Slot(0)->Empty());
        QCOMPARE(form->RecentFiles(), QStringList({present, gone}));

        // The list survives in the settings file.
        QVERIFY(form->close());
        const CIniFile ini = CIniFile::Load(iniPath);
        QCOMPARE(ini.String("Recent", "File0", ""), present);
        QCOMPARE(ini.String("Recent", "File1", ""), gone);
    }

    void recentFilesKeepTheLastTen() {
        Start();
        QStringList made;
        for (int i = 0; i < 12; ++i) {
            const QString file = Path(QString("f%1.rdt").arg(i));
            MakeCodeplugFile(file, MODEL_MD380);
            form->OpenRecentFile(file);
            made.prepend(file);
        }
        QCOMPARE(form->RecentFiles(), made.mid(0, 10));
        form->OpenRecentFile(made[5]);   // an old one comes back to the top, once
        QCOMPARE(form->RecentFiles().first(), made[5]);
        QCOMPARE(form->RecentFiles().count(made[5]), 1);
        QCOMPARE(form->RecentFiles().size(), 10);
    }

    void filesFromTheCommandLineGoIntoTheFreeSlots() {
        const QString remembered = Path("remembered.rdt");
        MakeCodeplugFile(remembered, MODEL_MD390);
        QStringList given;
        for (int i = 0; i < 4; ++i) {
            given << Path(QString("given%1.rdt").arg(i));
            MakeCodeplugFile(given.last(), i % 2 ? MODEL_UV390 : MODEL_MD380);
        }
        Start(QString("[CodePlug]\nSelected=0\nFile1=%1\n").arg(remembered).toUtf8());
        QCOMPARE(common->Slot(1)->model, int(MODEL_MD390));
        const t_command_line line = ParseCommandLine({given[0].toStdString(), given[1].toStdString(),
                                                      given[2].toStdString(), given[3].toStdString()});
        QVERIFY(line.error.empty() && !line.help && !line.version);
        QStringList files;
        for (const auto& f : line.files) files << QString::fromStdString(f);
        form->OpenFilesIntoFreeSlots(files);
        // Slots 1, 3 and 4 were free; the fourth file finds none.
        QCOMPARE(QString::fromStdString(common->Slot(0)->fileName), given[0]);
        QCOMPARE(QString::fromStdString(common->Slot(1)->fileName), remembered);
        QCOMPARE(QString::fromStdString(common->Slot(2)->fileName), given[1]);
        QCOMPARE(QString::fromStdString(common->Slot(3)->fileName), given[2]);
        QCOMPARE(answers->seen, QStringList{QString("No free slot for \"%1\": all four slots hold a codeplug.").arg(given[3])});
        QCOMPARE(common->currentSlot, 0);
        QVERIFY(Tabs()->isVisible());

        QVERIFY(ParseCommandLine({"--version"}).version);
        QVERIFY(ParseCommandLine({"-h"}).help);
        QCOMPARE(ParseCommandLine({"--frob"}).error, std::string("unknown option: --frob"));
        QCOMPARE(ParseCommandLine({"--", "--odd.rdt"}).files, std::vector<std::string>{"--odd.rdt"});
    }

    // A file nobody edited opens unmodified, whatever opening tidies in it:
    // one saved straight from New, of every model (the DM-1701's Basic tab
    // showing its serial number too), opened from the command line.
    void untouchedFilesOpenUnmodified_data() {
        QTest::addColumn<int>("model");
        for (int model = MODEL_MD380; model <= MODEL_DM1701; ++model)
            QTest::newRow(ModelDisplayName(model).c_str()) << model;
    }
    void untouchedFilesOpenUnmodified() {
        QFETCH(int, model);
        const QString file = Path("new.rdt");
        {
            CScriptedUserInterface yes(true);
            CCommon maker(&yes);
            QVERIFY(maker.NewCodeplug(model));
            QCOMPARE(maker.SaveCodeplugFile(0, file.toStdString()), 0);
        }
        Start();
        form->OpenFilesIntoFreeSlots({file});
        QVERIFY(!common->Current().Empty());
        QVERIFY(Tabs()->isVisible());
        QCOMPARE(Tabs()->currentIndex(), 0);   // the Basic tab, shown
        QVERIFY(!common->IsModified(0));
        QCOMPARE(Get<QLabel>("ModifiedStatusLabel")->text(), QString());
        QVERIFY(!Get<QToolButton>("UndoToolButton")->isEnabled());
        // Close asks nothing.
        QTest::mouseClick(Get<QToolButton>("CloseToolButton"), Qt::LeftButton);
        QVERIFY2(answers->seen.isEmpty(), qPrintable(answers->seen.join('|')));
        QVERIFY(common->Current().Empty());
    }

    // A file given on the command line that cannot be opened is named, with why.
    void commandLineFilesThatCannotBeOpenedAreNamed() {
        Start();
        const QString missing = Path("missing.rdt"), folder = Path("folder.rdt");
        QVERIFY(QDir(dir->path()).mkdir("folder.rdt"));
        form->OpenFilesIntoFreeSlots({missing, folder});
        QCOMPARE(answers->seen, QStringList({"Could not open the code plug file ..\n\n" + missing + "\n\nThe file does not exist.",
                                             "Could not open the code plug file ..\n\n" + folder + "\n\nIt is not a file."}));
        QVERIFY(common->Current().Empty());
        QVERIFY(Page()->isVisible());
    }

    // Installed, the program's own folder is no place for the user's files:
    // the dialogs start in the documents folder (the home folder without
    // one), then where the user last went for that kind of file.
    void fileDialogsStartInTheUsersFolders() {
        const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        const QString user = Path("home");
        QVERIFY(QDir().mkpath(user + "/Documents"));
        qputenv("HOME", user.toUtf8());
        qputenv("XDG_CONFIG_HOME", (user + "/.config").toUtf8());
        struct Restore {
            QByteArray home, config;
            ~Restore() {
                qputenv("HOME", home);
                if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
                else qputenv("XDG_CONFIG_HOME", config);
            }
        } restore{home, config};

        form.reset();
        common = std::make_unique<CCommon>(ui.get());
        common->programDirectory = Path("installed/bin").toStdString();   // not a folder the user may write
        form = std::make_unique<TMainForm>(*common, *ui, iniPath);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY(form->StartedUp());

        QString started;
        auto noteFolder = [&started](QWidget* w) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w)) started = dialog->directory().absolutePath();
            w->close();
        };
        answers->Then(noteFolder);
        QTest::mouseClick(Get<QToolButton>("OpenToolButton"), Qt::LeftButton);
        QCOMPARE(started, user + "/Documents");

        // The channel files too; without a documents folder, the home folder.
        QVERIFY(QDir(user + "/Documents").removeRecursively());
        QVERIFY(common->NewCodeplug(MODEL_UV390));
        form->SelectSlot(0);
        Tabs()->setCurrentIndex(TAB_CHANNELS);
        answers->Then(noteFolder);
        QTest::mouseClick(form->Editor(TAB_CHANNELS)->findChild<QPushButton*>("ImportBitBtn"), Qt::LeftButton);
        QCOMPARE(started, user);

        // Once a codeplug was saved somewhere, Open starts there.
        const QString saved = Path("plugs/mine.rdt");
        QVERIFY(QDir().mkpath(Path("plugs")));
        answers->ChooseFile(saved);
        QTest::mouseClick(Get<QToolButton>("SaveAsToolButton"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(saved));
        answers->Then(noteFolder);
        QTest::mouseClick(Get<QToolButton>("OpenToolButton"), Qt::LeftButton);
        QCOMPARE(started, Path("plugs"));
    }

    // Run once per desktop size (ctest gives the offscreen screen).
    void defaultWindowShowsOrReachesEveryTab() {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QString expected = qEnvironmentVariable("QM_EXPECTED_SCREEN");
        if (expected.isEmpty()) QSKIP("run by ctest with a configured screen");
        QCOMPARE(QString("%1x%2").arg(screen.width()).arg(screen.height()), expected);

        const QString uv = Path("uv.rdt"), md = Path("md.rdt");
        MakeCodeplugFile(uv, MODEL_UV390);
        MakeCodeplugFile(md, MODEL_UV380);
        Start(QString("[CodePlug]\nFile0=%1\nFile1=%2\n").arg(uv, md).toUtf8());
        QVERIFY(form->frameGeometry().width() <= screen.width());
        QTabBar* bar = Tabs()->tabBar();
        QCOMPARE(bar->count(), 16);
        auto inView = [bar](int i) { return bar->rect().contains(bar->tabRect(i)); };

        if (screen.width() >= 1920) {
            for (int i = 0; i < bar->count(); ++i) QVERIFY2(inView(i), qPrintable(bar->tabText(i)));
            return;
        }
        // On the laptop every tab is reached by the bar's scroll arrow and a click.
        QToolButton* right = nullptr;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->arrowType() == Qt::RightArrow) right = b;
        QVERIFY(right);
        for (int i = 0; i < bar->count(); ++i) {
            for (int n = 0; n < 20 && !inView(i); ++n) QTest::mouseClick(right, Qt::LeftButton);
            QVERIFY2(inView(i), qPrintable(bar->tabText(i)));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            QCOMPARE(Tabs()->currentIndex(), i);
        }
        // Switching slots leaves the bar scrolled as it was.
        const int scrolled = bar->tabRect(0).x();
        QVERIFY(scrolled < 0);
        QTest::mouseClick(Get<QToolButton>("Codeplug2ToolButton"), Qt::LeftButton);
        QCOMPARE(bar->tabRect(0).x(), scrolled);
        QTest::mouseClick(Get<QToolButton>("Codeplug1ToolButton"), Qt::LeftButton);
        QCOMPARE(bar->tabRect(0).x(), scrolled);
    }

    void windowComesBackWhereItWasClosed() {
        Start();
        form->resize(1040, 640);
        form->move(130, 170);
        QTRY_COMPARE(form->frameGeometry().topLeft(), QPoint(130, 170));
        const QRect frame = form->frameGeometry(), inner = form->geometry();
        QVERIFY(form->close());
        for (int run = 0; run < 3; ++run) {   // no creeping from one start to the next
            Start();
            QCOMPARE(form->frameGeometry(), frame);
            QCOMPARE(form->geometry(), inner);
            QVERIFY(form->close());
        }
    }
};

QM_WIDGET_TEST(TestFirstStart)
#include "test_first_start.moc"
