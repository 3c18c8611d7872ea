/*
 * Decides whether an Esc key press belongs to the focused widget rather than the main window. It
 * walks from the focus widget up through its parents, but stops at the first window.
 */
#include "escape_key.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool FocusWidgetKeepsEscape(const QWidget* focus) {
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return true;
        // An editor opened over a cell lives inside the list's viewport.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w->parentWidget()))
            if (w == view->viewport() && w != focus) return true;
        // Widgets beyond the focus widget's own window are never examined.
        if (w->isWindow()) break;
    }
    return false;
}
