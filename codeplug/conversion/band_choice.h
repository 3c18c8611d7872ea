#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct c_codeplug;

// The band a single-band radio (MD-380, MD-390, TP660) is set to when a
// codeplug moves onto it: one of the four band codes of the basic information.
constexpr int kBandCodeCount = 4;

struct BandChoice {
    int code = -1;    // band code 0 .. 3
    int held = 0;     // used channels whose frequencies all lie in the band
    int total = 0;    // used channels
};

// The band that holds most of the slot's used channels; on a tie the slot's
// own band A, then the lower code.
BandChoice MostChannelsBand(c_codeplug& slot);

// The frequency fields of a channel record (receive, then transmit) that
// hold a frequency lying in none of the band codes; an empty or unreadable
// field holds none.
std::vector<uint32_t> FrequenciesOutside(const uint8_t* channel, const std::vector<int>& codes);

// "400-480 MHz" for a band code.
std::string BandMHzText(int code);
// Reads a band given as "LOW-HIGH" in MHz ("136-174", also "136-174 MHz"):
// its code, or -1 when no band has those limits.
int ParseBandText(const std::string& text);
