/*
 * Qt widget tests use these helpers to load the contacts codeplug, find named child widgets, click
 * table cells, wait for a list's in-place editor and read menu texts. Lookups that find nothing
 * call qFatal, which ends the whole run instead of letting a test go on with a null pointer.
 * ClickCell, DoubleClickCell and OpenEditor are meant to be used in that order when editing a
 * cell: click or double-click, then wait for the editor to take focus.
 */
#pragma once
#include <string>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"
#include "contacts_codeplug.h"
#include "queued_user_interface.h"

// On failure QVERIFY returns only from this helper, not from the calling test, so the caller keeps
// running on whatever the slot holds.
inline void LoadContactsCodeplug(CCommon& common, int slot, int32_t model, int contacts, int groups, int messages) {
    QVERIFY(FillContactsCodeplug(common, slot, model, contacts, groups, messages));
}

template <class T> T* FindIn(QWidget* form, const char* name) {
    T* w = form->findChild<T*>(name);
    if (!w) qFatal("no widget %s", name);
    return w;
}

// Scrolling first brings the cell into the viewport, so the centre of visualRect is a point the
// click can actually reach.
inline void ClickCell(QTableView* list, int row, int column, Qt::KeyboardModifiers mods = {}) {
    const QModelIndex index = list->model()->index(row, column);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(index).center());
}

inline void DoubleClickCell(QTableView* list, int row, int column) {
    const QModelIndex index = list->model()->index(row, column);
    list->scrollTo(index);
    const QPoint p = list->visualRect(index).center();
    // A plain click comes before the double-click event, so the view gets a press and release
    // before it gets the double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
}

// The in-place editor of a list that has the focus, or null.
inline QLineEdit* OpenEditorOf(QTableView* list) {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // The isAncestorOf check rejects a focused line edit that belongs to some other widget, so
    // only this list's editor is returned.
    return edit && list->isAncestorOf(edit) ? edit : nullptr;
}

// The open in-place editor of a list (waits for it).
inline QLineEdit* OpenEditor(QTableView* list) {
    QLineEdit* edit = nullptr;
    // qWaitFor keeps processing events until the lambda is true or its default timeout runs out;
    // the lambda stores the editor in edit as a side effect.
    if (!QTest::qWaitFor([&] { return (edit = OpenEditorOf(list)) != nullptr; })) qFatal("no in-place editor opened");
    return edit;
}

inline QStringList MenuItems(QMenu* menu) {
    QStringList items;
    // Separators have no text, so each one is shown as "-" and the list still gives the full
    // layout of the menu.
    for (QAction* a : menu->actions()) items << (a->isSeparator() ? "-" : a->text());
    return items;
}

// Returns the first action whose text matches exactly; the return after qFatal only satisfies the
// compiler.
inline QAction* MenuAction(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    qFatal("no menu item");
    return nullptr;
}
