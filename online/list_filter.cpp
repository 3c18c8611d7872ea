/*
 * Filters the user and repeater lists by an optional country and a search text, and builds the
 * country choices and repeater column texts shown with them. ListFilter::From trims and
 * lower-cases both inputs once, so the matchers compare lower-case needles and fold only the entry
 * side. FilterUsers runs FilterUserRange, splitting long lists across two threads and joining the
 * halves in index order, while FilterRepeaters tests each entry with RepeaterMatches. Both return
 * indexes into the list rather than copies.
 */
#include "online/list_filter.h"
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unordered_set>
#include "online/list_text.h"

namespace {
// Whether `text` (at most `size` bytes; a zero byte ends it early, as in the
// list's fixed fields) contains the lower-case `needle`, ignoring ASCII case.
// One pass and no lower-case copy: this is the hot loop of a search over
// every user, and a letter is matched by folding one bit.
bool ContainsLower(const char* text, size_t size, const std::string& needle) {
    // An empty needle matches everything, an empty field included.
    if (needle.empty()) return true;
    const char first = needle[0];
    // The one-bit fold maps only 'A'..'Z' onto 'a'..'z', so it is used only when the needle starts
    // with a letter; for a digit it would also match control bytes, since 0x11 | 0x20 equals '1'.
    const bool letter = first >= 'a' && first <= 'z';
    for (size_t i = 0; i < size && text[i]; ++i) {
        const bool hit = letter ? (static_cast<unsigned char>(text[i]) | 0x20) == static_cast<unsigned char>(first)
                                : text[i] == first;
        if (!hit) continue;
        size_t k = 1;
        // The rest is compared byte by byte, folding only 'A'..'Z'; a match running past `size`
        // leaves k short and fails. Example: "DL1ABC" and needle "1ab" match at index 2.
        while (k < needle.size() && i + k < size) {
            const char c = text[i + k];
            if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != needle[k]) break;
            ++k;
        }
        if (k == needle.size()) return true;
    }
    return false;
}

bool DigitsOnly(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Searches the decimal text of the ID, a minus sign included for a negative one; 16 bytes hold any
// int32_t.
bool IdHas(int32_t id, const std::string& needle) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, id).ptr;
    return ContainsLower(buf, size_t(end - buf), needle);
}
template <size_t N>
bool FieldHas(const char (&field)[N], const std::string& needle) { return ContainsLower(field, N, needle); }
bool TextHas(const std::string& s, const std::string& needle) { return ContainsLower(s.data(), s.size(), needle); }

template <size_t N>
bool CountryIs(const char (&field)[N], const std::string& country) {
    // The field's length up to its first zero byte must equal the needle's, so "Germany" does not
    // pass a filter of "germ".
    const size_t n = strnlen(field, N);
    if (n != country.size()) return false;
    for (size_t i = 0; i < n; ++i)
        if (char(std::tolower(static_cast<unsigned char>(field[i]))) != country[i]) return false;
    return true;
}

// Formats hertz as megahertz: 439125000 with "%0.5f" gives "439.12500".
std::string Mhz(const char* format, double hz) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, hz / 1000000.0);
    return buf;
}
} // namespace

ListFilter ListFilter::From(const std::string& country, const std::string& search) {
    return {LowerAscii(TrimBlanks(country)), LowerAscii(TrimBlanks(search))};
}

// A country filter is an exact match on the country field; the search must then appear in the ID,
// callsign, name or country.
bool UserMatches(const t_database_file_entry& e, const ListFilter& f) {
    if (f.HasCountry() && !CountryIs(e.country, f.country)) return false;
    if (f.search.empty()) return true;
    return IdHas(e.dmrId, f.search) || FieldHas(e.callsign, f.search) || FieldHas(e.name, f.search) ||
           FieldHas(e.country, f.search);
}

bool RepeaterMatches(const t_repeater_database_file_entry& e, const ListFilter& f) {
    if (f.HasCountry() && !CountryIs(e.country, f.country)) return false;
    if (f.search.empty()) return true;
    const std::string& s = f.search;
    // Frequencies are searched in 5-decimal megahertz text with '.' as the decimal sign, so
    // "439.125" finds a repeater at 439125000 Hz.
    return IdHas(e.dmrId, s) || FieldHas(e.callsign, s) || FieldHas(e.city, s) ||
           FieldHas(e.state, s) || FieldHas(e.country, s) || FieldHas(e.assigned, s) || FieldHas(e.timeSlot, s) ||
           FieldHas(e.trustee, s) || FieldHas(e.mapInfo, s) || FieldHas(e.ipSiteConnect, s) ||
           TextHas(Mhz("%0.5f", e.txFrequency), s) || TextHas(Mhz("%0.5f", e.offset), s) ||
           TextHas(std::to_string(e.colourCode), s);
}

namespace {
// Users [from, to) that pass, in order.
std::vector<int> FilterUserRange(const std::vector<t_database_file_entry>& list, size_t from, size_t to,
                                 const ListFilter& f) {
    std::vector<int> out;
    // Room for the case that every user in the range passes.
    out.reserve(to - from);
    // The list is sorted by ID and IDs are given out by country, so runs of
    // users share their country: its two tests are made once per run.
    const char* runCountry = nullptr;
    bool countryPasses = true, countryHasSearch = false;
    const bool searchId = !f.search.empty() && DigitsOnly(f.search);   // a decimal ID holds digits only
    for (size_t i = from; i < to; ++i) {
        const t_database_file_entry& e = list[i];
        // A run ends where the country bytes differ; the whole fixed field is compared, bytes
        // after its zero included.
        if (!runCountry || std::memcmp(runCountry, e.country, sizeof e.country) != 0) {
            runCountry = e.country;
            countryPasses = !f.HasCountry() || CountryIs(e.country, f.country);
            // A search found in the country passes every user of the run without the other tests.
            countryHasSearch = !f.search.empty() && FieldHas(e.country, f.search);
        }
        if (!countryPasses) continue;
        // Cheapest tests first: the run's country result, then the ID only for an all-digit
        // search, then callsign and name.
        if (f.search.empty() || countryHasSearch || (searchId && IdHas(e.dmrId, f.search)) || FieldHas(e.callsign, f.search) ||
            FieldHas(e.name, f.search))
            out.push_back(int(i));
    }
    return out;
}

} // namespace

std::vector<int> FilterUsers(const std::vector<t_database_file_entry>& list, const ListFilter& f) {
    // A keystroke over the whole user list waits on memory more than on the
    // tests: a second core takes the second half of a long list.
    constexpr size_t kSplitFrom = 65536;
    // Short lists, or a machine reporting fewer than 2 threads (0 when unknown), take a single
    // pass.
    if (list.size() < kSplitFrom || std::thread::hardware_concurrency() < 2) return FilterUserRange(list, 0, list.size(), f);
    const size_t half = list.size() / 2;
    std::vector<int> second;
    // The helper writes only `second`; appending it after the first half keeps the indexes
    // ascending, e.g. 100000 users split at 50000.
    std::thread helper([&] { second = FilterUserRange(list, half, list.size(), f); });
    std::vector<int> out = FilterUserRange(list, 0, half, f);
    helper.join();
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

std::vector<int> FilterRepeaters(const std::vector<t_repeater_database_file_entry>& list, const ListFilter& f) {
    std::vector<int> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (RepeaterMatches(list[i], f)) out.push_back(int(i));
    return out;
}

// Drops empty names, cuts each to its first 63 bytes before removing duplicates, and sorts without
// regard to case; names differing only in case both stay.
std::vector<std::string> CountryList(const std::vector<std::string>& countries) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> out;
    for (const std::string& c : countries) {
        if (c.empty()) continue;
        std::string name = c.substr(0, 63);
        if (seen.insert(name).second) out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    return out;
}

std::vector<std::string> UserCountries(const std::vector<t_database_file_entry>& list) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> names;
    for (const auto& e : list) {
        std::string c = EntryText(e.country);
        // Removing duplicates here means CountryList sees each country once, however many users
        // share it.
        if (!c.empty() && seen.insert(c).second) names.push_back(std::move(c));
    }
    return CountryList(names);
}

std::vector<std::string> RepeaterCountries(const std::vector<t_repeater_database_file_entry>& list) {
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(EntryText(e.country));
    return CountryList(names);
}

// Column headers, in the order of the column numbers RepeaterColumnText takes.
const std::vector<std::string> kRepeaterColumns = {"DMR ID", "Callsign", "Tx MHz", "Offset MHz", "Rx MHz",
                                                   "Colour code", "City", "State", "Country", "Assigned", "Time slot",
                                                   "Trustee", "Map info", "Map", "IP site connect"};

// Numbers use decimalSign in place of '.', and an unknown column gives empty text.
std::string RepeaterColumnText(const t_repeater_database_file_entry& e, int column, char decimalSign) {
    const auto withSign = [decimalSign](std::string s) {
        std::replace(s.begin(), s.end(), '.', decimalSign);
        return s;
    };
    char buf[32];
    switch (column) {
    case 0: return std::to_string(e.dmrId);
    case 1: return EntryText(e.callsign);
    // A transmit frequency below 1 Hz counts as none, leaving the Tx and Rx columns empty.
    case 2: return e.txFrequency < 1 ? std::string() : withSign(Mhz("%10.5f", e.txFrequency));
    // The offset is signed with 3 decimals and a width of 7: -7600000 gives " -7.600".
    case 3: return e.offset == 0 ? std::string() : withSign(Mhz("%+7.3f", e.offset));
    // Rx is Tx plus the offset: 439125000 and -7600000 give " 431.52500".
    case 4: return e.txFrequency < 1 ? std::string() : withSign(Mhz("%10.5f", double(e.txFrequency) + e.offset));
    // Colour code right-aligned in 2 characters: 1 gives " 1".
    case 5: std::snprintf(buf, sizeof buf, "%2d", e.colourCode); return buf;
    case 6: return EntryText(e.city);
    case 7: return EntryText(e.state);
    case 8: return EntryText(e.country);
    case 9: return EntryText(e.assigned);
    case 10: return EntryText(e.timeSlot);
    case 11: return EntryText(e.trustee);
    case 12: return EntryText(e.mapInfo);
    case 13: std::snprintf(buf, sizeof buf, "%2d", e.map); return buf;
    case 14: return EntryText(e.ipSiteConnect);
    default: return {};
    }
}
