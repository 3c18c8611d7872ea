#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Presses and releases an editing key the way X11 delivers it: Delete comes
// with the text "\x7f" and Backspace with "\b", not with an empty text.
inline void PressEditingKeyAsX11(QWidget* widget, Qt::Key key) {
    const QString text = key == Qt::Key_Delete ? QStringLiteral("\x7f") : QStringLiteral("\b");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}
