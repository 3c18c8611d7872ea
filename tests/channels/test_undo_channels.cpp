// Every kind of change in the channels and VFO editors, made through their
// widgets, is one undo step: undo gives the image back byte for byte, redo the
// changed image, and the step is named for the pop-up menu.
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "editors/channels/tchannels_form.h"
#include "editors/channels/tvfo_form.h"
#include "editors/common/ui_toggle_switch.h"
#include "choose_item.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

// Drives the channels and VFO editors through their widgets and checks four things for each kind
// of edit: it adds exactly one history step, undo restores the image bytes, redo restores the
// edited bytes, and the pop-up menu names the step. Before every test, init builds a fresh CCommon
// over a QueuedUserInterface and loads an MD390 template with five named channels and one
// two-member zone. The history is reset after that setup, so the prepared image is the undo
// baseline. Each test must call MakeForm before it looks up any widget. A test may call Load again
// first to switch model, and cleanup deletes the form before the CCommon it was built over.
class TestUndoChannels : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    // Created in init and deleted in cleanup, after the form, because every form is constructed
    // with a reference to it.
    CCommon* common = nullptr;
    // Stays null until a test calls MakeForm, so cleanup's delete is harmless for a test that
    // never made one.
    TEditorPage* form = nullptr;
    // One scratch directory for the whole test object, so every data row writes its channels.csv
    // to the same path and replaces the file left by the previous row.
    QTemporaryDir dir;

    // Fills slot 0 from the model's template and initialises every channel record, naming the
    // first `used` Ch1, Ch2 and so on and leaving the rest blank. Zone 0 gets a name and two
    // members, and channel 1 gets its own rx frequency.
    void Load(int32_t model, int used) {
        const auto* tpl = common->TemplateForModel(model);
        QVERIFY(common->SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()) == 0);
        c_codeplug& s = common->slotList[0];
        s.image[mm::kBandA] = 2;
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < used ? "Ch" + std::to_string(i + 1) : "");
        WriteNameField(s.views.zones[0].b, 16, "Zone");
        // The two member slots hold channels 2 and 4, so deleting rows 1 to 3 (channels 2 to 4)
        // removes two zone members and raises two questions.
        PutLE16(s.views.zones[0].b + 32, 2);
        PutLE16(s.views.zones[0].b + 34, 4);
        PutLE32(s.views.channels[0].b + 16, 0x43912500);   // channel 1 receives on 439.125
        // Done after every setup write, so none of them becomes an undo step and the first step is
        // the test's own change.
        s.history.Reset(s.image);
        common->currentSlot = 0;
    }
    // Ends the whole run with qFatal rather than failing one test, since every caller uses the
    // result without checking it.
    template <class T> T* Find(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    // Valid only when MakeForm(false) built the form; the VFO test goes through RequestUndo on the
    // page instead.
    TChannelsForm* Channels() { return static_cast<TChannelsForm*>(form); }
    QTableView* List() { return Find<QTableView>("ListView"); }
    // Clicks the centre of the row's column 2 cell; with Shift this extends the selection from the
    // previous click, which the range selections below rely on.
    void ClickRow(int row, Qt::KeyboardModifiers mods = {}) {
        QTableView* list = List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(list->model()->index(row, 2)).center());
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // The pop-up menu's Undo or Redo item, checked for its caption, chosen.
    void MenuUndo(bool redo, const QString& caption) {
        // The actions are found by object name, so a caption that differs fails the QCOMPARE
        // rather than the lookup.
        QMenu* menu = Channels()->ShowPopupMenu(form->mapToGlobal(QPoint(5, 5)));
        auto* item = menu->findChild<QAction*>(redo ? "RedoMenuItem" : "UndoMenuItem");
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QVERIFY(item->isEnabled());
        item->trigger();
        menu->close();
    }
    // Waiting until the window is exposed makes visualRect and the simulated clicks hit laid-out
    // cells and controls.
    void MakeForm(bool vfo) {
        form = vfo ? static_cast<TEditorPage*>(new TVFOForm(*common)) : new TChannelsForm(*common);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

private Q_SLOTS:
    void init() {
        // Assigning a default-constructed QueuedUserInterface drops any answers an earlier test
        // queued and did not use.
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        // The typed frequencies below use a point, so the decimal sign is fixed to match.
        common->decimalSign = '.';
        Load(MODEL_MD390, 5);
    }
    void cleanup() {
        delete form;
        form = nullptr;
        delete common;
    }

    // Each row name is also the expected step name in the Undo and Redo captions, so the row order
    // must match the case numbers in the switch.
    void eachChangeIsOneStep_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("name");
        const char* names[] = {"add channel", "insert channel", "delete 3 channels", "move 2 channels",
                               "paste 2 channels", "edit channel name", "edit colour code of 3 channels",
                               "edit channel tx power", "edit channel rx frequency", "edit channel mode",
                               "edit channel tx frequency", "import of channels.csv"};
        for (int i = 0; i < int(std::size(names)); ++i) QTest::newRow(names[i]) << i << QString(names[i]);
    }
    // Snapshots the image and step count, makes one change through the widgets, then requires
    // exactly one new step, undo back to the snapshot and redo to the changed image.
    void eachChangeIsOneStep() {
        QFETCH(int, change);
        QFETCH(QString, name);
        MakeForm(false);
        c_codeplug& s = common->Current();
        const QString csv = dir.filePath("channels.csv");
        if (change == 11) {   // a file with one channel renamed, merged in as a new one
            QVERIFY(Channels()->SelectedRows().empty());
            Channels()->ExportTo(csv);
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The pattern includes the opening quote and the following space, so it rewrites only
            // the quoted name field that begins with Ch3.
            QByteArray text = f.readAll().replace("\"Ch3 ", "\"Imported ");
            f.close();
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        }
        // Taken after the CSV preparation, so exporting the file is not part of the step being
        // checked.
        const std::vector<uint8_t> before = s.image;
        const size_t steps = s.history.StepCount();
        switch (change) {
        case 0: Click("AddBitBtn"); break;
        case 1: ClickRow(1); Click("InsertBitBtn"); break;
        case 2:
            ClickRow(1);
            // Shift-clicking row 3 after row 1 selects three rows, matching the step name "delete
            // 3 channels".
            ClickRow(3, Qt::ShiftModifier);
            ui.answers = {true, true};   // channels 2 and 4 are zone members
            Click("DeleteBitBtn");
            break;
        // Rows 2 and 3 move up together, which makes the two-channel move step.
        case 3: ClickRow(2); ClickRow(3, Qt::ShiftModifier); Click("MoveUpBitBtn"); break;
        case 4:
            ClickRow(0);
            ClickRow(1, Qt::ShiftModifier);
            Channels()->CopySelection();
            Channels()->PasteRecords();
            break;
        case 5: {
            QTableView* list = List();
            const QRect r = list->visualRect(list->model()->index(2, 1));
            // Press and release first make the name cell current, so the double-click then opens
            // its editor.
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
            auto* edit = list->findChild<QLineEdit*>("NameEdit");
            QVERIFY(edit);
            edit->selectAll();
            QTest::keyClicks(edit, "Renamed");
            QTest::keyClick(edit, Qt::Key_Return);
            // the delegate stores the name from the event loop
            QTRY_COMPARE(ReadNameField(s.views.channels[2].b + 32, 16, -1), std::string("Renamed"));
            break;
        }
        // Rows 0 to 2 get colour code 7 in one choice, one step for three channels.
        case 6: ClickRow(0); ClickRow(2, Qt::ShiftModifier); ChooseItem(Find<QComboBox>("ColourCodeComboBox"), "7 "); break;
        case 7: {
            ClickRow(0);
            auto* slider = Find<QSlider>("TxPowerTrackBar");
            slider->setFocus();
            // The key direction follows the current value, so the slider moves whether it starts
            // at zero or not and the image always changes.
            QTest::keyClick(slider, slider->value() ? Qt::Key_Left : Qt::Key_Right);
            break;
        }
        case 8: {   // typing: one step when the field is committed, not one per key
            ClickRow(0);
            auto* rx = Find<QLineEdit>("RxFrequencyEdit");
            rx->setFocus();
            rx->selectAll();
            // Delete clears the selected text first, so the field holds exactly 440.5 when Return
            // commits it.
            QTest::keyClick(rx, Qt::Key_Delete);
            QTest::keyClicks(rx, "440.5");
            QTest::keyClick(rx, Qt::Key_Return);
            break;
        }
        case 9: ClickRow(4); QTest::mouseClick(Find<TToggleSwitch>("ModeToggleSwitch"), Qt::LeftButton); break;
        // Load gave channel 1 its own rx frequency, which the copy writes into its tx frequency.
        case 10: ClickRow(0); Click("CopyRxFreqToTxFreqBitBtn"); break;
        case 11: Channels()->ImportFrom(csv); break;
        }
        const std::vector<uint8_t> after = s.image;
        QVERIFY(after != before);
        QCOMPARE(s.history.StepCount(), steps + 1);

        MenuUndo(false, "Undo " + name);
        QVERIFY(s.image == before);
        // After undoing an add, insert, paste or import, the view is back to the five rows Load
        // set up.
        QCOMPARE(List()->model()->rowCount(), 5);   // the list shows the restored image at once
        MenuUndo(true, "Redo " + name);
        QVERIFY(s.image == after);
    }

    // Undoing a delete reselects the deleted rows and restores the zone membership that the delete
    // took out.
    void undoSelectsTheChangedRowsAgain() {
        MakeForm(false);
        ClickRow(1);
        ClickRow(3, Qt::ShiftModifier);
        ui.answers = {true, true};
        Click("DeleteBitBtn");
        // After deleting rows 1 to 3, the selection collapses to the row that now stands where
        // they began.
        QCOMPARE(Channels()->SelectedRows(), std::vector<int>{1});
        MenuUndo(false, "Undo delete 3 channels");
        QCOMPARE(Channels()->SelectedRows(), (std::vector<int>{1, 2, 3}));
        // The member word Load wrote at offset 34 (channel 4) is back, so the undo covered the
        // zone as well as the channel records.
        QCOMPARE(GetLE16(common->Current().views.zones[0].b + 34), uint16_t(4));
        QCOMPARE(Find<QComboBox>("ColourCodeComboBox")->isEnabled(), true);   // the panel shows them
    }

    // The step name says which VFO was edited, and undoing it switches the page back to that VFO.
    void vfoFieldsAreStepsOfTheirOwnVfo() {
        // UV390 because the VFO page is disabled for MD390; this runs before MakeForm so the page
        // is built over the new slot.
        Load(MODEL_UV390, 5);
        MakeForm(true);
        c_codeplug& s = common->Current();
        auto* vfoSwitch = Find<TToggleSwitch>("VFOToggleSwitch");
        QTest::mouseClick(vfoSwitch, Qt::LeftButton);   // VFO B
        const std::vector<uint8_t> before = s.image;
        ChooseItem(Find<QComboBox>("FrequencyStepComboBox"), "25kHz ");
        QCOMPARE(s.history.UndoName(), std::string("edit VFO B frequency step"));
        const std::vector<uint8_t> after = s.image;
        QTest::mouseClick(vfoSwitch, Qt::LeftButton);   // back to A
        // false asks for undo and true for redo; the switch was moved back to A first, so the undo
        // has to bring B into view.
        form->RequestUndo(false);
        QVERIFY(s.image == before);
        QVERIFY2(vfoSwitch->isChecked(), "the undone VFO is shown");
        form->RequestUndo(true);
        QVERIFY(s.image == after);
    }
};

QM_WIDGET_TEST(TestUndoChannels)
#include "test_undo_channels.moc"
