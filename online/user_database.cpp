#include "online/user_database.h"
#include <algorithm>
#include <limits>
#include <thread>
#include "codeplug/safe_file.h"
#include "online/database_file.h"
#include "online/sort_by_id.h"
#include "online/list_text.h"

namespace {
constexpr int32_t kExcludedIds[] = {2049125, 2049881, 2049882, 2080332, 2080673, 5059742};
constexpr size_t kMaxFields = 15;
// A CSV list larger than this is not a user list.
constexpr size_t kMaxListText = size_t(1) << 30;

struct Header { const char* text; int type; bool atStart; };
// Tested in this order; today's form first so that the older forms' texts cannot
// match inside it.
const Header kHeaders[] = {
    {"num;callsign;dmrid;name;age", kListLastHeard, true},
    {"radio_id,callsign,first_name,last_name,city,state,country", kListUsersFirstLast, false},
    {"radio_id,callsign,name,city,state,country,remarks", kListUsers, false},
    {"radio id,callsign,name,city,state/prov,country,remarks", kListUsersStateProv, false},
    {"radio id,callsign,name,city,state,country,remarks", kListUsers, false},
};

int HeaderType(const std::string& lowerLine) {
    for (const Header& h : kHeaders)
        if (h.atStart ? lowerLine.rfind(h.text, 0) == 0 : lowerLine.find(h.text) != std::string::npos) return h.type;
    return 0;
}

bool ParseId(const std::string& text, int32_t& id) {
    int64_t v = 0;
    if (text.empty() || !ParseDecimal(text, v)) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    id = int32_t(v);
    return true;
}

bool Excluded(int32_t id) { return std::find(std::begin(kExcludedIds), std::end(kExcludedIds), id) != std::end(kExcludedIds); }

// One data line of a user list into an entry; false when the line is not usable.
bool UserEntry(int type, const std::vector<std::string>& f, t_database_file_entry& e) {
    e = t_database_file_entry{};
    if (type == kListLastHeard) {
        if (!ParseId(f[2], e.dmrId)) return false;
        SetEntryText(e.callsign, f[1]);
        SetEntryText(e.name, f[3]);
        int64_t age = 0;
        e.age = ParseDecimal(f[4], age) && age >= INT32_MIN && age <= INT32_MAX ? int32_t(age) : 0;
        return true;
    }
    const size_t needed = type == kListUsersStateProv ? 7 : 6;
    if (f.size() < needed || f[0].empty() || f[1].empty() || !ParseId(f[0], e.dmrId) || Excluded(e.dmrId)) return false;
    SetEntryText(e.callsign, f[1]);
    if (type == kListUsersFirstLast) {
        SetEntryText(e.name, TrimBlanks(f[2] + " " + f[3]));
        SetEntryText(e.city, f[4]);
        SetEntryText(e.state, f[5]);
        if (f.size() > 6) SetEntryText(e.country, f[6]);
        return true;
    }
    SetEntryText(e.name, f[2]);
    SetEntryText(e.city, f[3]);
    SetEntryText(e.state, f[4]);
    SetEntryText(e.country, f[type == kListUsersStateProv ? 6 : 5]);
    return true;
}

} // namespace

void SortDatabase(std::vector<t_database_file_entry>& list, const ListProgress* progress) {
    if (progress) progress->Label("Sorting the DMR database ");
    SortById(list);
}

void RemoveDuplicateEntries(std::vector<t_database_file_entry>& list) { RemoveRepeatedIds(list); }

std::string CUserLists::DatabasePath() const { return directory.empty() ? std::string() : directory + "/" + kUserDatabaseFileName; }
std::string CUserLists::LastHeardPath() const { return directory.empty() ? std::string() : directory + "/" + kLastHeardFileName; }

void CUserLists::Load() {
    progress.Label("Loading database " + DatabasePath());
    if (ReadDatabaseFile(DatabasePath(), kUserDatabaseMagic, database) < 0) database.clear();
    progress.Label("Loading database " + LastHeardPath());
    if (ReadDatabaseFile(LastHeardPath(), kLastHeardMagic, lastHeard) < 0) lastHeard.clear();
    progress.Label("");
}

int CUserLists::SaveDatabase() { return WriteDatabaseFile(DatabasePath(), kUserDatabaseMagic, database); }

int CUserLists::SaveLastHeard() {
    progress.Label("Saving last heard ");
    const int result = WriteDatabaseFile(LastHeardPath(), kLastHeardMagic, lastHeard);
    if (result == -3) progress.Label("Error " + LastHeardPath());
    else if (result == -8) progress.Label("Save error " + LastHeardPath());
    else if (result == -6 || result == -7) progress.Label("Compression error " + LastHeardPath());
    return result;
}

int CUserLists::FindDatabaseEntry(int32_t id) const {
    if (database.empty()) return -1;
    auto it = std::lower_bound(database.begin(), database.end(), id, [](const t_database_file_entry& e, int32_t v) { return e.dmrId < v; });
    return it != database.end() && it->dmrId == id ? int(it - database.begin()) : -2;
}

int CUserLists::ParseDatabaseFile(int listType, const std::string& path) {
    progress.Label("Parsing the DMR database " + path + " ");
    if (listType < 0 || listType > kListUsersFirstLast) return -1;
    const std::string name = TrimBlanks(path);
    if (name.empty()) {
        progress.Label("Error " + path + " ");
        return -2;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadRegularFile(name, kMaxListText, bytes, &error)) {
        progress.Label("");
        return -3;
    }
    if (bytes.empty()) {
        progress.Label("Error parsing the DMR database file .. " + path + " ");
        return -5;
    }
    return ParseDatabaseText(listType, bytes.data(), bytes.size());
}

namespace {
// Calls each(line, fields, lineEnd) for every line of text[from, to) worth
// reading (trimmed, 5 to kMaxFields fields); when it returns false, stops
// and gives the position after that line, else `to`.
template <class Each>
size_t ForEachListLine(const std::vector<uint8_t>& text, size_t from, size_t to, Each&& each) {
    std::string line;
    std::vector<std::string> fields;
    size_t pos = from;
    while (pos < to) {
        while (pos < to && text[pos] < 0x20) ++pos;
        size_t start = pos;
        while (pos < to && text[pos] >= 0x20) ++pos;
        if (pos - start <= 1) continue;
        size_t end = pos;   // trimmed in place: no copies per line
        while (start < end && text[start] <= ' ') ++start;
        while (end > start && text[end - 1] <= ' ') --end;
        if (start == end) continue;
        line.assign(reinterpret_cast<const char*>(text.data()) + start, end - start);
        SplitListLine(line, kMaxFields, fields);
        if (fields.size() < 5 || fields.size() > kMaxFields) continue;
        if (!each(line, fields, pos)) return pos;
    }
    return to;
}
} // namespace

int CUserLists::UnknownFormat() {
    progress.Label("Unknown .csv file format");
    progress.Bar(0, -1);
    return -10;
}

int CUserLists::ParseDatabaseText(int listType, const uint8_t* bytes, size_t size) {
    progress.Label("Parsing the database ");
    if (listType < 0 || listType > kListUsersFirstLast) {
        progress.Label("error: unknown database type");
        return -1;
    }
    if (size == 0) {
        progress.Label("error: empty database");
        return -2;
    }
    const std::vector<uint8_t> text = CleanListText(bytes, size);
    const int64_t total = int64_t(text.size());
    size_t lineCount = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] != 0 && text[i + 1] == 0) ++lineCount;
    progress.Bar(0, total);

    int type = listType;
    bool headerSeen = false;
    std::vector<t_database_file_entry> parsed;
    parsed.reserve(lineCount);
    size_t lineNumber = 0;
    bool unknownFormat = false;
    // One line, as the list's type and the headers seen so far decide.
    // Returns false to stop at a text of an unknown format.
    const auto takeLine = [&](const std::string& line, const std::vector<std::string>& fields, size_t lineEnd) {
        if (type != kListLastHeard) {
            // Every header names the call sign; other lines skip the header test.
            const int header = ContainsNoCase(line, "callsign") ? HeaderType(LowerAscii(line)) : 0;
            // Today's user list is recognised under any user-list type; the
            // older headers only decide an undecided type.
            if (header == kListUsersFirstLast || (type == kListUndecided && header)) {
                type = header;
                headerSeen = true;
                parsed.clear();
                return true;
            }
            if (type == kListUndecided) {
                if (fields.size() < 7) return true;
                if (LowerAscii(fields.back()) != "dmr") {
                    unknownFormat = true;
                    return false;
                }
                type = kListUsers;
            }
        } else if (!headerSeen && LowerAscii(line).rfind(kHeaders[0].text, 0) == 0) {
            headerSeen = true;
            return true;
        }
        if (++lineNumber % 512 == 0) progress.Bar(int64_t(lineEnd), total);
        t_database_file_entry entry;
        if (UserEntry(type, fields, entry)) parsed.push_back(entry);
        return true;
    };

    size_t pos = 0;
    constexpr size_t kSplitFrom = 4u << 20;
    if (type != kListLastHeard && text.size() >= kSplitFrom) {
        // A long list is read in two halves on two cores. The second half is
        // read ahead with the type the first lines decided; should it hold a
        // header, or the first half change the type, it is read again in turn.
        pos = ForEachListLine(text, 0, text.size(), [&](const std::string& line, const std::vector<std::string>& fields,
                                                        size_t lineEnd) { return takeLine(line, fields, lineEnd) && type == kListUndecided; });
        if (unknownFormat) return UnknownFormat();
        size_t middle = pos + (text.size() - pos) / 2;
        while (middle < text.size() && text[middle] >= 0x20) ++middle;   // at a line's end
        const int aheadType = type;
        std::vector<t_database_file_entry> ahead;
        ahead.reserve(lineCount / 2 + 1);
        bool aheadSawHeader = false;
        std::thread reader([&] {
            ForEachListLine(text, middle, text.size(), [&](const std::string& line, const std::vector<std::string>& fields,
                                                          size_t) {
                if (ContainsNoCase(line, "callsign") && HeaderType(LowerAscii(line))) {
                    aheadSawHeader = true;
                    return false;
                }
                t_database_file_entry entry;
                if (UserEntry(aheadType, fields, entry)) ahead.push_back(entry);
                return true;
            });
        });
        ForEachListLine(text, pos, middle, takeLine);
        reader.join();
        if (unknownFormat) return UnknownFormat();
        pos = middle;
        if (!aheadSawHeader && type == aheadType) {
            parsed.insert(parsed.end(), ahead.begin(), ahead.end());
            pos = text.size();
        }
    }
    ForEachListLine(text, pos, text.size(), takeLine);
    if (unknownFormat) return UnknownFormat();
    progress.Label("");
    // A text with neither a header nor a single usable line (an error page, a
    // different file) is refused: the stored list stays.
    if (!headerSeen && parsed.empty()) return UnknownFormat();
    lastListType = type;
    if (type == kListLastHeard) {
        progress.Label("Fetching details ");
        for (t_database_file_entry& e : parsed) {
            const int at = FindDatabaseEntry(e.dmrId);
            if (at >= 0) e = database[size_t(at)];
        }
        lastHeard = std::move(parsed);
        if (SaveLastHeard() < 0) {
            progress.Label("");
            progress.Bar(0, -1);
            return -6;
        }
        lastStoredCount = lastHeard.size();
    } else {
        progress.Label("Sorting the DMR database ");
        progress.Bar(0, int64_t(parsed.size()));
        SortById(parsed);
        progress.Label("Removing duplicate entries ");
        RemoveRepeatedIds(parsed);
        progress.Label("Saving database ");
        database = std::move(parsed);
        SaveDatabase();
        lastStoredCount = database.size();
    }
    progress.Label("");
    progress.Bar(0, -1);
    return 0;
}
