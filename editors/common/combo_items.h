#pragma once
#include <cstdint>
#include <QComboBox>
#include <QSignalBlocker>

// Drop-down lists whose items carry the stored value they stand for.
inline void AddItem(QComboBox* box, const QString& text, int64_t value) {
    box->addItem(text, QVariant::fromValue<qlonglong>(value));
}
// Selects the item carrying `value`, or nothing when `show` is false or no
// item carries it; fires no change notification.
inline void SelectValue(QComboBox* box, int64_t value, bool show = true) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(show ? box->findData(QVariant::fromValue<qlonglong>(value)) : -1);
}
// The value carried by item `index`.
inline int64_t ItemValue(const QComboBox* box, int index) { return box->itemData(index).toLongLong(); }
// Lets the drop-down of a list show its widest item in full (each text with a
// blank appended, plus a scroll bar when not every item shows).
void WidenDropDown(QComboBox* box);
