/*
 * Loads the model's template into a slot, names the first `channels`, `zones` and `scanLists`
 * records (Ch1.., Z1.., S1..), and gives every later record an empty name. Once the names are set,
 * the history is reset so the loaded image is where undo starts, and the slot becomes the current
 * one. The click helpers aim at the centre of column 2 of a row after scrolling it into view.
 * Column reads the display texts back for comparison.
 */
#pragma once
#include <string>
#include <vector>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"

// What the editor tests share: a codeplug with named channels, zones and scan
// lists in a slot, and clicks on rows and buttons found by object name.
inline void LoadCodeplug(CCommon& common, int slot, int32_t model, int channels, int zones, int scanLists) {
    const auto* tpl = common.TemplateForModel(model);
    QVERIFY(common.SetCodeplug(slot, model, "", int64_t(tpl->size()), tpl->data()) == 0);
    c_codeplug& s = common.slotList[size_t(slot)];
    for (int i = 0; i < s.views.channelCount; ++i)
        InitChannelAt(&s, i, i < channels ? "Ch" + std::to_string(i + 1) : "");
    for (int i = 0; i < s.views.zoneCount; ++i)
        ZoneListKind().initRecord(s, i, i < zones ? "Z" + std::to_string(i + 1) : "");
    for (int i = 0; i < s.views.scanListCount; ++i)
        ScanListKind().initRecord(s, i, i < scanLists ? "S" + std::to_string(i + 1) : "");
    // Reset after the names are written, so none of them becomes an undo step.
    s.history.Reset(s.image);
    common.currentSlot = slot;
}

template <class T> T* FindIn(QWidget* form, const QString& name) {
    T* w = form->findChild<T*>(name);
    // qFatal ends the whole test program, not just the test function.
    if (!w) qFatal("no widget %s", qPrintable(name));
    return w;
}

inline void ClickRow(QTableView* table, int row, Qt::KeyboardModifiers mods = {}) {
    const QModelIndex index = table->model()->index(row, 2);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, mods, table->visualRect(index).center());
}

inline void DoubleClickRow(QTableView* table, int row) {
    const QModelIndex index = table->model()->index(row, 2);
    table->scrollTo(index);
    const QPoint p = table->visualRect(index).center();
    // The row gets one plain click before the double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, p);
}

// The texts of one column, top to bottom.
inline QStringList Column(QTableView* table, int column) {
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r) out << table->model()->index(r, column).data().toString();
    return out;
}
