#pragma once
#include <atomic>
#include <cstdint>

// The one source of time of the radio link. Every wait, timeout and pause asks
// it, so tests can run a 500 s timeout in an instant.
class CClock {
public:
    virtual ~CClock() = default;
    // Counter ticks per second; <= 0 when unknown.
    virtual int64_t Frequency() = 0;
    // The current counter; <= 0 when it cannot be read.
    virtual int64_t Counter() = 0;
    virtual void Sleep(int milliseconds) = 0;
};

// Real time (steady clock, nanoseconds).
class CSystemClock : public CClock {
public:
    int64_t Frequency() override;
    int64_t Counter() override;
    void Sleep(int milliseconds) override;
};
CClock& SystemClock();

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
