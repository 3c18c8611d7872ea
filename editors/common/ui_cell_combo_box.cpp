#include "ui_cell_combo_box.h"
#include <QFocusEvent>
#include <QKeyEvent>

TCellComboBox::TCellComboBox(QWidget* parent) : QComboBox(parent) { setObjectName("CellComboBox"); }

void TCellComboBox::hidePopup() {
    QComboBox::hidePopup();
    Q_EMIT Closed();
}

void TCellComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT Cancelled();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TCellComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) Q_EMIT Left();
}
