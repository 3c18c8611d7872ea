// The channels editor driven through its widgets.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QtTest>
#include "codeplug/channels/channel_list.h"
#include "codeplug/lists/clipboard_block.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/channels/channel_table.h"
#include "editors/channels/tchannels_form.h"
#include "editors/common/ui_toggle_switch.h"
#include "choose_item.h"
#include "editing_keys.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

// Qt Test fixture that drives a TChannelsForm only through mouse clicks, key presses, menus and
// the clipboard, then checks the bytes of the codeplug image. init gives every test slot a fresh
// CCommon and form showing five named MD390 channels in slot 0, and cleanup deletes both, so no
// state carries over between slots.
class TestChannelsForm : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    // Owned by the fixture: created in init and deleted in cleanup after the form that was built
    // on it.
    CCommon* common = nullptr;
    // Deleted and set to null inside closingTakesOnlyItsOwnCopyOffTheClipboard, so cleanup's
    // delete then acts on null.
    TChannelsForm* form = nullptr;

    // Slot `slot` gets a blank codeplug of `model` with `used` channels Ch1..ChN.
    void Load(int slot, int32_t model, int used, int bandA = 2) {
        // QVERIFY in a helper returns only from Load, not from the calling test, so a failed
        // SetCodeplug marks the test failed but the caller goes on.
        const auto* tpl = common->TemplateForModel(model);
        QVERIFY(common->SetCodeplug(slot, model, "", int64_t(tpl->size()), tpl->data()) == 0);
        c_codeplug& s = common->slotList[size_t(slot)];
        // Written after SetCodeplug so it overrides whatever the template holds at mm::kBandA.
        s.image[mm::kBandA] = uint8_t(bandA);
        // Every record is rewritten: the first `used` get names Ch1..ChN and the rest an empty
        // name, which the form counts as free (five named records give "used 5 of 1000").
        for (int i = 0; i < s.views.channelCount; ++i)
            InitChannelAt(&s, i, i < used ? "Ch" + std::to_string(i + 1) : "");
        // The form reads Current(), so callers other than init must call ReloadFromSlot after Load
        // before the list shows the new slot.
        common->currentSlot = slot;
    }
    // Channel numbers are 1-based. Writes through the pointer change the image directly, and the
    // form only sees them after a reload or a new selection.
    uint8_t* Channel(int number) { return common->Current().views.channels[number - 1].b; }
    int64_t Field(int number, const char* f) { return GetChannelField(Channel(number), common->Current().model, f); }
    // A missing widget name aborts the whole run with qFatal instead of failing a single
    // comparison, because a renamed widget breaks every test that uses it.
    template <class T> T* Find(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    QTableView* List() { return Find<QTableView>("ListView"); }
    // Scrolls first because visualRect of a row outside the viewport is not a clickable point
    // (with 30 or 3000 rows), then clicks column 2, which shows the channel name.
    void ClickRow(int row, Qt::KeyboardModifiers mods = {}) {
        QTableView* list = List();
        list->scrollTo(list->model()->index(row, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(list->model()->index(row, 2)).center());
    }
    // Picks an item the way a user does: open the list and click it.
    void Choose(const char* comboName, const QString& text) {
        ChooseItem(Find<QComboBox>(comboName), text);
    }
    QString Title() { return Find<QLabel>("TitleLabel")->text(); }
    // Matches the exact action text. An unknown text aborts the run, so the return after qFatal is
    // never reached.
    QAction* MenuAction(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions()) if (a->text() == text) return a;
        qFatal("no menu item");
        return nullptr;
    }

private Q_SLOTS:
    // Resetting ui empties the queued answers, questions and messages that the assertions in each
    // test count.
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        // Set before the form exists so that frequencies are first formatted as "430.00000".
        common->decimalSign = '.';
        Load(0, MODEL_MD390, 5);
        form = new TChannelsForm(*common);
        form->resize(1200, 800);
        form->show();
        // Clicks on the viewport only land once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() {
        delete form;
        delete common;
        // Without this, a copy made in one test would leave Paste enabled at the start of the
        // next.
        QGuiApplication::clipboard()->clear();
    }

    void titleAndEnabling() {
        // The title joins the used and total counts, and adds a "N selected" part only while rows
        // are selected.
        QCOMPARE(Title(), QString("Channels  used 5 of 1000 "));
        ClickRow(1);
        // Ctrl+click toggles a row, so the second Ctrl+click on each row below removes it from the
        // selection again.
        ClickRow(3, Qt::ControlModifier);
        QCOMPARE(Title(), QString("Channels  used 5 of 1000  2 selected "));
        QVERIFY(Find<QComboBox>("ColourCodeComboBox")->isEnabled());
        ClickRow(3, Qt::ControlModifier);
        ClickRow(1, Qt::ControlModifier);
        // With no row selected, the field editors are disabled while Add stays available.
        QVERIFY(!Find<QComboBox>("ColourCodeComboBox")->isEnabled());
        QVERIFY(Find<QPushButton>("AddBitBtn")->isEnabled());
        QCOMPARE(Find<QPushButton>("MoveUp10BitBtn")->toolTip(), QString("Move entry up by 10 places"));

        // A default c_codeplug in slot 2 leaves the form disabled with an empty list.
        common->slotList[2] = c_codeplug();
        common->currentSlot = 2;
        form->ReloadFromSlot();
        QVERIFY(!form->isEnabled());
        QCOMPARE(Title(), QString("Channels .. up to 3000 "));
        QCOMPARE(List()->model()->rowCount(), 0);
    }

    void mergedSelectionAndWrite() {
        // Channels 1 and 2 share colour code 1, channel 3 has 2, and only channel 3 has tx timeout
        // 9, so both combos differ across the three rows and show no item.
        SetChannelField(Channel(1), MODEL_MD390, "colour code", 1);
        SetChannelField(Channel(2), MODEL_MD390, "colour code", 1);
        SetChannelField(Channel(3), MODEL_MD390, "colour code", 2);
        SetChannelField(Channel(3), MODEL_MD390, "tx timeout", 9);
        form->ReloadFromSlot();
        ClickRow(0);
        ClickRow(2, Qt::ShiftModifier);
        QCOMPARE(Find<QComboBox>("ColourCodeComboBox")->currentIndex(), -1);
        QCOMPARE(Find<QComboBox>("TxTimeoutComboBox")->currentIndex(), -1);
        // Takes records 1 to 4 as one block, 64 bytes each. The loop below depends on the records
        // being next to each other in the image.
        const std::vector<uint8_t> before(Channel(1), Channel(4) + 64);
        // A combo change writes only the colour code field of each selected record: byte 1 changes
        // and the other 63 bytes of each record stay as they were.
        Choose("ColourCodeComboBox", "5 ");
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(Field(n, "colour code"), int64_t(5));
            // every other byte stays as it was
            for (int b = 0; b < 64; ++b)
                if (b != 1) QCOMPARE(Channel(n)[b], before[size_t((n - 1) * 64 + b)]);
        }
        // Unchanged because writing one field does not rewrite the other merged fields of the
        // selection.
        QCOMPARE(Field(3, "tx timeout"), int64_t(9));
        // Channel 4 is outside the selection and keeps its value.
        QCOMPARE(Field(4, "colour code"), int64_t(1));

        // one analogue and one digital channel: no mode caption, all admit items
        SetChannelField(Channel(5), MODEL_MD390, "mode", 2);
        // Rows 3 and 4 are channels 4 and 5: one analogue and one digital (mode 2) after the line
        // above.
        ClickRow(3);
        ClickRow(4, Qt::ShiftModifier);
        auto* mode = Find<TToggleSwitch>("ModeToggleSwitch");
        QVERIFY(!mode->isChecked());
        QCOMPARE(mode->text(), QString());
        QCOMPARE(Find<QComboBox>("AdmitCriteriaComboBox")->count(), 4);
        Choose("AdmitCriteriaComboBox", "Colour Code ");
        // The admit item "Colour Code " stores 3 in both selected records.
        QCOMPARE(Field(4, "admit criteria"), int64_t(3));
        QCOMPARE(Field(5, "admit criteria"), int64_t(3));
        // switching both to digital drops the CTCSS item
        QTest::mouseClick(mode, Qt::LeftButton);
        // A click on a mixed-mode switch sets every selected channel to digital (value 2).
        QCOMPARE(Field(4, "mode"), int64_t(2));
        QCOMPARE(mode->text(), QString("Digital"));
        QCOMPARE(Find<QComboBox>("AdmitCriteriaComboBox")->findText("Correct CTCSS / CDCSS "), -1);
        QCOMPARE(Find<QComboBox>("AdmitCriteriaComboBox")->currentText(), QString("Colour Code "));

        // bandwidth 1 shows 25 kHz; off and on again stores 2
        SetChannelField(Channel(1), MODEL_MD390, "bandwidth", 1);
        // A single-row selection reloads the panel from the image, so the bandwidth value written
        // just above is shown.
        ClickRow(0);
        auto* bw = Find<TToggleSwitch>("BandwidthToggleSwitch");
        QVERIFY(bw->isChecked());
        QTest::mouseClick(bw, Qt::LeftButton);
        QTest::mouseClick(bw, Qt::LeftButton);
        // Off then on stores 2, not the 1 that was read, so the on state is always written as 2.
        QCOMPARE(Field(1, "bandwidth"), int64_t(2));

        // the display PTT ID toggle shows on for a mixed value
        SetChannelField(Channel(1), MODEL_MD390, "display ptt id", 1);
        SetChannelField(Channel(2), MODEL_MD390, "display ptt id", 0);
        ClickRow(1);
        // The single channel has value 0 and shows off. Extending the selection to a channel with
        // 1 shows on, so a mixed value reads as on.
        QVERIFY(!Find<TToggleSwitch>("DisplayPTTIDToggleSwitch")->isChecked());
        ClickRow(0, Qt::ShiftModifier);
        QVERIFY(Find<TToggleSwitch>("DisplayPTTIDToggleSwitch")->isChecked());
    }

    void perModelPanel() {
        auto* power = Find<QSlider>("TxPowerTrackBar");
        auto* squelch = Find<QSlider>("SquelchLevelTrackBar");
        ClickRow(0);
        // On the MD390 the power and squelch sliders each have two positions, and the DCDM combo
        // is hidden.
        QCOMPARE(power->maximum(), 1);
        QCOMPARE(squelch->maximum(), 1);
        QCOMPARE(Find<QComboBox>("QTReverseComboBox")->count(), 2);
        QCOMPARE(Find<QComboBox>("InCallCriteriaComboBox")->count(), 2);
        QVERIFY(Find<QComboBox>("DCDMSwitchComboBox")->isHidden());
        QVERIFY(!Find<QComboBox>("NonQTComboBox")->isEnabled());
        // squelch bit 0.5 = 1 shows Normal; position 1 clears it
        QCOMPARE(Find<QLabel>("SquelchLevelLabel")->text(), QString("Normal "));
        QTest::keyClick(squelch, Qt::Key_Right);
        // Squelch is bit 0x20 of byte 0. Moving the slider from Normal (bit set) to position 1
        // clears the bit and shows "Hard ".
        QCOMPARE(Channel(1)[0] & 0x20, 0);
        QCOMPARE(Find<QLabel>("SquelchLevelLabel")->text(), QString("Hard "));

        // Switches to a UV390 image in slot 1. The sliders and combos are rebuilt for that model
        // when the form reloads.
        Load(1, MODEL_UV390, 3);
        // Sets the low two bits of byte 30 (the power value) to 1 and keeps the other six bits.
        // The UV390 power list has no item for 1.
        Channel(2)[30] = uint8_t((Channel(2)[30] & ~3) | 1);   // power value 1: no item
        form->ReloadFromSlot();
        ClickRow(0);
        QCOMPARE(power->maximum(), 2);
        QCOMPARE(squelch->maximum(), 9);
        QCOMPARE(Find<QComboBox>("QTReverseComboBox")->count(), 4);
        QCOMPARE(Find<QComboBox>("InCallCriteriaComboBox")->count(), 3);
        QVERIFY(!Find<QComboBox>("DCDMSwitchComboBox")->isHidden());
        QVERIFY(Find<QComboBox>("DCDMSwitchComboBox")->isEnabled());
        QCOMPARE(Find<QComboBox>("DCDMSwitchComboBox")->currentText(), QString("Off "));
        QCOMPARE(Find<QLabel>("TxPowerLabel")->text(), QString("Mid"));
        QCOMPARE(Find<QLabel>("SquelchLevelLabel")->text(), QString("1 "));
        QTest::keyClick(power, Qt::Key_Right);
        // One step right from "Mid" writes 3 into the two low bits of byte 30.
        QCOMPARE(Channel(1)[30] & 3, 3);
        ClickRow(1);
        // A value with no item shows a placeholder label and is left as it is.
        QCOMPARE(Find<QLabel>("TxPowerLabel")->text(), QString("---- "));
        Choose("DCDMSwitchComboBox", "MS ");
        QCOMPARE(Field(2, "dcdm switch"), int64_t(2));
        // "MS " is value 2, stored in bits 3 and 4 of byte 31: 2 << 3 = 0x10 within mask 0x18.
        QCOMPARE(Channel(2)[31] & 0x18, 0x10);
    }

    void referenceSelectorsFollowTheImage() {
        c_codeplug& s = common->Current();
        InitScanListRecord(&s.views.scanLists[0], "Scan A");
        InitScanListRecord(&s.views.scanLists[1], "Scan B");
        // An empty scan list name ends the list, so "After gap" in record 3 is never offered.
        InitScanListRecord(&s.views.scanLists[2], "");
        InitScanListRecord(&s.views.scanLists[3], "After gap");
        form->ReloadFromSlot();
        auto* box = Find<QComboBox>("ScanListComboBox");
        // Three items: one at index 0 ahead of the names, then Scan A at 1 and Scan B at 2.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(2), QString("Scan B"));
        ClickRow(0);
        Choose("ScanListComboBox", "Scan B");
        // Choosing "Scan B" stores its 1-based record number, 2.
        QCOMPARE(Field(1, "scan list"), int64_t(2));
        // Byte 11 gets a value with no matching item. The form then shows no selection and does
        // not overwrite the byte.
        Channel(2)[11] = 9;   // no item: no selection, value kept
        ClickRow(1);
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(Channel(2)[11], 9);
    }

    void frequencyEntry() {
        ClickRow(0);
        auto* rx = Find<QLineEdit>("RxFrequencyEdit");
        QCOMPARE(rx->text(), QString("430.00000"));
        rx->selectAll();
        QTest::keyClick(rx, Qt::Key_Delete);
        // The 'x' and the second '.' are rejected as they are typed, leaving "439.125".
        QTest::keyClicks(rx, "4x39.1.25");
        QCOMPARE(rx->text(), QString("439.125"));
        // Every accepted keystroke is stored at once: 439.125 is held as the digits 4391 2500 in a
        // little-endian word at offset 16.
        QCOMPARE(GetLE32(Channel(1) + 16), 0x43912500u);
        // The label shows tx minus rx: 430 - 439.125 = -9.125.
        QCOMPARE(Find<QLabel>("OffsetFrequencyLabel")->text(), QString("-9.12500"));
        QTest::keyClick(rx, Qt::Key_Return);
        // Return reformats the text to five decimals without changing the stored value.
        QCOMPARE(rx->text(), QString("439.12500"));
        // out of band clamps to the band edge
        rx->selectAll();
        QTest::keyClicks(rx, "200");
        // 200 is below the band, so the stored word becomes the band edge 0x40000000.
        QCOMPARE(GetLE32(Channel(1) + 16), 0x40000000u);
        QTest::mouseClick(Find<QPushButton>("SwapRxTxFreqsBitBtn"), Qt::LeftButton);
        // The swap exchanges the rx word at offset 16 with the tx word at offset 20.
        QCOMPARE(GetLE32(Channel(1) + 16), 0x43000000u);
        QCOMPARE(GetLE32(Channel(1) + 20), 0x40000000u);
        QCOMPARE(rx->text(), QString("430.00000"));
        // two channels with different frequencies show an empty edit
        ClickRow(1, Qt::ShiftModifier);
        // After the swap both channels have rx 430 and it is shown. Their tx values (400 and 430)
        // differ, so the tx edit is blank.
        QCOMPARE(rx->text(), QString("430.00000"));
        QCOMPARE(Find<QLineEdit>("TxFrequencyEdit")->text(), QString());
        common->decimalSign = ',';
        // The form only applies the new sign through DecimalSignChanged and the next selection.
        form->DecimalSignChanged();
        ClickRow(1);
        QCOMPARE(rx->text(), QString("430,00000"));
    }

    // Delete and Backspace edit at the cursor, however the system sends them.
    void frequencyEditKeys_data() {
        // For each row: the key, whether it is sent the way X11 delivers it, and where the cursor
        // stands before the key.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("asX11");
        QTest::addColumn<int>("cursor");
        // In "439.12500" position 4 is just before the '1', so Delete removes it. Backspace at
        // position 5 removes the same '1'.
        QTest::newRow("Delete from X11") << int(Qt::Key_Delete) << true << 4;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << false << 4;
        QTest::newRow("Backspace from X11") << int(Qt::Key_Backspace) << true << 5;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << 5;
    }
    void frequencyEditKeys() {
        QFETCH(int, key);
        QFETCH(bool, asX11);
        QFETCH(int, cursor);
        PutLE32(Channel(1) + 16, 0x43912500);
        form->ReloadFromSlot();
        ClickRow(0);
        auto* rx = Find<QLineEdit>("RxFrequencyEdit");
        QCOMPARE(rx->text(), QString("439.12500"));
        // The click gives the edit focus, and Home plus `cursor` Right presses puts the cursor at
        // an exact spot, checked below.
        QTest::mouseClick(rx, Qt::LeftButton);
        QTest::keyClick(rx, Qt::Key_Home);
        for (int i = 0; i < cursor; ++i) QTest::keyClick(rx, Qt::Key_Right);
        QCOMPARE(rx->cursorPosition(), cursor);
        // PressEditingKeyAsX11 sends the key along the X11 route. The other rows use a plain key
        // click.
        if (asX11) PressEditingKeyAsX11(rx, Qt::Key(key));
        else QTest::keyClick(rx, Qt::Key(key));
        QCOMPARE(rx->text(), QString("439.2500"));   // the 1 is gone
        // The edit is stored at once: 439.2500 becomes the word 0x43925000.
        QCOMPARE(GetLE32(Channel(1) + 16), 0x43925000u);
    }

    void searchMarksAndSelects() {
        // Names live at byte 32 of a record with room for 16 units.
        WriteNameField(Channel(2) + 32, 16, "Repeater 1");
        WriteNameField(Channel(4) + 32, 16, "MyREP");
        form->ReloadFromSlot();
        auto* box = Find<QLineEdit>("SearchBox1");
        // "rep" matches "Repeater 1" and "MyREP", so the search ignores case.
        QTest::keyClicks(box, "rep");
        auto* model = List()->model();
        // Matching rows get a '*' in column 1 at once, while the selection follows only after a
        // delay, up to 3 s here.
        QCOMPARE(model->index(1, 1).data().toString(), QString("*    2"));
        QCOMPARE(model->index(3, 1).data().toString(), QString("*    4"));
        QCOMPARE(model->index(0, 1).data().toString(), QString("     1"));
        QVERIFY(form->SelectedRows().empty());
        QTRY_COMPARE_WITH_TIMEOUT(form->SelectedRows(), (std::vector<int>{1, 3}), 3000);
        box->clear();
        QTest::keyClick(box, Qt::Key_Return);
        // Return on an empty search clears the selection.
        QVERIFY(form->SelectedRows().empty());
    }

    void deleteAsksAndRenumbers() {
        c_codeplug& s = common->Current();
        WriteNameField(s.views.zones[0].b, 16, "Zone");
        // The zone's member slots at +32 and +34 hold channel numbers 2 and 4, so channel 2 is
        // listed in one zone.
        PutLE16(s.views.zones[0].b + 32, 2);
        PutLE16(s.views.zones[0].b + 34, 4);
        ClickRow(1);
        // The queued answer false declines the question below, so the Delete key removes nothing.
        ui.answers = {false};
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(ui.questions.size(), size_t(1));
        QCOMPARE(QString::fromStdString(ui.questions[0]),
                 QString("\"Ch2\" is used in .. \n\n1 zone \n\nDelete the channel ? "));
        QCOMPARE(List()->model()->rowCount(), 5);
        ui.answers = {true};
        // With true queued, the button deletes channel 2.
        QTest::mouseClick(Find<QPushButton>("DeleteBitBtn"), Qt::LeftButton);
        QCOMPARE(List()->model()->rowCount(), 4);
        // The zone's member that pointed at channel 4 now holds 3, because the later channels move
        // down by one.
        QCOMPARE(GetLE16(s.views.zones[0].b + 32), 3);
        QCOMPARE(List()->model()->index(1, 2).data().toString(), QString("Ch3"));
        // The selection stays on row 1, which now holds Ch3.
        QCOMPARE(form->SelectedRows(), std::vector<int>{1});
    }

    void moveButtonsAndKeys() {
        Load(0, MODEL_MD390, 30);
        form->ReloadFromSlot();
        ClickRow(2);
        QTest::mouseClick(Find<QPushButton>("MoveDownBitBtn"), Qt::LeftButton);
        // Move down moves one place, and Shift moves ten: 3 to 13. Ctrl+Up and Ctrl+Shift+Up do
        // the same upwards from the keyboard.
        QCOMPARE(form->SelectedRows(), std::vector<int>{3});
        QCOMPARE(List()->model()->index(3, 2).data().toString(), QString("Ch3"));
        QTest::mouseClick(Find<QPushButton>("MoveDownBitBtn"), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(form->SelectedRows(), std::vector<int>{13});
        QTest::keyClick(List(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(form->SelectedRows(), std::vector<int>{12});
        QTest::keyClick(List(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->SelectedRows(), std::vector<int>{2});
        QCOMPARE(List()->model()->index(2, 2).data().toString(), QString("Ch3"));
        QTest::mouseClick(Find<QPushButton>("MoveUp10BitBtn"), Qt::LeftButton);
        // Moving up ten from row 2 stops at row 0, where Move up is disabled.
        QCOMPARE(form->SelectedRows(), std::vector<int>{0});
        QVERIFY(!Find<QPushButton>("MoveUpBitBtn")->isEnabled());
        QVERIFY(Find<QPushButton>("MoveDownBitBtn")->isEnabled());
        // holding the button repeats the move: first after 400 ms, then every 75 ms
        auto* down = Find<QPushButton>("MoveDownBitBtn");
        QTest::mousePress(down, Qt::LeftButton);
        QTest::qWait(700);
        QTest::mouseRelease(down, Qt::LeftButton);
        const int reached = form->SelectedRows().front();
        // Holding for 700 ms gives the first move plus a few repeats. The wide range allows for
        // timer jitter on a busy machine.
        QVERIFY2(reached >= 2 && reached <= 12, qPrintable(QString::number(reached)));
        QCOMPARE(List()->model()->index(reached, 2).data().toString(), QString("Ch3"));
    }

    void inPlaceNameEdit() {
        // Enter in the name edit must not try to open a second editor.
        QTest::failOnWarning(QRegularExpression("editing failed"));
        QTableView* list = List();
        const QRect r = list->visualRect(list->model()->index(2, 1));
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, r.center());
        // A click and then a double click on column 1 open the in-place editor named NameEdit.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        auto* edit = list->findChild<QLineEdit*>("NameEdit");
        QVERIFY(edit);
        QCOMPARE(edit->maxLength(), 16);
        edit->selectAll();
        QTest::keyClicks(edit, "N|e\"w");
        QTest::keyClick(edit, Qt::Key_Backspace);
        // The expected text shows that neither '|' nor '"' ends up in the name.
        QCOMPARE(edit->text(), QString("New"));
        // pasted text is filtered like typed text
        QGuiApplication::clipboard()->setText(QString::fromUtf8(" A|\"\xc3\xa9\tB"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The paste keeps the leading space and 'A' and 'B', and drops the '|', '"', the accented
        // letter and the tab.
        QCOMPARE(edit->text(), QString("New AB"));
        // Selects the three pasted characters " AB" so that Delete leaves "New".
        for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Return);
        // the delegate stores the name from the event loop
        QTRY_COMPARE(ReadNameField(Channel(3) + 32, 16, -1), std::string("New"));
        // an empty name keeps the old one
        ClickRow(2);
        QTest::keyClick(list, Qt::Key_Return);
        edit = list->findChild<QLineEdit*>("NameEdit");
        QVERIFY(edit && edit->isVisible());
        edit->clear();
        // A name of only spaces counts as empty, so the old name "New" stays.
        QTest::keyClicks(edit, "   ");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!list->findChild<QLineEdit*>("NameEdit") || !list->findChild<QLineEdit*>("NameEdit")->isVisible());
        QCOMPARE(ReadNameField(Channel(3) + 32, 16, -1), std::string("New"));
    }

    // A name with letters the editor does not type (and bytes after its end)
    // is shown as it is, and stays byte for byte when its editor is opened
    // and confirmed, and when the channel is copied and pasted.
    void namesTheEditorDoesNotTypeStayAsTheyAre() {
        const QString zurich = QString::fromUtf8("Z\xC3\xBCrich Relais");
        WriteNameField(Channel(3) + 32, 16, zurich.toStdString());
        // A 2-byte unit in the last place of the 16-unit field, after the name's end, checks that
        // unused bytes survive.
        Channel(3)[32 + 2 * 15] = 'x';   // a unit after the name's end
        const std::vector<uint8_t> record(Channel(3), Channel(3) + 64);
        form->ReloadFromSlot();
        QTableView* list = List();
        QCOMPARE(list->model()->index(2, 2).data().toString(), zurich);
        const QRect r = list->visualRect(list->model()->index(2, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        auto* edit = list->findChild<QLineEdit*>("NameEdit");
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(edit->text(), zurich);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!list->findChild<QLineEdit*>("NameEdit") || !list->findChild<QLineEdit*>("NameEdit")->isVisible());
        // Confirming the unchanged editor leaves all 64 bytes as they were, including the 'x'.
        QVERIFY(std::equal(record.begin(), record.end(), Channel(3)));

        ClickRow(2);
        form->CopySelection();
        ClickRow(4);
        // The paste adds a record, giving six rows. The loop below finds it by comparing bytes 32
        // to 63 rather than by row.
        form->PasteRecords();
        QCOMPARE(List()->model()->rowCount(), 6);
        int pasted = 0;
        for (int n = 1; n <= 6; ++n)
            if (n != 3 && std::equal(record.begin() + 32, record.end(), Channel(n) + 32)) pasted = n;
        QVERIFY(pasted != 0);
        QCOMPARE(list->model()->index(pasted - 1, 2).data().toString(), zurich);
    }

    void rightClickOpensThePopupMenu() {
        ClickRow(2);
        QTableView* list = List();
        const QPoint at = list->visualRect(list->model()->index(2, 2)).center();
        // through the window, as the platform delivers it, so that Qt makes the context menu event
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, list->viewport()->mapTo(form, at));
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = form->findChild<QMenu*>("PopupMenu")) && menu->isVisible());
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text();
        // The menu items and their order are fixed.
        QCOMPARE(items, (QStringList{"Copy", "Paste", "Add", "Insert", "Delete", "Select All", "Unselect All", "Undo", "Redo", "Cancel"}));
        QVERIFY(MenuAction(menu, "Delete")->isEnabled());
        QVERIFY(MenuAction(menu, "Unselect All")->isEnabled());
        MenuAction(menu, "Unselect All")->trigger();
        QVERIFY(form->SelectedRows().empty());
        QCOMPARE(Title(), QString("Channels  used 5 of 1000 "));
        // ShowPopupMenu returns the menu directly. With nothing selected, Delete and Unselect All
        // are disabled.
        menu = form->ShowPopupMenu(QPoint(10, 10));
        QVERIFY(!MenuAction(menu, "Delete")->isEnabled());
        QVERIFY(!MenuAction(menu, "Unselect All")->isEnabled());
        menu->close();
    }

    void copyPasteAcrossSlotsAndLimits() {
        Load(0, MODEL_MD390, 20);
        form->ReloadFromSlot();
        QMenu* menu = form->ShowPopupMenu(QPoint(10, 10));
        // Copy needs a selection, and Paste needs channel data on the clipboard, which cleanup
        // emptied.
        QVERIFY(!MenuAction(menu, "Copy")->isEnabled());
        QVERIFY(!MenuAction(menu, "Paste")->isEnabled());
        QVERIFY(MenuAction(menu, "Select All")->isEnabled());
        MenuAction(menu, "Select All")->trigger();
        QCOMPARE(int(form->SelectedRows().size()), 20);
        menu = form->ShowPopupMenu(QPoint(10, 10));
        // Select All is disabled once every used row is selected.
        QVERIFY(!MenuAction(menu, "Select All")->isEnabled());
        MenuAction(menu, "Copy")->trigger();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-quillmere-channels"));

        // 2995 of 3000 channels are used, leaving five free records.
        Load(1, MODEL_UV390, 2995);
        form->ReloadFromSlot();
        menu = form->ShowPopupMenu(QPoint(10, 10));
        QVERIFY(MenuAction(menu, "Paste")->isEnabled());
        MenuAction(menu, "Paste")->trigger();
        QCOMPARE(List()->model()->rowCount(), 3000);
        // The last record holds "Ch5", so the first five copied channels are pasted in order and
        // the rest are dropped.
        QCOMPARE(ReadNameField(Channel(3000) + 32, 16, -1), std::string("Ch5"));
        // What did not fit is counted and the reason named.
        QCOMPARE(ui.messages, std::vector<std::string>{"Pasted 5 of 20 channels.\n\n15 did not fit: the channel list is full."});
        menu = form->ShowPopupMenu(QPoint(10, 10));
        QVERIFY(!MenuAction(menu, "Paste")->isEnabled());
        QVERIFY(!MenuAction(menu, "Add")->isEnabled());
        QVERIFY(!Find<QPushButton>("AddBitBtn")->isEnabled());
        // Pasting into a full list reports an error instead of pasting.
        form->PasteRecords();
        QCOMPARE(ui.messages.size(), size_t(2));
        QCOMPARE(QString::fromStdString(ui.messages[1]), QString("Error: no free space. "));

        // a foreign block under our type is refused and taken off the clipboard
        Load(2, MODEL_MD390, 3);
        form->ReloadFromSlot();
        auto* mime = new QMimeData;
        // A block under this program's mime type whose bytes are all one repeated value.
        mime->setData("application/x-quillmere-channels", QByteArray(9 + 64, '\x11'));
        QGuiApplication::clipboard()->setMimeData(mime);
        const std::vector<uint8_t> before = common->Current().image;
        form->PasteRecords();
        QCOMPARE(QString::fromStdString(ui.messages.back()), QString("Error: incorrect clipboard format. "));
        // A refused block leaves the image untouched, and the block is also removed from the
        // clipboard.
        QVERIFY(common->Current().image == before);
        const QMimeData* left = QGuiApplication::clipboard()->mimeData();
        QVERIFY(!left || !left->hasFormat("application/x-quillmere-channels"));
    }

    void newChannelOnDualBandModelShowsItsDefaults() {
        // A dual-band UV390 image with one channel and band byte 2.
        Load(1, MODEL_UV390, 1, 2);
        form->ReloadFromSlot();
        QTest::mouseClick(Find<QPushButton>("AddBitBtn"), Qt::LeftButton);
        QCOMPARE(form->SelectedRows(), std::vector<int>{1});
        QCOMPARE(Find<QLineEdit>("RxFrequencyEdit")->text(), QString("430.00000"));
        QCOMPARE(Find<QLineEdit>("TxFrequencyEdit")->text(), QString("430.00000"));
        QCOMPARE(Find<TToggleSwitch>("ModeToggleSwitch")->text(), QString("Analogue"));
        QCOMPARE(Find<QComboBox>("ColourCodeComboBox")->currentText(), QString("1 "));
        QCOMPARE(Find<TToggleSwitch>("TimeSlotToggleSwitch")->text(), QString("1"));
        QCOMPARE(Find<QComboBox>("TxTimeoutComboBox")->currentText(), QString("60 secs"));
        QCOMPARE(Find<QLabel>("TxPowerLabel")->text(), QString("Mid"));
        QCOMPARE(Find<QLabel>("SquelchLevelLabel")->text(), QString("1 "));
        QCOMPARE(Find<QComboBox>("DCDMSwitchComboBox")->currentText(), QString("Off "));
        QCOMPARE(Find<QComboBox>("CTCSS_DCS_DecodeComboBox")->currentText(), QString("None"));
        // The offset label is empty because rx and tx are equal.
        QCOMPARE(Find<QLabel>("OffsetFrequencyLabel")->text(), QString());
    }

    void importExportReport() {
        const QString dir = QDir::tempPath() + QString("/qm_form_csv_%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        form->ExportTo(dir + "/ch.csv");
        QCOMPARE(QString::fromStdString(ui.messages.back()), "Exported 5 channels too .. \n\n" + dir + "/ch.csv");
        Load(1, MODEL_MD390, 2);
        form->ReloadFromSlot();
        form->ImportFrom(dir + "/ch.csv");
        QCOMPARE(QString::fromStdString(ui.messages.back()), "Imported 5 channels from .. \n\n" + dir + "/ch.csv");
        // Five rows after importing five channels into a list of two, so the import does not
        // append to the existing channels.
        QCOMPARE(List()->model()->rowCount(), 5);
        ui.messages.clear();
        form->ImportFrom(dir + "/none.csv");
        // A missing file produces two messages in order: the open failure, then the import
        // failure.
        QCOMPARE(ui.messages.size(), size_t(2));
        QCOMPARE(QString::fromStdString(ui.messages[0]), "Could not open the file ..\n\n" + dir + "/none.csv");
        QCOMPARE(QString::fromStdString(ui.messages[1]), "Failed to import channels from .. \n\n" + dir + "/none.csv");
        QDir(dir).removeRecursively();
    }

    void closingTakesOnlyItsOwnCopyOffTheClipboard() {
        const QString type = QString::fromStdString(ChannelListKind().mimeType);
        ClickRow(0);
        form->CopySelection();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(type));
        // Deleting the form takes the copy it placed off the clipboard.
        delete form;
        form = nullptr;
        const QMimeData* left = QGuiApplication::clipboard()->mimeData();
        QVERIFY(!left || !left->hasFormat(type));

        // channels another program copied later stay
        form = new TChannelsForm(*common);
        form->SelectRows({0});
        form->CopySelection();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(type));
        // Builds a different block from row 1 under the same type, so the clipboard no longer
        // holds the form's own copy.
        const auto block = BuildClipboardBlock(ChannelListKind(), common->Current(), {1});
        auto* other = new QMimeData;
        other->setData(type, QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
        QGuiApplication::clipboard()->setMimeData(other);
        delete form;
        form = nullptr;
        const QMimeData* kept = QGuiApplication::clipboard()->mimeData();
        // The form leaves clipboard data it did not place.
        QVERIFY(kept && kept->hasFormat(type));
    }

    void exportDialogAddsTheCsvExtension() {
        const QString dir = QDir::tempPath() + QString("/qm_form_dlg_%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        bool answered = false;
        // The timer fires inside the file dialog's modal loop that the click below starts. A
        // failed QCOMPARE in the lambda only leaves the lambda, which the check on `answered` then
        // catches.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            QCOMPARE(dialog->selectedNameFilter(), QString("*.csv (*.csv)"));
            // Chosen without an extension, so the dialog's *.csv filter must add ".csv".
            dialog->selectFile(dir + "/list");
            static_cast<QDialog*>(dialog)->accept();
            answered = true;
        });
        QTest::mouseClick(Find<QPushButton>("ExportBitBtn"), Qt::LeftButton);
        QVERIFY(answered);
        QVERIFY(QFile::exists(dir + "/list.csv"));
        QCOMPARE(QString::fromStdString(ui.messages.back()), "Exported 5 channels too .. \n\n" + dir + "/list.csv");
        QDir(dir).removeRecursively();
    }

    void addAndInsert() {
        ClickRow(1);
        // Insert puts the new channel before the first selected row, row 1, and selects it.
        ClickRow(3, Qt::ShiftModifier);   // inserts before the first selected row
        QTest::mouseClick(Find<QPushButton>("InsertBitBtn"), Qt::LeftButton);
        QCOMPARE(ReadNameField(Channel(2) + 32, 16, -1), std::string("New channel"));
        QCOMPARE(form->SelectedRows(), std::vector<int>{1});
        QCOMPARE(List()->currentIndex().row(), 1);
        // Enter on the new row names it in place
        QTest::keyClick(List(), Qt::Key_Return);
        QVERIFY(List()->findChild<QLineEdit*>("NameEdit"));
        QTest::keyClick(List()->findChild<QLineEdit*>("NameEdit"), Qt::Key_Escape);
        QTest::mouseClick(Find<QPushButton>("AddBitBtn"), Qt::LeftButton);
        // Five channels plus the inserted one make six, so Add appends channel 7 at row 6.
        QCOMPARE(ReadNameField(Channel(7) + 32, 16, -1), std::string("New channel"));
        QCOMPARE(form->SelectedRows(), std::vector<int>{6});
        QCOMPARE(Title(), QString("Channels  used 7 of 1000  1 selected "));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QM_WIDGET_TEST(TestChannelsForm)
#include "test_channels_form.moc"
