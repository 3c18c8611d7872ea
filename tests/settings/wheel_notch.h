#pragma once
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

// One wheel notch over the middle of `w`, delivered to the widget under the
// pointer as the window system delivers it: an event that widget leaves goes
// on to its parents (a page's scroll area).
inline void WheelNotch(QWidget* w, int delta) {
    const QPoint center = w->rect().center();
    QWidget* target = w->childAt(center) ? w->childAt(center) : w;
    const QPointF at = target->mapFrom(w, center);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Only an event from the window system travels up to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}
