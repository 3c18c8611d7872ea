#pragma once
#include <string>
#include <vector>
#include "online/repeater_database.h"

struct c_codeplug;

// Repeaters of an area turned into channels, zones and scan lists in one step.

enum class AreaZoneBy { City, State, One };

struct AreaOptions {
    AreaZoneBy zoneBy = AreaZoneBy::City;
    // One channel per time slot the repeater has linked ("CALL S1", "CALL S2"),
    // or one channel per repeater (named by its call sign, on its first slot).
    bool channelPerSlot = true;
    int contact = 0;      // transmit contact of every new channel (1-based), 0 none
    int groupList = 0;    // RX group list of every new channel (1-based), 0 none
    bool scanLists = false;   // a scan list per zone, holding the zone's channels
    std::string areaName;     // names the step; empty: AreaName of the repeaters
};

// What the step made, and what it left out and why.
struct AreaReport {
    std::string area;
    bool noCodeplug = false;
    bool scanListsWanted = false;
    int channels = 0, zones = 0, scanLists = 0;
    int noFrequency = 0;        // repeaters without a transmit frequency
    int outsideBands = 0;       // repeaters with a frequency outside the radio's bands
    std::string bands;          // "400-480 MHz" (and "136-174 MHz" on a dual-band radio)
    int duplicates = 0;         // channels an existing channel already is (frequencies, colour code, slot)
    int noChannelSpace = 0;     // channels: the channel list was full
    int channelCapacity = 0;
    int noZoneSpace = 0;        // zones not made: the zone list was full
    int channelsWithoutZone = 0;
    int zoneCapacity = 0;
    int noScanListSpace = 0;    // scan lists not made: the scan list list was full
    int scanListCapacity = 0;
    int beyondScanList = 0;     // channels not in their zone's scan list (it holds 31)

    // "channels for Saxony: 84 channels, 12 zones, 12 scan lists"
    std::string UndoName() const;
    std::vector<std::string> Lines() const;
    std::string Text() const;
};

// Adds the repeaters to the slot's lists after their last used records,
// never changing a record in use, as one undo step named by UndoName().
// Zones go by city, state or one for all (a city or state left empty falls
// back to the state, the country, "Other"), in the order of their names; a
// zone with more channels than the model's zone holds is split into numbered
// zones ("Berlin 1", "Berlin 2"). Zone and scan list names are cut to 16
// characters and made unique among the slot's names.
AreaReport AddChannelsForArea(c_codeplug& slot, const std::vector<const t_repeater_database_file_entry*>& repeaters,
                              const AreaOptions& options);

// The name the repeaters share: their city, else their state, else their
// country, else "the selected repeaters".
std::string AreaName(const std::vector<const t_repeater_database_file_entry*>& repeaters);
// The time slots a repeater's "Time slot" text names (1, 2 or both); both
// when it names neither.
std::vector<int> LinkedTimeSlots(const t_repeater_database_file_entry& repeater);
