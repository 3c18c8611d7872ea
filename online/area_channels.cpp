/*
 * Turns a chosen set of repeater entries into digital channels, zones and optional scan lists,
 * appended after a codeplug slot's used records. AddChannelsForArea groups the repeaters by
 * GroupName, builds one or two channels per repeater and skips those outside the radio's bands or
 * equal to a used digital channel. It then splits each group's new channel indices into zones of
 * the model's zone size, each optionally with a scan list, with NameSet keeping those names
 * unique. Every skipped item is counted in an AreaReport, which Lines and Text turn into words and
 * UndoName names as one undo step.
 */
#include "online/area_channels.h"
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>
#include "codeplug/channels/channel_list.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"
#include "online/list_text.h"

namespace {


// The first `units` UTF-16 units of a UTF-8 text, cut at a character boundary.
std::string CutToUnits(const std::string& utf8, int units) {
    // A four-byte UTF-8 sequence needs a surrogate pair (2 units) and every other sequence 1; a
    // stray continuation byte counts as a one-byte character. Example: "Zürich" cut to 3 units
    // gives "Zür", 4 bytes, since ü takes two bytes but one unit; 0 or fewer units give an empty
    // text.
    size_t i = 0;
    int used = 0;
    while (i < utf8.size()) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        const int need = len == 4 ? 2 : 1;
        // Stops before a character that would overflow, so a surrogate pair is never split.
        if (used + need > units) break;
        used += need;
        // Clamped so that a sequence cut off at the end of the text cannot move i past the text's
        // size.
        i = std::min(utf8.size(), i + len);
    }
    return utf8.substr(0, i);
}

// Names already taken in a list, and new ones made unique against them.
struct NameSet {
    // A reference, not a copy, so the kind passed in must outlive this set.
    const RecordListKind& kind;
    std::unordered_set<std::string> taken;
    explicit NameSet(const RecordListKind& k) : kind(k) {}
    // Until this is called, Unique avoids only the names it has handed out itself.
    void AddUsed(c_codeplug& slot) {
        for (int i = 0, n = UsedCount(kind, slot); i < n; ++i)
            taken.insert(ReadNameField(RecordAt(kind, slot, i) + kind.nameOffset, kind.nameUnits, -1));
    }
    // `wanted` cut to the name's length (16 characters); when that is taken, a
    // number replaces its end ("Berlin 2").
    std::string Unique(const std::string& wanted) {
        std::string name = TrimName(CutToUnits(wanted, kind.nameUnits));
        for (int k = 2; taken.count(name); ++k) {
            const std::string suffix = " " + std::to_string(k);
            // Each try cuts the wanted text again, not the previous try, so the number replaces
            // the tail: with 16 units, "Frankfurt am Main" first becomes "Frankfurt am Mai", and
            // if that is taken, "Frankfurt am M 2"; the suffix's bytes equal its units since it is
            // ASCII.
            name = TrimName(CutToUnits(wanted, kind.nameUnits - int(suffix.size()))) + suffix;
        }
        taken.insert(name);
        return name;
    }
};

std::string GroupName(const t_repeater_database_file_entry& r, AreaZoneBy by, const std::string& area) {
    // One takes the area name as it is; City tries city, state, country; State tries state,
    // country.
    if (by == AreaZoneBy::One) return area;
    std::vector<std::string> choices;
    if (by == AreaZoneBy::City) choices.push_back(TrimBlanks(EntryText(r.city)));
    choices.push_back(TrimBlanks(EntryText(r.state)));
    choices.push_back(TrimBlanks(EntryText(r.country)));
    for (const std::string& c : choices)
        if (!c.empty()) return c;
    return "Other";
}

struct BandCheck {
    BandLimits a, b;
    bool anyA = false, hasB = false;
    BandCheck(const c_codeplug& slot) {
        const int codeA = slot.image[mm::kBandA], codeB = slot.image[mm::kBandB];
        a = BandRange(codeA);
        // Both band limits are in Hz, as Within compares them with hz directly.
        anyA = a.high <= a.low;   // an unknown band A code: the radio's bands are not known
        b = BandRange(codeB);
        // Band B counts only on models Is832KModel accepts and only when its code gives a
        // non-empty range.
        hasB = Is832KModel(slot.model) && b.high > b.low;
    }
    bool Within(int64_t hz) const {
        // A negative value is clamped to 0 first, and a value FrequencyFromHz rejects fails even
        // when the bands are unknown.
        if (!FrequencyFromHz(uint64_t(std::max<int64_t>(hz, 0)))) return false;
        if (anyA) return true;
        return (hz >= a.low && hz <= a.high) || (hasB && hz >= b.low && hz <= b.high);
    }
    std::string Text() const {
        if (anyA) return "100-999 MHz";
        const auto range = [](BandLimits l) {
            // Shown in whole MHz, truncated: limits 400000000 and 480000000 give "400-480 MHz".
            return std::to_string(l.low / 1000000) + "-" + std::to_string(l.high / 1000000) + " MHz";
        };
        return range(a) + (hasB ? " and " + range(b) : std::string());
    }
};

// What identifies a channel for the duplicate test: its frequencies (BCD),
// colour code and slot.
using ChannelKey = std::tuple<int64_t, int64_t, int64_t, int64_t>;
ChannelKey KeyOf(const uint8_t* c) {
    // Looked up once, on the first call, and kept in function-local statics; keys compare raw
    // field values, so channels match only when all four agree.
    static const FieldDesc &rx = CommonChannelField("rx frequency"), &tx = CommonChannelField("tx frequency"),
                           &colourCode = CommonChannelField("colour code"), &slot = CommonChannelField("repeater slot");
    return {GetField(c, rx), GetField(c, tx), GetField(c, colourCode), GetField(c, slot)};
}

struct Group {
    std::string name;
    // The zone's name keeps the spelling of the first repeater that produced its key.
    std::vector<const t_repeater_database_file_entry*> repeaters;
    std::vector<int> channels;   // indices of the channels made
};
} // namespace

std::string AreaName(const std::vector<const t_repeater_database_file_entry*>& repeaters) {
    // Gives the trimmed field of the first repeater when every repeater has it equal ignoring
    // ASCII case, else empty; a field blank everywhere also gives empty, so the next field is
    // tried, and no repeaters at all reach the fallback text.
    const auto shared = [&repeaters](auto field) {
        if (repeaters.empty()) return std::string();
        const std::string first = TrimBlanks(EntryText(repeaters[0]->*field));
        for (const auto* r : repeaters)
            if (LowerAscii(TrimBlanks(EntryText(r->*field))) != LowerAscii(first)) return std::string();
        return first;
    };
    for (const std::string& s : {shared(&t_repeater_database_file_entry::city), shared(&t_repeater_database_file_entry::state),
                                 shared(&t_repeater_database_file_entry::country)})
        if (!s.empty()) return s;
    return "the selected repeaters";
}

std::vector<int> LinkedTimeSlots(const t_repeater_database_file_entry& repeater) {
    const std::string text = EntryText(repeater.timeSlot);
    bool one = false, two = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a 1 or 2 with no digit beside it counts: "TS1" gives {1}, "1+2" gives both, and
        // "12" or "TS10" names neither and so gives both, as does an empty text.
        const bool digitBefore = i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9';
        const bool digitAfter = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if (digitBefore || digitAfter) continue;
        one = one || text[i] == '1';
        two = two || text[i] == '2';
    }
    if (one == two) return {1, 2};
    return {one ? 1 : 2};
}

AreaReport AddChannelsForArea(c_codeplug& slot, const std::vector<const t_repeater_database_file_entry*>& repeaters,
                              const AreaOptions& options) {
    AreaReport report;
    report.area = options.areaName.empty() ? AreaName(repeaters) : options.areaName;
    report.scanListsWanted = options.scanLists;
    // Every list written to must exist; otherwise nothing changes and only area, scanListsWanted
    // and noCodeplug are set.
    if (slot.Empty() || !HasList(ChannelListKind(), slot) || !HasList(ZoneListKind(), slot) ||
        (options.scanLists && !HasList(ScanListKind(), slot))) {
        report.noCodeplug = true;
        return report;
    }
    const BandCheck bands(slot);
    report.bands = bands.Text();
    report.channelCapacity = slot.views.channelCount;
    report.zoneCapacity = slot.views.zoneCount;
    report.scanListCapacity = slot.views.scanListCount;

    // Repeaters into groups, the groups in the order of their names.
    std::map<std::string, Group> byKey;
    for (const t_repeater_database_file_entry* r : repeaters) {
        const std::string name = GroupName(*r, options.zoneBy, report.area);
        // Keyed by the lowercased name, so "Dresden" and "DRESDEN" share one zone, and std::map
        // orders the zones by that key.
        Group& g = byKey[LowerAscii(name)];
        if (g.name.empty()) g.name = name;
        g.repeaters.push_back(r);
    }

    std::set<ChannelKey> existing;
    const int usedChannels = UsedCount(ChannelListKind(), slot);
    for (int i = 0; i < usedChannels; ++i) {
        const uint8_t* c = slot.views.channels[i].b;
        // Only digital channels are keys, so an analog channel never makes a new one a duplicate.
        if (ChannelMode(c) == kChannelModeDigital) existing.insert(KeyOf(c));
    }
    // New channels go right after the used ones, so no record in use is written.
    int nextChannel = usedChannels;
    const int bandA = slot.image[mm::kBandA];
    for (auto& [key, group] : byKey) {
        for (const t_repeater_database_file_entry* r : group.repeaters) {
            if (r->txFrequency < 1) {
                ++report.noFrequency;
                continue;
            }
            // The repeater's transmit frequency is the channel's receive frequency, and its offset
            // gives the channel's transmit one: 439000000 with offset -7600000 gives rx 439.0 MHz
            // and tx 431.4 MHz, both of which must be in the bands.
            const int64_t rx = r->txFrequency, tx = int64_t(r->txFrequency) + r->offset;
            if (!bands.Within(rx) || !bands.Within(tx)) {
                ++report.outsideBands;
                continue;
            }
            const std::string call = TrimBlanks(EntryText(r->callsign));
            std::vector<int> slots = LinkedTimeSlots(*r);
            // LinkedTimeSlots lists 1 before 2, so the single channel is on slot 1 unless only
            // slot 2 is named.
            if (!options.channelPerSlot) slots.resize(1);
            for (int timeSlot : slots) {
                tyt_code_plug_channel_entry made;
                const std::string name = options.channelPerSlot ? call + (timeSlot == 1 ? " S1" : " S2") : call;
                MakeRepeaterChannel(slot.model, bandA, &made, name, timeSlot, r->colourCode, uint64_t(rx), uint64_t(tx));
                // Tested before space, so duplicates are counted apart even when the list is full;
                // noChannelSpace counts channels, not repeaters.
                if (existing.count(KeyOf(made.b))) {
                    ++report.duplicates;
                    continue;
                }
                if (nextChannel >= slot.views.channelCount) {
                    ++report.noChannelSpace;
                    continue;
                }
                uint8_t* c = made.b;
                // Zero leaves these fields as MakeRepeaterChannel set them.
                if (options.contact > 0) SetField(c, CommonChannelField("contact"), options.contact);
                if (options.groupList > 0) SetField(c, CommonChannelField("group list"), options.groupList);
                slot.views.channels[nextChannel] = made;
                group.channels.push_back(nextChannel++);
            }
        }
    }
    report.channels = nextChannel - usedChannels;

    // Zones, split at the model's zone size, each with its scan list.
    NameSet zoneNames(ZoneListKind()), scanNames(ScanListKind());
    zoneNames.AddUsed(slot);
    // Scan list names are read only when scan lists are wanted, as only then was that list checked
    // to exist.
    if (options.scanLists) scanNames.AddUsed(slot);
    int nextZone = UsedCount(ZoneListKind(), slot);
    int nextScanList = options.scanLists ? UsedCount(ScanListKind(), slot) : 0;
    const size_t zoneSize = size_t(ZoneBankCapacity(slot));
    for (const auto& [key, group] : byKey) {
        // Ceiling division: 70 channels with a zone size of 64 give parts of 64 and 6; a group
        // whose channels were all skipped gives no zone.
        const size_t parts = (group.channels.size() + zoneSize - 1) / zoneSize;
        for (size_t part = 0; part < parts; ++part) {
            const auto from = group.channels.begin() + std::ptrdiff_t(part * zoneSize);
            const std::vector<int> members(from, from + std::ptrdiff_t(std::min(zoneSize, size_t(group.channels.end() - from))));
            // The loop goes on when the zone list is full, so every later part is counted too, its
            // channels in channelsWithoutZone, and it gets no scan list.
            if (nextZone >= slot.views.zoneCount) {
                ++report.noZoneSpace;
                report.channelsWithoutZone += int(members.size());
                continue;
            }
            std::string wanted = group.name;
            if (parts > 1) {
                const std::string suffix = " " + std::to_string(part + 1);
                // The group name is cut first so the part number stays whole: "Berlin 1", "Berlin
                // 2"; Unique may still add its own number when such a zone exists.
                wanted = TrimName(CutToUnits(group.name, ZoneListKind().nameUnits - int(suffix.size()))) + suffix;
            }
            const std::string zoneName = zoneNames.Unique(wanted);
            ZoneListKind().initRecord(slot, nextZone, zoneName);
            std::vector<uint16_t> bank(zoneSize, 0);
            // Members are 1-based channel numbers; the bank's unused places are written as 0.
            for (size_t i = 0; i < members.size(); ++i) bank[i] = uint16_t(members[i] + 1);
            WriteZoneBank(slot, nextZone++, 0, bank);
            ++report.zones;
            if (!options.scanLists) continue;
            if (nextScanList >= slot.views.scanListCount) {
                ++report.noScanListSpace;
                continue;
            }
            tyt_code_plug_scanlist_entry& list = slot.views.scanLists[nextScanList];
            InitScanListRecord(&list, scanNames.Unique(zoneName));
            std::vector<uint16_t> scanMembers(kScanListMemberSlots, 0);
            for (size_t i = 0; i < members.size() && i < scanMembers.size(); ++i) scanMembers[i] = uint16_t(members[i] + 1);
            // Members past kScanListMemberSlots stay out of the list and are counted here.
            report.beyondScanList += int(members.size()) - std::min(int(members.size()), kScanListMemberSlots);
            WriteScanListMembers(list.b, scanMembers);
            ++nextScanList;
            // nextScanList was raised first because the channel field is 1-based: the list at
            // index 4 is stored as 5.
            for (int channel : members) SetField(slot.views.channels[channel].b, CommonChannelField("scan list"), nextScanList);
            ++report.scanLists;
        }
    }
    // With no new channels no zone or scan list was made either, so the slot is unchanged and no
    // undo step is noted.
    if (report.channels) {
        std::vector<int> rows;
        for (int i = usedChannels; i < nextChannel; ++i) rows.push_back(i);
        NoteEdit(slot, report.UndoName(), {"channels", rows});
    }
    return report;
}

std::string AreaReport::UndoName() const {
    std::string name = "channels for " + area + ": " + Counted(channels, "channel", "channels") + ", " + Counted(zones, "zone", "zones");
    if (scanListsWanted) name += ", " + Counted(scanLists, "scan list", "scan lists");
    return name;
}

std::vector<std::string> AreaReport::Lines() const {
    if (noCodeplug) return {"No codeplug to add channels to."};
    std::vector<std::string> lines;
    // The comma goes before the zones only when a scan list count follows: "Created 3 channels and
    // 1 zone for Leipzig."
    std::string made = "Created " + Counted(channels, "channel", "channels") + (scanListsWanted ? ", " : " and ") +
                       Counted(zones, "zone", "zones");
    if (scanListsWanted) made += " and " + Counted(scanLists, "scan list", "scan lists");
    lines.push_back(made + " for " + area + ".");
    std::vector<std::string> out;
    if (noFrequency) out.push_back(Counted(noFrequency, "repeater", "repeaters") + " without a transmit frequency");
    if (outsideBands) out.push_back(Counted(outsideBands, "repeater", "repeaters") + " outside the radio's bands (" + bands + ")");
    if (duplicates)
        out.push_back(Counted(duplicates, "channel", "channels") +
                      " already in the codeplug (same frequencies, colour code and slot)");
    // "2 zones: no zone space left (the list holds 250)"
    const auto noSpace = [](int count, const std::string& one, const std::string& many, int capacity) {
        return Counted(count, one, many) + ": no " + one + " space left (the list holds " + std::to_string(capacity) + ")";
    };
    if (noChannelSpace) out.push_back(noSpace(noChannelSpace, "channel", "channels", channelCapacity));
    if (noZoneSpace)
        out.push_back(noSpace(noZoneSpace, "zone", "zones", zoneCapacity) + "; " +
                      Counted(channelsWithoutZone, "channel is", "channels are") + " in no zone");
    if (noScanListSpace) out.push_back(noSpace(noScanListSpace, "scan list", "scan lists", scanListCapacity));
    if (beyondScanList)
        out.push_back(Counted(beyondScanList, "channel", "channels") + " beyond their zone's scan list (a scan list holds " +
                      std::to_string(kScanListMemberSlots) + ")");
    // The "Left out:" heading appears only when something was skipped, each reason on an indented
    // line.
    if (!out.empty()) {
        lines.push_back("Left out:");
        for (const std::string& o : out) lines.push_back("  " + o);
    }
    return lines;
}

std::string AreaReport::Text() const {
    std::string text;
    // Lines are joined by newlines, with none before the first or after the last.
    for (const std::string& line : Lines()) text += (text.empty() ? "" : "\n") + line;
    return text;
}
