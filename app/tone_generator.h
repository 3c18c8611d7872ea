#pragma once
#include <cstdint>
#include <vector>

// Samples of a sine tone, mono signed 16-bit. The first and last few
// milliseconds are faded so that the speaker does not click.
constexpr int kToneSampleRate = 48000;

std::vector<int16_t> GenerateTone(int hertz, int milliseconds, int sampleRate = kToneSampleRate,
                                  double amplitude = 0.25);
