// The Compare command of the main window, driven through the real widgets:
// the tool button, the comparison window's choice of what to compare with,
// its list of differences, and a double-click that shows the record in its
// editor.
#include <memory>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include "app/compare_form.h"
#include "app/editor_factory.h"
#include "app/gui_user_interface.h"
#include "app/main_form.h"
#include "codeplug/codeplug.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/channels/channel_table.h"
#include "editors/common/ui_list_editor_page.h"
#include "editors/common/ui_record_list_view.h"
#include "shown_main_form.h"
#include "tests/support/widget_test_main.h"

namespace {
// Channels Ch1 .. Ch5 in a new MD-390 codeplug.
void FillChannels(c_codeplug& s) {
    for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < 5 ? "Ch" + std::to_string(i + 1) : "");
}

// The texts of a tree's items, depth first, children indented by two spaces.
QStringList TreeLines(QTreeWidget* tree) {
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
    return lines;
}
} // namespace

class TestCompareForm : public QObject, MainWindowRig<TGuiUserInterface> {
    Q_OBJECT

    void Start() { QVERIFY(ShowMainForm()); }
    // Slot `slot` holds a copy of `from`'s image.
    void CopySlot(int from, int slot) {
        const c_codeplug& s = *common->Slot(from);
        QCOMPARE(common->SetCodeplug(slot, s.model, "", int64_t(s.image.size()), s.image.data()), 0);
    }
    template <class T> T* Get(QObject* parent, const char* name) {
        T* w = parent->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    QToolButton* CompareButton() { return Get<QToolButton>(form.get(), "CompareToolButton"); }
    TCompareForm* Window() {
        TCompareForm* w = form->findChild<TCompareForm*>("TCompareForm");
        if (!w) qFatal("no comparison window");
        return w;
    }
    QTreeWidget* Tree() { return Get<QTreeWidget>(Window(), "DifferencesTreeWidget"); }
    QString Summary() { return Get<QLabel>(Window(), "SummaryLabel")->text(); }
    QComboBox* WithBox() { return Get<QComboBox>(Window(), "CompareWithComboBox"); }
    QStringList Choices() {
        QStringList texts;
        for (int i = 0; i < WithBox()->count(); ++i) texts << WithBox()->itemText(i);
        return texts;
    }
    // Picks a choice the way the user does: the combo box's pop-up list.
    void Choose(int index) {
        QComboBox* box = WithBox();
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(box->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(box->currentIndex(), index);
    }
    // The item with this text anywhere in the tree.
    QTreeWidgetItem* Item(const QString& text) {
        const auto found = Tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.front() : nullptr;
    }
    void DoubleClick(QTreeWidgetItem* item) {
        QTreeWidget* tree = Tree();
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        QVERIFY(r.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    }
    std::vector<int> SelectedChannels() {
        auto* page = qobject_cast<TListEditorPage*>(form->Editor(TAB_CHANNELS));
        return page ? page->List()->SelectedRows() : std::vector<int>{99};
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ui = std::make_unique<TGuiUserInterface>();
    }
    void cleanup() {
        form.reset();
        common.reset();
        ui.reset();
    }

    // Two slots differing in one channel's rx frequency: the window lists it
    // under its list and record, and a double-click shows that channel.
    void listsADifferenceAndShowsItsRecord() {
        Start();
        QVERIFY(!CompareButton()->isEnabled());   // an empty slot
        QVERIFY(common->NewCodeplug(MODEL_MD390));
        FillChannels(common->Current());
        form->SelectSlot(0);
        // A lone codeplug never saved: nothing to compare with.
        QTest::mouseClick(CompareButton(), Qt::LeftButton);
        QTRY_VERIFY(Window()->isVisible());
        QVERIFY(Choices().isEmpty());
        QVERIFY(!WithBox()->isEnabled());
        QVERIFY2(Summary().startsWith("Nothing to compare with"), qPrintable(Summary()));

        CopySlot(0, 2);   // slot 3
        SetChannelField(common->Slot(2)->views.channels[2].b, MODEL_MD390, "rx frequency", 0x43922500);
        form->SelectSlot(0);
        QVERIFY(CompareButton()->isEnabled());
        Tabs()->setCurrentIndex(TAB_BASIC);

        QTest::mouseClick(CompareButton(), Qt::LeftButton);
        QTRY_VERIFY(Window()->isVisible());
        QCOMPARE(Choices(), QStringList({"codeplug 3  MD390"}));   // other slots holding a codeplug only
        QCOMPARE(Get<QLabel>(Window(), "DirectionLabel")->text(), QString("codeplug 3 → this slot"));
        const QStringList expected = {"channels  (1)", "  channel 3 Ch3", "    rx frequency 439.22500 -> 430.00000"};
        QCOMPARE(TreeLines(Tree()), expected);
        QCOMPARE(Summary(), QString("1 difference"));

        DoubleClick(Item("rx frequency 439.22500 -> 430.00000"));
        QTRY_COMPARE(Tabs()->currentIndex(), int(TAB_CHANNELS));
        QCOMPARE(SelectedChannels(), std::vector<int>({2}));
        QCOMPARE(common->currentSlot, 0);

        // From another slot's view, the place is in the compared slot.
        form->SelectSlot(2);
        Tabs()->setCurrentIndex(TAB_BASIC);
        DoubleClick(Item("channel 3 Ch3"));
        QTRY_COMPARE(Tabs()->currentIndex(), int(TAB_CHANNELS));
        QCOMPARE(common->currentSlot, 0);
        QCOMPARE(SelectedChannels(), std::vector<int>({2}));

        // A place no editor takes (a settings block) brings the given tab forward.
        QVERIFY(!form->ShowPlace(0, t_edit_place{"general settings", {}}, TAB_GENERAL));
        QCOMPARE(Tabs()->currentIndex(), int(TAB_GENERAL));
        QVERIFY(form->ShowPlace(0, t_edit_place{"channels", {4}}, TAB_GENERAL));
        QCOMPARE(Tabs()->currentIndex(), int(TAB_CHANNELS));
        QCOMPARE(SelectedChannels(), std::vector<int>({4}));
    }

    // A removed record and records that moved: each under its own record,
    // numbered as the other codeplug has them, a double-click showing where
    // the compared slot has it.
    void shiftedRecordsAreGroupedByRecord() {
        Start();
        QVERIFY(common->NewCodeplug(MODEL_MD390));
        FillChannels(common->Current());
        CopySlot(0, 1);
        // The compared slot lacks Ch2: Ch3 .. Ch5 sit one place up.
        c_codeplug& a = *common->Slot(0);
        for (int i = 1; i < 5; ++i) InitChannelAt(&a, i, i < 4 ? "Ch" + std::to_string(i + 2) : "");
        form->SelectSlot(0);
        QTest::mouseClick(CompareButton(), Qt::LeftButton);
        QTRY_VERIFY(Window()->isVisible());
        const QStringList expected = {"channels  (4)",         "  channel 2 Ch2", "    removed",
                                      "  channel 3 Ch3",       "    moved to 2",  "  channel 4 Ch4",
                                      "    moved to 3",        "  channel 5 Ch5", "    moved to 4"};
        QCOMPARE(TreeLines(Tree()), expected);
        DoubleClick(Item("channel 4 Ch4"));
        QTRY_COMPARE(Tabs()->currentIndex(), int(TAB_CHANNELS));
        QCOMPARE(SelectedChannels(), std::vector<int>({2}));   // the slot has Ch4 as channel 3
    }

    // Equal codeplugs say so; after an edit "Compare again" finds it; the
    // saved file is a choice once the slot has one.
    void identicalCodeplugsAndTheSavedFile() {
        Start();
        QVERIFY(common->NewCodeplug(MODEL_UV390));
        FillChannels(common->Current());
        CopySlot(0, 3);
        form->SelectSlot(0);
        QTest::mouseClick(CompareButton(), Qt::LeftButton);
        QTRY_VERIFY(Window()->isVisible());
        QCOMPARE(Choices(), QStringList({"codeplug 4  MD-UV390"}));
        QCOMPARE(Tree()->topLevelItemCount(), 0);
        QCOMPARE(Summary(), QString("No differences: the two codeplugs are equal."));

        const QString file = dir->filePath("saved.rdt");
        QVERIFY(common->SaveCodeplugFile(0, file.toStdString()) >= 0);
        common->Current().fileName = file.toStdString();
        InitChannelAt(&common->Current(), 0, "Home");
        QTest::mouseClick(CompareButton(), Qt::LeftButton);   // the window again: the saved file first
        QCOMPARE(Choices(), QStringList({"its saved file  (" + file + ")", "codeplug 4  MD-UV390"}));
        QCOMPARE(WithBox()->currentIndex(), 0);
        QCOMPARE(Get<QLabel>(Window(), "DirectionLabel")->text(), QString("saved file → this slot"));
        QVERIFY(Item("channel 1 Home") != nullptr);
        QVERIFY(Item("channel 1 Ch1") != nullptr);
        Choose(1);
        QCOMPARE(Get<QLabel>(Window(), "DirectionLabel")->text(), QString("codeplug 4 → this slot"));
        QVERIFY(Item("channel 1 Home") != nullptr);
        QVERIFY(Item("removed") != nullptr);   // Ch1 is in slot 4 only

        // The edit taken back in the slot: slot 4 and the slot agree again.
        InitChannelAt(&common->Current(), 0, "Ch1");
        QTest::mouseClick(Get<QPushButton>(Window(), "CompareAgainButton"), Qt::LeftButton);
        QCOMPARE(WithBox()->currentIndex(), 1);
        QCOMPARE(Tree()->topLevelItemCount(), 0);
        QCOMPARE(Summary(), QString("No differences: the two codeplugs are equal."));

        // A slot loaded while the window is open joins the choices.
        CopySlot(0, 1);
        QTest::mouseClick(Get<QPushButton>(Window(), "CompareAgainButton"), Qt::LeftButton);
        QCOMPARE(Choices(), QStringList({"its saved file  (" + file + ")", "codeplug 2  MD-UV390", "codeplug 4  MD-UV390"}));
        QCOMPARE(WithBox()->currentIndex(), 2);   // still slot 4
        QCOMPARE(common->SetCodeplug(1, 0, "", 0, nullptr), 0);   // emptied again for the check below

        // An empty slot cannot be compared.
        form->SelectSlot(1);
        QVERIFY(!CompareButton()->isEnabled());
        form->SelectSlot(0);
        QVERIFY(CompareButton()->isEnabled());
    }

    // With a saved file the slot is compared with it at once, from the file
    // to the slot: a channel deleted since the save reads "removed", one
    // added since reads "added".
    void savedFileComesFirstAndDeletionsReadRemoved() {
        Start();
        QVERIFY(common->NewCodeplug(MODEL_UV390));
        FillChannels(common->Current());
        CopySlot(0, 1);   // another slot: the file still comes first
        const QString file = dir->filePath("home.rdt");
        QVERIFY(common->SaveCodeplugFile(0, file.toStdString()) >= 0);
        common->Current().fileName = file.toStdString();
        c_codeplug& s = common->Current();
        for (int i = 2; i < 5; ++i) InitChannelAt(&s, i, i < 4 ? "Ch" + std::to_string(i + 2) : "New");   // Ch3 deleted
        form->SelectSlot(0);
        QTest::mouseClick(CompareButton(), Qt::LeftButton);
        QTRY_VERIFY(Window()->isVisible());
        QCOMPARE(WithBox()->currentData().toInt(), -1);
        QCOMPARE(Get<QLabel>(Window(), "DirectionLabel")->text(), QString("saved file → this slot"));
        const QStringList expected = {"channels  (4)",   "  channel 3 Ch3", "    removed",       "  channel 4 Ch4",
                                      "    moved to 3",  "  channel 5 Ch5", "    moved to 4",    "  channel 5 New",
                                      "    added"};
        QCOMPARE(TreeLines(Tree()), expected);
        DoubleClick(Item("channel 5 New"));
        QTRY_COMPARE(Tabs()->currentIndex(), int(TAB_CHANNELS));
        QCOMPARE(SelectedChannels(), std::vector<int>({4}));
    }

private:
    QTabWidget* Tabs() { return Get<QTabWidget>(form.get(), "MainPageControl"); }
};

QM_WIDGET_TEST(TestCompareForm)
#include "test_compare_form.moc"
