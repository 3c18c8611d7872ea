// The scan lists editor driven through its widgets.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include "codeplug/fields/field_codecs.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/zones/tscan_lists_form.h"
#include "choose_item.h"
#include "form_test_support.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

using V = std::vector<uint16_t>;

// Each test starts from init with a fresh CCommon wired to the queued user interface and a new
// form, and cleanup deletes both, so no test sees another test's edits, answers or questions.
class TestScanListsForm : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TScanListsForm* form = nullptr;

    template <class T> T* Find(const QString& name) { return FindIn<T>(form, name); }
    QTableView* Lists() { return Find<QTableView>("ListView"); }
    QTableView* Available() { return Find<QTableView>("AvailableListView"); }
    QTableView* Members() { return Find<QTableView>("MemberListView"); }
    QComboBox* Box(const char* name) { return Find<QComboBox>(name); }
    c_codeplug& S() { return common->Current(); }
    // Scan lists are counted from 1 as on screen, so list 1 is scanLists[0]; the pointer goes
    // straight into the record bytes, and the form shows writes made through it only after
    // ReloadFromSlot.
    uint8_t* List(int number) { return S().views.scanLists[number - 1].b; }
    // Decodes the named field from the raw record with the same field table the combo boxes use,
    // so a test can check what a choice actually stored.
    int64_t Field(int number, const char* name) { return GetField(List(number), ScanListField(name)); }
    void SetMembers(int number, V m) {
        // Pads the vector with zeros to the full member area, so {12, 3} becomes 12, 3 and then
        // empty slots, with no old members left behind.
        m.resize(kScanListMemberSlots, 0);
        WriteScanListMembers(List(number), m);
    }

private Q_SLOTS:
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        // Slot 0 gets an MD390 image with 40 used channels, 1 zone and 3 scan lists; those 3 lists
        // are why adding one gives "used 4 of 250".
        LoadCodeplug(*common, 0, MODEL_MD390, 40, 1, 3);
        form = new TScanListsForm(*common);
        form->resize(1400, 900);
        form->show();
        // Mouse clicks reach the widgets reliably only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() {
        delete form;
        delete common;
    }

    void aNewScanListShowsItsDefaults() {
        // With three lists in use, Add appends list 4 and selects it, so the selectors show a
        // fresh record's defaults.
        QTest::mouseClick(Find<QPushButton>("AddBitBtn"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>("TitleLabel")->text(), QString("Scan Lists  used 4 of 250  1 selected "));
        QCOMPARE(Box("PriorityChannel1ComboBox")->currentText(), QString("None"));
        QCOMPARE(Box("PriorityChannel2ComboBox")->currentText(), QString("None"));
        QCOMPARE(Box("TxDesignatedChannelComboBox")->currentText(), QString("Last Active Channel"));
        QCOMPARE(Box("SignallingHoldTimeComboBox")->currentText(), QString("500 ms"));
        QCOMPARE(Box("PrioritySampleTimeComboBox")->currentText(), QString("2000 ms"));
        // The two counts match the field tables checked in the record-list tests: 254 hold times
        // from 50 ms to 6375 ms and 29 sample times from 750 ms to 7750 ms.
        QCOMPARE(Box("SignallingHoldTimeComboBox")->count(), 254);
        QCOMPARE(Box("PrioritySampleTimeComboBox")->count(), 29);
        // "Selected", the 40 used channels, "Last Active Channel".
        QCOMPARE(Box("TxDesignatedChannelComboBox")->count(), 42);
        QCOMPARE(Find<QLabel>("MembersTitleLabel")->text(), QString("Channel Members  used 0 of 31 "));
    }

    void priorityChannelsComeFromTheMembers() {
        // List 1 gets members 12 and 3 written directly into its bytes, so the form must reload
        // before it shows them.
        SetMembers(1, {12, 3});
        form->ReloadFromSlot();
        ClickRow(Lists(), 0);
        QCOMPARE(Box("PriorityChannel1ComboBox")->count(), 4);   // Selected, Ch12, Ch3, None
        ChooseItem(Box("PriorityChannel1ComboBox"), "Ch12");
        // The box writes the channel number itself, 12, not its row in the box.
        QCOMPARE(Field(1, "priority channel 1"), 12);
        QCOMPARE(S().history.UndoName(), std::string("edit scan list priority channel 1"));
        // Channel 12 leaves the members: the stored value stays and shows nothing.
        ClickRow(Members(), 0);
        QTest::mouseClick(Find<QPushButton>("DeleteFromMemberBitBtn"), Qt::LeftButton);
        QCOMPARE(Field(1, "priority channel 1"), 12);
        QCOMPARE(Box("PriorityChannel1ComboBox")->currentIndex(), -1);
        // The box is left with Selected, Ch3 and None, so the stored 12 has no entry to show.
        QCOMPARE(Box("PriorityChannel1ComboBox")->count(), 3);
    }

    void severalSelectedWriteTheSharedSelectors() {
        // Shift-click selects lists 1 and 2; with two lists the member view is empty and the
        // priority channel boxes offer nothing, but the shared selectors still write.
        ClickRow(Lists(), 0);
        ClickRow(Lists(), 1, Qt::ShiftModifier);
        QCOMPARE(Box("PriorityChannel1ComboBox")->count(), 0);
        QCOMPARE(Members()->model()->rowCount(), 0);
        QCOMPARE(Find<QLabel>("MembersTitleLabel")->text(), QString("Channel Members .. up to 31 "));
        ChooseItem(Box("PrioritySampleTimeComboBox"), "1000 ms");
        QCOMPARE(Field(1, "priority sample time"), 4);
        QCOMPARE(Field(2, "priority sample time"), 4);
        // List 3 was not selected and keeps its stored 8.
        QCOMPARE(Field(3, "priority sample time"), 8);
        ChooseItem(Box("TxDesignatedChannelComboBox"), "Ch7");
        QCOMPARE(Field(1, "tx designated channel"), 7);
        QCOMPARE(Field(2, "tx designated channel"), 7);
        // Writing the tx channel leaves other fields alone; priority channel 1 keeps its raw
        // 0xFFFF.
        QCOMPARE(Field(1, "priority channel 1"), 0xFFFF);
        // A value the lists do not share shows no selection.
        PutLE16(List(2) + 36, 9);
        form->ReloadFromSlot();
        ClickRow(Lists(), 0);
        ClickRow(Lists(), 1, Qt::ShiftModifier);
        QCOMPARE(Box("TxDesignatedChannelComboBox")->currentIndex(), -1);
        // The sample time was written to both lists, so that box still finds a common value.
        QCOMPARE(Box("PrioritySampleTimeComboBox")->currentText(), QString("1000 ms"));
    }

    void atMost31Members() {
        V m;
        // Channels 1..30 fill all but the last of the 31 member slots.
        for (int c = 1; c <= 30; ++c) m.push_back(uint16_t(c));
        SetMembers(1, m);
        form->ReloadFromSlot();
        ClickRow(Lists(), 0);
        // Channels 1..30 are already members, so available row 0 is channel 31.
        ClickRow(Available(), 0);
        QVERIFY(Find<QPushButton>("AddToMemberBitBtn")->isEnabled());
        QTest::mouseClick(Find<QPushButton>("AddToMemberBitBtn"), Qt::LeftButton);
        // Index 30 is the 31st and last member slot.
        QCOMPARE(ReadScanListMembers(List(1))[30], 31);
        ClickRow(Available(), 0);
        QVERIFY(!Find<QPushButton>("AddToMemberBitBtn")->isEnabled());
        QCOMPARE(Find<QLabel>("MembersTitleLabel")->text(), QString("Channel Members  used 31 of 31 "));
        // Once 31 has joined, the first channel still available is 32.
        QCOMPARE(Column(Available(), 1).first(), QString("32"));
    }

    void deleteAsksAndRenumbersTheChannels() {
        // Reloads slot 0 with 12 channels, 1 zone and 5 scan lists; byte 11 of a channel record
        // holds its scan list number, set here to list 3 for channels 5 and 9 and to list 4 for
        // channel 2.
        LoadCodeplug(*common, 0, MODEL_MD390, 12, 1, 5);
        S().views.channels[4].b[11] = 3;
        S().views.channels[8].b[11] = 3;
        S().views.channels[1].b[11] = 4;
        form->ReloadFromSlot();
        ClickRow(Lists(), 2);
        // One queued yes answers the single question the delete asks.
        ui.answers = {true};
        QTest::keyClick(Lists(), Qt::Key_Delete);
        QCOMPARE(int(ui.questions.size()), 1);
        QCOMPARE(QString::fromStdString(ui.questions[0]),
                 QString("\"S3\" is used in .. \n\n2 channels \n\nDelete the scan list ? "));
        // References to the deleted list 3 become 0, and channel 2's reference to list 4 follows
        // that list down to 3, matching the names S1, S2, S4, S5 now in rows 1..4.
        QCOMPARE(int(S().views.channels[4].b[11]), 0);
        QCOMPARE(int(S().views.channels[8].b[11]), 0);
        QCOMPARE(int(S().views.channels[1].b[11]), 3);
        QCOMPARE(Column(Lists(), 2), (QStringList{"S1", "S2", "S4", "S5"}));
        QCOMPARE(S().history.UndoName(), std::string("delete 1 scan list"));
    }
};

QM_WIDGET_TEST(TestScanListsForm)
#include "test_scan_lists_form.moc"
