#include "ui_cell_combo_box.h"
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

TCellComboBox::TCellComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName("CellComboBox");
    connect(this, &QComboBox::activated, this, [this] { chosen = true; });
    // The list lives in a pop-up frame of its own; both see the mouse.
    view()->viewport()->installEventFilter(this);
    view()->parentWidget()->installEventFilter(this);
}

void TCellComboBox::showPopup() {
    pressedInList = false;
    QComboBox::showPopup();
}

bool TCellComboBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressedInList = true;
        break;
    case QEvent::MouseButtonRelease:
        if (!pressedInList) return true;
        break;
    case QEvent::Hide:
        // A choice closes the list before it is reported: wait for it.
        if (watched == view()->parentWidget())
            QTimer::singleShot(0, this, [this] {
                if (!chosen) Q_EMIT Cancelled();
            });
        break;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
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
    // Opening the list hands the focus to the list itself: the cell is still
    // being edited, and the list reports its own closing.
    if (view()->isVisible()) return;
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) Q_EMIT Cancelled();
}
