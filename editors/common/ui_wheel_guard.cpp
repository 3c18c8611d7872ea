#include "ui_wheel_guard.h"
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

namespace {
bool TakesWheel(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QAbstractSlider*>(o);
}
} // namespace

TWheelGuard* TWheelGuard::Instance() {
    static TWheelGuard* guard = new TWheelGuard(QCoreApplication::instance());
    return guard;
}

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->hasFocus()) return false;
    // Ignored, the event travels on to the parents: the page's scroll area.
    event->ignore();
    return true;
}

void GuardWheel(QWidget* root) {
    if (!root) return;
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!TakesWheel(w)) continue;
        // A scroll bar is a slider too, but the wheel is what it is there for.
        if (w->inherits("QScrollBar")) continue;
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(TWheelGuard::Instance());
    }
}
