/*
 * Fills a buffer of signed 16-bit sine samples at a clamped amplitude, fading in and out linearly
 * to soften the edges; any non-positive input gives an empty buffer.
 */
#include "tone_generator.h"
#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<int16_t> GenerateTone(int hertz, int milliseconds, int sampleRate, double amplitude) {
    if (hertz <= 0 || milliseconds <= 0 || sampleRate <= 0) return {};
    const size_t count = static_cast<size_t>(int64_t(sampleRate) * milliseconds / 1000);
    // Example: 8000 Hz for 100 ms gives 800 samples and a 40-sample ramp; very short tones ramp
    // over half their length at each end.
    const size_t fade = std::min<size_t>(count / 2, static_cast<size_t>(sampleRate / 200));   // 5 ms
    const double peak = std::clamp(amplitude, 0.0, 1.0) * 32767.0;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (fade) {
            if (i < fade) gain = double(i) / double(fade);
            else if (count - 1 - i < fade) gain = double(count - 1 - i) / double(fade);
        }
        const double phase = 2.0 * std::numbers::pi * double(hertz) * double(i) / double(sampleRate);
        samples[i] = static_cast<int16_t>(std::lround(peak * gain * std::sin(phase)));
    }
    return samples;
}
