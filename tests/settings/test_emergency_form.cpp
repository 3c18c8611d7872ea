// The "Digi Emergency Systems" tab driven through its widgets.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "editors/settings/temergency_system_form.h"
#include "settings_table_rig.h"
#include "tests/support/widget_test_main.h"

// Drives the emergency-systems settings form through its widgets with QtTest and checks both what
// the list and controls show and the bytes written into the current codeplug image. Each test gets
// a fresh CCommon built on a scripted QueuedUserInterface in init. Show then loads a blank
// codeplug of a chosen model into slot 0 before building and exposing the form. Tests seed raw
// bytes through the helpers below, resync the form with ReloadFromSlot or ShowPage, and assert on
// cells, titles and bytes. Questions the form asks are answered from ui.answers and recorded in
// ui.questions, and cleanup deletes the form before the CCommon it was built from.
class TestEmergencyForm : public QObject {
    Q_OBJECT
    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TEmergencySystemForm* form = nullptr;

    // qFatal aborts the run when no child has that object name, so a renamed widget fails loudly
    // instead of being dereferenced as null.
    template <class T> T* Find(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    QTableView* List() { return Find<QTableView>("ListView"); }
    QString Title() { return Find<QLabel>("TitleLabel")->text(); }
    c_codeplug& S() { return common->Current(); }
    uint8_t* Settings() { return S().views.emergencySystems; }
    // System numbers are 1-based like the list's "No." column, so number 1 is record index 0 of
    // the current slot.
    uint8_t* System(int number) { return S().views.EmergencySystemRecords()[number - 1].b; }
    // Also 1-based. The tests treat byte 10 of a channel record as the number of the emergency
    // system it uses; deleting that system leaves 0 there.
    uint8_t* Channel(int number) { return S().views.channels[number - 1].b; }
    // Looking columns up by caption keeps the tests independent of column order.
    int Col(const char* caption) { return rig::ColumnOf(List(), caption); }
    // Column 0 is skipped, so expected lists start with the "No." text in column 1.
    QStringList Row(int row) {
        QStringList cells;
        for (int c = 1; c < List()->model()->columnCount(); ++c) cells << rig::Cell(List(), row, c);
        return cells;
    }
    // The exposed-window wait matters because ClickRow clicks at visualRect positions, which need
    // real geometry.
    void Show(int32_t model = MODEL_MD390) {
        rig::Load(*common, 0, model);
        form = new TEmergencySystemForm(*common);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    // Writes systems 2 .. count straight into the image, bypassing the form, then reloads the
    // list. For example, AddSystems(3) creates "S2" at index 1 and "S3" at index 2, and system 1
    // stays the template's.
    void AddSystems(int count) {
        for (int n = 2; n <= count; ++n) InitEmergencySystem(&S(), n - 1, "S" + std::to_string(n));
        form->ReloadFromSlot();
    }
    // Clicks the Name cell (column 2). scrollTo first brings rows outside the viewport, such as
    // row 31, into view so the click lands on them.
    void ClickRow(int row, Qt::KeyboardModifiers mods = {}) {
        const QModelIndex i = List()->model()->index(row, 2);
        List()->scrollTo(i);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, mods, List()->visualRect(i).center());
    }

private Q_SLOTS:
    // Resetting the scripted UI keeps answers and recorded questions from leaking between tests;
    // the new CCommon has no codeplug loaded.
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
    }
    // The form is deleted before the CCommon it was built from. Deleting a null form is harmless
    // for tests that never built one.
    void cleanup() {
        delete form;
        form = nullptr;
        delete common;
    }

    // One row per image layout; both must show the same blank state.
    void blankCodeplugOfEachLayout_data() {
        QTest::addColumn<int>("model");
        QTest::newRow("256 KiB") << int(MODEL_MD380);
        QTest::newRow("832 KiB") << int(MODEL_MD2017);
    }
    void blankCodeplugOfEachLayout() {
        QFETCH(int, model);
        Show(model);
        // A blank codeplug holds exactly one system, and the title counts it against the limit of
        // 32.
        QCOMPARE(List()->model()->rowCount(), 1);
        QCOMPARE(Row(0), (QStringList{"1", "System1", "Regular", "Emergency Alarm", "None", "15", "5", "10 secs"}));
        QCOMPARE(Title(), QString("Emergency Systems   used 1 of 32 "));
        QVERIFY(Find<QCheckBox>("RadioDisableDecodeToggleSwitch")->isChecked());
        QVERIFY(!Find<QCheckBox>("RemoteMonitorDecodeToggleSwitch")->isChecked());
        QVERIFY(Find<QCheckBox>("EmergencyRemoteMonitorDecodeToggleSwitch")->isChecked());
        QCOMPARE(Find<QComboBox>("RemoteMonitorDurationComboBox")->currentText(), QString("10 secs"));
        QCOMPARE(Find<QComboBox>("RemoteSyncWakeupComboBox")->currentText(), QString("150 ms"));
        QCOMPARE(Find<QComboBox>("TxWakeupMessageLimitComboBox")->currentText(), QString("3"));
        // Delete stays disabled until a row is selected; after selection, Move Up is still
        // disabled because row 0 is already first.
        QVERIFY(!Find<QPushButton>("DeleteBitBtn")->isEnabled());
        ClickRow(0);
        QCOMPARE(Title(), QString("Emergency Systems   used 1 of 32   1 selected "));
        QVERIFY(Find<QPushButton>("DeleteBitBtn")->isEnabled());
        QVERIFY(!Find<QPushButton>("MoveUpBitBtn")->isEnabled());
    }

    // With no slot loaded, the form is disabled and the title shows the capacity instead of the
    // usage, while the combos keep their default texts.
    void noCodeplug() {
        form = new TEmergencySystemForm(*common);
        QVERIFY(!form->isEnabled());
        QCOMPARE(List()->model()->rowCount(), 0);
        QCOMPARE(Title(), QString("Emergency Systems .. up to 32 "));
        QCOMPARE(Find<QComboBox>("RemoteMonitorDurationComboBox")->currentText(), QString("10 secs"));
        QCOMPARE(Find<QComboBox>("RemoteSyncWakeupComboBox")->currentText(), QString("150 ms"));
        QCOMPARE(Find<QComboBox>("TxWakeupMessageLimitComboBox")->currentText(), QString("3"));
        QVERIFY(!Find<QCheckBox>("RadioDisableDecodeToggleSwitch")->isChecked());
        QVERIFY(!Find<QPushButton>("AddBitBtn")->isEnabled());
    }

    void settingsWriteOnlyTheirBits() {
        Show();
        // Seeds byte 0 with 0xF8 and byte 2 with 0xFF. 0xFF matches no wake-up entry, so that
        // combo opens with no selection (index -1).
        Settings()[0] = 0xF8;
        Settings()[2] = 0xFF;
        form->ShowPage();
        QCOMPARE(Find<QComboBox>("RemoteSyncWakeupComboBox")->currentIndex(), -1);
        // Snapshot for the byte-diff loop below.
        const std::vector<uint8_t> before = S().image;
        QTest::mouseClick(Find<QCheckBox>("RemoteMonitorDecodeToggleSwitch"), Qt::LeftButton);
        // Clicking the switch sets only bit 1: 0xF8 becomes 0xFA, and the five high bits seeded
        // above survive.
        QCOMPARE(Settings()[0], uint8_t(0xFA));
        ChooseItem(Find<QComboBox>("RemoteSyncWakeupComboBox"), "375 ms");
        // "375 ms" is stored as 15; each combo writes a whole byte of the four-byte block.
        QCOMPARE(Settings()[2], uint8_t(15));
        ChooseItem(Find<QComboBox>("RemoteMonitorDurationComboBox"), "120 secs");
        QCOMPARE(Settings()[1], uint8_t(120));
        ChooseItem(Find<QComboBox>("TxWakeupMessageLimitComboBox"), "1");
        QCOMPARE(Settings()[3], uint8_t(1));
        // Any byte outside the settings block at mm::kEmergencySettings .. +3 that differs fails
        // with its hex offset.
        for (size_t i = 0; i < before.size(); ++i)
            if ((i < mm::kEmergencySettings || i > mm::kEmergencySettings + 3) && S().image[i] != before[i])
                QFAIL(qPrintable(QString("byte 0x%1 changed").arg(i, 0, 16)));
        // The undo entry is named after the most recent edit.
        QCOMPARE(S().history.UndoName(), std::string("edit emergency tx wakeup message limit"));
    }

    void addUpToThirtyTwo() {
        // Add appends "New system" with the blank defaults and selects it, so the title gains "1
        // selected".
        Show(MODEL_UV390);
        QTest::mouseClick(Find<QPushButton>("AddBitBtn"), Qt::LeftButton);
        QCOMPARE(List()->model()->rowCount(), 2);
        QCOMPARE(Row(1), (QStringList{"2", "New system", "Regular", "Emergency Alarm", "None", "15", "5", "10 secs"}));
        QCOMPARE(Title(), QString("Emergency Systems   used 2 of 32   1 selected "));
        QCOMPARE(std::vector<uint8_t>(System(2) + 32, System(2) + 40), BlankSystemTail());
        // Rewrites systems 2 .. 31 directly (including the one just added), so one more Add
        // reaches 32 and disables the button.
        AddSystems(31);
        QTest::mouseClick(Find<QPushButton>("AddBitBtn"), Qt::LeftButton);
        QCOMPARE(List()->model()->rowCount(), 32);
        QVERIFY(!Find<QPushButton>("AddBitBtn")->isEnabled());
    }
    // Bytes 32 .. 39 of a blank system: Regular, Emergency Alarm, 15, 5, 10 secs, no revert channel.
    static std::vector<uint8_t> BlankSystemTail() { return {0xCD, 0x0F, 0x05, 0x0A, 0x00, 0x00, 0xFF, 0xFF}; }

    void deleteAsksAndRenumbersChannels() {
        Show();
        // The second value gives the channel kind, 2 digital and 1 analogue, so C6 is the only
        // analogue channel.
        rig::MakeChannels(S(), {{"C1", 2}, {"C2", 2}, {"C3", 2}, {"C4", 2}, {"C5", 2}, {"C6", 1}, {"C7", 2}, {"C8", 2}, {"C9", 2}});
        AddSystems(3);
        Channel(5)[10] = 2;
        Channel(7)[10] = 2;
        Channel(9)[10] = 3;
        Channel(6)[10] = 2;   // analogue: not counted, keeps its number
        form->ReloadFromSlot();
        ClickRow(1);
        // The scripted reply to the next question; false refuses the deletion, so nothing may
        // change.
        ui.answers = {false};
        QTest::mouseClick(Find<QPushButton>("DeleteBitBtn"), Qt::LeftButton);
        QCOMPARE(ui.questions.size(), size_t(1));
        // Only the digital channels 5 and 7 using system 2 are counted; analogue channel 6 and
        // channel 9 (system 3) are not.
        QCOMPARE(ui.questions[0], std::string("\"S2\" is used in .. \n\n2 channels \n\nDelete the emergency system ? "));
        QCOMPARE(ui.questionIcons[0], MsgIcon::Information);
        QCOMPARE(List()->model()->rowCount(), 3);
        QCOMPARE(Channel(5)[10], uint8_t(2));
        // Agreed this time: S3 moves to row 1, channels using system 2 drop to 0, channel 9 moves
        // from 3 to 2, and analogue channel 6 keeps 2.
        ui.answers = {true};
        QTest::mouseClick(Find<QPushButton>("DeleteBitBtn"), Qt::LeftButton);
        QCOMPARE(List()->model()->rowCount(), 2);
        QCOMPARE(rig::Cell(List(), 1, Col("Name")), QString("S3"));
        QCOMPARE(Channel(5)[10], uint8_t(0));
        QCOMPARE(Channel(7)[10], uint8_t(0));
        QCOMPARE(Channel(9)[10], uint8_t(2));
        QCOMPARE(Channel(6)[10], uint8_t(2));
        // The selection stays on row 1, now holding the system that took the deleted one's place.
        QCOMPARE(List()->selectionModel()->selectedRows().size(), qsizetype(1));
        QCOMPARE(List()->selectionModel()->selectedRows().front().row(), 1);
    }

    // Several selected systems go one at a time from the bottom, each with its
    // own renumbering: an analogue channel keeps the number of a deleted
    // system, and the next deletion moves it down with the others.
    void deletingSeveralRenumbersAfterEachDeletion_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("expected");   // byte 10 of channels 1 .. 6 afterwards
        // Channels 1 .. 3 digital naming systems 2, 3, 4; channels 4 .. 6 analogue naming 2, 3, 4.
        QTest::newRow("systems 2 and 3") << QList<int>{1, 2} << QList<int>{0, 0, 2, 2, 2, 2};
        // Trace: system 4 goes first, D4 becomes 0 and A4 keeps 4. Then system 3 goes, D3 becomes
        // 0, A3 keeps 3 and A4 moves from 4 to 3, giving 2,0,0,2,3,3.
        QTest::newRow("systems 3 and 4") << QList<int>{2, 3} << QList<int>{2, 0, 0, 2, 3, 3};
        // Trace: deleting 4 zeroes D4 and A4 keeps 4. Deleting 2 zeroes D2, moves D3 and A3 from 3
        // to 2 and A4 from 4 to 3, while A2 keeps 2.
        QTest::newRow("systems 2 and 4") << QList<int>{1, 3} << QList<int>{0, 2, 0, 2, 2, 3};
        QTest::newRow("systems 2, 3 and 4") << QList<int>{1, 2, 3} << QList<int>{0, 0, 0, 2, 2, 2};
    }
    void deletingSeveralRenumbersAfterEachDeletion() {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, expected);
        Show();
        rig::MakeChannels(S(), {{"D2", 2}, {"D3", 2}, {"D4", 2}, {"A2", 1}, {"A3", 1}, {"A4", 1}});
        AddSystems(5);
        // (c - 1) % 3 + 2 gives 2, 3, 4 for channels 1 .. 3 and again for 4 .. 6.
        for (int c = 1; c <= 6; ++c) Channel(c)[10] = uint8_t((c - 1) % 3 + 2);
        form->ReloadFromSlot();
        ClickRow(rows.front());
        // Ctrl+click adds each further row to the selection.
        for (int r : rows.mid(1)) ClickRow(r, Qt::ControlModifier);
        // Enough yes answers for up to three questions, one for each system that may be asked
        // about.
        ui.answers = {true, true, true};
        QTest::mouseClick(Find<QPushButton>("DeleteBitBtn"), Qt::LeftButton);
        QCOMPARE(List()->model()->rowCount(), 5 - int(rows.size()));
        QList<int> after;
        for (int c = 1; c <= 6; ++c) after << Channel(c)[10];
        QCOMPARE(after, expected);
    }

    // No channel uses system 1, so the Delete key asks nothing. The sole system is reset to blank
    // defaults under the name "System 1" instead of being removed, and one row remains.
    void deletingTheOnlySystemLeavesSystemOne() {
        Show();
        ClickRow(0);
        QTest::keyClick(List(), Qt::Key_Delete);
        QVERIFY(ui.questions.empty());
        QCOMPARE(List()->model()->rowCount(), 1);
        QCOMPARE(rig::Cell(List(), 0, Col("Name")), QString("System 1"));
        QCOMPARE(std::vector<uint8_t>(System(1) + 32, System(1) + 40), BlankSystemTail());
    }

    void moveRenumbersChannels() {
        Show();
        rig::MakeChannels(S(), {{"C1", 2}, {"C2", 2}, {"C3", 2}, {"C4", 1}});
        AddSystems(5);
        // Channels 1 .. 3 are digital on systems 2, 3 and 4; analogue channel 4 is on system 5,
        // which the moves leave in place.
        for (int n = 1; n <= 4; ++n) Channel(n)[10] = uint8_t(n + 1);   // systems 2, 3, 4, 5
        ClickRow(3);
        // Two moves up, by button and then by Ctrl+Up, take S4 from row 3 to row 1; S2 and S3 each
        // shift down one place.
        QTest::mouseClick(Find<QPushButton>("MoveUpBitBtn"), Qt::LeftButton);
        QTest::keyClick(List(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(rig::Cell(List(), 1, Col("Name")), QString("S4"));
        QCOMPARE(rig::Cell(List(), 2, Col("Name")), QString("S2"));
        QCOMPARE(rig::Cell(List(), 3, Col("Name")), QString("S3"));
        // Channels follow their systems: S2 is now number 3, S3 is now 4 and S4 is now 2. Channel
        // 4's system 5 did not move.
        QCOMPARE(Channel(1)[10], uint8_t(3));
        QCOMPARE(Channel(2)[10], uint8_t(4));
        QCOMPARE(Channel(3)[10], uint8_t(2));
        QCOMPARE(Channel(4)[10], uint8_t(5));
        QCOMPARE(List()->selectionModel()->selectedRows().front().row(), 1);
        // With Shift, Move Down takes S4 from row 1 to the last row, which then disables the
        // button.
        QTest::mouseClick(Find<QPushButton>("MoveDownBitBtn"), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(rig::Cell(List(), 4, Col("Name")), QString("S4"));
        QVERIFY(!Find<QPushButton>("MoveDownBitBtn")->isEnabled());
    }

    void inPlaceEditing() {
        Show();
        // A1 is analogue, so only D2 and D3 appear as revert choices below.
        rig::MakeChannels(S(), {{"A1", 1}, {"D2", 2}, {"D3", 2}});
        form->ReloadFromSlot();
        const std::vector<uint8_t> before = S().image;
        rig::ChooseInCell(List(), 0, Col("Polite Retries"), "Infinite");
        // "Infinite" is stored as 15 in byte 34 and shown in lower case.
        QCOMPARE(System(1)[34], uint8_t(15));
        QCOMPARE(rig::Cell(List(), 0, Col("Polite Retries")), QString("infinite"));
        rig::ChooseInCell(List(), 0, Col("Alarm Type"), "Silent with Voice");
        rig::ChooseInCell(List(), 0, Col("Alarm Mode"), "Emergency Alarm with Voice to Follow");
        // Alarm type and alarm mode share byte 32, and each choice keeps the other's bits.
        QCOMPARE(System(1)[32], uint8_t(0x4D | 0x03 | 0x20));
        QCOMPARE(rig::CellItems(List(), 0, Col("Revert Channel")), QStringList({"None", "D2", "D3"}));
        rig::ChooseInCell(List(), 0, Col("Revert Channel"), "D3");
        // The revert channel is a little-endian 16-bit channel number in bytes 36-37.
        QCOMPARE(GetLE16(System(1) + 36), uint16_t(3));
        QCOMPARE(rig::Cell(List(), 0, Col("Revert Channel")), QString("D3"));
        rig::ChooseInCell(List(), 0, Col("Impolite Replies"), "1");
        rig::ChooseInCell(List(), 0, Col("Hot Mic Duration"), "120 secs");
        QCOMPARE(System(1)[33], uint8_t(1));
        QCOMPARE(System(1)[35], uint8_t(120));
        // Only bytes 32 .. 37 of record 1, the list's first record, may differ from the snapshot.
        for (size_t i = 0; i < before.size(); ++i)
            if ((i < mm::kEmergencySystemsList + 32 || i >= mm::kEmergencySystemsList + 38) && S().image[i] != before[i])
                QFAIL(qPrintable(QString("byte 0x%1 changed").arg(i, 0, 16)));

        // Values outside the lists: shown neutral, opened without a selection.
        System(1)[32] = 0xFF;
        PutLE16(System(1) + 36, 1);   // an analogue channel
        form->ShowPage();
        QCOMPARE(rig::Cell(List(), 0, Col("Alarm Mode")), QString("Unknown"));
        QString selected;
        rig::CellItems(List(), 0, Col("Alarm Mode"), &selected);
        QCOMPARE(selected, QString("<none>"));
        rig::CellItems(List(), 0, Col("Revert Channel"), &selected);
        QCOMPARE(selected, QString("<none>"));
        // A channel number beyond the channels shown reads as "None" and selects None, yet the
        // stored 5000 is left as it is.
        PutLE16(System(1) + 36, 5000);
        form->ShowPage();
        QCOMPARE(rig::Cell(List(), 0, Col("Revert Channel")), QString("None"));
        rig::CellItems(List(), 0, Col("Revert Channel"), &selected);
        QCOMPARE(selected, QString("None"));
        QCOMPARE(GetLE16(System(1) + 36), uint16_t(5000));
    }

    void nameTyping() {
        Show();
        // Typed text is filtered: the editor ends up with "AbcX", so '|' and '"' are dropped. The
        // Backspace and Return below act on the still-open edit.
        QLineEdit* edit = rig::TypeInCell(List(), 0, Col("Name"), "Ab|\"cX", 0);
        QVERIFY(edit);
        QCOMPARE(edit->maxLength(), 16);
        QTest::keyClick(edit, Qt::Key_Backspace);   // passes here
        QCOMPARE(edit->text(), QString("Abc"));
        rig::Press(edit, Qt::Key_Return);
        QCOMPARE(rig::Cell(List(), 0, Col("Name")), QString("Abc"));
        QCOMPARE(S().history.UndoName(), std::string("edit emergency system name"));
        // A name of spaces only is not stored; the previous name remains.
        rig::TypeInCell(List(), 0, Col("Name"), "   ");
        QCOMPARE(rig::Cell(List(), 0, Col("Name")), QString("Abc"));
        // Escape cancels the edit, so "Zed" is discarded.
        rig::TypeInCell(List(), 0, Col("Name"), "Zed", Qt::Key_Escape);
        QCOMPARE(rig::Cell(List(), 0, Col("Name")), QString("Abc"));
        QCOMPARE(rig::Cell(List(), 0, 1), QString("1"));
        // The "No." column in column 1 is not editable, so a double click opens no editor.
        rig::DoubleClick(List(), 0, 1);   // the "No." cell opens nothing
        QVERIFY(!rig::OpenEditor<QLineEdit>(List(), "listViewEdit"));
    }

    // An edit left open when another codeplug is shown stores nothing in either.
    void openEditDoesNotFollowTheSlot() {
        Show();
        // Slot 1 holds a UV390 blank while slot 0 stays current, so the two slots have distinct
        // images with the same first name.
        rig::Load(*common, 1, MODEL_UV390);
        common->currentSlot = 0;
        form->ReloadFromSlot();
        // The name editor is left open with uncommitted text.
        QVERIFY(rig::TypeInCell(List(), 0, Col("Name"), "Typed", 0));
        common->currentSlot = 1;
        // Switching the current slot and reloading closes the editor without writing "Typed" into
        // either slot, as the two ReadNameField checks confirm.
        form->ReloadFromSlot();
        QVERIFY(!rig::OpenEditor<QLineEdit>(List(), "listViewEdit"));
        QCOMPARE(rig::Cell(List(), 0, Col("Name")), QString("System1"));
        QCOMPARE(ReadNameField(common->slotList[0].views.EmergencySystemRecords()[0].b, 16, -1), std::string("System1"));
        QCOMPARE(ReadNameField(common->slotList[1].views.EmergencySystemRecords()[0].b, 16, -1), std::string("System1"));
    }

    // Deleting a digital channel elsewhere deletes the systems reverting to it
    // and renumbers the others' revert channels.
    void showsChannelDeletionDoneElsewhere() {
        Show();
        // Seven digital channels. Systems 1, 2 and 3 then revert to channels 2, 7 and 5.
        rig::MakeChannels(S(), {{"C1", 2}, {"C2", 2}, {"C3", 2}, {"C4", 2}, {"C5", 2}, {"C6", 2}, {"C7", 2}});
        AddSystems(3);
        PutLE16(System(1) + 36, 2);
        PutLE16(System(2) + 36, 7);
        PutLE16(System(3) + 36, 5);
        form->ReloadFromSlot();
        // Deletes channel 5 directly on the codeplug, outside the form; ShowPage then picks up the
        // result.
        QCOMPARE(DeleteChannel(S(), 5, nullptr), 0);
        form->ShowPage();
        // System 3, which reverted to channel 5, is gone. System 2's revert moves from 7 to 6
        // because channel C7 is now number 6, so its cell still reads "C7".
        QCOMPARE(List()->model()->rowCount(), 2);
        QCOMPARE(rig::Cell(List(), 0, Col("Revert Channel")), QString("C2"));
        QCOMPARE(rig::Cell(List(), 1, Col("Revert Channel")), QString("C7"));
        QCOMPARE(GetLE16(System(2) + 36), uint16_t(6));
    }
};

QM_WIDGET_TEST(TestEmergencyForm)
#include "test_emergency_form.moc"
