#pragma once
#include "radio/clock.h"

// A clock for the window's thread: time comes from another clock, but a sleep
// keeps the Qt event loop running in steps of at most 10 ms, so the window
// repaints (progress bar, log) during waits and the pause after a reboot.
class CEventLoopClock : public CClock {
public:
    explicit CEventLoopClock(CClock& base) : base_(base) {}
    int64_t Frequency() override { return base_.Frequency(); }
    int64_t Counter() override { return base_.Counter(); }
    void Sleep(int milliseconds) override;

private:
    CClock& base_;
};
