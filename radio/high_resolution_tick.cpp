/*
 * Measures elapsed time as the counter difference divided by the frequency, both read from the
 * given clock. The frequency is taken only at construction, so if it or the first counter read was
 * not positive, frequency_ stays zero and every later ElapsedSeconds returns -1. The mutex keeps
 * Restart and ElapsedSeconds from interleaving on start_.
 */
#include "radio/high_resolution_tick.h"

CHighResolutionTick::CHighResolutionTick(CClock& clock) : clock_(clock) {
    const int64_t frequency = clock_.Frequency();
    const int64_t counter = clock_.Counter();
    if (frequency > 0 && counter > 0) {
        frequency_ = frequency;
        start_ = counter;
    }
}

void CHighResolutionTick::Restart() {
    std::lock_guard<std::mutex> guard(section_);
    const int64_t counter = clock_.Counter();
    if (counter > 0) start_ = counter;
}

double CHighResolutionTick::ElapsedSeconds() {
    std::lock_guard<std::mutex> guard(section_);
    if (frequency_ <= 0) return -1.0;
    const int64_t counter = clock_.Counter();
    if (counter <= 0) return -2.0;
    return double(counter - start_) / double(frequency_);
}
