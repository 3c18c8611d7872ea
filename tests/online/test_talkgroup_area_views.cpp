// The talkgroup view and "Channels for this area..." driven through their widgets.
#include <httplib.h>
#include <QApplication>
#include <QSignalSpy>
#include <filesystem>
#include <thread>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <memory>
#include <QFileInfo>
#include <QPointer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"
#include "online/list_locations.h"
#include "online/ui/trepeaters_form.h"
#include "online/ui/ui_list_download.h"
#include "online/ui/ttalkgroup_view.h"
#include "choose_item.h"
#include "online_fixtures.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

namespace {
// A JSON object mapping talkgroup IDs to names. The table shows them ordered by ID: 9, 91, 262,
// 2621.
const char* const kTalkgroups = R"({"262":"Germany","91":"Worldwide","2621":"Berlin/Brandenburg","9":"Local"})";

// 18 repeaters in Berlin (two slots each), one in Hamburg, a VHF one in Berlin, one in France.
std::string RepeaterText() {
    // The Berlin frequencies run from 439.100 at i = 0 to 439.525 at i = 17, in steps of 0.025
    // MHz. 100 + i * 25 always has three digits. There are 21 repeaters in all, 20 of them in
    // Germany.
    std::string t;
    for (int i = 0; i < 18; ++i)
        t += std::to_string(262100 + i) + ",DB0B" + char('A' + i) + ",Berlin,Berlin,Germany,439." + std::to_string(100 + i * 25) +
             ",1,-7.6,PEER,TS1 TS2\n";
    t += "262200,DB0HH,Hamburg,Hamburg,Germany,438.900,2,-7.6,PEER,TS2\n";
    t += "262201,DB0VH,Berlin,Berlin,Germany,145.600,1,-0.6,PEER,TS1 TS2\n";
    t += "208001,F1ZZZ,Paris,IDF,France,430.500,3,-7.6,PEER,TS1\n";
    return t;
}

// Runs `drive` on the modal dialog once it is up (the caller then opens it).
void WhenModal(const std::function<void(QWidget*)>& drive) {
    // The caller's click starts the dialog's modal loop. This 200 ms timer fires inside that loop
    // and drives whatever modal widget is active then.
    QTimer::singleShot(200, [drive] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        drive(modal);
    });
}
// Presses Ok in the dialog's button box named "ButtonBox"; every dialog driven here uses that
// name.
void ClickOk(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
}
} // namespace

// Each test gets a fresh CCommon, whose messages land in ui.messages, and a fresh temporary
// folder.
class TestTalkgroupAreaViews : public QObject {
    Q_OBJECT
    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TempFolder* dir = nullptr;

    // Loads the model's template into slot 0, makes it current and returns it. The tests keep the
    // reference to inspect records directly.
    c_codeplug& Load(int32_t model) {
        const auto* tpl = common->TemplateForModel(model);
        common->SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data());
        common->currentSlot = 0;
        return common->Current();
    }
    // Takes a QObject so the same lookup finds QAction children of a menu.
    template <class T> static T* Find(QObject* w, const char* name) {
        T* found = w->findChild<T*>(name);
        if (!found) qFatal("no widget %s", name);
        return found;
    }
    static void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers mods = {}) {
        list->scrollTo(list->model()->index(row, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(list->model()->index(row, 2)).center());
    }
    // The leading :: calls the free ContactName on the record bytes rather than this member.
    static QString ContactName(c_codeplug& slot, int index) {
        return QString::fromStdString(::ContactName(slot.views.contacts[index].b));
    }

private Q_SLOTS:
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        dir = new TempFolder;
    }
    void cleanup() {
        delete common;
        delete dir;
    }

    void talkgroupsAreImportedSearchedAndAdded() {
        CTalkgroupList list;
        list.directory = dir->path;
        WriteFileSafely(dir->File("tg.json"), std::string(kTalkgroups));
        c_codeplug& slot = Load(MODEL_MD390);
        // These counts are taken before anything is added, so new contacts and group lists land at
        // contacts0 and groups0.
        const int contacts0 = UsedCount(ContactListKind(), slot), groups0 = UsedCount(GroupListKind(), slot);
        TTalkgroupView view(*common, nullptr, &list);
        view.resize(900, 600);
        view.show();
        // No list is stored yet, so the view starts with 0 talkgroups.
        view.LoadList();
        auto* title = Find<QLabel>(&view, "TalkgroupTitleLabel");
        auto* table = Find<QTableView>(&view, "TalkgroupListView");
        QCOMPARE(title->text(), QString("DMR Talkgroups  0 "));
        QVERIFY(!Find<QWidget>(&view, "CountryFilterComboBox")->isVisible());   // talkgroups have no country

        // Import starts in the folder of the last list imported and remembers
        // the folder of the file chosen, as the other lists' Import does.
        TempFolder lastListFolder;
        // Import is expected to open in this folder.
        common->listFolder = lastListFolder.path;
        QString filter, folder;
        const QString file = QString::fromStdString(dir->File("tg.json"));
        // Answers the file dialog once it is the modal window, again while
        // that dialog stays open (it may still be reading its folder), and
        // leaves the next dialog alone.
        auto answerImport = [&filter, &folder, file](bool choose) {
            // The poll runs every 50 ms until its dialog is gone. It then stops and deletes
            // itself.
            auto* poll = new QTimer;
            poll->setInterval(50);
            struct Answered {
                // The QPointer turns null if the dialog is deleted, so later ticks never touch a
                // destroyed dialog.
                QPointer<QFileDialog> dialog;
                // Once a dialog is taken, later modal windows are ignored by this poll.
                bool taken = false;
            };
            auto answered = std::make_shared<Answered>();
            QObject::connect(poll, &QTimer::timeout, [poll, answered, &filter, &folder, file, choose] {
                if (!answered->taken) {
                    // Ticks before a QFileDialog becomes the active modal widget do nothing.
                    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    if (!dialog) return;
                    answered->dialog = dialog;
                    answered->taken = true;
                    filter = dialog->selectedNameFilter();
                    // Filter and folder are read once, on the first tick that sees the dialog.
                    folder = dialog->directory().absolutePath();
                }
                QFileDialog* dialog = answered->dialog;
                if (!dialog || !dialog->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                } else if (!choose) {
                    // Rejects again on every tick while the dialog stays visible.
                    dialog->reject();
                } else {
                    // Typed as a whole path, as a user may: no wait for the folder to load.
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file);
                    static_cast<QDialog*>(dialog)->accept();
                }
            });
            poll->start();
        };
        // Both Import clicks below block until the poll closes the dialog.
        answerImport(true);
        QTest::mouseClick(Find<QPushButton>(&view, "ImportTalkgroupsButton"), Qt::LeftButton);
        QCOMPARE(filter, QString("*.json (*.json)"));
        QCOMPARE(folder, QString::fromStdString(lastListFolder.path));
        QCOMPARE(title->text(), QString("DMR Talkgroups  4 "));
        answerImport(false);   // the next Import starts where the file was taken from
        QTest::mouseClick(Find<QPushButton>(&view, "ImportTalkgroupsButton"), Qt::LeftButton);
        QCOMPARE(folder, QString::fromStdString(dir->path));
        // The label still reports the first import, since the second was cancelled.
        QCOMPARE(Find<QLabel>(&view, "ProgressLabel")->text(), QString("Stored 4 talkgroups"));
        QCOMPARE(table->model()->index(0, 1).data().toString(), QString("9"));
        QCOMPARE(table->model()->index(2, 2).data().toString(), QString("Germany"));

        auto* search = Find<QLineEdit>(&view, "TalkgroupSearchBox");
        // The search ignores case: only "Berlin/Brandenburg" matches.
        QTest::keyClicks(search, "BERLIN");
        QTRY_COMPARE(table->model()->rowCount(), 1);   // after the search delay
        search->clear();
        // Return shows all four again at once, without the search delay.
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(table->model()->rowCount(), 4);

        // Two talkgroups as contacts.
        auto* toContacts = Find<QPushButton>(&view, "AddTalkgroupsToContactsBitBtn");
        QVERIFY(!toContacts->isEnabled());
        ClickRow(table, 1);
        // Rows 1 and 3 are 91 (Worldwide) and 2621 (Berlin/Brandenburg).
        ClickRow(table, 3, Qt::ControlModifier);
        QCOMPARE(title->text(), QString("DMR Talkgroups  2 of 4 selected "));
        QTest::mouseClick(toContacts, Qt::LeftButton);
        QCOMPARE(ui.messages.back(), std::string("Added 2 contacts."));
        QCOMPARE(ContactName(slot, contacts0), QString("Worldwide"));
        // The name is cut to 16 characters.
        QCOMPARE(ContactName(slot, contacts0 + 1), QString("Berlin/Brandenbu"));
        // Both contacts form one undo step.
        QCOMPARE(slot.history.UndoName(), std::string("add 2 talkgroups to contacts"));

        // All four into a new RX group list: two contacts are there already.
        table->selectAll();
        // With four rows selected the label uses the plural. The suggested name "Talkgroups" is
        // replaced before Ok.
        WhenModal([](QWidget* dialog) {
            QCOMPARE(Find<QLabel>(dialog, "GroupListChoiceLabel")->text(), QString("Add 4 talkgroups to the RX group list:"));
            auto* name = Find<QLineEdit>(dialog, "NewGroupListNameEdit");
            QCOMPARE(name->text(), QString("Talkgroups"));
            name->clear();
            QTest::keyClicks(name, "Local TGs");
            ClickOk(dialog);
        });
        QTest::mouseClick(Find<QPushButton>(&view, "AddTalkgroupsToGroupListBitBtn"), Qt::LeftButton);
        // Only 9 and 262 had no contact yet, so two contacts are made.
        QCOMPARE(ui.messages.back(),
                 std::string("Made the RX group list \"Local TGs\" and added 4 talkgroups (2 contacts made)."));
        QCOMPARE(GroupMemberCount(slot, groups0), 4);
        // A group list's name starts at byte 0 and is 16 characters wide.
        QCOMPARE(QString::fromStdString(ReadNameField(slot.views.groupLists[groups0].b, 16, -1)), QString("Local TGs"));

        // The same again into that list, chosen in the dialog: all are members.
        WhenModal([](QWidget* dialog) {
            auto* lists = Find<QComboBox>(dialog, "GroupListComboBox");
            // The last item is the list just made. Choosing an existing list disables the new-name
            // field.
            ChooseItem(lists, lists->itemText(lists->count() - 1));
            QVERIFY(!Find<QLineEdit>(dialog, "NewGroupListNameEdit")->isEnabled());
            ClickOk(dialog);
        });
        QTest::mouseClick(Find<QPushButton>(&view, "AddTalkgroupsToGroupListBitBtn"), Qt::LeftButton);
        QCOMPARE(ui.messages.back(), std::string("Added 0 talkgroups to the RX group list \"Local TGs\" (0 contacts made).\n"
                                                 "4 talkgroups were already in the list."));

        // One talkgroup is one.
        ClickRow(table, 0);
        QString asked;
        WhenModal([&asked](QWidget* dialog) {
            asked = Find<QLabel>(dialog, "GroupListChoiceLabel")->text();
            dialog->findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Cancel)->click();
        });
        QTest::mouseClick(Find<QPushButton>(&view, "AddTalkgroupsToGroupListBitBtn"), Qt::LeftButton);
        QCOMPARE(asked, QString("Add 1 talkgroup to the RX group list:"));

        // Delete from the pop-up menu: the stored list follows.
        QMenu* menu = view.ShowPopupMenu(QPoint(10, 10));
        Find<QAction>(menu, "DeleteTalkgroups1")->trigger();
        QCOMPARE(table->model()->rowCount(), 3);
        CTalkgroupList stored;
        stored.directory = dir->path;
        QCOMPARE(stored.Load(), 0);
        QCOMPARE(stored.talkgroups.size(), size_t(3));
    }

    // The download runs off the window thread; JSON and CSV answers keep a
    // copy under their own name, and an answer that is no list keeps the list.
    void talkgroupsDownload() {
        httplib::Server server;
        // 1000 entries with IDs 1 to 1000.
        server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
            std::string text = "{";
            for (int i = 1; i <= 1000; ++i) text += (i > 1 ? ",\"" : "\"") + std::to_string(i) + "\":\"Group " + std::to_string(i) + "\"";
            res.set_content(text + "}", "application/json");
        });
        server.Get("/csv", [](const httplib::Request&, httplib::Response& res) {
            std::string text = "id,name\n";
            // IDs run 3, 6, ... 3000, so the last one read is 3000.
            for (int i = 1; i <= 1000; ++i) text += std::to_string(i * 3) + ",Talkgroup " + std::to_string(i) + "\n";
            res.set_content(text, "text/csv");
        });
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            // More than 20000 bytes with no talkgroup in them.
            res.set_content("<html>" + std::string(20000, ' ') + "</html>", "text/html");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const ListServers saved = ProgramListServers();
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        CTalkgroupList list;
        list.directory = dir->path;
        {
            TTalkgroupView view(*common, nullptr, &list);
            view.show();
            QVERIFY(!Find<QPushButton>(&view, "DownloadTalkgroupsBitBtn")->isEnabled());   // locked out after creation
            QSignalSpy finished(view.Downloads(), &TListDownload::Finished);
            ProgramListServers().talkgroups = base + "/json";
            // Download 0 uses the talkgroups server; it is repointed before each start below.
            QVERIFY(view.StartDownload(0));
            QVERIFY(finished.wait(10000));
            QCOMPARE(Find<QTableView>(&view, "TalkgroupListView")->model()->rowCount(), 1000);
            QVERIFY(std::filesystem::exists(dir->File("talkgroups.json")));

            ProgramListServers().talkgroups = base + "/csv";
            QVERIFY(view.StartDownload(0));
            QVERIFY(finished.wait(10000));
            QCOMPARE(list.talkgroups.back().dmrId, 3000);
            QVERIFY(std::filesystem::exists(dir->File("talkgroups.csv")));

            ProgramListServers().talkgroups = base + "/page";
            QVERIFY(view.StartDownload(0));
            QVERIFY(finished.wait(10000));
            QVERIFY2(ui.messages.back().find("No entry reads as a talkgroup") != std::string::npos, ui.messages.back().c_str());
            // The refused page leaves the CSV list in place, last ID 3000.
            QCOMPARE(list.talkgroups.size(), size_t(1000));
            QCOMPARE(list.talkgroups.back().dmrId, 3000);
        }
        ProgramListServers() = saved;
        server.stop();
        thread.join();
    }

    void channelsForAnAreaThroughTheDialog() {
        CRepeaterList repeaters;
        repeaters.directory = dir->path;
        const std::string text = RepeaterText();
        QCOMPARE(repeaters.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false), 0);
        c_codeplug& slot = Load(MODEL_MD390);
        slot.image[mm::kBandA] = 2;   // 400-480 MHz
        const int contacts0 = UsedCount(ContactListKind(), slot);
        // Appends a contact at contacts0 with ID 2621. The dialog below offers it by its 1-based
        // number.
        InsertContact(slot, -1);
        SetFieldName(slot.views.contacts[contacts0].b, ContactNameField(), "Berlin TG");
        SetContactDmrId(slot.views.contacts[contacts0].b, 2621);
        NoteEdit(slot, "contact");
        // The snapshot includes the new contact, so the undo below proves that the area step alone
        // is undone.
        const std::vector<uint8_t> before = slot.image;
        const int channels0 = UsedCount(ChannelListKind(), slot), zones0 = UsedCount(ZoneListKind(), slot),
                  scanLists0 = UsedCount(ScanListKind(), slot);

        TRepeatersForm form(*common, nullptr, &repeaters);
        form.resize(1400, 700);
        form.show();
        form.StartUpLoad();
        auto* button = Find<QPushButton>(&form, "ChannelsForAreaButton");
        QVERIFY(button->isEnabled());
        QMenu* menu = form.ShowPopupMenu(QPoint(10, 10));
        QVERIFY(Find<QAction>(menu, "Channelsforthisarea1")->isEnabled());
        menu->close();

        // Nothing selected: every repeater shown, which share no place here
        // (Germany and France). Cancel changes nothing.
        QString shown;
        WhenModal([&shown](QWidget* dialog) {
            shown = Find<QLabel>(dialog, "AreaLabel")->text();
            dialog->findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Cancel)->click();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // All 21 repeaters count. With Germany and France among them there is no common place.
        QCOMPARE(shown, QString("Channels for the repeaters shown: 21 repeaters.\nZones hold up to 16 channels in this codeplug."));
        QCOMPARE(slot.image, before);

        ChooseItem(Find<QComboBox>(&form, "CountryFilterComboBox"), "Germany ");
        // A contact item reads as its 1-based number, the name and the ID in parentheses.
        const QString contactItem = QString("%1  Berlin TG  (2621)").arg(contacts0 + 1);
        WhenModal([&shown, contactItem](QWidget* dialog) {
            shown = Find<QLabel>(dialog, "AreaLabel")->text();
            ChooseItem(Find<QComboBox>(dialog, "ZoneByComboBox"), "One zone per city");
            ChooseItem(Find<QComboBox>(dialog, "ContactComboBox"), contactItem);
            // The click turns scan lists on.
            QTest::mouseClick(Find<QCheckBox>(dialog, "ScanListsCheckBox"), Qt::LeftButton);
            ClickOk(dialog);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(shown, QString("Channels for Germany: 20 repeaters.\nZones hold up to 16 channels in this codeplug."));
        // 20 German repeaters minus the VHF one leave 19. 18 Berlin repeaters with two slots give
        // 36 channels, plus Hamburg's TS2 gives 37. Berlin's 36 fill zones of 16, 16 and 4, and
        // Hamburg adds a fourth zone, with one scan list per zone.
        QCOMPARE(ui.messages.back(), std::string("Created 37 channels, 4 zones and 4 scan lists for Germany.\n"
                                                 "Left out:\n"
                                                 "  1 repeater outside the radio's bands (400-480 MHz)"));
        QCOMPARE(slot.history.UndoName(), std::string("channels for Germany: 37 channels, 4 zones, 4 scan lists"));
        QCOMPARE(UsedCount(ChannelListKind(), slot), channels0 + 37);
        QCOMPARE(UsedCount(ZoneListKind(), slot), zones0 + 4);
        QCOMPARE(UsedCount(ScanListKind(), slot), scanLists0 + 4);
        // Hamburg's zone comes after Berlin's three.
        QCOMPARE(QString::fromStdString(ReadNameField(slot.views.zones[zones0 + 3].b, 16, -1)), QString("Hamburg"));
        // The first new channel's 16-bit field at byte 6 holds the chosen contact's 1-based
        // number.
        QCOMPARE(int(GetLE16(slot.views.channels[channels0].b + 6)), contacts0 + 1);
        QVERIFY(UndoEdit(slot));
        QCOMPARE(slot.image, before);

        // Selected rows alone: the area is their city.
        auto* list = Find<QTableView>(&form, "ListView");
        // Only row 0 is selected, a Berlin repeater, so the area becomes Berlin. With one channel
        // per repeater it yields 1 channel and 1 zone.
        ClickRow(list, 0);
        WhenModal([&shown](QWidget* dialog) {
            shown = Find<QLabel>(dialog, "AreaLabel")->text();
            ChooseItem(Find<QComboBox>(dialog, "ChannelsPerRepeaterComboBox"), "One");
            ClickOk(dialog);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(shown.startsWith("Channels for Berlin: 1 repeater."), qPrintable(shown));
        QCOMPARE(ui.messages.back(), std::string("Created 1 channel and 1 zone for Berlin."));
    }

    // The keyboard reaches every entry: Tab walks the repeater list's controls
    // top to bottom and leaves the list (it does not step through its cells),
    // and each letter of a pop-up menu runs its own entry.
    void keyboardReachesEveryEntry() {
        CRepeaterList repeaters;
        repeaters.directory = dir->path;
        const std::string text = RepeaterText();
        QCOMPARE(repeaters.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false), 0);
        CTalkgroupList talkgroups;
        talkgroups.directory = dir->path;
        QCOMPARE(talkgroups.ParseTalkgroupText(reinterpret_cast<const uint8_t*>(kTalkgroups), strlen(kTalkgroups)), 0);
        Load(MODEL_MD390);
        TRepeatersForm form(*common, nullptr, &repeaters);
        form.resize(1400, 700);
        form.show();
        form.StartUpLoad();
        TTalkgroupView view(*common, nullptr, &talkgroups);
        view.show();
        view.LoadList();

        // Focus and key events reach the form only while its window is active.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* list = Find<QTableView>(&form, "ListView");
        // The click gives the list focus, so the Tabs below start from the list.
        ClickRow(list, 0);
        QStringList walked;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        // The download buttons are locked out for a while after the view is made.
        QCOMPARE(walked, QStringList({"CountryFilterComboBox", "SearchBox1", "ImportDatabaseButton"}));

        ClickRow(Find<QTableView>(&view, "TalkgroupListView"), 0);
        // A menu's shortcut letters, the character after '&' in lower case, must not repeat. The
        // set would then be smaller than the list.
        for (QMenu* menu : {form.ShowPopupMenu(QPoint(10, 10)), view.ShowPopupMenu(QPoint(10, 10))}) {
            QStringList letters;
            for (QAction* action : menu->actions())
                if (const qsizetype at = action->text().indexOf('&'); at >= 0) letters << action->text().mid(at + 1, 1).toLower();
            QVERIFY2(QSet<QString>(letters.begin(), letters.end()).size() == letters.size(),
                     qPrintable(menu->objectName() + ": " + letters.join(' ')));
            menu->close();
        }

        QString opened;
        WhenModal([&opened](QWidget* dialog) {
            opened = dialog->objectName();
            dialog->findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Cancel)->click();
        });
        // 'R' on the repeater menu opens the area dialog, which the timer above cancels.
        QTest::keyClick(form.ShowPopupMenu(QPoint(10, 10)), Qt::Key_R);
        QCOMPARE(opened, QString("AreaChannelsDialog"));
        // 'A' on the talkgroup menu adds the selected talkgroup 9 as a contact.
        QTest::keyClick(view.ShowPopupMenu(QPoint(10, 10)), Qt::Key_A);
        QCOMPARE(ui.messages.back(), std::string("Added 1 contact."));
    }

    // The repeater list's columns are as wide as what they show: a long city
    // or state is not cut while the numbers' columns have room to spare; only
    // a text longer than any column should be (a long map link) is cut.
    void repeaterColumnsFitWhatTheyShow() {
        CRepeaterList repeaters;
        repeaters.directory = dir->path;
        // The first row's map info is 300 'm's, wider than any column should be.
        const std::string text =
            "262301,DB0GAP,Garmisch-Partenkirchen,Bayern,Germany,439.0625,1,-7.6,PEER,TS1 TS2,DL1ABC," +
            std::string(300, 'm') + ",1,BM\n"
            "262302,DB0FRB,Freiburg im Breisgau,Baden-Wuerttemberg,Germany,439.100,1,-7.6,PEER,TS1,DL2XYZ,info,1,BM\n"
            "262303,DB0SH,Kiel,Schleswig-Holstein,Germany,439.200,1,-7.6,PEER,Linked,DL3ABC,info,1,\n"
            "310001,W6ABC,San Francisco,California,United States,444.500,1,5,PEER,TS1 TS2,K6XYZ,info,1,BM\n";
        QCOMPARE(repeaters.ParseRepeaterText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), false), 0);
        TRepeatersForm form(*common, nullptr, &repeaters);
        form.resize(1400, 700);   // the page at the main window's default size
        form.show();
        form.StartUpLoad();
        auto* list = Find<QTableView>(&form, "ListView");
        QCOMPARE(list->model()->rowCount(), 4);

        // Column indices, checked by their headers below.
        const int mapInfo = 13, country = 9;
        QCOMPARE(list->model()->headerData(mapInfo, Qt::Horizontal).toString(), QString("Map info"));
        QCOMPARE(list->model()->headerData(country, Qt::Horizontal).toString(), QString("Country"));
        // The view cuts a text laid out wider than the cell less its focus margins.
        const qreal margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        const QFontMetricsF metrics(list->font(), list);
        for (int row = 0; row < 4; ++row)
            for (int column = 1; column < list->model()->columnCount(); ++column) {
                const QModelIndex index = list->model()->index(row, column);
                // A cell counts as cut when its text's width plus the margin exceeds the cell.
                // Only row 0's map info may be cut.
                const bool cut = metrics.horizontalAdvance(index.data().toString()) + margin > list->visualRect(index).width();
                QVERIFY2(cut == (row == 0 && column == mapInfo), qPrintable(index.data().toString()));
            }
        // The place columns are in view without scrolling.
        QVERIFY(list->visualRect(list->model()->index(0, country)).right() < list->viewport()->width());
    }
};

QM_WIDGET_TEST(TestTalkgroupAreaViews)
#include "test_talkgroup_area_views.moc"
