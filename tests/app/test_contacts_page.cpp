// The contacts tab: the user database beside the contact list adds users
// (dragged onto the list) through the list's insert, so the contacts after the insert point move down
// with every reference to them, and the list shows the result at once.
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/lists/record_list.h"
#include <cstring>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include "app/contacts_page.h"
#include "editors/common/ui_record_list_view.h"
#include "online/program_lists.h"
#include "online/ui/ttalkgroup_view.h"
#include "online/ui/tuser_database_view.h"
#include "online/ui/ui_user_list_model.h"
#include "online/user_database.h"
#include "tests/support/widget_test_main.h"

namespace {
const char* const kUsers =
    "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n"
    "2621234,DL1ABC,Anna,Schmidt,Berlin,BE,Germany\n";

int ContactIdAt(c_codeplug& slot, int index) {
    const uint8_t* b = slot.views.contacts[index].b;
    return b[0] | b[1] << 8 | b[2] << 16;
}
} // namespace

class TestContactsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void UserWithTheIdOfAContactGoesInFrontOfIt() {
        QTemporaryDir dir;
        CUserLists& lists = ProgramUserLists();
        lists.directory = dir.path().toStdString();
        QCOMPARE(lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(kUsers), strlen(kUsers)), 0);

        CScriptedUserInterface ui(true);
        CCommon common(&ui);
        QVERIFY(common.NewCodeplug(MODEL_MD390));
        c_codeplug& slot = common.Current();
        // Contacts 1 and 2; the second has the user's ID.
        QVERIFY(InsertRecord(ContactListKind(), slot, -1) >= 0);
        slot.views.contacts[1].b[0] = 2621234 & 0xFF;
        slot.views.contacts[1].b[1] = (2621234 >> 8) & 0xFF;
        slot.views.contacts[1].b[2] = (2621234 >> 16) & 0xFF;
        const int used = UsedCount(ContactListKind(), slot);
        QCOMPARE(used, 2);
        NoteEdit(slot, "two contacts");
        const std::vector<uint8_t> before = slot.image;

        TContactsPage page(common);
        page.resize(1200, 700);
        page.show();
        page.StartUpLoad();
        TUserDatabaseView* database = page.DatabaseView();
        QVERIFY(database);
        auto* users = database->findChild<QTableView*>("DatabaseListView");
        QVERIFY(users);
        QCOMPARE(users->model()->rowCount(), 1);
        users->selectAll();
        // The rows are dragged from the database onto the contact list.
        QMimeData* dragged = users->model()->mimeData(users->selectionModel()->selectedIndexes());
        QVERIFY(dragged->hasFormat(TUserListModel::kDragFormat));
        QWidget* target = page.List()->ListView()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        delete dragged;

        QCOMPARE(UsedCount(ContactListKind(), slot), used + 1);
        QCOMPARE(ContactIdAt(slot, 1), 2621234);   // the new contact, where the old one was
        QCOMPARE(ContactIdAt(slot, 2), 2621234);   // the old one, one place down
        QCOMPARE(page.List()->RowCount(), used + 1);
        // One step, which gives the contacts back as they were.
        QVERIFY(slot.history.Undo(slot.image));
        QVERIFY(slot.image == before);
    }

    // The talkgroups are a page beside the user database, loaded at start-up;
    // the contacts they add show in the contact list at once.
    void TalkgroupsPageLoadsAtStartAndAddsContacts() {
        QTemporaryDir dir;
        CTalkgroupList& talkgroups = ProgramTalkgroupList();
        talkgroups.directory = dir.path().toStdString();
        const std::string json = R"({"91":"Worldwide","262":"Germany"})";
        QCOMPARE(talkgroups.ParseTalkgroupText(reinterpret_cast<const uint8_t*>(json.data()), json.size()), 0);
        talkgroups.talkgroups.clear();   // as before the start-up load

        CScriptedUserInterface ui(true);
        CCommon common(&ui);
        QVERIFY(common.NewCodeplug(MODEL_MD390));
        c_codeplug& slot = common.Current();
        const int used = UsedCount(ContactListKind(), slot);
        TContactsPage page(common);
        page.resize(1200, 700);
        page.show();
        page.StartUpLoad();
        auto* pages = page.findChild<QTabWidget*>("OnlineListPages");
        QVERIFY(pages);
        QCOMPARE(pages->tabText(1), QString("Talkgroups"));
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
        QCOMPARE(pages->currentWidget(), page.TalkgroupView());
        auto* list = page.TalkgroupView()->findChild<QTableView*>("TalkgroupListView");
        QCOMPARE(list->model()->rowCount(), 2);
        list->selectAll();
        QTest::mouseClick(page.TalkgroupView()->findChild<QPushButton*>("AddTalkgroupsToContactsBitBtn"), Qt::LeftButton);
        QCOMPARE(ui.lastMessage, std::string("Added 2 contacts."));
        QCOMPARE(page.List()->RowCount(), used + 2);
    }
};

QM_WIDGET_TEST(TestContactsPage)
#include "test_contacts_page.moc"
