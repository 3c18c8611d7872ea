/*
 * Real-time CClock: the counter is the steady clock in nanoseconds, so the frequency is fixed at
 * 1e9, and a sleep of zero or fewer milliseconds returns at once.
 */
#include "radio/clock.h"
#include <chrono>
#include <thread>

int64_t CSystemClock::Frequency() { return 1000000000; }

int64_t CSystemClock::Counter() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    return ns + 1;   // never 0, which would read as "cannot be read"
}

void CSystemClock::Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CClock& SystemClock() {
    // Built on the first call and shared by every caller after that.
    static CSystemClock clock;
    return clock;
}
