// The GPS tab driven through its widgets.
#include <QPushButton>
#include <QtTest>
#include "codeplug/channels/channel_list.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#ifdef QM_WITH_CHANNELS_UI
#include "editors/channels/tchannels_form.h"
#endif
#include "editors/settings/tgps_form.h"
#include "settings_table_rig.h"
#include "tests/support/widget_test_main.h"

// Each test builds a fresh CCommon in init() and a TGPSForm only in Show(), so a test can set
// bytes before the form first reads them.
class TestGpsForm : public QObject {
    Q_OBJECT
    QueuedUserInterface ui;
    // Deleted in cleanup() after the form, because the form is built on a reference to it.
    CCommon* common = nullptr;
    TGPSForm* form = nullptr;

    QTableView* List() { return form->findChild<QTableView*>("ListView"); }
    c_codeplug& S() { return common->Current(); }
    // Raw bytes of GPS system `system`: the tests use offset 0 as the LE16 revert channel, offset
    // 2 as the report interval and offset 4 as the LE16 destination contact.
    uint8_t* Gps(int system) { return S().views.gpsSystems[system].b; }
    int Col(const char* caption) { return rig::ColumnOf(List(), caption); }
    void Show() {
        form = new TGPSForm(*common);
        form->resize(900, 700);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    // The image outside [offset, offset + n) is as in `before`.
    void SameOutside(const std::vector<uint8_t>& before, size_t offset, size_t n) {
        QCOMPARE(S().image.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            if (i < offset || i >= offset + n)
                if (S().image[i] != before[i]) QFAIL(qPrintable(QString("byte 0x%1 changed").arg(i, 0, 16)));
    }

private Q_SLOTS:
    void init() { common = new CCommon(&ui); }
    void cleanup() {
        delete form;
        form = nullptr;
        delete common;
    }

    void blankCodeplugOfEachLayout_data() {
        QTest::addColumn<int>("model");
        QTest::newRow("256 KiB") << int(MODEL_MD390);
        QTest::newRow("832 KiB") << int(MODEL_UV390);
    }
    void blankCodeplugOfEachLayout() {
        QFETCH(int, model);
        // Each layout's blank codeplug must show 16 systems, all with default cells.
        rig::Load(*common, 0, model);
        Show();
        QVERIFY(List()->isVisible());
        QCOMPARE(List()->model()->rowCount(), 16);
        QCOMPARE(List()->model()->headerData(1, Qt::Horizontal).toString(), QString("GPS"));
        for (int r = 0; r < 16; ++r) {
            QCOMPARE(rig::Cell(List(), r, 1), QString::number(r + 1));
            QCOMPARE(rig::Cell(List(), r, Col("Revert Channel")), QString("Current Channel"));
            QCOMPARE(rig::Cell(List(), r, Col("Default GPS Report Interval")), QString("Off"));
            QCOMPARE(rig::Cell(List(), r, Col("Destination Contact")), QString("None"));
        }
    }

    // The byte at basicInfo[3] decides whether the table shows: 0 and 0x33 hide it, 0x52 and 0x57
    // show it.
    void featureCodeHidesTheTable_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("0x33") << 0x33 << false;
        QTest::newRow("0x52") << 0x52 << true;
        QTest::newRow("0x57") << 0x57 << true;
    }
    void featureCodeHidesTheTable() {
        QFETCH(int, code);
        QFETCH(bool, shown);
        rig::Load(*common, 0, MODEL_MD390).views.basicInfo[3] = uint8_t(code);
        Show();
        QCOMPARE(List()->isVisible(), shown);
    }

    // With slot 0 never loaded the tab is disabled and its model has no rows.
    void noCodeplugDisablesTheTab() {
        Show();
        QVERIFY(!form->isEnabled());
        QCOMPARE(List()->model()->rowCount(), 0);
    }

    void reportIntervalStoresOffPerSystem() {
        rig::Load(*common, 0, MODEL_UV390);
        Gps(0)[2] = 4;
        Gps(1)[2] = 4;
        // 241 is one past the last item: 240 steps of 30 seconds end at 7200, and 4 reads as 120
        // secs.
        Gps(2)[2] = 241;   // out of range
        Show();
        const int col = Col("Default GPS Report Interval");
        QCOMPARE(rig::Cell(List(), 0, col), QString("120 secs"));
        QCOMPARE(rig::Cell(List(), 2, col), QString("Off"));
        QString selected;
        const QStringList items = rig::CellItems(List(), 2, col, &selected);
        // 241 items are Off plus 240 intervals; the out-of-range byte shows "Off" in the cell but
        // selects no item.
        QCOMPARE(items.size(), 241);
        QCOMPARE(items.front(), QString("Off"));
        QCOMPARE(items.back(), QString("7200 secs"));
        QCOMPARE(selected, QString("<none>"));
        QCOMPARE(Gps(2)[2], uint8_t(241));   // looking is not editing

        const std::vector<uint8_t> before = S().image;
        // Choosing Off writes 0x00 in system 0 but 0xFF in system 1.
        rig::ChooseInCell(List(), 0, col, "Off");
        QCOMPARE(Gps(0)[2], uint8_t(0x00));
        rig::ChooseInCell(List(), 1, col, "Off");
        QCOMPARE(Gps(1)[2], uint8_t(0xFF));
        // The 17 bytes run from system 0's interval byte to system 1's, 16 bytes further on.
        SameOutside(before, mm::kGpsSystems + 2, 17);
        rig::ChooseInCell(List(), 2, col, "7200 secs");
        QCOMPARE(Gps(2)[2], uint8_t(240));
        QCOMPARE(rig::Cell(List(), 2, col), QString("7200 secs"));
        QCOMPARE(S().history.UndoName(), std::string("edit GPS report interval"));
    }

    void revertChannelOffersDigitalChannelsOnly() {
        c_codeplug& s = rig::Load(*common, 0, MODEL_MD390);
        rig::MakeChannels(s, {{"A1", 1}, {"D2", 2}, {"A3", 1}, {"D4", 2}});
        // Channel records 1 to 4 hold the four made channels and index 4 is unnamed, so "Beyond"
        // is made digital below yet is never offered.
        InitChannelAt(&s, 5, "Beyond");   // after the first unnamed channel
        SetBits(s.views.channels[5].b[0], 0, 2, 2);
        PutLE16(Gps(1), 0xFFFF);
        // Channel 5 is the unnamed record, so row 3 shows "Current Channel".
        PutLE16(Gps(3), 5);               // a channel without a name
        Show();
        const int col = Col("Revert Channel");
        QCOMPARE(rig::Cell(List(), 3, col), QString("Current Channel"));
        QString selected;
        // Only the channels made with mode 2 are offered, after "Current Channel".
        QCOMPARE(rig::CellItems(List(), 1, col, &selected), QStringList({"Current Channel", "D2", "D4"}));
        QCOMPARE(selected, QString("Current Channel"));

        const std::vector<uint8_t> before = s.image;
        rig::ChooseInCell(List(), 1, col, "D4");
        QCOMPARE(GetLE16(Gps(1)), uint16_t(4));
        QCOMPARE(rig::Cell(List(), 1, col), QString("D4"));
        // Only system 1's two-byte revert word, at its record's offset 0, may change.
        SameOutside(before, mm::kGpsSystems + 16, 2);
        rig::ChooseInCell(List(), 1, col, "Current Channel");
        QCOMPARE(GetLE16(Gps(1)), uint16_t(0xFFFF));
        // "Current Channel" writes 0 for system 0 here but 0xFFFF for system 1 above.
        PutLE16(Gps(0), 2);
        rig::ChooseInCell(List(), 0, col, "Current Channel");
        QCOMPARE(GetLE16(Gps(0)), uint16_t(0));
    }

    void destinationContact() {
        c_codeplug& s = rig::Load(*common, 0, MODEL_UV390);
        InitContactRecord(&s.views.contacts[1], "Base");
        InitContactRecord(&s.views.contacts[3], "Hidden");   // after the first unnamed contact
        Show();
        const int col = Col("Destination Contact");
        // Contact index 2 is unnamed, so "Hidden" at index 3 is not offered; stored number 2 is
        // "Base".
        QCOMPARE(rig::CellItems(List(), 4, col), QStringList({"None", "Contact1", "Base"}));
        rig::ChooseInCell(List(), 4, col, "Base");
        QCOMPARE(GetLE16(Gps(4) + 4), uint16_t(2));
        QCOMPARE(rig::Cell(List(), 4, col), QString("Base"));
        rig::ChooseInCell(List(), 4, col, "None");
        QCOMPARE(GetLE16(Gps(4) + 4), uint16_t(0xFFFF));
        // ShowPage rereads the bytes: number 4 still names "Hidden", while 20000 reads as "None".
        PutLE16(Gps(5) + 4, 4);   // a stored contact past the first unnamed one still shows
        PutLE16(Gps(6) + 4, 20000);
        form->ShowPage();
        QCOMPARE(rig::Cell(List(), 5, col), QString("Hidden"));
        QCOMPARE(rig::Cell(List(), 6, col), QString("None"));
    }

    // Deleting channels elsewhere clears and renumbers the systems; the tab
    // shows the result when it is shown again.
    void showsChannelDeletionDoneElsewhere() {
        c_codeplug& s = rig::Load(*common, 0, MODEL_MD390);
        rig::MakeChannels(s, {{"D1", 2}, {"D2", 2}, {"D3", 2}, {"D4", 2}, {"D5", 2}});
        PutLE16(Gps(0), 3);
        Gps(0)[2] = 10;
        PutLE16(Gps(1), 5);
        Show();
        const int col = Col("Revert Channel");
        QCOMPARE(rig::Cell(List(), 0, col), QString("D3"));
        // Channel 3 goes: system 0 that used it reverts to "Current Channel" with its interval
        // Off, and system 1's 5 becomes 4.
        QCOMPARE(DeleteChannel(s, 3, nullptr), 0);
        form->ShowPage();
        QCOMPARE(rig::Cell(List(), 0, col), QString("Current Channel"));
        QCOMPARE(rig::Cell(List(), 0, Col("Default GPS Report Interval")), QString("Off"));
        QCOMPARE(rig::Cell(List(), 1, col), QString("D5"));
        QCOMPARE(GetLE16(Gps(1)), uint16_t(4));
    }

#ifdef QM_WITH_CHANNELS_UI
    // Deleting a contact elsewhere resets the systems sending to it and
    // renumbers the others.
    void showsContactDeletionDoneElsewhere() {
        c_codeplug& s = rig::Load(*common, 0, MODEL_MD390);
        InitContactRecord(&s.views.contacts[1], "Two");
        InitContactRecord(&s.views.contacts[2], "Three");
        PutLE16(Gps(3) + 4, 2);
        PutLE16(Gps(3), 1);
        PutLE16(Gps(4) + 4, 3);
        Show();
        const int col = Col("Destination Contact");
        QCOMPARE(rig::Cell(List(), 3, col), QString("Two"));
        // Contact 2 goes: system 3 falls back to "None" and system 4's 3 becomes 2.
        QCOMPARE(DeleteContact(s, 2, nullptr), 0);
        form->ShowPage();
        QCOMPARE(rig::Cell(List(), 3, col), QString("None"));
        QCOMPARE(rig::Cell(List(), 4, col), QString("Three"));
        QCOMPARE(GetLE16(Gps(4) + 4), uint16_t(2));
    }

    // The same through the channels editor's Delete button, as in the other tab.
    void showsDeletionInTheChannelsTab() {
        c_codeplug& s = rig::Load(*common, 0, MODEL_UV390);
        rig::MakeChannels(s, {{"D1", 2}, {"D2", 2}, {"D3", 2}});
        PutLE16(Gps(7), 2);
        PutLE16(Gps(8), 3);
        Show();
        TChannelsForm channels(*common);
        channels.resize(1000, 700);
        channels.show();
        QVERIFY(QTest::qWaitForWindowExposed(&channels));
        channels.SelectRows({1});
        // The queued answer confirms the delete question; only one question may be asked.
        ui.answers = {true};
        QTest::mouseClick(channels.findChild<QPushButton*>("DeleteBitBtn"), Qt::LeftButton);
        QCOMPARE(ui.questions.size(), size_t(1));
        // The question counts the systems using the selected channel, here only system 7.
        QVERIFY(ui.questions[0].find("1 GPS setting ") != std::string::npos);
        form->ShowPage();
        QCOMPARE(rig::Cell(List(), 7, Col("Revert Channel")), QString("Current Channel"));
        QCOMPARE(rig::Cell(List(), 8, Col("Revert Channel")), QString("D3"));
    }
#endif
};

QM_WIDGET_TEST(TestGpsForm)
#include "test_gps_form.moc"
