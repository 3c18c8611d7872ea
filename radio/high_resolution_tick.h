#pragma once
#include <cstdint>
#include <mutex>
#include "radio/clock.h"

// Elapsed-time meter over a clock's counter.
class CHighResolutionTick {
public:
    explicit CHighResolutionTick(CClock& clock = SystemClock());
    void Restart();
    // Seconds since construction or the last Restart; -1 when the clock has no
    // frequency, -2 when its counter cannot be read.
    double ElapsedSeconds();

private:
    CClock& clock_;
    int64_t frequency_ = 0;
    int64_t start_ = 0;
    std::mutex section_;
};
