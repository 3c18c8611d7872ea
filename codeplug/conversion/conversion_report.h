#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a conversion to another radio model did not carry over as it was.
enum class ConversionNote {
    Band,        // the band a single-band radio takes
    LeftOut,     // records or members the target has no room for
    NoPlace,     // a value of a setting or field only the source model has
    Cleared,     // a reference to a record that was left out, cleared
    NotHeld,     // a value the target's field cannot hold, replaced
    OutOfBand,   // a channel kept although its frequencies lie outside the target's bands
};

struct ConversionItem {
    ConversionNote note;
    std::string section;   // the section it concerns ("channels", "general settings")
    std::string text;      // the report line
    int count = 1;         // the records, members or values it stands for
};

struct ConversionReport {
    int32_t sourceModel = 0;
    int32_t targetModel = 0;
    std::vector<ConversionItem> items;
    // The used records of the result's lists ("channels", 1000), in summary order.
    std::vector<std::pair<std::string, int>> listCounts;

    void Add(ConversionNote note, std::string section, std::string text, int count = 1);
    // The records, members and values behind the items of one kind.
    int Count(ConversionNote note) const;
    // One line per item, in the order they were found.
    std::vector<std::string> Lines() const;
    // "converted MD-390 to MD-UV390: 1000 channels, 250 zones, ...; 0 left out"
    std::string Summary() const;
};

// The model as the report names it: "MD-390", "MD-UV390", "DM-1701".
std::string ConversionModelName(int32_t model);
