// The RX group list editor driven through its widgets.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include "codeplug/contacts/group_list.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/contacts/tgroups_form.h"
#include "form_test_support.h"
#include "tests/support/widget_test_main.h"

// Six contacts and three group lists are loaded for each slot; the form and common are rebuilt in
// init and freed in cleanup, form first.
class TestGroupsForm : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TGroupsForm* form = nullptr;
    enum { ColNo = 1, ColName };

    uint8_t* Group(int number) { return common->Current().views.groupLists[number - 1].b; }
    // Member slots are 16-bit little-endian contact numbers starting at byte 32, two bytes each;
    // slot 31 is at byte 94.
    uint16_t Member(int group, int slot) { return GetLE16(Group(group) + 32 + 2 * slot); }
    void SetMembers(int group, std::vector<uint16_t> m) {
        // Padding to 32 with zeros clears any members left over from loading.
        m.resize(32, 0);
        for (int i = 0; i < 32; ++i) PutLE16(Group(group) + 32 + 2 * i, m[size_t(i)]);
    }
    QTableView* Table(const char* name) { return FindIn<QTableView>(form, name); }
    QStringList Numbers(const char* table) {
        QStringList out;
        QAbstractItemModel* m = Table(table)->model();
        // Reads the No. column, so rows are compared by contact number.
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, ColNo).data().toString();
        return out;
    }
    QString Label(const char* name) { return FindIn<QLabel>(form, name)->text(); }
    QPushButton* Button(const char* name) { return FindIn<QPushButton>(form, name); }

private Q_SLOTS:
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        LoadContactsCodeplug(*common, 0, MODEL_MD390, 6, 3, 1);
        // 0xC2 in byte 3 makes contact 3 a private call, which is never offered as available.
        common->Current().views.contacts[2].b[3] = 0xC2;   // contact 3: private call
        form = new TGroupsForm(*common);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() {
        delete form;
        delete common;
        QGuiApplication::clipboard()->clear();
    }

    void membersBesideTheGroupCallContacts() {
        // The zero in the third slot ends the list, so 6 after it is not a member.
        SetMembers(1, {5, 3, 0, 6});
        form->ReloadFromSlot();
        QCOMPARE(Label("TitleLabel"), QString("Groups  used 3 of 250 "));
        QCOMPARE(Label("MembersTitleLabel"), QString("Contact Members .. up to 32 "));
        // With no group selected, the member table is disabled.
        QVERIFY(!Table("MemberListView")->isEnabled());
        ClickCell(Table("ListView"), 0, ColName);
        QCOMPARE(Label("TitleLabel"), QString("Groups  used 3 of 250  1 selected "));
        // 6 follows an empty slot: no member; private-call contact 3 shows as a member only
        QCOMPARE(Numbers("MemberListView"), QStringList({"5", "3"}));
        // Available means group-call contacts not already members: 1, 2, 4 and 6.
        QCOMPARE(Numbers("AvailableListView"), QStringList({"1", "2", "4", "6"}));
        QCOMPARE(Label("MembersTitleLabel"), QString("Contact Members  used 2 of 32 "));
        QCOMPARE(Label("AvailableTitleLabel"), QString("Available Contacts "));
        ClickCell(Table("ListView"), 1, ColName, Qt::ControlModifier);
        // With two groups selected, no members are shown.
        QCOMPARE(Table("MemberListView")->model()->rowCount(), 0);

        common->slotList[1] = c_codeplug();
        common->currentSlot = 1;
        form->ReloadFromSlot();
        QCOMPARE(Label("TitleLabel"), QString("Groups .. up to 250. "));
    }

    void addRemoveAndMoveMembers() {
        ClickCell(Table("ListView"), 1, ColName);
        QVERIFY(!Button("AddToMemberBitBtn")->isEnabled());
        ClickCell(Table("AvailableListView"), 0, ColName);
        // Group 2 has no members, so the available rows are contacts 1, 2, 4, 5 and 6; rows 0 and
        // 3 are contacts 1 and 5, added in that order.
        ClickCell(Table("AvailableListView"), 3, ColName, Qt::ControlModifier);
        QVERIFY(Button("AddToMemberBitBtn")->isEnabled());
        QTest::mouseClick(Button("AddToMemberBitBtn"), Qt::LeftButton);
        QCOMPARE(Numbers("MemberListView"), QStringList({"1", "5"}));
        QCOMPARE(common->Current().history.UndoName(), std::string("add 2 group list members"));
        // After 1 and 5 are added, available row 0 is contact 2, and a double-click appends it.
        DoubleClickCell(Table("AvailableListView"), 0, ColName);   // contact 2
        QCOMPARE(Numbers("MemberListView"), QStringList({"1", "5", "2"}));

        ClickCell(Table("MemberListView"), 2, ColName);
        // Ctrl+Shift+Up moves the selected member to the top: {1, 5, 2} becomes {2, 1, 5}.
        QTest::keyClick(Table("MemberListView"), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Member(2, 0), 2);
        QCOMPARE(Member(2, 1), 1);
        // Move Up is disabled once the selected member is first.
        QVERIFY(!Button("MemberMoveUpBitBtn")->isEnabled());

        DoubleClickCell(Table("MemberListView"), 1, ColName);   // contact 1 leaves
        QCOMPARE(Numbers("MemberListView"), QStringList({"2", "5"}));
        // The remaining members move up and the freed last slot becomes 0.
        QCOMPARE(Member(2, 2), 0);
        // Contact 1 is offered again; 2 and 5 are members and 3 is a private call.
        QCOMPARE(Numbers("AvailableListView"), QStringList({"1", "4", "6"}));
    }

    void draggingRowsBetweenTheLists() {
        ClickCell(Table("ListView"), 0, ColName);
        ClickCell(Table("AvailableListView"), 1, ColName);
        // What one list puts into a drag, dropped on the other.
        auto drop = [&](const char* from, const char* onto) {
            QTableView* source = Table(from);
            QTableView* target = Table(onto);
            // The source model packs the selected cells the same way a real drag would; the
            // unique_ptr frees the data afterwards.
            std::unique_ptr<QMimeData> data(source->model()->mimeData(source->selectionModel()->selectedIndexes()));
            const QPoint at = target->viewport()->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target->viewport(), &enter);
            // A list refuses its own rows at drag-enter, so no drop is sent.
            if (!enter.isAccepted()) return false;
            QDropEvent dropEvent(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target->viewport(), &dropEvent);
            return true;
        };
        QVERIFY(!drop("AvailableListView", "AvailableListView"));   // onto its own list: nothing
        QCOMPARE(Table("MemberListView")->model()->rowCount(), 0);
        QVERIFY(drop("AvailableListView", "MemberListView"));
        QCOMPARE(Numbers("MemberListView"), QStringList({"2"}));
        ClickCell(Table("MemberListView"), 0, ColName);
        // Dropping a member back on the available list removes it from the group.
        QVERIFY(drop("MemberListView", "AvailableListView"));
        QCOMPARE(Table("MemberListView")->model()->rowCount(), 0);
    }

    void aFullListTakesNoMore() {
        std::vector<uint16_t> full;
        for (int i = 0; i < 31; ++i) full.push_back(uint16_t(i % 2 ? 1 : 2));   // repeated numbers are allowed in the image
        SetMembers(1, full);
        form->ReloadFromSlot();
        ClickCell(Table("ListView"), 0, ColName);
        // Available are contacts 4, 5 and 6, so rows 0 and 2 are contacts 4 and 6.
        ClickCell(Table("AvailableListView"), 0, ColName);
        ClickCell(Table("AvailableListView"), 2, ColName, Qt::ControlModifier);
        QTest::mouseClick(Button("AddToMemberBitBtn"), Qt::LeftButton);
        // Only one slot is free, so only contact 4, the first selected, goes in, filling slot 31.
        QCOMPARE(Table("MemberListView")->model()->rowCount(), 32);
        QCOMPARE(Member(1, 31), 4);
        // A full group keeps Add disabled.
        QVERIFY(!Button("AddToMemberBitBtn")->isEnabled());
    }

    void nameEditingAndDelete() {
        QTableView* list = Table("ListView");
        DoubleClickCell(list, 0, ColName);
        QLineEdit* edit = OpenEditor(list);
        edit->selectAll();
        QTest::keyClicks(edit, "A|\"b");
        QTest::keyClick(edit, Qt::Key_Backspace);   // refused here
        QTest::keyClick(edit, Qt::Key_Return);
        // Unlike contact names, group names keep '|' and '"'.
        QTRY_COMPARE(ReadNameField(Group(1), 16, -1), std::string("A|\"b"));
        DoubleClickCell(list, 0, ColName);
        edit = OpenEditor(list);
        edit->selectAll();
        // A name made only of spaces is rejected: the editor closes and the old name stays.
        QTest::keyClicks(edit, "   ");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!OpenEditorOf(list));
        QCOMPARE(ReadNameField(Group(1), 16, -1), std::string("A|\"b"));

        c_codeplug& s = common->Current();
        SetBits(s.views.channels[0].b[0], 0, 2, 2);
        // Byte 12 of a channel holds a group list number; channel 1 uses group 2 and channel 2
        // uses group 3.
        s.views.channels[0].b[12] = 2;
        s.views.channels[1].b[12] = 3;
        ClickCell(list, 1, ColName);
        ClickCell(list, 2, ColName, Qt::ControlModifier);
        ui.answers = {false};   // keep list 2, delete list 3 anyway
        QMenu* menu = form->List()->ShowPopupMenu(QPoint(10, 10));
        MenuAction(menu, "Delete")->trigger();
        // Only G2 gets a question; the No keeps it, while G3 is still deleted.
        QCOMPARE(ui.questions, std::vector<std::string>({"\"G2\" is used in .. \n\n1 channel \n\nDelete the group ? "}));
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(s.views.channels[0].b[12], 2);
        // The deleted group's reference is cleared, and the kept G2 keeps its number.
        QCOMPARE(s.views.channels[1].b[12], 0);
    }
};

QM_WIDGET_TEST(TestGroupsForm)
#include "test_groups_form.moc"
