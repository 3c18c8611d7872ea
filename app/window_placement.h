#pragma once
#include <QPoint>
#include <QRect>

class QWidget;

// Corrects a window's top-left corner so that the window stays reachable:
// at least 100 pixels of it stay inside the virtual screen horizontally, its
// top edge is not above the virtual screen and not lower than 80 pixels
// above the screen's bottom minus the task bar.
QPoint KeepOnScreen(const QRect& frame, const QRect& virtualScreen, int taskBarHeight);

// The same for a top-level widget on the screens it is shown on. Returns true
// when the widget was moved.
bool KeepWidgetOnScreen(QWidget* widget);
