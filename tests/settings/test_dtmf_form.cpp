// The DTMF tab driven through its widgets.
#include <QTabWidget>
#include <QtTest>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "editors/settings/tdtmf_form.h"
#include "settings_table_rig.h"
#include "tests/support/widget_test_main.h"

// Each test owns a CCommon built over a QueuedUserInterface and, once Show or the test creates it,
// a TDTMFForm on that CCommon; cleanup deletes the form first, then the CCommon it was built from.
class TestDtmfForm : public QObject {
    Q_OBJECT
    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TDTMFForm* form = nullptr;

    QTableView* List(const char* name) { return form->findChild<QTableView*>(name); }
    QTableView* Systems() { return List("SystemListView"); }
    QTableView* Encode() { return List("EncodeListView"); }
    QTableView* Decode() { return List("DecodeListView"); }
    c_codeplug& S() { return common->Current(); }
    uint8_t* Block() { return S().views.dtmfSettings; }
    // The block holds four 48-byte systems from 0, thirty-two 16-byte encode entries from 192 (4 ×
    // 48) and eight 24-byte decode entries from 704 (192 + 32 × 16).
    uint8_t* System(int i) { return Block() + 48 * i; }
    uint8_t* EncodeEntry(int i) { return Block() + 192 + 16 * i; }
    uint8_t* DecodeEntry(int i) { return Block() + 704 + 24 * i; }
    void Page(int index) { form->findChild<QTabWidget*>("PageControl")->setCurrentIndex(index); }
    // Reads from column 2 on, leaving out the first two columns.
    QStringList Row(QTableView* t, int row) {
        QStringList cells;
        for (int c = 2; c < t->model()->columnCount(); ++c) cells << rig::Cell(t, row, c);
        return cells;
    }
    // Loads a blank codeplug of the model into slot 0 before building the form, and waits until
    // the window is exposed so cells have on-screen geometry for the clicks and typing that
    // follow.
    void Show(int32_t model) {
        rig::Load(*common, 0, model);
        form = new TDTMFForm(*common);
        form->resize(1400, 700);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    // Only the bytes [offset, offset + n) of the DTMF block differ from `before`.
    void OnlyChanged(const std::vector<uint8_t>& before, size_t offset, size_t n) {
        // Offsets are relative to the DTMF block, which starts at mm::kDtmf in the image;
        // OnlyChanged(before, 96, 9), for example, allows bytes 0 .. 8 of system 2 (2 × 48 = 96).
        for (size_t i = 0; i < before.size(); ++i)
            if ((i < mm::kDtmf + offset || i >= mm::kDtmf + offset + n) && S().image[i] != before[i])
                QFAIL(qPrintable(QString("byte 0x%1 changed").arg(i, 0, 16)));
    }

private Q_SLOTS:
    void init() { common = new CCommon(&ui); }
    void cleanup() {
        delete form;
        form = nullptr;
        delete common;
    }

    void blankCodeplugs_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QStringList>("decode");
        QTest::newRow("UV390") << int(MODEL_UV390)
            << QStringList{"Yes", "None", "None", "2.0", "10 secs", "", "", "400 ms", "100 ms", "100 ms", "100 ms", "100 ms", "D Key"}
            << QStringList{"Active", "None", "None", "Selected", "", "Off"};
        QTest::newRow("MD390") << int(MODEL_MD390)
            << QStringList{"Yes", "None", "None", "0.2", "10 secs", "", "", "400 ms", "100 ms", "100 ms", "100 ms", "100 ms", "100 ms"}
            << QStringList{"General", "None", "None", "Selected", "", "Off"};
    }
    void blankCodeplugs() {
        QFETCH(int, model);
        QFETCH(QStringList, system);
        QFETCH(QStringList, decode);
        Show(model);
        // Row counts follow the block layout: 4 systems, 32 encode and 8 decode entries.
        QCOMPARE(Systems()->model()->rowCount(), 4);
        QCOMPARE(Encode()->model()->rowCount(), 32);
        QCOMPARE(Decode()->model()->rowCount(), 8);
        for (int r = 0; r < 4; ++r) QCOMPARE(Row(Systems(), r), system);
        // Only encode entry 1 of a blank template holds digits, the single digit 1.
        QCOMPARE(rig::Cell(Encode(), 0, 2), QString("1"));
        for (int r = 1; r < 32; ++r) QCOMPARE(rig::Cell(Encode(), r, 2), QString());
        for (int r = 0; r < 8; ++r) QCOMPARE(Row(Decode(), r), decode);
    }

    void outOfRangeValues() {
        Show(MODEL_UV390);
        System(0)[0] = 5;        // first digit delay below 10
        System(0)[4] = 1;        // *# digit time: always in ms
        System(0)[6] = 1;        // next sequence below 2
        System(0)[7] = 0;        // auto reset time 0
        System(0)[8] = 0xFF;     // group code 7, PTT ID 3, side tone on
        DecodeEntry(0)[16] = 9;
        DecodeEntry(0)[17] = 2;
        DecodeEntry(0)[18] = 40;
        DecodeEntry(0)[19] = 3;
        PutLE16(DecodeEntry(0) + 20, 4000);
        EncodeEntry(1)[0] = 0xFF;   // an erased count reads 30 digits
        // The bytes were patched after Show had displayed the form, so ShowPage rereads the block.
        form->ShowPage();
        // Values outside a list's range read "Unknown" instead of being clamped to a listed value.
        QCOMPARE(Row(Systems(), 0), (QStringList{"Yes", "Pre & Post", "Unknown", "Unknown", "Unknown", "", "",
                                                 "Unknown", "100 ms", "100 ms", "100 ms", "10 ms", "D Key"}));
        QCOMPARE(Row(Decode(), 0), (QStringList{"Unknown 9", "Unknown 2", "None", "Selected", "", "150 ms"}));
        // Count 0xFF decodes as 30 digits, and the unused F nibbles read as '#'.
        QCOMPARE(rig::Cell(Encode(), 1, 2), QString(30, '#'));
    }

    void sideToneFlipsOneBit() {
        Show(MODEL_UV390);
        System(1)[8] = 0xF3;
        form->ShowPage();
        const int col = rig::ColumnOf(Systems(), "DTMF Side Tone");
        // Double-clicking the side-tone cell toggles only bit 0 of byte 8: 0xF3 becomes 0xF2 and
        // back, the upper bits untouched; off shows as an empty cell.
        rig::DoubleClick(Systems(), 1, col);
        QCOMPARE(System(1)[8], uint8_t(0xF2));
        QCOMPARE(rig::Cell(Systems(), 1, col), QString());
        rig::DoubleClick(Systems(), 1, col);
        QCOMPARE(System(1)[8], uint8_t(0xF3));
        QCOMPARE(rig::Cell(Systems(), 1, col), QString("Yes"));
    }

    void systemDropDownsWriteTheirBits() {
        Show(MODEL_UV390);
        System(2)[8] = 0x83;   // bits 7, 1 and 0 must stay
        const std::vector<uint8_t> before = S().image;
        rig::ChooseInCell(Systems(), 2, rig::ColumnOf(Systems(), "PTT ID"), "Pre & Post");
        rig::ChooseInCell(Systems(), 2, rig::ColumnOf(Systems(), "Group Code"), "#");
        // 0xEF is the kept 0x83 plus 0x0C from "Pre & Post" and 0x60 from the group code "#".
        QCOMPARE(System(2)[8], uint8_t(0x83 | 0x0C | 0x60));
        QString selected;
        const QStringList items = rig::CellItems(Systems(), 2, rig::ColumnOf(Systems(), "D Key Assignment"), &selected);
        // The D key list has 256 items, item 1 being "10 ms", and for this template its current
        // item reads "D Key".
        QCOMPARE(items.size(), 256);
        QCOMPARE(items[1], QString("10 ms"));
        QCOMPARE(selected, QString("D Key"));
        rig::ChooseInCell(Systems(), 2, rig::ColumnOf(Systems(), "Next Sequence"), "25.5");
        // Next Sequence is held in tenths, so "25.5" stores 255.
        QCOMPARE(System(2)[6], uint8_t(255));
        rig::ChooseInCell(Systems(), 2, rig::ColumnOf(Systems(), "1st Digit Delay"), "100 ms");
        // 1st Digit Delay is held in 10 ms units: "100 ms" stores 10.
        QCOMPARE(System(2)[0], uint8_t(10));
        // All five choices stayed within bytes 0 .. 8 of system 2.
        OnlyChanged(before, 96, 9);
        QCOMPARE(S().history.UndoName(), std::string("edit DTMF system first digit delay"));
    }

    void codesAreTypedWithDtmfCharacters() {
        Show(MODEL_UV390);
        Page(0);
        const int up = rig::ColumnOf(Systems(), "KeyUp Encode");
        QLineEdit* edit = rig::TypeInCell(Systems(), 3, up, "1x2*#aE", 0);
        QVERIFY(edit);
        QCOMPARE(edit->maxLength(), 30);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("12*#a"));
        rig::Press(edit, Qt::Key_Return);
        // Five digits: 1,2 pack as 0x21, '*','#' as 0xFE, and 'a' as nibble A with an F pad
        // nibble, 0xFA; the cell then shows the letter upper-cased.
        QCOMPARE(System(3)[16], uint8_t(5));
        QCOMPARE(std::vector<uint8_t>(System(3) + 17, System(3) + 20), std::vector<uint8_t>({0x21, 0xFE, 0xFA}));
        QCOMPARE(rig::Cell(Systems(), 3, up), QString("12*#A"));
        // Escape leaves the code as it was.
        rig::TypeInCell(Systems(), 3, up, "999", Qt::Key_Escape);
        QCOMPARE(rig::Cell(Systems(), 3, up), QString("12*#A"));
    }

    void clearingEncodeEntries() {
        Show(MODEL_MD390);
        Page(1);
        // Entry 1 must send something: cleared, it sends #.
        QVERIFY(rig::TypeInCell(Encode(), 0, 2, ""));
        // A cleared entry 1 stores count 1 with every digit byte 0xFF, so its one digit is the F
        // nibble, shown as '#'.
        QCOMPARE(EncodeEntry(0)[0], uint8_t(1));
        QCOMPARE(std::vector<uint8_t>(EncodeEntry(0) + 1, EncodeEntry(0) + 16), std::vector<uint8_t>(15, 0xFF));
        QCOMPARE(rig::Cell(Encode(), 0, 2), QString("#"));
        QVERIFY(rig::TypeInCell(Encode(), 1, 1, "0123"));   // the "No." cell edits the message
        QCOMPARE(rig::Cell(Encode(), 1, 2), QString("0123"));
        QVERIFY(rig::TypeInCell(Encode(), 1, 2, ""));
        // Other entries may be empty: clearing entry 2 stores count 0.
        QCOMPARE(EncodeEntry(1)[0], uint8_t(0));
        // Enter on one selected row edits it.
        Encode()->setFocus();
        Encode()->selectRow(5);
        // Return on the focused table with row 5 selected opens the line editor for that row's
        // message.
        QTest::keyClick(Encode(), Qt::Key_Return);
        QLineEdit* edit = rig::OpenEditor<QLineEdit>(Encode(), "listViewEdit");
        QVERIFY(edit);
        QTest::keyClicks(edit, "55");
        rig::Press(edit, Qt::Key_Return);
        QCOMPARE(rig::Cell(Encode(), 5, 2), QString("55"));
    }

    void acknowledgementOffersEncodeEntriesInUse() {
        Show(MODEL_UV390);
        EncodeEntry(2)[0] = 1;
        EncodeEntry(2)[1] = 0xF7;
        form->ShowPage();
        Page(2);
        const int ack = rig::ColumnOf(Decode(), "Ack");
        // The list holds None plus each encode entry whose count is nonzero: entry 1 from the
        // template and entry 3, patched above with the one digit 7.
        QCOMPARE(rig::CellItems(Decode(), 0, ack), QStringList({"None", "Encode 1", "Encode 3"}));
        rig::ChooseInCell(Decode(), 0, ack, "Encode 3");
        // Byte 18 stores the encode entry number, 3, not the list index.
        QCOMPARE(DecodeEntry(0)[18], uint8_t(3));
        QCOMPARE(rig::Cell(Decode(), 0, ack), QString("Encode 3"));
        QString selected;
        rig::CellItems(Decode(), 0, ack, &selected);
        QCOMPARE(selected, QString("Encode 3"));
        const int id = rig::ColumnOf(Decode(), "DTMF ID");
        QVERIFY(rig::TypeInCell(Decode(), 0, id, "b#"));
        // "b#" stores count 2 and packs b as the low nibble B and '#' as F: 0xFB.
        QCOMPARE(DecodeEntry(0)[0], uint8_t(2));
        QCOMPARE(DecodeEntry(0)[1], uint8_t(0xFB));
    }

    // Revert channels: the analogue channels of the whole list; deleting a
    // channel elsewhere resets or renumbers the entries, as the tab then shows.
    void revertChannels() {
        c_codeplug& s = rig::Load(*common, 0, MODEL_MD390);
        rig::MakeChannels(s, {{"A1", 1}, {"D2", 2}, {"A3", 1}, {"A4", 1}, {"A5", 1}});
        // Bits 0-1 of byte 0 hold the mode, 1 as for the A channels; every channel from index 5
        // becomes mode 2, then index 7 mode 1, so it is the only extra analogue channel.
        for (int i = 5; i < s.views.channelCount; ++i) SetBits(s.views.channels[i].b[0], 0, 2, 2);
        SetBits(s.views.channels[7].b[0], 0, 2, 1);   // an unused analogue channel is offered too, its name empty
        form = new TDTMFForm(*common);
        form->resize(1400, 700);
        form->show();
        Page(2);
        const int col = rig::ColumnOf(Decode(), "Revert Channel");
        // The list starts with "Selected", then each analogue channel in list order, the one at
        // index 7 included with its empty name.
        QCOMPARE(rig::CellItems(Decode(), 0, col), QStringList({"Selected", "A1", "A3", "A4", "A5", ""}));
        rig::ChooseInCell(Decode(), 0, col, "A3");
        // The stored value is the channel's 1-based number: A3 is channel 3.
        QCOMPARE(GetLE16(DecodeEntry(0) + 20), uint16_t(3));
        rig::ChooseInCell(Decode(), 1, col, "A5");
        QCOMPARE(rig::Cell(Decode(), 1, col), QString("A5"));
        // Entry 0 gets a non-default byte 16 so the reset after the deletion is visible.
        DecodeEntry(0)[16] = 2;
        // Deleting channel 3, which entry 0 points to, resets entry 0 whole, byte 16 back to
        // General included; entry 1 pointed to channel 5, which becomes channel 4.
        QCOMPARE(DeleteChannel(s, 3, nullptr), 0);
        form->ShowPage();
        QCOMPARE(Row(Decode(), 0), (QStringList{"General", "None", "None", "Selected", "", "Off"}));
        QCOMPARE(rig::Cell(Decode(), 1, col), QString("A5"));
        QCOMPARE(GetLE16(DecodeEntry(1) + 20), uint16_t(4));
    }

    // Without a loaded codeplug the form is disabled and its tables have no rows.
    void noCodeplug() {
        form = new TDTMFForm(*common);
        QVERIFY(!form->isEnabled());
        QCOMPARE(Systems()->model()->rowCount(), 0);
        QCOMPARE(Decode()->model()->rowCount(), 0);
    }
};

QM_WIDGET_TEST(TestDtmfForm)
#include "test_dtmf_form.moc"
