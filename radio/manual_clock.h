#pragma once
#include <atomic>
#include <cstdint>
#include "radio/clock.h"

// Time that moves only when asked: Sleep advances it at once, and each counter
// read advances it by a step so that busy polls run out. Microsecond ticks.
class CManualClock : public CClock {
public:
    explicit CManualClock(int64_t microsecondsPerRead = 10000) : step(microsecondsPerRead) {}
    int64_t Frequency() override { return 1000000; }
    int64_t Counter() override { return now.fetch_add(step) + step; }
    void Sleep(int milliseconds) override {
        now += int64_t(milliseconds) * 1000;
        sleptMilliseconds += milliseconds;
    }
    double Seconds() const { return double(now.load()) / 1e6; }

    std::atomic<int64_t> now{1};
    std::atomic<int64_t> step;
    std::atomic<int64_t> sleptMilliseconds{0};
};
