#pragma once
#include <string>
#include <vector>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "tests/channels/choose_item.h"
#include "tests/channels/queued_user_interface.h"

// Helpers for driving an in-place edited settings table as a user does.
namespace rig {

// A blank codeplug of `model` in slot `slot`, made current.
inline c_codeplug& Load(CCommon& common, int slot, int32_t model) {
    const auto* tpl = common.TemplateForModel(model);
    if (!tpl || common.SetCodeplug(slot, model, "", int64_t(tpl->size()), tpl->data()) != 0) qFatal("no template");
    common.currentSlot = slot;
    return common.slotList[size_t(slot)];
}

// Names the first channels (the rest unused); digital ones have mode 2.
inline void MakeChannels(c_codeplug& s, const std::vector<std::pair<std::string, int>>& namesAndModes) {
    for (int i = 0; i < s.views.channelCount; ++i) {
        InitChannelAt(&s, i, i < int(namesAndModes.size()) ? namesAndModes[size_t(i)].first : "");
        if (i < int(namesAndModes.size())) SetBits(s.views.channels[i].b[0], 0, 2, unsigned(namesAndModes[size_t(i)].second));
    }
}

inline QString Cell(QTableView* t, int row, int column) {
    return t->model()->index(row, column).data().toString();
}

inline int ColumnOf(QTableView* t, const QString& caption) {
    for (int c = 0; c < t->model()->columnCount(); ++c)
        if (t->model()->headerData(c, Qt::Horizontal).toString() == caption) return c;
    qFatal("no column %s", qPrintable(caption));
    return -1;
}

inline void DoubleClick(QTableView* t, int row, int column) {
    const QModelIndex i = t->model()->index(row, column);
    t->scrollTo(i);
    const QPoint p = t->visualRect(i).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
}

template <class T> T* OpenEditor(QTableView* t, const char* name) {
    T* w = nullptr;
    for (T* c : t->findChildren<T*>(name))
        if (c->isVisible()) w = c;
    return w;
}

// Double-clicks a cell and chooses an item of its drop-down list.
inline void ChooseInCell(QTableView* t, int row, int column, const QString& item) {
    DoubleClick(t, row, column);
    auto* box = OpenEditor<QComboBox>(t, "listViewComboBox");
    QVERIFY2(box, "no drop-down list opened");
    ChooseItem(box, item);
}

// The items a cell's drop-down list offers (the list is closed again with Escape).
inline QStringList CellItems(QTableView* t, int row, int column, QString* selected = nullptr) {
    DoubleClick(t, row, column);
    auto* box = OpenEditor<QComboBox>(t, "listViewComboBox");
    QStringList items;
    if (!box) return items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    if (selected) *selected = box->currentIndex() < 0 ? QString("<none>") : box->currentText();
    QTest::keyClick(box, Qt::Key_Escape);
    return items;
}

// Presses a key in an open editor; Enter and Escape close it after the
// event, which the events processed here deliver.
inline void Press(QWidget* editor, Qt::Key key) {
    QTest::keyClick(editor, key);
    QCoreApplication::processEvents();
}

// Double-clicks a cell and types into its text box; `end` is Enter, Escape or
// 0 to leave the box open.
inline QLineEdit* TypeInCell(QTableView* t, int row, int column, const QString& keys, int end = Qt::Key_Return,
                             bool clearFirst = true) {
    DoubleClick(t, row, column);
    auto* edit = OpenEditor<QLineEdit>(t, "listViewEdit");
    if (!edit) return nullptr;
    if (clearFirst) QTest::keyClick(edit, Qt::Key_Delete);   // the text opens all selected
    QTest::keyClicks(edit, keys);
    if (end) Press(edit, Qt::Key(end));
    return edit;
}

} // namespace rig
