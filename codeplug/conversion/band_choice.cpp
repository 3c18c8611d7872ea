/*
 * Works out which single band suits a slot's channels and converts band codes to and from
 * "LOW-HIGH MHz" text. Frequencies are read from each channel's receive and transmit fields and
 * tested against the limits of each band code. A field of 0 or 1, or one that cannot be decoded,
 * counts as no frequency.
 */
#include "band_choice.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/records.h"

namespace {

// The hertz of a frequency field; nothing for an empty field (0 and 1 show
// as no frequency) or one that is not decimal.
std::optional<int64_t> Frequency(uint32_t field) {
    if (field <= 1) return std::nullopt;
    return FrequencyHertz(field);
}

// A channel's receive and transmit frequency.
const std::array<const FieldDesc*, 2>& FrequencyFields() {
    static const std::array<const FieldDesc*, 2> fields{&CommonChannelField("rx frequency"),
                                                        &CommonChannelField("tx frequency")};
    return fields;
}

bool InBand(int64_t hertz, int code) {
    const BandLimits b = BandRange(code);
    // A band whose upper limit is 0 holds nothing. Otherwise both limits are inclusive.
    return b.high != 0 && hertz >= b.low && hertz <= b.high;
}

} // namespace

std::vector<uint32_t> FrequenciesOutside(const uint8_t* channel, const std::vector<int>& codes) {
    std::vector<uint32_t> outside;
    for (const FieldDesc* f : FrequencyFields()) {
        const uint32_t field = uint32_t(GetField(channel, *f));
        const auto hz = Frequency(field);
        if (!hz) continue;
        if (std::none_of(codes.begin(), codes.end(), [&](int code) { return InBand(*hz, code); }))
            outside.push_back(field);
    }
    return outside;
}

BandChoice MostChannelsBand(c_codeplug& slot) {
    BandChoice choice;
    int held[kBandCodeCount] = {};
    const auto& v = slot.views;
    // The scan ends at the first unused channel, so channels after a gap are neither totalled nor
    // counted in a band.
    for (int i = 0; v.channels && i < v.channelCount && ChannelInUse(v.channels[i].b); ++i) {
        ++choice.total;
        const uint8_t* channel = v.channels[i].b;
        int frequencies = 0;   // a channel without any frequency lies in no band
        for (const FieldDesc* f : FrequencyFields())
            if (Frequency(uint32_t(GetField(channel, *f)))) ++frequencies;
        for (int code = 0; frequencies && code < kBandCodeCount; ++code)
            if (FrequenciesOutside(channel, {code}).empty()) ++held[code];
    }
    // Band A is read from the image byte at kBandA. An image too short, or a byte outside 0 to 3,
    // falls back to code 2.
    const int own = slot.image.size() > mm::kBandA ? slot.image[mm::kBandA] : -1;
    choice.code = own >= 0 && own < kBandCodeCount ? own : 2;   // 400-480 MHz, as the blank templates
    for (int code = 0; code < kBandCodeCount; ++code)
        if (held[code] > held[choice.code]) choice.code = code;
    choice.held = held[choice.code];
    return choice;
}

std::string BandMHzText(int code) {
    const BandLimits b = BandRange(code);
    // Hertz are divided by a million in integer arithmetic, so any fraction of a MHz is dropped.
    return std::to_string(b.low / 1000000) + "-" + std::to_string(b.high / 1000000) + " MHz";
}

int ParseBandText(const std::string& text) {
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) t += char(std::tolower(static_cast<unsigned char>(c)));
    // Requiring more than three characters keeps a bare "mhz" from being stripped to an empty
    // string.
    if (t.size() > 3 && t.compare(t.size() - 3, 3, "mhz") == 0) t.resize(t.size() - 3);
    for (int code = 0; code < kBandCodeCount; ++code) {
        const BandLimits b = BandRange(code);
        // The text is matched against the same form BandMHzText builds, without the suffix.
        if (t == std::to_string(b.low / 1000000) + "-" + std::to_string(b.high / 1000000)) return code;
    }
    return -1;
}
