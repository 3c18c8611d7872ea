// The "Buttons" tab driven through its widgets.
#include <set>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QTableView>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"
#include "editors/common/ui_cell_combo_box.h"
#include "codeplug/settings/button_settings.h"
#include "editors/settings/tbuttons_form.h"
#include "settings_tab_rig.h"
#include "tests/support/widget_test_main.h"

namespace {
constexpr size_t kButtons = 0x2325;   // radio 0x2100
}

class TestButtonsForm : public QObject {
    Q_OBJECT
    std::unique_ptr<SettingsTabRig<TButtonsForm>> rig;
    QComboBox* Box(const std::string& name) { return rig->Find<QComboBox>(name.c_str()); }
    QTableView* OneTouch() { return rig->Find<QTableView>("OneTouchAccessListView"); }
    QTableView* Quick() { return rig->Find<QTableView>("NumberKeyQuickContactAccessListView"); }
    QString Cell(QTableView* v, int row, int column) { return v->model()->index(row, column).data().toString(); }
    uint8_t* Block() { return rig->At(kButtons); }
    uint8_t* Contact(int number) { return rig->common.Current().views.contacts[number - 1].b; }

    // Double-clicks a cell as the window system delivers it (press, release,
    // press, release, the last release arriving after the list is up);
    // returns its drop-down, or null when the cell has none.
    bool active = false;
    TCellComboBox* Open(QTableView* v, int row, int column) {
        if (!active) {
            // The tab is used inside the active main window: only there does
            // opening the list move the keyboard focus into it.
            rig->form->activateWindow();
            if (!QTest::qWaitForWindowActive(rig->form.get())) qFatal("window not active");
            QTest::qWait(100);
            active = true;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        v->scrollTo(v->model()->index(row, column));
        const QPoint at = v->viewport()->mapTo(v->window(), v->visualRect(v->model()->index(row, column)).center());
        QTest::mouseClick(v->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);   // the row first
        QCoreApplication::processEvents();
        QTest::mouseDClick(v->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(50);   // the list stays up
        for (auto* c : v->findChildren<TCellComboBox*>())
            if (c->isVisible()) return c;
        return nullptr;
    }
    // The pop-up window of an open cell list, and a point of it.
    static QWindow* ListWindow(TCellComboBox* c) { return c->view()->window()->windowHandle(); }
    static QPoint InList(TCellComboBox* c, int item) {
        QAbstractItemView* list = c->view();
        return list->viewport()->mapTo(list->window(), list->visualRect(list->model()->index(item, 0)).center());
    }
    // Clicks the item `choice` in the open list.
    void Click(TCellComboBox* c, const QString& choice) {
        QVERIFY2(c->view()->isVisible(), "the list is not open");
        const int item = c->findText(choice);
        QVERIFY2(item >= 0, qPrintable(choice));
        c->view()->scrollTo(c->view()->model()->index(item, 0));
        QTest::mouseClick(ListWindow(c), Qt::LeftButton, Qt::NoModifier, InList(c, item));
    }
    void Edit(QTableView* v, int row, int column, const QString& choice) {
        QPointer<TCellComboBox> c = Open(v, row, column);
        QVERIFY2(c, qPrintable(choice));
        Click(c, choice);
        QTRY_VERIFY(!c || !c->isVisible());
    }

private Q_SLOTS:
    void init() {
        rig = std::make_unique<SettingsTabRig<TButtonsForm>>();
        // The pop-up lists are placed on the screen: the whole window is kept on it.
        rig->form->resize(rig->form->size().boundedTo(rig->form->screen()->availableSize() - QSize(20, 20)));
        active = false;
    }
    void cleanup() { rig.reset(); }

    void emptySlot() {
        QVERIFY(!rig->form->isEnabled());
        QCOMPARE(OneTouch()->model()->rowCount(), 0);
        QCOMPARE(Quick()->model()->rowCount(), 0);
    }

    void blankMd390() {
        rig->Load(MODEL_MD390);
        QVERIFY(rig->Find<QWidget>("RadioType1Panel")->isVisible());
        for (const char* p : {"RadioType2Panel", "RadioType3Panel", "RadioType4Panel"}) QVERIFY(!rig->Find<QWidget>(p)->isVisible());
        for (const char* l : {"Type1P1ShortPressComboBox", "Type1P1LongPressComboBox", "Type1P2ShortPressComboBox",
                              "Type1P2LongPressComboBox"})
            QCOMPARE(Box(l)->currentText(), QString("Unassigned (Default)"));
        QCOMPARE(Box("LongPressDurationComboBox")->currentText(), QString("1000 ms"));
        QCOMPARE(Box("LongPressDurationComboBox")->toolTip(), QString("The required time for your side button long presses"));
        // Each list of a side button says what it sets.
        const struct { const char* list; const char* hint; } hints[] = {
            {"Type1P1ShortPressComboBox", "What a short press of the Upper Side Button does"},
            {"Type1P1LongPressComboBox", "What a long press of the Upper Side Button does"},
            {"Type1P2ShortPressComboBox", "What a short press of the Lower Side Button does"},
            {"Type1P2LongPressComboBox", "What a long press of the Lower Side Button does"},
            {"Type3P1LongPressComboBox", "What a long press of the P1 button does"},
            {"Type4P2ShortPressComboBox", "What a short press of the Side Button 1 does"},
        };
        for (const auto& h : hints) QCOMPARE(Box(h.list)->toolTip(), QString(h.hint));
        QCOMPARE(OneTouch()->model()->rowCount(), 6);
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(Cell(OneTouch(), r, 0), QString::number(r + 1));
            QCOMPARE(Cell(OneTouch(), r, 1), QString("None"));
        }
        QCOMPARE(Quick()->model()->rowCount(), 10);
        for (int k = 0; k < 10; ++k) {
            QCOMPARE(Cell(Quick(), k, 0), QString("Key %1").arg(k));
            QCOMPARE(Cell(Quick(), k, 1), QString("None"));
        }
        QVERIFY(!rig->common.IsModified(0));
    }

    void blankDm1701() {
        rig->Load(MODEL_DM1701);
        QVERIFY(rig->Find<QWidget>("RadioType4Panel")->isVisible());
        for (int r = 0; r < 6; ++r)
            QCOMPARE((QStringList{Cell(OneTouch(), r, 1), Cell(OneTouch(), r, 2), Cell(OneTouch(), r, 3), Cell(OneTouch(), r, 4)}),
                     (QStringList{"Digital", "Contact1", "Text Message", "Hello"}));
        // In a tab of the main window's default size the six rows show whole.
        rig->form->resize(1170, 600);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTableView* v = OneTouch();
        QVERIFY(v->visualRect(v->model()->index(5, 0)).bottom() < v->viewport()->height());
        QVERIFY(Quick()->visualRect(Quick()->model()->index(9, 0)).bottom() < Quick()->viewport()->height());
    }

    void panelsOfferTheirOwnFunctions() {
        rig->Load(MODEL_MD9600);
        QComboBox* p3 = Box("Type3P1ShortPressComboBox");
        QVERIFY(p3->findText("Tx Power Seleect") >= 0);
        QCOMPARE(p3->findText("Battery Indicator"), -1);
        QCOMPARE(p3->findText("Nuisense Delete"), -1);
        QCOMPARE(p3->itemText(p3->count() - 1), QString("Zone -"));
        QComboBox* p1 = Box("Type1P1ShortPressComboBox");
        QCOMPARE(p1->itemText(6), QString("Nuisense Delete"));
        QCOMPARE(p1->itemText(7), QString("One Touch Access 1"));
        QCOMPARE(p1->findText("Right Key"), -1);
    }

    // Every list of the model's panel writes its own byte, and nothing else of
    // the block changes (bytes 16, 18, 19 and 64 .. 127 stay as loaded).
    void listsWriteTheirBytes_data() {
        QTest::addColumn<int>("model");
        for (int m : {1, 2, 3, 4, 5, 6, 7, 8}) QTest::newRow(qPrintable(QString::number(m))) << m;
    }
    void listsWriteTheirBytes() {
        QFETCH(int, model);
        c_codeplug& s = rig->Load(model);
        std::memset(Block() + 64, 0x5A, 64);
        Block()[16] = 0x77;
        Block()[18] = 0x12;
        s.history.Reset(s.image);
        std::set<size_t> expected;
        for (const ButtonDesc& b : PanelButtons(ButtonPanelOfModel(model))) {
            ChooseItem(Box(b.shortName), "Monitor");
            ChooseItem(Box(b.longName), "1750Hz Tone");
            QCOMPARE(Block()[b.shortByte], uint8_t(5));
            QCOMPARE(Block()[b.longByte], uint8_t(38));
            expected.insert({kButtons + size_t(b.shortByte), kButtons + size_t(b.longByte)});
        }
        ChooseItem(Box("LongPressDurationComboBox"), "3750 ms");
        QCOMPARE(Block()[17], uint8_t(15));
        expected.insert(kButtons + 17);
        const auto changed = rig->Changed(*rig->common.TemplateForModel(model));
        std::set<size_t> outside;
        for (size_t o : changed)
            if (!expected.count(o) && !(o >= kButtons + 64 && o < kButtons + 128) && o != kButtons + 16 && o != kButtons + 18)
                outside.insert(o);
        QVERIFY(outside.empty());
        QCOMPARE(Block()[16], uint8_t(0x77));
        QCOMPARE(Block()[18], uint8_t(0x12));
        QCOMPARE(Block()[127], uint8_t(0x5A));
        QCOMPARE(s.history.StepCount(), expected.size());
    }

    void oneTouchModes() {
        c_codeplug& s = rig->Load(MODEL_UV390);
        std::memset(Block() + 20, 0, 4);   // an empty entry
        rig->form->ShowPage();
        Edit(OneTouch(), 0, 1, "Digital");
        QCOMPARE(std::vector<uint8_t>(Block() + 20, Block() + 24), (std::vector<uint8_t>{0x10, 0x01, 0x01, 0x00}));
        QCOMPARE(Cell(OneTouch(), 0, 2), QString("Contact1"));
        QCOMPARE(Cell(OneTouch(), 0, 3), QString("Call"));
        QCOMPARE(s.history.UndoName(), std::string("edit one-touch access"));
        Edit(OneTouch(), 0, 1, "Analogue");
        Edit(OneTouch(), 0, 3, "DTMF-3");
        QCOMPARE(Block()[20], uint8_t(0x2A));
        QCOMPARE(Cell(OneTouch(), 0, 3), QString("DTMF-3"));
        QCOMPARE(Cell(OneTouch(), 0, 4), QString("1"));   // encode entry 1 holds the digit 1

        // Bits of byte 0 outside mode and call type stay as loaded (0xC1 in the template).
        Edit(OneTouch(), 1, 1, "Analogue");
        QCOMPARE(Block()[24], uint8_t(0xE8));
        // A digital row: text message and its message.
        Edit(OneTouch(), 2, 1, "Digital");
        Edit(OneTouch(), 2, 3, "Text Message");
        Edit(OneTouch(), 2, 4, "Hello");
        QCOMPARE(Cell(OneTouch(), 2, 4), QString("Hello"));
        QCOMPARE(Block()[28] & 0x0F, 1);
    }

    // A double-click opens the list and leaves it open; Esc in the list, a click
    // elsewhere, or Esc on the cell after the list closed write nothing. Every
    // cell of both tables of a DM-1701 (whose one-touch rows are D1 01 01 00:
    // digital text messages), and of an MD-380 whose rows have no mode.
    void closingTheListWithoutAChoiceWritesNothing_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("how");
        for (int model : {int(MODEL_DM1701), int(MODEL_MD380)})
            for (const char* how : {"Esc in the list", "click elsewhere"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(model).arg(how))) << model << QString(how);
    }
    void closingTheListWithoutAChoiceWritesNothing() {
        QFETCH(int, model);
        QFETCH(QString, how);
        c_codeplug& s = rig->Load(model);
        const std::vector<uint8_t> before = s.image;
        const QPoint elsewhere = rig->Find<QWidget>("LongPressDurationComboBox")->geometry().bottomRight() + QPoint(4, 30);
        int opened = 0;
        const auto tryCell = [&](QTableView* v, int row, int column) {
            QPointer<TCellComboBox> c = Open(v, row, column);
            if (!c) return;
            ++opened;
            QVERIFY(c->view()->isVisible());
            QVERIFY2(rig->Changed(before).empty(), qPrintable(QString("opening %1,%2").arg(row).arg(column)));
            if (how == "Esc in the list") QTest::keyClick(ListWindow(c), Qt::Key_Escape);
            else QTest::mouseClick(rig->form->windowHandle(), Qt::LeftButton, Qt::NoModifier, elsewhere);
            QTRY_VERIFY(!c || !c->isVisible());
            QVERIFY2(rig->Changed(before).empty(), qPrintable(QString("closing %1,%2").arg(row).arg(column)));
        };
        for (int row = 0; row < 6; ++row)
            for (int column = 1; column <= 4; ++column) tryCell(OneTouch(), row, column);
        for (int key = 0; key < 10; ++key) tryCell(Quick(), key, 1);
        QCOMPARE(opened, model == MODEL_DM1701 ? 6 * 4 + 10 : 6 + 10);
        QCOMPARE(s.history.StepCount(), size_t(0));
        QVERIFY(!rig->common.IsModified(0));

        // A second Esc, on the table the closed list hands the focus back to,
        // writes nothing either.
        QPointer<TCellComboBox> c = Open(OneTouch(), 1, 1);
        QVERIFY(c);
        QTest::keyClick(ListWindow(c), Qt::Key_Escape);
        QTRY_VERIFY(!c || !c->isVisible());
        QTest::keyClick(rig->form->windowHandle(), Qt::Key_Escape);
        QVERIFY(rig->Changed(before).empty());
    }

    // Choosing commits, even the item already shown (Mode "Digital" resets the row).
    void choosingAnItemCommits() {
        c_codeplug& s = rig->Load(MODEL_DM1701);
        QCOMPARE(std::vector<uint8_t>(Block() + 24, Block() + 28), (std::vector<uint8_t>{0xD1, 0x01, 0x01, 0x00}));
        Edit(OneTouch(), 1, 1, "Digital");
        QCOMPARE(std::vector<uint8_t>(Block() + 24, Block() + 28), (std::vector<uint8_t>{0xD0, 0x01, 0x01, 0x00}));
        QCOMPARE(s.history.StepCount(), size_t(1));
        Edit(OneTouch(), 1, 3, "Text Message");
        QCOMPARE(Block()[24], uint8_t(0xD1));
        QCOMPARE(Cell(OneTouch(), 1, 3), QString("Text Message"));
        QVERIFY(!Open(OneTouch(), 5, 0));   // "No." opens nothing
    }

    void analogueEntryBeyondTheLastEncodeEntry() {
        c_codeplug& s = rig->Load(MODEL_MD390);
        uint8_t* encode32 = s.views.dtmfSettings + 192 + 31 * 16;
        encode32[0] = 3;
        encode32[1] = 0x21;
        encode32[2] = 0xFE;
        const uint8_t entry[] = {0x28, 40, 0, 0};
        std::memcpy(Block() + 20 + 4 * 5, entry, 4);
        rig->form->ShowPage();
        QCOMPARE(Cell(OneTouch(), 5, 3), QString("DTMF-1"));
        QCOMPARE(Cell(OneTouch(), 5, 4), QString("12*"));
    }

    void quickContacts() {
        c_codeplug& s = rig->Load(MODEL_MD380);
        for (int n = 2; n <= 3; ++n) WriteNameField(Contact(n) + 4, 16, "Ham" + std::to_string(n));
        PutLE16(Block() + 44 + 2 * 4, 3);
        rig->form->ShowPage();
        QCOMPARE(Cell(Quick(), 4, 1), QString("Ham3"));
        TCellComboBox* c = Open(Quick(), 4, 1);
        QVERIFY(c);
        QCOMPARE(c->currentText(), QString("Ham3"));
        QCOMPARE(c->count(), 4);   // None and three contacts
        Click(c, "Contact1");
        QTRY_COMPARE(GetLE16(Block() + 52), uint16_t(1));
        Edit(Quick(), 4, 1, "None");
        QCOMPARE(GetLE16(Block() + 52), uint16_t(0));
        QCOMPARE(s.history.UndoName(), std::string("edit quick contact"));
    }

    // A contact whose name reads empty shows as no_name-N in both tables,
    // whatever form the empty name has.
    void emptyNamedContactsShowTheirNumber_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("one blank") << QByteArray(" ", 1);
        QTest::newRow("ends at its first unit") << QByteArray(32, '\0');
        QTest::newRow("erased") << QByteArray(32, '\xFF');
    }
    void emptyNamedContactsShowTheirNumber() {
        QFETCH(QByteArray, name);
        rig->Load(MODEL_MD380);
        for (int n = 2; n <= 3; ++n) WriteNameField(Contact(n) + 4, 16, "Ham" + std::to_string(n));
        PutLE16(Block() + 44, 3);
        uint8_t* e = Block() + 20;
        e[0] = 0x10;
        PutLE16(e + 2, 3);
        std::memset(Contact(3) + 4, 0, 32);
        std::memcpy(Contact(3) + 4, name.constData(), size_t(name.size()));
        rig->form->ShowPage();
        QCOMPARE(Cell(Quick(), 0, 1), QString("no_name-3"));
        QCOMPARE(Cell(OneTouch(), 0, 2), QString("no_name-3"));
    }
};

QM_WIDGET_TEST(TestButtonsForm)
#include "test_buttons_form.moc"
