// The digital contacts editor driven through its widgets.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include "editors/common/ui_record_list_view.h"
#include "editors/contacts/tdigital_contacts_form.h"
#include "form_test_support.h"
#include "tests/support/widget_test_main.h"

// Each slot runs on a fresh CCommon and form built in init and freed in cleanup; the queued UI
// stores the questions and messages the form produces and supplies queued answers.
class TestContactsForm : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    CCommon* common = nullptr;
    // The form is built from *common, so cleanup deletes the form before common.
    TDigitalContactsForm* form = nullptr;
    // Column 0 has an empty header, so the numbered columns start at 1.
    enum { ColNo = 1, ColName, ColId, ColType, ColTone };

    // Contacts are numbered from 1 and index the views from 0; .b is the record's raw bytes.
    uint8_t* Contact(int number) { return common->Current().views.contacts[number - 1].b; }
    // The name is a 16-byte field starting at byte 4 of the record.
    std::string Name(int number) { return ReadNameField(Contact(number) + 4, 16, -1); }
    QTableView* List() { return FindIn<QTableView>(form, "ListView"); }
    QString Title() { return FindIn<QLabel>(form, "TitleLabel")->text(); }
    QString Cell(int row, int column) { return List()->model()->index(row, column).data().toString(); }

private Q_SLOTS:
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        // Five contacts here, as the title check "used 5 of 1000" confirms.
        LoadContactsCodeplug(*common, 0, MODEL_MD390, 5, 2, 1);
        form = new TDigitalContactsForm(*common);
        form->resize(1200, 800);
        form->show();
        // Clicks sent before the window is exposed could miss the laid-out cells.
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() {
        delete form;
        delete common;
        // Records copied in one test would otherwise still be on the clipboard for the next test's
        // paste.
        QGuiApplication::clipboard()->clear();
    }

    void columnsTitleAndEnabling() {
        // The title is compared character for character, and its spacing changes once a row is
        // selected (three spaces before "used" here, two afterwards).
        QCOMPARE(Title(), QString("Contacts   used 5 of 1000 "));
        QStringList headers;
        for (int c = 0; c < List()->model()->columnCount(); ++c)
            headers << List()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"", "No.", "Name", "DMR ID", "Type", "Rx Tone"}));
        // Setting byte 3 to 0xE2 makes contact 2 show Private call with Rx Tone Yes, while row 0
        // shows an empty tone cell instead of "No".
        Contact(2)[3] = 0xE2;
        // A name made only of spaces is shown as no_name-<number>.
        WriteNameField(Contact(3) + 4, 16, "                ");
        form->ReloadFromSlot();
        QCOMPARE(Cell(1, ColType), QString("Private call"));
        QCOMPARE(Cell(1, ColTone), QString("Yes"));
        QCOMPARE(Cell(0, ColTone), QString(""));
        QCOMPARE(Cell(2, ColName), QString("no_name-3"));
        QCOMPARE(Cell(4, ColId), QString("1005"));
        ClickCell(List(), 1, ColName);
        QCOMPARE(Title(), QString("Contacts  used 5 of 1000  1 selected "));
        QVERIFY(FindIn<QPushButton>(form, "ExportButton")->isEnabled());
        QVERIFY(FindIn<QPushButton>(form, "MoveUp10BitBtn")->isEnabled());
        // The panel's only child is its layout, so it holds no widgets for this model.
        QCOMPARE(FindIn<QWidget>(form, "UserDatabasePanel")->children().size(), 1);   // its empty layout

        // With slot 2 replaced by an empty codeplug, the title shows only the maximum and the
        // list, Import and search are all disabled.
        common->slotList[2] = c_codeplug();
        common->currentSlot = 2;
        form->ReloadFromSlot();
        QCOMPARE(Title(), QString("Contacts .. up to 10000 "));
        QVERIFY(!List()->isEnabled());
        QVERIFY(!FindIn<QPushButton>(form, "ImportButton")->isEnabled());
        QVERIFY(!FindIn<QLineEdit>(form, "SearchBox1")->isEnabled());
    }

    // A refresh offers Import (and Export with rows); once the selection
    // changes, both wait for a selected row.
    void fileButtonsNeedASelectedRow() {
        auto* importBtn = FindIn<QPushButton>(form, "ImportButton");
        auto* exportBtn = FindIn<QPushButton>(form, "ExportButton");
        QVERIFY(importBtn->isEnabled());
        QVERIFY(exportBtn->isEnabled());
        ClickCell(List(), 1, ColName);
        QVERIFY(importBtn->isEnabled());
        QVERIFY(exportBtn->isEnabled());
        // Ctrl-clicking the only selected row deselects it, and with no selection both file
        // buttons turn off.
        ClickCell(List(), 1, ColName, Qt::ControlModifier);
        QVERIFY(List()->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!importBtn->isEnabled());
        QVERIFY(!exportBtn->isEnabled());
        ClickCell(List(), 4, ColName);
        QVERIFY(importBtn->isEnabled());
        QVERIFY(exportBtn->isEnabled());
    }

    void inPlaceEditing() {
        DoubleClickCell(List(), 0, ColName);
        QLineEdit* edit = OpenEditor(List());
        // The limit of 16 matches the width of the name field in the record.
        QCOMPARE(edit->maxLength(), 16);
        QTest::keyClicks(edit, "Base");
        QTest::keyClick(edit, Qt::Key_Backspace);   // Backspace works in this list
        // Tracing the keys: "Base", then Backspace gives "Bas", then "e" gives "Base"; '|' and '"'
        // are dropped and "x" is added, giving "Basex".
        QTest::keyClicks(edit, "e|\"x");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(QString::fromStdString(Name(1)), QString("Basex"));
        // Each committed edit is one undo step with its own label.
        QCOMPARE(common->Current().history.UndoName(), std::string("edit contact name"));

        DoubleClickCell(List(), 1, ColId);
        edit = OpenEditor(List());
        edit->selectAll();
        // Non-digits are filtered out as they are typed, so "12ab34" becomes "1234".
        QTest::keyClicks(edit, "12ab34");
        QCOMPARE(edit->text(), QString("1234"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(ContactDmrId(Contact(2)), 1234u);
        QTRY_COMPARE(common->Current().history.UndoName(), std::string("edit contact DMR ID"));
        DoubleClickCell(List(), 1, ColId);
        edit = OpenEditor(List());
        edit->selectAll();
        // 16777216 is one above the largest DMR ID, 16777215. The editor closes, but the value is
        // not stored.
        QTest::keyClicks(edit, "16777216");
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!OpenEditorOf(List()));
        QCOMPARE(ContactDmrId(Contact(2)), 1234u);   // out of range: ignored
        DoubleClickCell(List(), 1, ColId);
        edit = OpenEditor(List());
        // Escape closes the editor and throws away what was typed.
        QTest::keyClicks(edit, "99");
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!OpenEditorOf(List()));
        QCOMPARE(ContactDmrId(Contact(2)), 1234u);

        const uint8_t before = Contact(3)[3];
        // Each double-click on Type moves to the next call type, cycling 2, 3, 1.
        for (int expected : {2, 3, 1}) {
            DoubleClickCell(List(), 2, ColType);
            QCOMPARE(ContactCallType(Contact(3)), expected);
        }
        // Changing the call type leaves the upper five bits of byte 3 alone, and those include the
        // Rx Tone flag.
        QCOMPARE(Contact(3)[3] & 0xF8, before & 0xF8);
        // A double-click on the tone cell toggles it without opening an editor.
        DoubleClickCell(List(), 2, ColTone);
        QVERIFY(ContactRxTone(Contact(3)));
        QCOMPARE(Cell(2, ColTone), QString("Yes"));
    }

    void popupMenuAndSetSelected() {
        ClickCell(List(), 3, ColName);
        QMenu* menu = form->List()->ShowPopupMenu(QPoint(10, 10));
        // "-" entries stand for separators.
        QCOMPARE(MenuItems(menu), QStringList({"Copy", "Paste", "Add", "Insert", "Delete", "Select All", "Unselect All", "-",
                                               "Set Selected to Group Call", "Set Selected to Private Call",
                                               "Set Selected to All Call", "-", "Set Selected to No Rx Tone",
                                               "Set Selected to Rx Tone", "-", "Move Selected Up", "Move Selected Down",
                                               "-", "Undo", "Redo", "Cancel"}));
        // Records are 36 bytes and sit next to each other, so this copies contacts 1 to 5. Index
        // 3*36+3 = 111 is byte 3 of contact 4, the only byte the action may change.
        const std::vector<uint8_t> before(Contact(1), Contact(6));
        MenuAction(menu, "Set Selected to Private Call")->trigger();
        QCOMPARE(Contact(4)[3], uint8_t(0xC2));
        for (size_t b = 0; b < before.size(); ++b)
            if (b != 3 * 36 + 3) QCOMPARE(Contact(1)[b], before[b]);
        QCOMPARE(Cell(3, ColType), QString("Private call"));
        menu = form->List()->ShowPopupMenu(QPoint(10, 10));
        MenuAction(menu, "Set Selected to Rx Tone")->trigger();
        // Rx Tone sets bit 0x20, so 0xC2 becomes 0xE2.
        QCOMPARE(Contact(4)[3], uint8_t(0xE2));
        menu = form->List()->ShowPopupMenu(QPoint(10, 10));
        MenuAction(menu, "Move Selected Up")->trigger();
        // Moving contact 4 up puts its name, "C4", at number 3.
        QCOMPARE(Name(3), std::string("C4"));

        form->List()->UnselectAll();
        menu = form->List()->ShowPopupMenu(QPoint(10, 10));
        // With nothing selected, the Set Selected items are disabled; the menu is closed because
        // no action ran.
        QVERIFY(!MenuAction(menu, "Set Selected to All Call")->isEnabled());
        menu->close();
    }

    void deleteAsksAndRenumbers() {
        c_codeplug& s = common->Current();
        // Channel 1 refers to contact 2 and channel 2 to contact 4, through the 16-bit field at
        // byte 6.
        SetBits(s.views.channels[0].b[0], 0, 2, 2);
        PutLE16(s.views.channels[0].b + 6, 2);
        PutLE16(s.views.channels[1].b + 6, 4);
        ClickCell(List(), 1, ColName);
        ClickCell(List(), 2, ColName, Qt::ControlModifier);
        // Only C2 is used by a channel, so one question is expected and one Yes is queued.
        ui.answers = {true};
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(ui.questions.size(), size_t(1));
        QCOMPARE(ui.questions[0], std::string("\"C2\" is used in .. \n\n1 channel \n\nDelete the contact ? "));
        QCOMPARE(Title(), QString("Contacts  used 3 of 1000  1 selected "));
        // The deleted contact's reference is cleared, and the reference to contact 4 moves down by
        // the two deleted contacts to 2.
        QCOMPARE(GetLE16(s.views.channels[0].b + 6), 0);
        QCOMPARE(GetLE16(s.views.channels[1].b + 6), 2);
        QCOMPARE(s.history.UndoName(), std::string("delete 2 contacts"));
    }

    void searchSelectsMatchingRows() {
        // 0xE1 gives contact 5 Rx Tone Yes, making row 4 the only row showing Yes.
        Contact(5)[3] = 0xE1;
        form->ReloadFromSlot();
        QLineEdit* search = FindIn<QLineEdit>(form, "SearchBox1");
        // Leading and trailing spaces and the letter case do not stop " YES " from matching.
        QTest::keyClicks(search, " YES ");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(form->List()->SelectedRows(), std::vector<int>({4}));
        search->clear();
        QTest::keyClicks(search, "100");
        // Without Return, the search runs after a delay; "100" matches all five rows.
        QTRY_COMPARE_WITH_TIMEOUT(form->List()->SelectedRows().size(), size_t(5), 3000);   // after the delay

        // the row three above the first match comes to the top
        LoadContactsCodeplug(*common, 0, MODEL_MD390, 400, 0, 1);
        form->ReloadFromSlot();
        QTest::qWait(20);
        search->clear();
        QTest::keyClicks(search, "c300");
        QTest::keyClick(search, Qt::Key_Return);
        // "c300" matches contact 300 (row 299), and the view scrolls so that row 296 is at the
        // top.
        QCOMPARE(form->List()->SelectedRows(), std::vector<int>({299}));
        QCOMPARE(List()->rowAt(0), 296);
    }

    void copyAndPasteFillTheFreePlaces() {
        // 997 of 1000 places are used, so of the ten copied contacts only the first three fit; the
        // third, "C3", lands at number 1000.
        LoadContactsCodeplug(*common, 0, MODEL_MD390, 997, 0, 1);
        form->ReloadFromSlot();
        std::vector<int> rows;
        for (int r = 0; r < 10; ++r) rows.push_back(r);
        form->List()->SelectRows(rows);
        form->List()->CopySelection();
        // Records travel on the clipboard under this custom MIME type.
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-quillmere-contacts"));
        form->List()->PasteRecords();
        QCOMPARE(List()->model()->rowCount(), 1000);
        QCOMPARE(Name(1000), std::string("C3"));
        QCOMPARE(common->Current().history.UndoName(), std::string("paste 3 contacts"));
        QMenu* menu = form->List()->ShowPopupMenu(QPoint(10, 10));
        QVERIFY(!MenuAction(menu, "Paste")->isEnabled());
        menu->close();
        // Once the list is full, Paste is greyed out in the menu, and calling it directly only
        // reports the error.
        form->List()->PasteRecords();
        QCOMPARE(ui.messages.back(), std::string("Error: no free space. "));
    }

    void importAndExportReport() {
        const auto dir = std::filesystem::temp_directory_path() / ("qm_contacts_form_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const QString csv = QString::fromStdString((dir / "c.csv").string());
        form->ExportTo(csv);
        QCOMPARE(ui.messages.back(), "Exported 5 contacts too .. \n\n" + csv.toStdString());
        // A one-contact file in sections and key=value lines; the value of key 0 becomes the name.
        std::ofstream((dir / "in.txt").string()) << "[CONTACTS]\r\ncount=1\r\n[Contact1]\r\n0=New\r\n1=2\r\n2=77\r\n3=1\r\n";
        form->ImportFrom(QString::fromStdString((dir / "in.txt").string()));
        QCOMPARE(ui.messages.back(), "Imported 1 contact from .. \n\n" + (dir / "in.txt").string());
        QCOMPARE(List()->model()->rowCount(), 6);
        QCOMPARE(Cell(5, ColName), QString("New"));
        // What was left out follows the result.
        std::ofstream((dir / "odd.csv").string()) << "78,Odd,Foo,No\r\n79,Fine,Group call,No\r\n";
        form->ImportFrom(QString::fromStdString((dir / "odd.csv").string()));
        // The form's report lists refused lines by number without the file name, unlike the CLI's
        // stderr.
        QCOMPARE(ui.messages.back(), "Imported 1 of 2 contacts from .. \n\n" + (dir / "odd.csv").string() +
                                         "\n\n1 could not be read\nline 1: unknown call type \"Foo\"");
        QCOMPARE(List()->model()->rowCount(), 7);
        form->ImportFrom(QString::fromStdString((dir / "none.txt").string()));
        // A missing file gives a failure message and adds no rows.
        QCOMPARE(ui.messages.back(), "Failed to import contacts from .. \n\n" + (dir / "none.txt").string());
        std::filesystem::remove_all(dir);
    }
};

QM_WIDGET_TEST(TestContactsForm)
#include "test_contacts_form.moc"
