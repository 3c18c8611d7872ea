// The editors inside the main window at its default size, used the way a ham
// uses a desktop editor: keys on the focused list, right-clicks, Undo from
// the tool bar, the dark theme, and captions that fit their room.
#include <cmath>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include "app/editor_factory.h"
#include "app/gui_user_interface.h"
#include "app/main_form.h"
#include "app/settings_form.h"
#include "app/theme_manager.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_table.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/zones/zone_list.h"
#include "online/program_lists.h"
#include "online/user_database.h"
#include "editors/common/editor_page.h"
#include "shown_main_form.h"
#include "tests/support/widget_test_main.h"

namespace {
// Luminance as the eye weighs it (sRGB, linearised), and the contrast of two colours.
double Luminance(QRgb c) {
    auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// No question or message may come up in these tests: each is noted (a
// question is answered No) instead of shown.
class TNoQuestionsUi : public TGuiUserInterface {
public:
    bool AskYesNo(const std::string& text, MsgIcon, bool) override {
        asked.push_back(text);
        return false;
    }
    void ShowMessage(const std::string& text, MsgIcon) override { asked.push_back(text); }
    void ShowCaptionedMessage(const std::string&, const std::string& text, MsgIcon) override { asked.push_back(text); }
    void Beep(int, int) override {}
    void WarningBeep() override {}
    std::vector<std::string> asked;
};
} // namespace

class TestEditorsInMainWindow : public QObject, MainWindowRig<TNoQuestionsUi> {
    Q_OBJECT

    // The main window at its default size with a new MD-390 codeplug.
    void Start() {
        QVERIFY(ShowMainForm());
        QVERIFY(common->NewCodeplug(MODEL_MD390));
        form->SelectSlot(0);
    }
    // The window at `size`, as on a desktop larger than it (the test
    // platform's screen is smaller than the default size).
    void AtSize(QSize size) {
        form->resize(size);
        QTRY_COMPARE(form->size(), size);
    }
    QTabWidget* Tabs() { return form->findChild<QTabWidget*>("MainPageControl"); }
    QWidget* Page(int tab) {
        Tabs()->setCurrentIndex(tab);
        QWidget* page = form->Editor(tab);
        if (!page) qFatal("no editor on tab %d", tab);
        return page;
    }
    template <class T> T* In(QWidget* parent, const char* name) {
        T* w = parent->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    static std::vector<int> SelectedRows(QTableView* list) {
        std::vector<int> rows;
        for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers mods = {}) {
        const QModelIndex index = list->model()->index(row, 2);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(index).center());
    }
    // A key as the user types it: to whatever has the keyboard focus.
    void Type(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, mods);
    }
    // A right-click on a row, through the window as the platform delivers it.
    QMenu* RightClickRow(QWidget* page, QTableView* list, int row) {
        const QPoint at = list->visualRect(list->model()->index(row, 2)).center();
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, list->viewport()->mapTo(form.get(), at));
        QMenu* menu = nullptr;
        for (int i = 0; i < 100 && !menu; ++i) {
            for (QMenu* m : form->findChildren<QMenu*>())
                if (m->isVisible()) menu = m;
            if (!menu) QTest::qWait(20);
        }
        // A menu, but the list's own (the settings menu belongs to the window)?
        for (QObject* o = menu; o; o = o->parent())
            if (o == page) return menu;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<TNoQuestionsUi>();
    }
    void cleanup() {
        for (QMenu* m : form ? form->findChildren<QMenu*>() : QList<QMenu*>()) m->close();
        form.reset();
        common.reset();
        const auto asked = ui->asked;
        ui.reset();
        QVERIFY2(asked.empty(), asked.empty() ? "" : asked.front().c_str());
    }

    // Ctrl+C, Ctrl+V and Delete on the focused list do what the pop-up
    // menu's Copy, Paste and Delete do, in every list editor with a clipboard.
    void copyPasteAndDeleteKeys_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("channels") << int(TAB_CHANNELS);
        QTest::newRow("zones") << int(TAB_ZONES);
        QTest::newRow("scan lists") << int(TAB_SCAN_LISTS);
        QTest::newRow("contacts") << int(TAB_CONTACTS);
        QTest::newRow("rx groups") << int(TAB_RX_GROUPS);
    }
    void copyPasteAndDeleteKeys() {
        QFETCH(int, tab);
        Start();
        QWidget* page = Page(tab);
        auto* list = In<QTableView>(page, "ListView");
        if (list->model()->rowCount() == 0) QTest::mouseClick(In<QPushButton>(page, "AddBitBtn"), Qt::LeftButton);
        const int rows = list->model()->rowCount();
        QVERIFY(rows >= 1);
        const QString first = list->model()->index(0, 2).data().toString();

        ClickRow(list, 0);
        QCOMPARE(QApplication::focusWidget(), list);
        Type(Qt::Key_C, Qt::ControlModifier);
        Type(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(list->model()->rowCount(), rows + 1);
        QCOMPARE(list->model()->index(rows, 2).data().toString(), first);

        ClickRow(list, rows);
        Type(Qt::Key_Delete);
        QCOMPARE(list->model()->rowCount(), rows);
        QCOMPARE(common->Current().history.UndoName().rfind("delete", 0), size_t(0));
    }

    // The lists without a clipboard offer an edit menu of their own on a
    // right-click, not the program's settings menu.
    void textMessageAndEmergencyListsHaveEditMenus_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("text messages") << int(TAB_TEXT_MESSAGES)
                                       << QStringList{"Add", "Insert", "Delete", "Select All", "Unselect All", "Undo",
                                                      "Redo", "Cancel"};
        QTest::newRow("emergency systems") << int(TAB_EMERGENCY)
                                           << QStringList{"Add", "Delete", "Select All", "Unselect All", "Undo",
                                                          "Redo", "Cancel"};
    }
    void textMessageAndEmergencyListsHaveEditMenus() {
        QFETCH(int, tab);
        QFETCH(QStringList, items);
        Start();
        QWidget* page = Page(tab);
        auto* list = In<QTableView>(page, "ListView");
        const int rows = list->model()->rowCount();
        QVERIFY(rows >= 1);
        ClickRow(list, 0);
        QMenu* menu = RightClickRow(page, list, 0);
        QVERIFY2(menu, "no edit menu of the list");
        QStringList texts;
        QAction* add = nullptr;
        for (QAction* a : menu->actions()) {
            texts << a->text();
            if (a->text() == "Add") add = a;
        }
        QCOMPARE(texts, items);
        QVERIFY(add && add->isEnabled());
        add->trigger();
        QCOMPARE(list->model()->rowCount(), rows + 1);
        menu->close();
    }

    // Undo from the tool bar of a deletion of several rows selects the rows
    // it brought back.
    void undoOfADeletionSelectsTheRestoredRows_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("channels") << int(TAB_CHANNELS);
        QTest::newRow("emergency systems") << int(TAB_EMERGENCY);
    }
    void undoOfADeletionSelectsTheRestoredRows() {
        QFETCH(int, tab);
        Start();
        QWidget* page = Page(tab);
        auto* list = In<QTableView>(page, "ListView");
        while (list->model()->rowCount() < 4) QTest::mouseClick(In<QPushButton>(page, "AddBitBtn"), Qt::LeftButton);
        const int rows = list->model()->rowCount();
        ClickRow(list, 1);
        ClickRow(list, 2, Qt::ShiftModifier);
        Type(Qt::Key_Delete);
        QCOMPARE(list->model()->rowCount(), rows - 2);
        QTest::mouseClick(In<QToolButton>(form.get(), "UndoToolButton"), Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), rows);
        QCOMPARE(Tabs()->currentIndex(), tab);
        QCOMPARE(SelectedRows(list), (std::vector<int>{1, 2}));
    }

    // The table headers of the settings lists show their captions, and the
    // cells their texts, in full at the default window size.
    void settingsTableHeadersAreNotClipped_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("table");
        QTest::newRow("DTMF system") << int(TAB_DTMF) << "SystemListView";
        QTest::newRow("DTMF encode") << int(TAB_DTMF) << "EncodeListView";
        QTest::newRow("DTMF decode") << int(TAB_DTMF) << "DecodeListView";
        QTest::newRow("GPS") << int(TAB_GPS) << "ListView";
        QTest::newRow("emergency") << int(TAB_EMERGENCY) << "ListView";
    }
    void settingsTableHeadersAreNotClipped() {
        QFETCH(int, tab);
        QFETCH(QString, table);
        Start();
        QWidget* page = Page(tab);
        auto* view = page->findChild<QTableView*>(table);
        QVERIFY(view);
        if (auto* pages = page->findChild<QTabWidget*>("PageControl")) pages->setCurrentWidget(view);
        QTRY_VERIFY(view->isVisible());
        QHeaderView* header = view->horizontalHeader();
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 2; c < header->count(); ++c) {
            const QString text = view->model()->headerData(c, Qt::Horizontal).toString();
            const int needed = header->fontMetrics().horizontalAdvance(text) + margins;
            QVERIFY2(header->sectionSize(c) >= needed,
                     qPrintable(QString("\"%1\": %2 of %3 pixels").arg(text).arg(header->sectionSize(c)).arg(needed)));
            // The cells' texts, too (the emergency system's "Emergency Alarm").
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QString cell = view->model()->index(row, c).data().toString();
                const int cellNeeded = view->fontMetrics().horizontalAdvance(cell);
                QVERIFY2(header->sectionSize(c) > cellNeeded,
                         qPrintable(QString("\"%1\": %2 of %3 pixels").arg(cell).arg(header->sectionSize(c)).arg(cellNeeded)));
            }
        }
    }

    // The contact list shows every column at the default size, each as wide
    // as the widest texts its cells hold; the user database beside it shows
    // long country names in full.
    void contactColumnsAndCountriesAreInView() {
        Start();
        c_codeplug& slot = common->Current();
        uint8_t* contact = slot.views.contacts[0].b;
        SetFieldName(contact, ContactNameField(), "Repeater Link 12");
        SetField(contact, ContactDmrIdField(), 16777215);
        SetField(contact, ContactCallTypeField(), 2);
        SetField(contact, ContactRxToneField(), 1);
        AtSize(TMainForm::kDefaultSize);
        QWidget* page = Page(TAB_CONTACTS);
        static_cast<TEditorPage*>(page)->ShowPage();
        auto* list = In<QTableView>(page, "ListView");
        QTRY_VERIFY(list->isVisible());
        auto fits = [](QTableView* view, int column, const QString& text) {
            QHeaderView* header = view->horizontalHeader();
            const int left = header->sectionViewportPosition(column), right = left + header->sectionSize(column);
            const int needed = view->fontMetrics().horizontalAdvance(text);
            QVERIFY2(left >= 0 && right <= view->viewport()->width(),
                     qPrintable(QString("\"%1\" at %2 .. %3 of %4").arg(text).arg(left).arg(right).arg(view->viewport()->width())));
            QVERIFY2(header->sectionSize(column) > needed,
                     qPrintable(QString("\"%1\": %2 of %3 pixels").arg(text).arg(header->sectionSize(column)).arg(needed)));
        };
        QCOMPARE(list->horizontalScrollBar()->value(), 0);
        for (int c = 1; c < list->model()->columnCount(); ++c) {
            fits(list, c, list->model()->headerData(c, Qt::Horizontal).toString());
            fits(list, c, list->model()->index(0, c).data().toString());
        }
        QCOMPARE(list->model()->index(0, list->model()->columnCount() - 1).data().toString(), QString("Yes"));

        auto* users = In<QTableView>(page, "DatabaseListView");
        const int country = users->model()->columnCount() - 1;
        QCOMPARE(users->model()->headerData(country, Qt::Horizontal).toString(), QString("Country"));
        fits(users, country, "Bosnia and Hercegovina");
    }

    // The channel panel, beside its vertical scroll bar, shows its rightmost
    // controls in full, in the light and the dark theme.
    void channelPanelFitsBesideItsScrollBar_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("widened");
        QTest::newRow("light") << "Fusion" << false;
        QTest::newRow("dark") << ThemeManager::kDarkTheme << false;
        QTest::newRow("dark, list widened") << ThemeManager::kDarkTheme << true;
    }
    void channelPanelFitsBesideItsScrollBar() {
        QFETCH(QString, theme);
        QFETCH(bool, widened);
        Start();
        QVERIFY(ThemeManager::ApplyTheme(theme));
        AtSize(TMainForm::kDefaultSize);
        QWidget* page = Page(TAB_CHANNELS);
        auto* list = In<QTableView>(page, "ListView");
        QTRY_VERIFY(list->isVisible());
        ClickRow(list, 0);
        auto* panel = In<QWidget>(page, "ChannelFieldPanel");
        auto* scroll = qobject_cast<QScrollArea*>(panel->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());   // the panel is taller than the tab
        if (widened) {
            // The splitter's handle dragged far towards the panel: the list
            // widens, the panel neither collapses nor hides its right edge.
            auto* splitter = qobject_cast<QSplitter*>(scroll->parentWidget());
            QVERIFY(splitter);
            QSplitterHandle* handle = splitter->handle(1);
            const QPoint grip = handle->rect().center();
            const int before = list->width();
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            QTest::mouseMove(handle, grip + QPoint(400, 0));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(400, 0));
            QTRY_VERIFY(list->width() > before);   // as far as the panel lets it
        }
        QTest::qWait(50);
        const QRect viewport = scroll->viewport()->rect();
        int controls = 0, rightmost = 0;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(panel) || w->parentWidget() != panel) continue;
            const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(at.left() >= viewport.left() && at.right() <= viewport.right(),
                     qPrintable(QString("%1 at %2 .. %3 of %4").arg(w->objectName()).arg(at.left()).arg(at.right()).arg(viewport.right())));
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
                QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
            rightmost = std::max(rightmost, at.right());
            ++controls;
        }
        ThemeManager::ApplyTheme("Fusion");
        QVERIFY(controls > 40);
        QTRY_VERIFY2(!scroll->horizontalScrollBar()->isVisible(),
                     qPrintable(QString("panel %1 wide in %2").arg(panel->width()).arg(scroll->viewport()->width())));
        QVERIFY(rightmost > viewport.width() / 2);
    }

    // The settings window's Lists page keeps every caption and every address
    // box at its full size, apart from each other, at the window's default
    // and its minimum size, in the light and the dark theme; at the default
    // size the whole page is in view.
    void listsPageIsLegibleAtDefaultAndMinimumSize_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("minimum");
        for (const QString& theme : {QString("Fusion"), QString(ThemeManager::kDarkTheme)}) {
            QTest::newRow(qPrintable(theme + " default")) << theme << false;
            QTest::newRow(qPrintable(theme + " minimum")) << theme << true;
        }
    }
    void listsPageIsLegibleAtDefaultAndMinimumSize() {
        QFETCH(QString, theme);
        QFETCH(bool, minimum);
        Start();
        QVERIFY(ThemeManager::ApplyTheme(theme));
        TSettingsForm* settings = form->SettingsForm();
        settings->ShowSettingsWindow(true);
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        if (minimum) settings->resize(settings->width(), settings->minimumHeight());
        auto* page = In<QWidget>(settings, "ListsPage");
        // The page may sit on a tab of its own, and may scroll.
        for (QWidget* w = page; w && w != settings; w = w->parentWidget())
            if (auto* pages = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                pages->setCurrentWidget(w);
        QTRY_VERIFY(page->isVisible());
        QTest::qWait(50);
        QWidget* view = page->parentWidget();
        if (!minimum)
            QVERIFY2(view->rect().contains(QRect(page->mapTo(view, QPoint(0, 0)), page->size())),
                     "the page is not all in view at the default size");

        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        const QList<QLineEdit*> edits = page->findChildren<QLineEdit*>();
        QCOMPARE(labels.size(), 6);
        QCOMPARE(edits.size(), 6);
        for (QLabel* label : labels) {
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
            QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->text()));
            QVERIFY2(page->rect().contains(label->geometry()), qPrintable(label->text()));
            for (QLineEdit* edit : edits)
                QVERIFY2(!label->geometry().intersects(edit->geometry()),
                         qPrintable(label->text() + " overlaps " + edit->objectName()));
        }
        for (QLineEdit* edit : edits) {
            QVERIFY2(edit->height() >= edit->sizeHint().height(),
                     qPrintable(QString("%1 is %2 px high").arg(edit->objectName()).arg(edit->height())));
            QVERIFY2(page->rect().contains(edit->geometry()), qPrintable(edit->objectName()));
        }
        ThemeManager::ApplyTheme("Fusion");
    }

    // At the default size every column is as wide as what it shows while
    // there is room: the contacts' names and call types, the member lists'
    // names, the user database's name, city and state, with the country
    // taking what is left; a text still cut shows whole as the cell's hint.
    void columnsFitWhatTheyShow() {
        QTemporaryDir listFolder;
        CUserLists& users = ProgramUserLists();
        const std::string keptFolder = users.directory;
        users.directory = listFolder.path().toStdString();
        const QString longCity = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch";
        const QByteArray csv = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n"
                               "7300001,CA3ABC,Maria Jose,Gonzalez,Santiago de Compostela,Region Metropolitana,Chile\n"
                               "2341234,G4XYZ,Alexander,Smith,Milton Keynes,Buckinghamshire,United Kingdom\n"
                               "2351235,GW4LLL,Dafydd,Jones," + longCity.toLatin1() + ",Wales,United Kingdom\n";
        QCOMPARE(users.ParseDatabaseText(0, reinterpret_cast<const uint8_t*>(csv.constData()), size_t(csv.size())), 0);

        Start();
        AtSize(TMainForm::kDefaultSize);
        c_codeplug& slot = common->Current();
        const char* contacts[] = {"Worldwide TG 91", "Wide Area Wessex", "WWWWWWWWWWWWWWWW"};
        for (int i = 0; i < 3; ++i) {
            InitContactRecord(&slot.views.contacts[i], contacts[i]);
            SetField(slot.views.contacts[i].b, ContactCallTypeField(), i == 2 ? 2 : 1);   // the last a private call
        }
        InitGroupRecord(&slot.views.groupLists[0], "Group");
        std::vector<uint16_t> members(kGroupMemberSlots, 0);
        members[0] = 1;
        members[1] = 2;
        WriteGroupMembers(slot, 0, members);
        for (int i = 0; i < 3; ++i) InitChannelAt(&slot, i, i == 0 ? "Wide Area Wessex" : "Mountain Top Rpt");
        std::vector<uint16_t> bank(size_t(ZoneBankCapacity(slot)), 0);
        for (uint16_t c = 1; c <= 3; ++c) bank[c - 1] = c;
        WriteZoneBank(slot, 0, 0, bank);
        form->SelectSlot(0);
        form->Editor(TAB_CONTACTS)->StartUpLoad();

        // No cell cut that the column has room for (the view cuts a text laid
        // out wider than the cell less the focus margins); the Rx Tone and the
        // country take the rest.
        auto cut = [](QTableView* list, int row, int column) {
            const QModelIndex index = list->model()->index(row, column);
            const qreal margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            QTextLayout layout(index.data().toString(), list->font(), list);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e6);
            const qreal width = line.naturalTextWidth();
            layout.endLayout();
            return width + margin > list->visualRect(index).width();
        };
        auto* contactList = In<QTableView>(Page(TAB_CONTACTS), "ListView");
        QTRY_COMPARE(contactList->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            for (int column : {2, 4})
                QVERIFY2(!cut(contactList, row, column), qPrintable(contactList->model()->index(row, column).data().toString()));

        auto* database = In<QTableView>(Page(TAB_CONTACTS), "DatabaseListView");
        QTRY_COMPARE(database->model()->rowCount(), 3);
        int farthest = 0;
        for (int row = 0; row < 3; ++row) {
            const QString city = database->model()->index(row, 4).data().toString();
            for (int column = 2; column <= 6; ++column)
                if (city != longCity || column != 4)
                    QVERIFY2(!cut(database, row, column), qPrintable(database->model()->index(row, column).data().toString()));
            farthest = std::max(farthest, database->visualRect(database->model()->index(row, 6)).right());
        }
        QVERIFY(farthest >= database->viewport()->width() - 2);   // the country reaches the edge

        // The city too long for any column shows whole as its hint; a whole text has none.
        int longRow = 0;
        while (database->model()->index(longRow, 4).data().toString() != longCity) ++longRow;
        QVERIFY(cut(database, longRow, 4));
        auto hintAt = [](QTableView* list, const QModelIndex& index) -> QString {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(the last hint stayed up)");
            const QPoint at = list->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(hintAt(database, database->model()->index(longRow, 4)), longCity);
        QCOMPARE(hintAt(database, database->model()->index(longRow, 5)), QString());

        // The member lists of the group lists and of the zones.
        Page(TAB_RX_GROUPS);
        ClickRow(In<QTableView>(Page(TAB_RX_GROUPS), "ListView"), 0);
        auto* groupMembers = In<QTableView>(Page(TAB_RX_GROUPS), "MemberListView");
        QTRY_COMPARE(groupMembers->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) QVERIFY(!cut(groupMembers, row, 2));
        QCOMPARE(groupMembers->model()->headerData(3, Qt::Horizontal).toString(), QString("ID"));   // the DMR ID
        Page(TAB_ZONES);
        ClickRow(In<QTableView>(Page(TAB_ZONES), "ListView"), 0);
        QTableView* zoneMembers = nullptr;
        for (QTableView* t : Page(TAB_ZONES)->findChildren<QTableView*>())
            if (t->objectName().startsWith("MemberListView") && t->isVisible()) zoneMembers = t;
        QVERIFY(zoneMembers);
        QTRY_COMPARE(zoneMembers->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) QVERIFY(!cut(zoneMembers, row, 2));
        QCOMPARE(zoneMembers->model()->headerData(3, Qt::Horizontal).toString(), QString("Mode"));
        users.directory = keptFolder;
    }

    // In the dark theme an unchecked box stands out from the window.
    void uncheckedBoxesAreVisibleInTheDarkTheme() {
        Start();
        QVERIFY(ThemeManager::ApplyTheme(ThemeManager::kDarkTheme));
        TSettingsForm* settings = form->SettingsForm();
        settings->ShowSettingsWindow(true);
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        auto* box = In<QCheckBox>(settings, "DPToggleSwitch");
        QTRY_COMPARE(box->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
        QVERIFY(!box->isChecked());
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage image = box->grab().toImage();
        const QRgb window = box->palette().color(QPalette::Window).rgb();
        int clear = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                if (Contrast(image.pixel(x, y), window) >= 3.0) ++clear;
        ThemeManager::ApplyTheme("Fusion");
        // At least the outline: half the box's perimeter.
        QVERIFY2(clear >= indicator.width() + indicator.height(),
                 qPrintable(QString("%1 pixels of a %2x%3 box stand out").arg(clear).arg(indicator.width()).arg(indicator.height())));
    }
};

QM_WIDGET_TEST(TestEditorsInMainWindow)
#include "test_editors_in_main_window.moc"
