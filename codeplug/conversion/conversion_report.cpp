/*
 * Collects what a conversion noted and turns it into report lines and a one-line summary. Add
 * appends items in the order they are found. Count adds up the count of every item of one kind.
 * Summary combines listCounts, which the caller fills, with totals built from Count.
 */
#include "conversion_report.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/radio_model.h"

void ConversionReport::Add(ConversionNote note, std::string section, std::string text, int count) {
    items.push_back({note, std::move(section), std::move(text), count});
}

// Adds up counts, not items, so an item standing for 998 channels adds 998, and a Band item added
// with count 0 adds nothing.
int ConversionReport::Count(ConversionNote note) const {
    int n = 0;
    for (const ConversionItem& item : items)
        if (item.note == note) n += item.count;
    return n;
}

std::vector<std::string> ConversionReport::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(items.size());
    for (const ConversionItem& item : items) lines.push_back(item.text);
    return lines;
}

std::string ConversionReport::Summary() const {
    std::string text = "converted " + ConversionModelName(sourceModel) + " to " + ConversionModelName(targetModel) + ":";
    for (size_t i = 0; i < listCounts.size(); ++i) {
        const auto& [list, count] = listCounts[i];
        // "1 scan list": the lists are named in the plural.
        text += (i ? ", " : " ") + Counted(count, SingularOf(list), list);
    }
    // A value only the source has is left out as much as a record that does not fit.
    text += "; " + std::to_string(Count(ConversionNote::LeftOut) + Count(ConversionNote::NoPlace)) + " left out";
    // The "changed" and "outside the bands" parts appear only when nonzero, so an empty report
    // ends at "; 0 left out".
    if (const int changed = Count(ConversionNote::Cleared) + Count(ConversionNote::NotHeld))
        text += ", " + std::to_string(changed) + " changed";
    if (const int outside = Count(ConversionNote::OutOfBand))
        text += ", " + Counted(outside, "channel") + " outside the bands";
    return text;
}

std::string ConversionModelName(int32_t model) {
    switch (model) {
    case MODEL_MD380: return "MD-380";
    case MODEL_MD390: return "MD-390";
    case MODEL_MD2017: return "MD2017";
    case MODEL_DM1701: return "DM-1701";
    default: return ModelDisplayName(model);   // MD-UV380, MD-UV390, MD9600, TP660
    }
}
