// The text message editor driven through its widgets.
#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include "codeplug/settings/button_settings.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/contacts/ttext_message_form.h"
#include "form_test_support.h"
#include "tests/support/widget_test_main.h"

class TestTextMessageForm : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TTextMessageForm* form = nullptr;
    enum { ColNo = 1, ColMessage };

    // Reads message `number` (1-based) straight from the current codeplug, so the checks see what
    // the form stored rather than what the view shows; 144 is also the editor's maximum length
    // checked below.
    std::string Message(int number) { return ReadNameField(common->Current().views.textMessages[number - 1].b, 144, -1); }
    QTableView* List() { return FindIn<QTableView>(form, "ListView"); }
    QString Title() { return FindIn<QLabel>(form, "TitleLabel")->text(); }
    QPushButton* Button(const char* name) { return FindIn<QPushButton>(form, name); }
    // Replaces any previous form with one built over a freshly loaded codeplug holding `messages`
    // text messages; waiting until the window is exposed makes later clicks and viewport heights
    // real.
    void Open(int messages) {
        delete form;
        LoadContactsCodeplug(*common, 0, MODEL_MD390, 2, 1, messages);
        form = new TTextMessageForm(*common);
        form->resize(900, 600);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

private Q_SLOTS:
    void init() {
        // A new interface per test, so answers and recorded questions never carry over from the
        // previous test.
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        Open(3);
    }
    void cleanup() {
        delete form;
        form = nullptr;
        delete common;
    }

    void titleColumnsAndButtons() {
        // Three messages are loaded and one row starts selected.
        QCOMPARE(Title(), QString("Text Messages   used 3 of 50   1 selected "));
        QCOMPARE(List()->model()->headerData(ColMessage, Qt::Horizontal).toString(), QString("Message"));
        QCOMPARE(List()->model()->index(1, ColMessage).data().toString(), QString("M2"));
        QVERIFY(!Button("MoveUpBitBtn")->isVisible());
        QVERIFY(Button("AddBitBtn")->isEnabled());
        QTest::mouseClick(Button("AddBitBtn"), Qt::LeftButton);
        QCOMPARE(Message(4), std::string("New text message"));
        QCOMPARE(common->Current().history.UndoName(), std::string("add text message"));

        // Replacing slot 1 with an empty codeplug and reloading shows the form's other state: a
        // title without a count, and the whole form disabled.
        common->slotList[1] = c_codeplug();
        common->currentSlot = 1;
        form->ReloadFromSlot();
        QCOMPARE(Title(), QString("Text Messages .. up to 50. "));
        QVERIFY(!form->isEnabled());
    }

    void editingTheText() {
        // Double-clicking the number column still opens the text editor, just as the message
        // column does below.
        DoubleClickCell(List(), 2, ColNo);   // anywhere in the row
        QLineEdit* edit = OpenEditor(List());
        QCOMPARE(edit->maxLength(), 144);
        edit->selectAll();
        QTest::keyClicks(edit, "Hi|\"there");
        QTest::keyClick(edit, Qt::Key_Return);
        // The typed '|' and '"' do not reach the stored text: "Hi|\"there" is stored as "Hithere".
        QTRY_COMPARE(Message(3), std::string("Hithere"));
        DoubleClickCell(List(), 2, ColMessage);
        edit = OpenEditor(List());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Return);
        // Confirming an empty text stores "Message 3", named after the row's number, rather than
        // an empty message.
        QTRY_COMPARE(Message(3), std::string("Message 3"));
    }

    void emptySpaceAddsUpToFifty() {
        Open(49);
        form->resize(900, 2000);   // room below the rows
        QTest::qWait(50);
        // With 49 messages and a tall window, a double-click just above the viewport's bottom edge
        // lands in empty space, which adds message 50 and opens its editor.
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(50, List()->viewport()->height() - 3));
        QLineEdit* edit = OpenEditor(List());
        QCOMPARE(edit->text(), QString("New text message"));
        // Escape closes the editor, but the message it added stays.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(Message(50), std::string("New text message"));
        QVERIFY(!Button("AddBitBtn")->isEnabled());
        QVERIFY(!Button("InsertBitBtn")->isEnabled());
        // At 50 of 50 a second double-click in the empty space adds no row.
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(50, List()->viewport()->height() - 3));
        QCOMPARE(List()->model()->rowCount(), 50);
    }

    void deleteAsksAboutOneTouchAccesses() {
        Open(5);
        uint8_t* e = OneTouchEntry(common->Current(), 0);
        // The second byte of entry 0 names message 2 and the second byte of entry 1 names message
        // 4. Deleting M2 asks once, counting one access, then clears entry 0's first byte and
        // renumbers entry 1 from 4 to 3, since message 4 moves up to 3.
        e[0] = 0x11;
        e[1] = 2;
        uint8_t* f = OneTouchEntry(common->Current(), 1);
        f[0] = 0x11;
        f[1] = 4;
        ClickCell(List(), 1, ColMessage);
        ui.answers = {true};
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(ui.questions.at(0), std::string("\"M2\" is used in .. \n\n1 one touch button access \n\nDelete the text message ? "));
        QCOMPARE(e[0], 0);
        QCOMPARE(f[1], 3);
        QCOMPARE(Message(2), std::string("M3"));
        QCOMPARE(Title(), QString("Text Messages   used 4 of 50   1 selected "));

        // With a single message, Delete does not empty the list: message 1 reads "Hello"
        // afterwards.
        Open(1);
        ClickCell(List(), 0, ColMessage);
        QTest::mouseClick(Button("DeleteBitBtn"), Qt::LeftButton);
        QCOMPARE(Message(1), std::string("Hello"));
    }
};

QM_WIDGET_TEST(TestTextMessageForm)
#include "test_text_message_form.moc"
