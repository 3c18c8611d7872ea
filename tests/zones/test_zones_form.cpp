// The zones editor driven through its widgets.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include "codeplug/fields/field_codecs.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/zones/tzones_form.h"
#include "form_test_support.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

using V = std::vector<uint16_t>;

// Each test starts through init with an MD390 in slot 0 holding 12 channels and zones Z1..Z3; Open
// rebuilds the form for another model when a test needs one.
class TestZonesForm : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TZonesForm* form = nullptr;

    template <class T> T* Find(const QString& name) { return FindIn<T>(form, name); }
    QTableView* Zones() { return Find<QTableView>("ListView"); }
    // Bank A's widgets end in 1 and bank B's in 2.
    QTableView* Available(int bank) { return Find<QTableView>("AvailableListView" + QString::number(bank)); }
    QTableView* Members(int bank) { return Find<QTableView>("MemberListView" + QString::number(bank)); }
    QPushButton* Button(const QString& name) { return Find<QPushButton>(name); }
    c_codeplug& S() { return common->Current(); }
    void SetBank(int zone, int bank, V m) {
        // Pads to the current model's bank capacity, so members beyond the given ones are cleared.
        m.resize(size_t(ZoneBankCapacity(S())), 0);
        WriteZoneBank(S(), zone, bank, m);
    }
    V Bank(int zone, int bank) { return ReadZoneBank(S(), zone, bank); }
    // Takes at most n members, so a shorter bank is returned whole.
    static V Prefix(const V& m, size_t n) { return V(m.begin(), m.begin() + long(std::min(n, m.size()))); }
    void Open(int32_t model, int channels, int zones) {
        // The form is built on the codeplug about to be replaced, so it goes first; at the first
        // init form is null and the delete does nothing.
        delete form;
        // Slot 0 is reloaded with the given channel and zone counts and one scan list.
        LoadCodeplug(*common, 0, model, channels, zones, 1);
        form = new TZonesForm(*common);
        form->resize(1400, 900);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

private Q_SLOTS:
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        Open(MODEL_MD390, 12, 3);
    }
    void cleanup() {
        delete form;
        // Nulled because the next init calls Open, which deletes form again.
        form = nullptr;
        delete common;
    }

    void titlesAndBankBOnlyWithExtensions() {
        QCOMPARE(Find<QLabel>("TitleLabel")->text(), QString("Zones  used 3 of 250 "));
        // With no zone selected the bank title shows only the capacity, 16 on MD390.
        QCOMPARE(Find<QLabel>("MembersTitleLabel1")->text(), QString("Channel Members .. up to 16 "));
        // The MD390 has no extension records, so the bank B list is not shown.
        QVERIFY(Find<QWidget>("MemberListView2")->isHidden() || !Members(2)->isVisibleTo(form));
        ClickRow(Zones(), 1);
        QCOMPARE(Find<QLabel>("TitleLabel")->text(), QString("Zones  used 3 of 250  1 selected "));
        QCOMPARE(Find<QLabel>("MembersTitleLabel1")->text(), QString("Channel Members  used 0 of 16 "));
        // Column 1 holds the zone numbers.
        QCOMPARE(Column(Zones(), 1), (QStringList{"1", "2", "3"}));

        Open(MODEL_UV390, 12, 3);
        QVERIFY(Members(2)->isVisibleTo(form));
        QVERIFY(Button("CopyBankAtoBankBBitBtn")->isVisibleTo(form));
        ClickRow(Zones(), 0);
        // A UV390 bank B holds 64 slots.
        QCOMPARE(Find<QLabel>("MembersTitleLabel2")->text(), QString("Channel Members  used 0 of 64 "));
        // Several zones selected: nothing to show.
        ClickRow(Zones(), 1, Qt::ShiftModifier);
        QCOMPARE(Members(1)->model()->rowCount(), 0);
        QCOMPARE(Available(1)->model()->rowCount(), 0);
        QCOMPARE(Find<QLabel>("MembersTitleLabel1")->text(), QString("Channel Members .. up to 64 "));
    }

    void membersWithAGapAndAdding() {
        // The 0 in slot 2 is a gap: only 5 shows as a member, and 7, written after it, is still
        // offered among the 11 available channels other than 5.
        SetBank(0, 0, {5, 0, 7});
        // Only the low two bits of byte 0 are replaced, with 2; the other bits stay as they were.
        Channel(5)[0] = uint8_t((Channel(5)[0] & ~3) | 2);   // digital
        form->ReloadFromSlot();
        ClickRow(Zones(), 0);
        QCOMPARE(Column(Members(1), 1), QStringList{"5"});
        QCOMPARE(Column(Members(1), 3), QStringList{"Digital"});
        const QStringList available = Column(Available(1), 1);
        QVERIFY(available.contains("7"));
        QVERIFY(!available.contains("5"));
        QCOMPARE(available.size(), 11);
        // Channel 9 goes into the slot that held 0.
        ClickRow(Available(1), int(available.indexOf("9")));
        QTest::mouseClick(Button("AddToMemberBitBtn1"), Qt::LeftButton);
        QCOMPARE(Prefix(Bank(0, 0), 4), (V{5, 9, 7, 0}));
        QCOMPARE(S().history.UndoName(), std::string("add 1 bank A member"));
        // A double click on an available row adds it too; the lists follow.
        DoubleClickRow(Available(1), 0);
        // Available row 0 is channel 1, which takes the next free slot after 7.
        QCOMPARE(Prefix(Bank(0, 0), 4), (V{5, 9, 7, 1}));
        // The member list now shows 7 too, since slot 1 no longer holds a gap.
        QCOMPARE(Column(Members(1), 1), (QStringList{"5", "9", "7", "1"}));
    }

    void removingAndMovingMembers() {
        SetBank(0, 0, {4, 5, 6});
        form->ReloadFromSlot();
        ClickRow(Zones(), 0);
        ClickRow(Members(1), 0);
        // Row 0 cannot move up.
        QVERIFY(!Button("MemberMoveUpBitBtn1")->isEnabled());
        // Removing 4 packs 5 and 6 to the front.
        QTest::mouseClick(Button("DeleteFromMemberBitBtn1"), Qt::LeftButton);
        QCOMPARE(Prefix(Bank(0, 0), 3), (V{5, 6, 0}));
        // Ctrl+Down in the member list moves the selected member.
        ClickRow(Members(1), 0);
        QTest::keyClick(Members(1), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(Prefix(Bank(0, 0), 3), (V{6, 5, 0}));
        // 5 is now the last member, so it cannot move down.
        QVERIFY(!Button("MemberMoveDownBitBtn1")->isEnabled());
        QTest::mouseClick(Button("MemberMoveUpBitBtn1"), Qt::LeftButton);
        QCOMPARE(Prefix(Bank(0, 0), 3), (V{5, 6, 0}));
        // A double click removes a member; row 1 holds 6 after the move back.
        DoubleClickRow(Members(1), 1);
        QCOMPARE(Prefix(Bank(0, 0), 2), (V{5, 0}));
    }

    // Removing a member packs the bank: members another program wrote after
    // a gap move up instead of being lost.
    void removingPacksTheBank_data() {
        // Banks are given as QList<int> and turned into the vector of 16-bit members below.
        QTest::addColumn<QList<int>>("bank");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("4 5 0 6 minus 5") << QList<int>{4, 5, 0, 6} << 1 << QList<int>{4, 6, 0, 0};
        QTest::newRow("4 5 0 6 minus 4") << QList<int>{4, 5, 0, 6} << 0 << QList<int>{5, 6, 0, 0};
        // Removing 4 from 4 0 6 0 7 packs both members written after gaps, 6 and 7, to the front.
        QTest::newRow("4 0 6 0 7 minus 4") << QList<int>{4, 0, 6, 0, 7} << 0 << QList<int>{6, 7, 0, 0, 0};
        QTest::newRow("no gap") << QList<int>{4, 5, 6} << 2 << QList<int>{4, 5, 0};
    }
    void removingPacksTheBank() {
        QFETCH(QList<int>, bank);
        QFETCH(int, row);
        QFETCH(QList<int>, expected);
        SetBank(0, 0, V(bank.begin(), bank.end()));
        form->ReloadFromSlot();
        ClickRow(Zones(), 0);
        ClickRow(Members(1), row);
        QTest::mouseClick(Button("DeleteFromMemberBitBtn1"), Qt::LeftButton);
        QCOMPARE(Prefix(Bank(0, 0), size_t(expected.size())), V(expected.begin(), expected.end()));
        // Only the non-zero expected slots appear as member rows, e.g. 4 6 0 0 gives 2.
        QCOMPARE(Column(Members(1), 1).size(), expected.size() - expected.count(0));
    }

    void draggingRowsBetweenTheListsOfBankA() {
        SetBank(0, 0, {4, 5});
        form->ReloadFromSlot();
        ClickRow(Zones(), 0);
        ClickRow(Available(1), 0);   // channel 1
        // What the available list puts into a drag, dropped on the member list.
        auto drop = [&](QTableView* from, QTableView* onto) {
            // The mime data comes from the source model for its current selection, as a real drag
            // would carry it; it is deleted after both events.
            QMimeData* data = from->model()->mimeData(from->selectionModel()->selectedIndexes());
            QVERIFY(data);
            const QPoint at = onto->viewport()->rect().center();
            // The drop is delivered only after a drag enter on the same viewport is accepted, so
            // both events are sent.
            QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(onto->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent dropEvent(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(onto->viewport(), &dropEvent);
            delete data;
        };
        drop(Available(1), Members(1));
        // Channel 1 takes the first free slot after 4 and 5.
        QCOMPARE(Prefix(Bank(0, 0), 4), (V{4, 5, 1, 0}));
        ClickRow(Members(1), 0);
        // Dragging member 4 back onto the available list removes it and packs the bank.
        drop(Members(1), Available(1));
        QCOMPARE(Prefix(Bank(0, 0), 3), (V{5, 1, 0}));
        // A drag from elsewhere is refused.
        QMimeData foreign;
        // Data made by hand under this format name is refused at drag enter.
        foreign.setData("application/x-quillmere-available-channels", "someone else");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, {});
        QCoreApplication::sendEvent(Members(1)->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    void bankLimits() {
        // 256 KiB: 16 members, then the add button stays off.
        V full;
        for (int c = 1; c <= 16; ++c) full.push_back(uint16_t(c));
        LoadCodeplug(*common, 0, MODEL_MD390, 20, 1, 1);
        SetBank(0, 0, full);
        form->ReloadFromSlot();
        ClickRow(Zones(), 0);
        // The bank is full, so neither the add button nor a double click changes it.
        ClickRow(Available(1), 0);
        QVERIFY(!Button("AddToMemberBitBtn1")->isEnabled());
        DoubleClickRow(Available(1), 0);
        QCOMPARE(Bank(0, 0), full);

        // 832 KiB: the 17th member of bank A lands in the extension record.
        Open(MODEL_UV390, 20, 1);
        ClickRow(Zones(), 0);
        // All 20 channels are chosen at once; 17 to 20 go past the 16 slots of the zone record.
        Available(1)->selectAll();
        QTest::mouseClick(Button("AddToMemberBitBtn1"), Qt::LeftButton);
        QCOMPARE(Members(1)->model()->rowCount(), 20);
        // The first word of the extension record holds member 17.
        QCOMPARE(GetLE16(S().views.zoneExtensions[0].b), 17);
        QCOMPARE(Find<QLabel>("MembersTitleLabel1")->text(), QString("Channel Members  used 20 of 64 "));
    }

    void copyBankAToBankB() {
        Open(MODEL_UV390, 40, 1);
        V a, b;
        for (int c = 1; c <= 20; ++c) a.push_back(uint16_t(c));
        // Bank B starts with 30 members, 11..40, so the copy must replace rather than merge.
        for (int c = 11; c <= 40; ++c) b.push_back(uint16_t(c));
        SetBank(0, 0, a);
        SetBank(0, 1, b);
        form->ReloadFromSlot();
        ClickRow(Zones(), 0);
        QCOMPARE(Members(2)->model()->rowCount(), 30);
        QTest::mouseClick(Button("CopyBankAtoBankBBitBtn"), Qt::LeftButton);
        QCOMPARE(Bank(0, 1), Bank(0, 0));
        // Bank B ends with bank A's 20 members; the slots that held the rest are cleared.
        QCOMPARE(Members(2)->model()->rowCount(), 20);
    }

    void listCommandsAndNames() {
        ClickRow(Zones(), 2);
        // Insert puts the new zone above the selected row 2 and selects it.
        QTest::mouseClick(Button("InsertBitBtn"), Qt::LeftButton);
        QCOMPARE(Column(Zones(), 2), (QStringList{"Z1", "Z2", "New zone", "Z3"}));
        QCOMPARE(S().history.UndoName(), std::string("insert zone"));
        // Ctrl+Up moves the selected zone.
        QTest::keyClick(Zones(), Qt::Key_Up, Qt::ControlModifier);
        // New zone moves from row 2 to row 1.
        QCOMPARE(Column(Zones(), 2), (QStringList{"Z1", "New zone", "Z2", "Z3"}));
        // Enter edits the name in place.
        QTest::keyClick(Zones(), Qt::Key_Return);
        // The line edit is found by object name among the view's children.
        auto* edit = Zones()->findChild<QLineEdit*>("NameEdit");
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Home");
        QTest::keyClick(edit, Qt::Key_Return);
        // The delegate commits from the event loop.
        QTRY_COMPARE(ReadNameField(S().views.zones[1].b, 16, -1), std::string("Home"));
        QCOMPARE(S().history.UndoName(), std::string("edit zone name"));
        // Delete asks nothing.
        Zones()->selectAll();
        QTest::keyClick(Zones(), Qt::Key_Delete);
        QVERIFY(ui.questions.empty());
        // Deleting every zone leaves a fresh "Zone 1", as in the record-list tests.
        QCOMPARE(Column(Zones(), 2), QStringList{"Zone 1"});
        QCOMPARE(S().history.UndoName(), std::string("delete 4 zones"));
    }

    // Undo and Redo from the list's pop-up menu name the step, give back the
    // image and select the rows where the step was made.
    void undoFromThePopupMenuSelectsTheRowsAgain() {
        // Opens the list's pop-up menu, finds the action by object name, checks its caption and
        // that it is enabled, then triggers it.
        auto choose = [this](const char* item, const QString& caption) {
            QMenu* menu = form->List()->ShowPopupMenu(form->mapToGlobal(QPoint(5, 5)));
            auto* action = menu->findChild<QAction*>(item);
            QVERIFY(action);
            QCOMPARE(action->text(), caption);
            QVERIFY(action->isEnabled());
            action->trigger();
            menu->close();
        };
        // Whole images are kept so that undo and redo can be checked to give back exactly these
        // bytes.
        const std::vector<uint8_t> start = S().image;
        ClickRow(Zones(), 1);
        ClickRow(Zones(), 2, Qt::ShiftModifier);
        QTest::mouseClick(Button("DeleteBitBtn"), Qt::LeftButton);
        const std::vector<uint8_t> deleted = S().image;
        QCOMPARE(Column(Zones(), 2), QStringList{"Z1"});
        choose("UndoMenuItem", "Undo delete 2 zones");
        QVERIFY(S().image == start);
        QCOMPARE(Column(Zones(), 2), (QStringList{"Z1", "Z2", "Z3"}));
        // Undo selects rows 1 and 2 again, where the deleted zones were.
        QCOMPARE(form->List()->SelectedRows(), (std::vector<int>{1, 2}));
        choose("RedoMenuItem", "Redo delete 2 zones");
        QVERIFY(S().image == deleted);
        // A second undo returns to three zones, so the part below starts from the start image.
        choose("UndoMenuItem", "Undo delete 2 zones");

        // A member added to zone 3, then another zone chosen: undo shows zone 3
        // with its members as they were.
        ClickRow(Zones(), 2);
        ClickRow(Available(1), 0);
        QTest::mouseClick(Button("AddToMemberBitBtn1"), Qt::LeftButton);
        QCOMPARE(Members(1)->model()->rowCount(), 1);
        ClickRow(Zones(), 0);
        // Zone 1 is shown when undo runs, yet undo selects zone 3 again and shows its bank empty
        // as it was.
        choose("UndoMenuItem", "Undo add 1 bank A member");
        QVERIFY(S().image == start);
        QCOMPARE(form->List()->SelectedRows(), std::vector<int>{2});
        QCOMPARE(Members(1)->model()->rowCount(), 0);
    }

    void pasteBetweenSlotsOfBothSizes() {
        // Slot 1: an 832 KiB codeplug whose zone 1 has 20 members in bank A.
        LoadCodeplug(*common, 1, MODEL_UV390, 30, 1, 1);
        V a;
        for (int c = 1; c <= 20; ++c) a.push_back(uint16_t(c));
        SetBank(0, 0, a);
        form->ReloadFromSlot();
        ClickRow(Zones(), 0);
        // The copy puts the zones format on the system clipboard, where the paste below reads it.
        form->List()->CopySelection();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-quillmere-zones"));

        // Into slot 0 (256 KiB, 12 channels in use): 16 slots, members from 13 on dropped.
        common->currentSlot = 0;
        form->ReloadFromSlot();
        QMenu* menu = form->List()->ShowPopupMenu(QPoint(10, 10));
        QAction* paste = nullptr;
        // The Paste action is found by its caption.
        for (QAction* act : menu->actions()) if (act->text() == "Paste") paste = act;
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        menu->close();
        QCOMPARE(Column(Zones(), 2), (QStringList{"Z1", "Z2", "Z3", "Z1"}));
        // The pasted zone becomes zone 4; slot 0 has 12 channels and 16-slot banks, so 13..20 are
        // gone and the last four slots are empty.
        QCOMPARE(Bank(3, 0), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0}));
        QCOMPARE(S().history.UndoName(), std::string("paste 1 zone"));
        ClickRow(Zones(), 3);
        // The member view shows the 12 kept members.
        QCOMPARE(Members(1)->model()->rowCount(), 12);
    }

private:
    // Channel numbers start at 1, so channel 1 is channels[0]; returns its record bytes.
    uint8_t* Channel(int number) { return S().views.channels[number - 1].b; }
};

QM_WIDGET_TEST(TestZonesForm)
#include "test_zones_form.moc"
