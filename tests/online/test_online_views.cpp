// The user database view and the repeater list editor driven through their widgets.
#include <httplib.h>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <thread>
#include "codeplug/codeplug.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "online/list_locations.h"
#include "online/list_to_codeplug.h"
#include "online/ui/trepeaters_form.h"
#include "online/ui/tuser_database_view.h"
#include "online/ui/ui_list_download.h"
#include "choose_item.h"
#include "online_fixtures.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

namespace {
// Three users: the third has an empty last name and the country spelled "germany" in lower case.
// The tests below show the country filter listing that spelling as its own item while picking
// "Germany" shows both rows. They also show a contact name built from the callsign and the first
// name's first word, cut to 16 characters.
const char* const kUsers =
    "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n"
    "2621234,DL1ABC,Anna Maria,Schmidt,Berlin,BE,Germany\n"
    "2081234,F1ABC,Anne,Martin,Paris,IDF,France\n"
    "2621235,X1ABCD,Alexandrina,,Bonn,NW,germany\n";

// Four repeaters. The first has all 14 columns, the second stops after the offset, and the third
// has an empty offset. The fourth has transmit frequency 0 and no offset; the channel test below
// leaves it out for having no transmit frequency.
const char* const kRepeaters =
    "262123,CALL,Town,Land,Germany,439.5,1,-7.6,PEER,TS1 TS2,AB1CD,info,1,net\n"
    "262124,CALL2,Bonn,NW,Germany,439.1,2,-7.6\n"
    "208001,F1ZZZ,Paris,IDF,France,430.5,3,\n"
    "262125,ZERO,Nowhere,,Germany,0,1\n";
} // namespace

// Each test gets a fresh CCommon, whose messages land in ui.messages, and a fresh temporary folder
// through init() and cleanup(). No state carries over between tests.
class TestOnlineViews : public QObject {
    Q_OBJECT
    QueuedUserInterface ui;
    // Made in init() and deleted in cleanup(), so every test starts with no codeplug loaded and an
    // empty folder.
    CCommon* common = nullptr;
    TempFolder* dir = nullptr;

    // Puts the model's template image into slot 0 and makes that slot current. Without it the
    // views see no codeplug, and adding contacts or channels stays disabled.
    void Load(int32_t model) {
        const auto* tpl = common->TemplateForModel(model);
        QVERIFY(common->SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()) == 0);
        common->currentSlot = 0;
    }
    // Aborts the whole run with qFatal when a widget name is missing, so a renamed widget fails
    // loudly instead of handing a null pointer to the test.
    template <class T> static T* Find(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(name);
        if (!found) qFatal("no widget %s", name);
        return found;
    }
    // Scrolls first so the cell in column 2 is inside the viewport. visualRect of an off-screen
    // index lies outside it, and the click would miss. The modifiers let Shift extend the
    // selection and Control add to it.
    static void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers mods = {}) {
        list->scrollTo(list->model()->index(row, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(list->model()->index(row, 2)).center());
    }
    // Reads one column across the rows the model currently holds, so the result follows the active
    // country filter and search.
    static QStringList Column(QTableView* list, int column) {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r, column).data().toString();
        return out;
    }
    // Gathers the text of every visible QMessageBox among the top-level windows. These are
    // messages shown as boxes rather than queued in ui.messages.
    static QStringList TimedTexts() {
        QStringList out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) out << box->text();
        return out;
    }

private Q_SLOTS:
    // Fixes the decimal sign to '.' so shown frequencies are predictable; the last test switches
    // it to ','.
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        common->decimalSign = '.';
        dir = new TempFolder;
    }
    // Deletes leftover message boxes first, so the next test's TimedTexts() sees only its own
    // boxes.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w)) delete w;
        delete common;
        delete dir;
    }

    void userViewFiltersSearchesAndAddsContacts() {
        CUserLists lists;
        lists.directory = dir->path;
        // Kind 0 fills the user database; kind 1, used further down, fills the last-heard list.
        QCOMPARE(lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(kUsers), strlen(kUsers)), 0);
        Load(MODEL_MD390);
        // With an empty callback the view writes contacts into the codeplug itself. The view made
        // further down passes a callback and routes each contact through it.
        TUserDatabaseView view(*common, {}, nullptr, &lists);
        view.resize(1000, 600);
        view.show();
        // Fills the table, title and country filter from the lists parsed above.
        view.LoadLists();
        auto* list = Find<QTableView>(&view, "DatabaseListView");
        auto* title = Find<QLabel>(&view, "DatabaseTitleLabel");
        QCOMPARE(title->text(), QString("DMR Ham Database   3 "));
        auto* countries = Find<QComboBox>(&view, "CountryFilterComboBox");
        QCOMPARE(countries->count(), 4);   // All, France, Germany, germany: case differs
        QCOMPARE(countries->itemText(0), QString("All "));
        QCOMPARE(countries->itemText(1), QString("France "));

        // Picking a country filters at once. The stored filter value has no trailing space, as the
        // next check shows.
        ChooseItem(countries, "Germany ");
        QCOMPARE(Column(list, 2), QStringList({"DL1ABC", "X1ABCD"}));   // both spellings of the country
        QCOMPARE(lists.shownCountry, std::string("Germany"));
        auto* search = Find<QLineEdit>(&view, "SearchBox2");
        QTest::keyClicks(search, "berlin");   // the city is not searched
        QTest::keyClick(search, Qt::Key_Return);
        // Return applies the search immediately, without the delay that typing alone waits for.
        QCOMPARE(list->model()->rowCount(), 0);
        search->clear();
        // The Germany filter is still active. The match ignores case, so only DL1ABC's "Anna
        // Maria" is found; "Anne" is in France.
        QTest::keyClicks(search, "ANNA");
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 1, 4000);   // after the search delay
        // Resetting the filter and then pressing Return on an empty search brings back all three
        // rows.
        ChooseItem(countries, "All ");
        search->clear();
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(list->model()->rowCount(), 3);

        // Two rows to contacts: names cut to 16 characters, one undo step.
        auto* add = Find<QPushButton>(&view, "AddToContactsBitBtn");
        QVERIFY(!add->isEnabled());
        // Rows are ordered by radio ID, so rows 1 and 2 hold DL1ABC and X1ABCD, as the names
        // written below confirm.
        ClickRow(list, 1);
        ClickRow(list, 2, Qt::ShiftModifier);
        QCOMPARE(title->text(), QString("DMR Ham Database  2 of 3 selected "));
        QVERIFY(add->isEnabled());
        QSignalSpy added(&view, &TUserDatabaseView::ContactsAdded);
        // The new contacts are appended, so they land at base and base + 1.
        const int base = UsedContactCount(common->Current());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(added.count(), 1);
        QVERIFY(ui.messages.empty());   // all went in: nothing to say
        c_codeplug& slot = common->Current();
        // The contact name sits at byte 4 and is 16 characters wide. "X1ABCD Alexandrina" is cut
        // to "X1ABCD Alexandri".
        QCOMPARE(ReadNameField(slot.views.contacts[base].b + 4, 16, -1), std::string("DL1ABC Anna"));
        QCOMPARE(ReadNameField(slot.views.contacts[base + 1].b + 4, 16, -1), std::string("X1ABCD Alexandri"));
        const uint8_t* x1 = slot.views.contacts[base + 1].b;
        // Bytes 0 to 2 hold the radio ID little-endian, here 2621235.
        QCOMPARE(int(x1[0] | x1[1] << 8 | x1[2] << 16), 2621235);
        QCOMPARE(int(x1[3]), 0xC2);
        // Both contacts form one undo step, named after their count.
        QCOMPARE(slot.history.UndoName(), std::string("add 2 contacts"));

        // An ID that already is a contact goes in front of it (through the editor's insert).
        std::vector<int> positions;
        // The callback receives the insert position and the entry. The first two calls return 5;
        // the third returns -2, which the view reports as a full list.
        TUserDatabaseView withEditor(*common, [&](int position, const tyt_code_plug_contact_entry&) {
            positions.push_back(position);
            return positions.size() < 3 ? 5 : -2;   // then the list is full
        }, nullptr, &lists);
        withEditor.LoadLists();
        auto* list2 = Find<QTableView>(&withEditor, "DatabaseListView");
        withEditor.show();
        // All three rows are selected, and AddSelectedToContacts is called directly instead of
        // through the button.
        list2->selectAll();
        withEditor.AddSelectedToContacts();
        // -1 appends F1ABC, which has no contact yet. DL1ABC and X1ABCD are inserted at the
        // positions of the contacts made above, in front of them.
        QCOMPARE(positions, (std::vector<int>{-1, base, base + 1}));   // F1ABC: none; the others before their contacts
        // The user that found the list full is counted and the reason named.
        QCOMPARE(ui.messages, std::vector<std::string>{"Added 2 of 3 contacts.\n\n1 did not fit: the contact list is full."});
    }

    void userViewDeletesClearsAndShowsLastHeard() {
        CUserLists lists;
        lists.directory = dir->path;
        QCOMPARE(lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(kUsers), strlen(kUsers)), 0);
        // No codeplug is loaded in this test, so adding contacts must stay disabled.
        TUserDatabaseView view(*common, {}, nullptr, &lists);
        view.resize(1000, 600);
        view.show();
        view.LoadLists();
        auto* list = Find<QTableView>(&view, "DatabaseListView");
        auto* del = Find<QPushButton>(&view, "Delete2BitBtn");
        QVERIFY(!Find<QPushButton>(&view, "AddToContactsBitBtn")->isEnabled());   // no codeplug
        // Row 0 is F1ABC (2081234), the lowest ID, as the lookup below confirms.
        ClickRow(list, 0);
        QVERIFY(del->isEnabled());
        // The Delete key removes the selected user and rewrites the stored database. A second
        // CUserLists reading the same folder sees two entries.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(lists.database.size(), size_t(2));
        CUserLists stored;
        stored.directory = dir->path;
        stored.Load();
        QCOMPARE(stored.database.size(), size_t(2));
        // FindDatabaseEntry returns -2 for an ID that is not in the list.
        QCOMPARE(lists.FindDatabaseEntry(2081234), -2);
        QCOMPARE(Find<QComboBox>(&view, "CountryFilterComboBox")->count(), 3);   // France gone

        // The last-heard list is empty here, so Delete is disabled.
        QTest::mouseClick(Find<QPushButton>(&view, "LastHeardSpeedButton"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(&view, "DatabaseTitleLabel")->text(), QString("DMR Ham Last Heard   0 "));
        QVERIFY(!del->isEnabled());
        QTest::mouseClick(Find<QPushButton>(&view, "DatabaseSpeedButton"), Qt::LeftButton);
        // Each entry is written with "+" when enabled and "-" when disabled, and separators are
        // skipped. After the delete nothing is selected, and only Clear and Cancel are enabled.
        QMenu* menu = view.ShowPopupMenu(list->mapToGlobal(QPoint(5, 5)));
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text() + (a->isEnabled() ? "+" : "-");
        QCOMPARE(texts, QStringList({"Delete-", "Select All-", "Unselect All-", "Clear+", "Cancel+"}));
        // Clear empties the list and also removes the stored database file.
        for (QAction* a : menu->actions())
            if (a->text() == "Clear") a->trigger();
        QVERIFY(lists.database.empty());
        QVERIFY(!std::filesystem::exists(lists.DatabasePath()));
    }

    void userViewDownloadsOffTheWindowThread() {
        httplib::Server server;
        // Serves 500 valid users whose country is "United States".
        server.Get("/users.csv", [](const httplib::Request&, httplib::Response& res) {
            std::string text = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n";
            for (int i = 0; i < 500; ++i) text += std::to_string(3100000 + i) + ",K" + std::to_string(i) + ",Al,Bo,Town,ST,United States\n";
            res.set_content(text, "text/csv");
        });
        // A 4-byte body, too short to be a list.
        server.Get("/short", [](const httplib::Request&, httplib::Response& res) { res.set_content("oops", "text/plain"); });
        // The body reads as a valid list of 500 users, but the status is 500. The test below
        // expects the view to refuse it on the status alone.
        server.Get("/error", [](const httplib::Request&, httplib::Response& res) {
            std::string text = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n";
            for (int i = 0; i < 500; ++i) text += std::to_string(2000000 + i) + ",X" + std::to_string(i) + ",A,B,C,D,E\n";
            res.status = 500;
            res.set_content(text, "text/csv");
        });
        // Binding to a free loopback port keeps parallel runs from clashing. The loop below waits
        // until the server runs before any request is made.
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        // These server settings are shared by the whole program. They are restored after the
        // block, so later tests see the originals.
        const ListServers saved = ProgramListServers();
        ProgramListServers().userDatabaseHttps = "127.0.0.1:" + std::to_string(port) + "/users.csv";   // no scheme
        // Download 0 uses userDatabaseHttps, 1 uses userDatabaseHttp and 2 uses lastHeard, as the
        // results below show.
        ProgramListServers().lastHeard = "http://127.0.0.1:" + std::to_string(port) + "/short";
        ProgramListServers().userDatabaseHttp = "http://127.0.0.1:" + std::to_string(port) + "/error";
        CUserLists lists;
        lists.directory = dir->path;
        {
            TUserDatabaseView view(*common, {}, nullptr, &lists);
            view.show();
            auto* button = Find<QPushButton>(&view, "DownloadDatabaseBitBtn1");
            QVERIFY(!button->isEnabled());   // locked out after creation
            // The captions tell the two downloads apart.
            QCOMPARE(button->text(), QString("Download Database (HTTPS)"));
            QCOMPARE(Find<QPushButton>(&view, "DownloadDatabaseBitBtn2")->text(), QString("Download Database (HTTP)"));
            // Finished comes from the view's download object. The wait() calls below run the event
            // loop for up to 10 seconds until it fires.
            QSignalSpy finished(view.Downloads(), &TListDownload::Finished);
            QVERIFY(view.StartDownload(0));
            // A second start is refused while the first download runs.
            QVERIFY(!view.StartDownload(1));   // one at a time
            QVERIFY(finished.wait(10000));
            QCOMPARE(lists.database.size(), size_t(500));
            // The answer is kept as database.csv, and its country shows up in the filter.
            QVERIFY(std::filesystem::exists(dir->File("database.csv")));
            QCOMPARE(Find<QComboBox>(&view, "CountryFilterComboBox")->itemText(1), QString("United States "));

            // The 4-byte answer fails. The last-heard list stays empty and the database keeps its
            // 500 users.
            QVERIFY(view.StartDownload(2));
            QVERIFY(finished.wait(10000));
            QCOMPARE(ui.messages.back(), std::string("Download failed. The answer is not a list: it holds only 4 bytes."));
            QVERIFY(lists.lastHeard.empty());
            QCOMPARE(lists.database.size(), size_t(500));

            // An error answer whose body reads as a list is no list: the
            // stored list and the copy of the last good download stay.
            const auto copy = std::filesystem::file_size(dir->File("database.csv"));
            ui.messages.clear();
            QVERIFY(view.StartDownload(1));
            QVERIFY(finished.wait(10000));
            // One box names the failure and its reason.
            QCOMPARE(ui.messages, std::vector<std::string>{"Download failed. The server answered with HTTP status 500."});
            QCOMPARE(lists.database.size(), size_t(500));
            // No user from the error body was merged in: 2000000 is absent.
            QCOMPARE(lists.FindDatabaseEntry(2000000), -2);
            QCOMPARE(std::filesystem::file_size(dir->File("database.csv")), copy);
        }
        ProgramListServers() = saved;
        server.stop();
        thread.join();
    }

    // Two last-heard rows of one station remove two entries; a store that
    // fails says so in the label and a box and changes no list.
    void userViewDeletesRepeatedLastHeardRowsAndReportsStoreFailures() {
        CUserLists lists;
        lists.directory = dir->path;
        QCOMPARE(lists.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(kUsers), strlen(kUsers)), 0);
        // Semicolon-separated last-heard text with a header line. Q1 (3100001) appears twice with
        // different ages.
        const std::string heard = "num;callsign;dmrid;name;age\n1;Q1;3100001;Ann;5\n2;Q1;3100001;Ann;9\n3;Q2;3100002;Bo;1\n";
        QCOMPARE(lists.ParseDatabaseText(1, reinterpret_cast<const uint8_t*>(heard.data()), heard.size()), 0);
        TUserDatabaseView view(*common, {}, nullptr, &lists);
        view.resize(1000, 600);
        view.show();
        view.LoadLists();
        auto* list = Find<QTableView>(&view, "DatabaseListView");
        // Switching to the last-heard list shows its three rows.
        QTest::mouseClick(Find<QPushButton>(&view, "LastHeardSpeedButton"), Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 3);
        ClickRow(list, 0);
        // Rows 0 and 1 are the two Q1 rows. Deleting them leaves only 3100002.
        ClickRow(list, 1, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(lists.lastHeard.size(), size_t(1));
        QCOMPARE(lists.lastHeard[0].dmrId, 3100002);
        // The stored last-heard file holds the single entry too.
        CUserLists stored;
        stored.directory = dir->path;
        stored.Load();
        QCOMPARE(stored.lastHeard.size(), size_t(1));

        // The folder becomes a path under a regular file: nothing can be stored.
        WriteFileSafely(dir->File("plain"), std::string("x"));
        // "plain" is a file, so no folder can be made under it.
        lists.directory = dir->File("plain/lists");
        QTest::mouseClick(Find<QPushButton>(&view, "DatabaseSpeedButton"), Qt::LeftButton);
        ClickRow(list, 0);
        ui.messages.clear();
        // The delete fails to store. The list in memory and the table keep all three rows.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(lists.database.size(), size_t(3));
        QCOMPARE(list->model()->rowCount(), 3);
        const QString label = Find<QLabel>(&view, "ProgressLabel")->text();
        QVERIFY2(label.startsWith("Could not store the user database in " + QString::fromStdString(lists.DatabasePath()) + ": "),
                 qPrintable(label));
        // Exactly one message is shown, and its text matches the label.
        QCOMPARE(ui.messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(ui.messages[0]), label);
    }

    // The import dialog starts on "*.csv"; a file whose columns are in
    // another order is refused with the columns expected; a store that fails
    // keeps the list and says so.
    void repeatersImportDialogColumnsAndStoreFailures() {
        CRepeaterList repeaters;
        repeaters.directory = dir->path;
        // The last argument turns the debug log off.
        QCOMPARE(repeaters.ParseRepeaterText(reinterpret_cast<const uint8_t*>(kRepeaters), strlen(kRepeaters), false), 0);
        TRepeatersForm form(*common, nullptr, &repeaters);
        form.resize(1400, 700);
        form.show();
        // Fills the form's table from the repeater list.
        form.StartUpLoad();
        QString filter;
        // The click below blocks inside the file dialog's modal loop. This timer fires inside that
        // loop, reads the chosen filter and closes the dialog without choosing a file.
        QTimer::singleShot(200, [&filter] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    filter = dialog->selectedNameFilter();
                    dialog->reject();
                }
        });
        QTest::mouseClick(Find<QPushButton>(&form, "ImportDatabaseButton"), Qt::LeftButton);
        QCOMPARE(filter, QString("*.csv (*.csv)"));

        WriteFileSafely(dir->File("columns.csv"), std::string("callsign,id,city,state,country,cc,freq\n"
                                                              "AB1CD,262123,Town,Land,Germany,1,439.5\n"));
        // -10 is the refusal of a text whose columns are in another order. The list keeps its four
        // repeaters.
        QCOMPARE(form.ImportFrom(QString::fromStdString(dir->File("columns.csv"))), -10);
        const QString expected = "The columns expected, in this order: DMR ID, Callsign, City, State, Country, Tx MHz, "
                                 "Colour code, Offset MHz, Assigned, Time slot, Trustee, Map info, Map, IP site connect.";
        QVERIFY2(Find<QLabel>(&form, "ProgressLabel")->text().endsWith(expected), qPrintable(Find<QLabel>(&form, "ProgressLabel")->text()));
        // The same text also appears in a message box.
        QVERIFY(TimedTexts().join('|').contains(expected));
        QCOMPARE(repeaters.repeaters.size(), size_t(4));

        std::filesystem::remove(repeaters.Path());
        std::filesystem::create_directory(repeaters.Path());   // the list file's name is taken by a folder
        auto* list = Find<QTableView>(&form, "ListView");
        // The store fails because a folder holds the file's name. Both the list and the table keep
        // their four rows.
        ClickRow(list, 0);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(repeaters.repeaters.size(), size_t(4));
        QCOMPARE(list->model()->rowCount(), 4);
        const QString label = Find<QLabel>(&form, "ProgressLabel")->text();
        QVERIFY2(label.startsWith("Could not store the repeater list in " + QString::fromStdString(repeaters.Path())),
                 qPrintable(label));
        QVERIFY(TimedTexts().contains(label));
    }

    void repeatersShowFilterAndBecomeChannels() {
        CRepeaterList repeaters;
        repeaters.directory = dir->path;
        QCOMPARE(repeaters.ParseRepeaterText(reinterpret_cast<const uint8_t*>(kRepeaters), strlen(kRepeaters), false), 0);
        // The form shows numbers with this sign; the search further down still reads '.'.
        common->decimalSign = ',';
        Load(MODEL_MD390);
        c_codeplug& slot = common->Current();
        // Every channel gets a name except the last three, which keep an empty name. These three
        // are the free channels the add below fills, as the names read at the end confirm.
        const int capacity = slot.views.channelCount;
        for (int i = 0; i < capacity; ++i) InitChannelAt(&slot, i, i < capacity - 3 ? "Ch" + std::to_string(i + 1) : "");
        TRepeatersForm form(*common, nullptr, &repeaters);
        form.resize(1400, 700);
        form.show();
        form.StartUpLoad();
        auto* list = Find<QTableView>(&form, "ListView");
        auto* title = Find<QLabel>(&form, "TitleLabel");
        // The title counts all four repeaters.
        QCOMPARE(title->text(), QString("DMR amateur repeater list 4 "));
        QCOMPARE(list->model()->headerData(3, Qt::Horizontal).toString(), QString("Tx MHz"));
        // Row of 262123: its frequencies with the decimal sign.
        const int row = Column(list, 1).indexOf("262123");
        QVERIFY(row >= 0);
        // The transmit frequency 439.5 is shown with five decimals and a ',' sign.
        QCOMPARE(list->model()->index(row, 3).data().toString(), QString(" 439,50000"));
        // The offset -7.6 is shown with three decimals.
        QCOMPARE(list->model()->index(row, 4).data().toString(), QString(" -7,600"));
        // Column 5 is transmit plus offset: 439.5 - 7.6 = 431.9.
        QCOMPARE(list->model()->index(row, 5).data().toString(), QString(" 431,90000"));
        // ZERO's frequency of 0 is shown as an empty cell.
        QCOMPARE(list->model()->index(Column(list, 1).indexOf("262125"), 3).data().toString(), QString());

        ChooseItem(Find<QComboBox>(&form, "CountryFilterComboBox"), "France ");
        QCOMPARE(Column(list, 2), QStringList({"F1ZZZ"}));
        // Under Germany three rows remain: CALL, CALL2 and ZERO.
        ChooseItem(Find<QComboBox>(&form, "CountryFilterComboBox"), "Germany ");
        auto* search = Find<QLineEdit>(&form, "SearchBox1");
        QTest::keyClicks(search, "439,5");   // the frequency as the list shows it... 
        QTRY_COMPARE(list->model()->rowCount(), 0);   // ...is not what the search reads: "%0.5f" with '.'
        search->clear();
        QTest::keyClicks(search, "439.5");
        // "439.5" is found in CALL's "439.50000" but not in CALL2's "439.10000".
        QTRY_COMPARE(Column(list, 2), QStringList({"CALL"}));
        search->clear();
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(list->model()->rowCount(), 3);

        // CALL, CALL2 and ZERO into three free channels: ZERO is skipped, CALL2 gets only S1.
        auto* add = Find<QPushButton>(&form, "AddSelectedToChannelsButton");
        QVERIFY(!add->isEnabled());
        list->selectAll();
        QCOMPARE(title->text(), QString("DMR amateur repeater list  3 of 3 selected "));
        // Three repeaters times 2 slots give 6 channels wanted. ZERO's two are dropped. The three
        // free channels take CALL S1, CALL S2 and CALL2 S1, which leaves CALL2 S2 as the one that
        // did not fit.
        QTest::mouseClick(add, Qt::LeftButton);
        QStringList names;
        for (int i = capacity - 3; i < capacity; ++i)
            names << QString::fromStdString(ReadNameField(slot.views.channels[i].b + 32, 16, -1));
        QCOMPARE(names, QStringList({"CALL S1", "CALL S2", "CALL2 S1"}));
        // One message: how many of how many went in, and why the others did not.
        const QStringList shown = TimedTexts().filter("channel");
        QCOMPARE(shown.size(), 1);
        const QString text = shown.value(0);
        QVERIFY2(text.startsWith("No more channel space available.\n\nAdded 3 of 6 new channels .. 2 slots per repeater\n\n"),
                 qPrintable(text));
        QVERIFY2(text.contains("\n1 did not fit: the channel list is full"), qPrintable(text));
        QVERIFY2(text.contains("2 were left out: their repeater has no transmit frequency"), qPrintable(text));
        // All three channels are one undo step.
        QCOMPARE(slot.history.UndoName(), std::string("add 3 channels"));
        // The second-to-last channel is CALL S2.
        const uint8_t* s2 = slot.views.channels[capacity - 2].b;
        QCOMPARE(int(s2[1] >> 4), 1);         // colour code
        QCOMPARE(int((s2[1] >> 2) & 3), 2);   // time slot 2

        // Delete with the key: the file follows.
        ClickRow(list, 0);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(repeaters.repeaters.size(), size_t(3));
        CRepeaterList stored;
        stored.directory = dir->path;
        QCOMPARE(stored.LoadRepeaterDatabase(), 0);
        QCOMPARE(stored.repeaters.size(), size_t(3));

        // Without a codeplug nothing is added.
        common->currentSlot = 1;
        ClickRow(list, 0);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(TimedTexts().contains("No codeplug to add channels too."));
    }
};

QM_WIDGET_TEST(TestOnlineViews)
#include "test_online_views.moc"
