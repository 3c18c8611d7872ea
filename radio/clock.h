#pragma once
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
