// "Convert to model..." driven through the real widgets: the New drop-down
// and a slot button's menu, the model question, the slot it fills or the
// slot the user lets go, and the report window with its copy and save.
#include <functional>
#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include "app/conversion_report_form.h"
#include "app/gui_user_interface.h"
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "shown_main_form.h"
#include "quiet_ui.h"
#include "tests/support/widget_test_main.h"

namespace {

// Answers the modal windows in the order they come; a window without a
// planned answer is rejected and remembered.
class ModalAnswers : public QObject {
public:
    // The timer polls every 5 ms for as long as this object lives, so answers also reach windows
    // that run their own modal event loop, where the test code itself is blocked until the window
    // closes.
    ModalAnswers() {
        connect(&timer, &QTimer::timeout, this, &ModalAnswers::Poll);
        timer.start(5);
    }
    void Then(std::function<void(QWidget*)> answer) { plan.push_back(std::move(answer)); }
    // True once every planned answer has been taken. Cleanup fails the test if one is left over.
    bool Done() const { return plan.empty(); }
    // Texts of the windows that came up with no plan: a message box's text, or else the window's
    // object name. Cleanup fails the test unless this stays empty.
    QStringList unplanned;

private:
    // Takes the current modal window once. It either hands that window the next planned answer or
    // rejects it, so no test can hang on a window nobody answers.
    void Poll() {
        QWidget* w = QApplication::activeModalWidget();
        // The mark keeps a window that stays up across several ticks from taking a second planned
        // answer. Without it, each 5 ms tick would consume another answer for the same window.
        if (!w || w->property("answered").toBool()) return;
        w->setProperty("answered", true);
        // A dialog object can be shown again, so its mark is cleared when it finishes, and a later
        // showing is answered afresh. The connection is single-shot, and a new one is made at each
        // marking.
        if (auto* dialog = qobject_cast<QDialog*>(w))
            connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty("answered", false); },
                    Qt::SingleShotConnection);
        // With nothing planned, the window is rejected through a queued call, so the reject runs
        // from its modal loop after Poll has returned.
        if (plan.empty()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            unplanned << (box ? box->text() : w->objectName());
            QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
            return;
        }
        // Answers go first in, first out, in the order Then was called, so a test must plan them
        // in the order its windows appear.
        auto answer = plan.front();
        plan.erase(plan.begin());
        // The answer runs on a zero timer after Poll returns. If the window is destroyed in
        // between, both the context object w and the guard drop the call.
        QPointer<QWidget> guard(w);
        QTimer::singleShot(0, w, [answer, guard] {
            if (guard) answer(guard);
        });
    }
    QTimer timer;
    std::vector<std::function<void(QWidget*)>> plan;
};

// Finds a descendant of w by type and name. A missing widget aborts the run with qFatal, so
// callers never receive null.
template <class T> T* Child(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(name);
    if (!child) qFatal("no widget %s", name);
    return child;
}

} // namespace

// Each test gets a fresh main window and ModalAnswers in init. Cleanup fails the test if a modal
// window came unplanned or a planned answer went unused.
class TestConvertToModel : public QObject {
    Q_OBJECT

    MainWindowRig<TQuietUi> rig;
    // Held by pointer so cleanup can destroy it, and stop its polling, after the form is gone.
    std::unique_ptr<ModalAnswers> answers;

    CCommon& Common() { return *rig.common; }
    TMainForm& Form() { return *rig.form; }

    // Matches the item text exactly, so a renamed item fails loudly through qFatal. The return
    // after qFatal is never reached.
    QAction* Action(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        qFatal("no menu item %s", qPrintable(text));
        return nullptr;
    }
    // The New drop-down's item, as the menu offers it when it opens.
    QAction* ConvertInNewMenu() {
        // The action is read while the menu is open, then the menu is hidden. The action stays
        // valid afterwards for isEnabled() or trigger().
        auto* menu = Child<QMenu>(&Form(), "NewMenu");
        menu->popup(Form().mapToGlobal(QPoint(10, 10)));
        QAction* action = Action(menu, "Convert to model...");
        menu->hide();
        return action;
    }
    // The menu a right click on a slot button opens.
    QMenu* SlotMenu(int slot) {
        // Slot buttons are numbered from 1: slot 2 gives "Codeplug3ToolButton".
        auto* button = Child<QToolButton>(&Form(), qPrintable(QStringLiteral("Codeplug%1ToolButton").arg(slot + 1)));
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers the right click synchronously, and popup() does not block, so the
        // menu must already be visible when the check below runs.
        QApplication::sendEvent(button, &click);
        auto* menu = Child<QMenu>(&Form(), "SlotMenu");
        if (!menu->isVisible()) qFatal("the slot menu did not open");
        return menu;
    }
    // The slot is selected first so that NewCodeplugClicked acts on it. The model check then
    // confirms the slot really holds the new codeplug.
    void NewIn(int slot, int model) {
        Form().SelectSlot(slot);
        Form().NewCodeplugClicked(model);
        QCOMPARE(Common().Slot(slot)->model, model);
    }
    // Answers the model question: the model (and band, slot) by their texts, then OK.
    void Choose(const QString& model, const QString& band = {}, int replace = -1) {
        // Model and band are picked by exact item text. A text missing from the list gives index
        // -1, which leaves the combo box with no selection. Replace is an index into the slot
        // combo box, and -1 leaves that box alone.
        answers->Then([=](QWidget* w) {
            auto* models = Child<QComboBox>(w, "ConvertModelComboBox");
            models->setCurrentIndex(models->findText(model));
            if (!band.isEmpty()) {
                auto* bands = Child<QComboBox>(w, "ConvertBandComboBox");
                bands->setCurrentIndex(bands->findText(band));
            }
            if (replace >= 0) Child<QComboBox>(w, "ConvertSlotComboBox")->setCurrentIndex(replace);
            QTest::mouseClick(Child<QPushButton>(w, "OKButton"), Qt::LeftButton);
        });
    }
    // A window that is not a QMessageBox is closed instead, so it cannot block the test. The text
    // pointer must outlive the answer; here it points at test locals, and the answer runs while
    // trigger() is still waiting on the modal window.
    void AnswerBox(QMessageBox::StandardButton button, QString* text) {
        answers->Then([=](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                w->close();
                return;
            }
            *text = box->text();
            box->button(button)->click();
        });
    }
    // Null until a conversion has run; one test relies on this to prove nothing was converted.
    TConversionReportForm* Report() { return Form().ConversionReportForm(); }
    QString ReportLines() { return Child<QPlainTextEdit>(Report(), "ConversionReportEdit")->toPlainText(); }

private slots:
    void init() {
        rig.dir = std::make_unique<QTemporaryDir>();
        rig.ui = std::make_unique<TQuietUi>();
        QVERIFY(rig.ShowMainForm());
        answers = std::make_unique<ModalAnswers>();
    }
    // Results are copied and everything is torn down before the checks, because a failing QVERIFY2
    // returns at once and would otherwise skip the teardown.
    void cleanup() {
        const QStringList unplanned = answers->unplanned;
        const bool done = answers->Done();
        rig.form.reset();
        rig.common.reset();
        answers.reset();
        QVERIFY2(unplanned.isEmpty(), qPrintable("unplanned window: " + unplanned.join(" | ")));
        QVERIFY2(done, "a planned answer was not used");
    }

    // Slot 2 starts empty, so the item is off in both menus. Once slot 2 holds a codeplug it is on
    // in the New menu and in slot 2's menu, while the empty slot 0 keeps it off.
    void offeredOnlyForACodeplug() {
        QVERIFY(!ConvertInNewMenu()->isEnabled());
        QVERIFY(!Action(SlotMenu(2), "Convert to model...")->isEnabled());
        NewIn(2, MODEL_MD390);
        QVERIFY(ConvertInNewMenu()->isEnabled());
        QVERIFY(Action(SlotMenu(2), "Convert to model...")->isEnabled());
        QVERIFY(!Action(SlotMenu(0), "Convert to model...")->isEnabled());
    }

    // Slot 1 is free, so the conversion goes there without asking. That slot becomes current, has
    // no file name and is marked modified, while the source in slot 0 is left unchanged.
    void newMenuFillsTheFreeSlotAndSaysEverythingWasCarriedOver() {
        NewIn(0, MODEL_MD390);
        answers->Then([](QWidget* w) {
            QCOMPARE(Child<QLabel>(w, "ConvertSourceLabel")->text(), "Convert the codeplug of slot 1 (MD-390) to .. ");
            QCOMPARE(Child<QComboBox>(w, "ConvertModelComboBox")->currentText(), "MD-UV390");
            QVERIFY(!Child<QComboBox>(w, "ConvertBandComboBox")->isEnabled());   // two bands of its own
            QCOMPARE(Child<QLabel>(w, "ConvertSlotLabel")->text(), "Into the free slot 2");
            QVERIFY(Child<QComboBox>(w, "ConvertSlotComboBox")->isHidden());
            QTest::mouseClick(Child<QPushButton>(w, "OKButton"), Qt::LeftButton);
        });
        ConvertInNewMenu()->trigger();

        QCOMPARE(Common().currentSlot, 1);
        QCOMPARE(Common().Slot(1)->model, MODEL_UV390);
        QVERIFY(Common().Slot(1)->fileName.empty());
        QVERIFY(Common().IsModified(1));
        QCOMPARE(Common().Slot(0)->model, MODEL_MD390);
        QVERIFY(Report() && Report()->isVisible());
        QCOMPARE(ReportLines(), "Everything was carried over.\n");
        const QString summary = "converted MD-390 to MD-UV390: 1 channel, 1 zone, 1 contact, 1 scan list, "
                                "1 rx group list, 1 text message, 1 emergency system; 0 left out";
        QCOMPARE(Child<QLabel>(Report(), "ConversionSummaryLabel")->text(), summary);
        // The clipboard is cleared first, so the comparison can pass only through Copy. Copy
        // yields the report lines, then the summary, then a newline.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(Child<QPushButton>(Report(), "CopyReportButton"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), "Everything was carried over.\n" + summary + "\n");
    }

    // Slot 3 is in view, yet slot 0's own menu converts slot 0. The result lands in the first free
    // slot, 1, which then becomes current.
    void slotMenuTakesTheBandChosenAndSavesTheReport() {
        NewIn(0, MODEL_UV390);
        Form().SelectSlot(3);
        // The band box follows the model: it is enabled for MD-390, disabled once DM-1701 is
        // picked, and for MD-380 its 136-174 MHz item is chosen.
        answers->Then([](QWidget* w) {
            auto* models = Child<QComboBox>(w, "ConvertModelComboBox");
            auto* bands = Child<QComboBox>(w, "ConvertBandComboBox");
            QCOMPARE(models->currentText(), "MD-390");
            QVERIFY(bands->isEnabled());
            QCOMPARE(bands->itemText(0), "400-480 MHz, which holds 1 of 1 channels");
            models->setCurrentIndex(models->findText("DM-1701"));
            QVERIFY(!bands->isEnabled());
            models->setCurrentIndex(models->findText("MD-380"));
            bands->setCurrentIndex(bands->findText("136-174 MHz"));
            QTest::mouseClick(Child<QPushButton>(w, "OKButton"), Qt::LeftButton);
        });
        Action(SlotMenu(0), "Convert to model...")->trigger();

        QCOMPARE(Common().currentSlot, 1);
        QCOMPARE(Common().Slot(1)->model, MODEL_MD380);
        QCOMPARE(Common().Slot(1)->image[mm::kBandA], 0);   // 136-174 MHz
        const QString lines = "band: 136-174 MHz, as chosen\n"
                              "vfo channel 1 left out: the MD-380 has no vfo channels\n"
                              "vfo channel 2 left out: the MD-380 has no vfo channels\n"
                              "channel 1 \"Channel1\": 400.00000 MHz outside the MD-380's band 136-174 MHz; kept\n";
        QCOMPARE(ReportLines(), lines);

        const QString file = rig.dir->filePath("report.txt");
        // The save dialog is filled through its child edit named fileNameEdit and then accepted.
        // Any other window is closed instead.
        answers->Then([file](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            QCOMPARE(dialog->objectName(), "SaveReportDialog");
            dialog->setDirectory(QFileInfo(file).absolutePath());
            Child<QLineEdit>(dialog, "fileNameEdit")->setText(QFileInfo(file).fileName());
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(Child<QPushButton>(Report(), "SaveReportButton"), Qt::LeftButton);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds the same text as Copy: the report lines, then the summary. Here that
        // means 2 vfo channels left out and 1 channel kept outside the band.
        QCOMPARE(QString::fromUtf8(saved.readAll()),
                 lines + "converted MD-UV390 to MD-380: 1 channel, 1 zone, 1 contact, 1 scan list, 1 rx group list, "
                         "1 text message, 1 emergency system; 2 left out, 1 channel outside the bands\n");
    }

    void withoutAFreeSlotTheUserPicksTheSlotAndMayKeepIt() {
        // Every slot is filled, with slot 2 a DM-1701, so no slot is free. The slot combo box
        // checked below must list all of them; it is asserted to hold 4.
        for (int slot = 0; slot < CCommon::kSlotCount; ++slot) NewIn(slot, slot == 2 ? MODEL_DM1701 : MODEL_MD390);
        Form().SelectSlot(0);

        // The slot question lists every slot; the discard question guards the one picked.
        answers->Then([](QWidget* w) {
            auto* slotBox = Child<QComboBox>(w, "ConvertSlotComboBox");
            QVERIFY(!slotBox->isHidden());
            QCOMPARE(slotBox->count(), 4);
            QCOMPARE(slotBox->itemText(2), "3: DM-1701, not saved yet");
            QCOMPARE(slotBox->currentIndex(), 0);
            slotBox->setCurrentIndex(2);
            QTest::mouseClick(Child<QPushButton>(w, "OKButton"), Qt::LeftButton);
        });
        QString question;
        // Planned after the slot answer because the discard question comes second. Answering No
        // leaves slot 2, the view and the report untouched.
        AnswerBox(QMessageBox::No, &question);
        ConvertInNewMenu()->trigger();
        QCOMPARE(question, "Unsaved code plug 3 (DM1701, not saved yet). \n\nDiscard it ? ");   // the slot picked, not the one in view
        QCOMPARE(Common().Slot(2)->model, MODEL_DM1701);
        QCOMPARE(Common().currentSlot, 0);
        QVERIFY(!Report());

        // Cancel changes nothing either.
        answers->Then([](QWidget* w) { QTest::mouseClick(Child<QPushButton>(w, "CancelButton"), Qt::LeftButton); });
        ConvertInNewMenu()->trigger();
        QCOMPARE(Common().Slot(2)->model, MODEL_DM1701);

        // Slot 2 is picked again, and this time Yes discards its codeplug. The MD-UV380 conversion
        // replaces it and becomes current, while source slot 0 keeps its MD-390.
        Choose("MD-UV380", {}, 2);
        AnswerBox(QMessageBox::Yes, &question);
        ConvertInNewMenu()->trigger();
        QCOMPARE(Common().Slot(2)->model, MODEL_UV380);
        QCOMPARE(Common().currentSlot, 2);
        QCOMPARE(Common().Slot(0)->model, MODEL_MD390);
        QVERIFY(Report()->isVisible());
        QCOMPARE(ReportLines(), "Everything was carried over.\n");
    }
};

QM_WIDGET_TEST(TestConvertToModel)
#include "test_convert_to_model.moc"
