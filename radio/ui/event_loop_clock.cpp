/*
 * Sleeps in slices of at most 10 ms and pumps Qt events before each slice, so even a zero or
 * negative sleep processes events once.
 */
#include "radio/ui/event_loop_clock.h"
#include <algorithm>
#include <QCoreApplication>

void CEventLoopClock::Sleep(int milliseconds) {
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int step = std::clamp(milliseconds, 0, 10);
        base_.Sleep(step);
        milliseconds -= step;
    } while (milliseconds > 0);
}
