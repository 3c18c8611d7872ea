/*
 * Keeps windows reachable: KeepOnScreen clamps a frame's corner, and KeepWidgetOnScreen takes the
 * task bar height from the widget's screen, or the primary one, and moves the widget only when the
 * corner changes.
 */
#include "window_placement.h"
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QPoint KeepOnScreen(const QRect& frame, const QRect& virtualScreen, int taskBarHeight) {
    int left = frame.left(), top = frame.top();
    const int minLeft = virtualScreen.left() + 100 - frame.width();
    const int maxLeft = virtualScreen.left() + virtualScreen.width() - 100;
    // E.g. on a screen from 0 to 1920, an 800-wide frame at left -900 goes to -700, which leaves
    // 100 pixels visible.
    left = std::max(minLeft, std::min(left, maxLeft));
    const int maxTop = virtualScreen.top() + virtualScreen.height() - taskBarHeight - 80;
    top = std::min(top, maxTop);
    // The top limit is applied last, so it wins on a screen too short for both limits.
    top = std::max(top, virtualScreen.top());
    return {left, top};
}

bool KeepWidgetOnScreen(QWidget* widget) {
    if (!widget) return false;
    QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen) return false;
    const int taskBar = screen->geometry().height() - screen->availableGeometry().height();
    const QRect frame = widget->frameGeometry();
    const QPoint corrected = KeepOnScreen(frame, screen->virtualGeometry(), std::max(0, taskBar));
    if (corrected == frame.topLeft()) return false;
    widget->move(corrected);
    return true;
}
