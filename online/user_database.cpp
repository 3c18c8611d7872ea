#include "online/user_database.h"
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <limits>
#include <thread>
#include <unordered_set>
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
    databaseReadResult = ReadDatabaseFile(DatabasePath(), kUserDatabaseMagic, database, kMaxUsers);
    if (databaseReadResult < 0) database.clear();
    progress.Label("Loading database " + LastHeardPath());
    lastHeardReadResult = ReadDatabaseFile(LastHeardPath(), kLastHeardMagic, lastHeard, kMaxUsers);
    if (lastHeardReadResult < 0) lastHeard.clear();
    progress.Label("");
}

namespace {
// A file that is there but could not be read is damaged; a missing one is not.
std::string Damage(const std::string& path, int result) {
    std::error_code ec;
    if (result >= 0 || path.empty() || (result == -2 && !std::filesystem::exists(path, ec))) return {};
    return path + " is damaged: " + ListFileErrorText(result) + ".";
}
} // namespace

std::string CUserLists::DatabaseDamage() const { return Damage(DatabasePath(), databaseReadResult); }
std::string CUserLists::LastHeardDamage() const { return Damage(LastHeardPath(), lastHeardReadResult); }

int CUserLists::ReplaceDatabase(std::vector<t_database_file_entry> list) {
    std::string why;
    const int result = WriteDatabaseFile(DatabasePath(), kUserDatabaseMagic, list, true, &why);
    if (result < 0) {
        lastError = "Could not store the user database in " + DatabasePath() + ": " + why;
        return result;
    }
    database = std::move(list);
    databaseReadResult = int(database.size());
    return result;
}

int CUserLists::ReplaceLastHeard(std::vector<t_database_file_entry> list) {
    progress.Label("Saving last heard ");
    std::string why;
    const int result = WriteDatabaseFile(LastHeardPath(), kLastHeardMagic, list, true, &why);
    if (result < 0) {
        if (result == -3) progress.Label("Error " + LastHeardPath());
        else if (result == -8) progress.Label("Save error " + LastHeardPath());
        else progress.Label("Compression error " + LastHeardPath());
        lastError = "Could not store the last heard list in " + LastHeardPath() + ": " + why;
        return result;
    }
    lastHeard = std::move(list);
    lastHeardReadResult = int(lastHeard.size());
    return result;
}

int CUserLists::DeleteFromDatabase(const std::vector<int32_t>& ids) {
    const std::unordered_set<int32_t> gone(ids.begin(), ids.end());
    std::vector<t_database_file_entry> kept = database;
    std::erase_if(kept, [&](const t_database_file_entry& e) { return gone.count(e.dmrId) > 0; });
    const int removed = int(database.size() - kept.size());
    if (removed == 0) return 0;
    progress.Label("Saving the database ");
    const int stored = ReplaceDatabase(std::move(kept));
    return stored < 0 ? stored : removed;
}

int CUserLists::DeleteFromLastHeard(const std::vector<int32_t>& ids) {
    std::vector<t_database_file_entry> kept = lastHeard;
    int removed = 0;
    for (int32_t id : ids) {
        auto it = std::find_if(kept.begin(), kept.end(), [id](const t_database_file_entry& e) { return e.dmrId == id; });
        if (it == kept.end()) continue;
        kept.erase(it);
        ++removed;
    }
    if (removed == 0) return 0;
    progress.Label("Saving the database ");
    const int stored = ReplaceLastHeard(std::move(kept));
    return stored < 0 ? stored : removed;
}

int CUserLists::FindDatabaseEntry(int32_t id) const {
    if (database.empty()) return -1;
    auto it = std::lower_bound(database.begin(), database.end(), id, [](const t_database_file_entry& e, int32_t v) { return e.dmrId < v; });
    return it != database.end() && it->dmrId == id ? int(it - database.begin()) : -2;
}

int CUserLists::ParseDatabaseFile(int listType, const std::string& path) {
    progress.Label("Parsing the DMR database " + path + " ");
    lastError.clear();
    if (listType < 0 || listType > kListUsersFirstLast) return Refuse(-1, "Error " + path + " ", "Unknown list type.");
    const std::string name = TrimBlanks(path);
    if (name.empty()) return Refuse(-2, "Error " + path + " ", "No file name.");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadRegularFile(name, kMaxListText, bytes, &error))
        return Refuse(-3, "", "Could not read " + name + ": " + error);
    if (bytes.empty())
        return Refuse(-5, "Error parsing the DMR database file .. " + path + " ", name + " is empty; the stored list is unchanged.");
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

int CUserLists::Refuse(int code, const std::string& label, const std::string& error) {
    progress.Label(label);
    progress.Bar(0, -1);
    lastError = error;
    return code;
}

namespace {
// Reads data lines into entries as the list's type and the headers seen so
// far decide; stops at a text of an unknown format or past kMaxUsers users.
struct UserTextReader {
    int type;
    bool headerSeen = false, unknownFormat = false, tooMany = false;
    std::vector<t_database_file_entry> parsed;
    size_t maxUsers = kMaxUsers;
    std::atomic<size_t>* published = nullptr;   // parsed.size() for a reader running beside this one
    size_t lineNumber = 0;
    const ListProgress* progress = nullptr;
    int64_t total = 0;

    void Publish() {
        if (published) published->store(parsed.size(), std::memory_order_relaxed);
    }
    // One line; false to stop.
    bool Take(const std::string& line, const std::vector<std::string>& fields, size_t lineEnd) {
        if (type != kListLastHeard) {
            // Every header names the call sign; other lines skip the header test.
            const int header = ContainsNoCase(line, "callsign") ? HeaderType(LowerAscii(line)) : 0;
            // Today's user list is recognised under any user-list type; the
            // older headers only decide an undecided type.
            if (header == kListUsersFirstLast || (type == kListUndecided && header)) {
                type = header;
                headerSeen = true;
                parsed.clear();
                Publish();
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
        if (progress && ++lineNumber % 512 == 0) progress->Bar(int64_t(lineEnd), total);
        t_database_file_entry entry;
        if (!UserEntry(type, fields, entry)) return true;
        if (parsed.size() >= maxUsers) {
            tooMany = true;
            return false;
        }
        parsed.push_back(entry);
        Publish();
        return true;
    }
};
} // namespace

int CUserLists::ParseDatabaseText(int listType, const uint8_t* bytes, size_t size) {
    progress.Label("Parsing the database ");
    lastError.clear();
    if (listType < 0 || listType > kListUsersFirstLast)
        return Refuse(-1, "error: unknown database type", "Unknown list type.");
    if (size == 0) return Refuse(-2, "error: empty database", "The list is empty; the stored list is unchanged.");
    const std::vector<uint8_t> text = CleanListText(bytes, size);
    UserTextReader reader;
    reader.type = listType;
    reader.maxUsers = maxUsers;
    reader.progress = &progress;
    reader.total = int64_t(text.size());
    progress.Bar(0, reader.total);
    const auto take = [&reader](const std::string& line, const std::vector<std::string>& fields, size_t lineEnd) {
        return reader.Take(line, fields, lineEnd);
    };

    // Room is taken only for accepted users, never by the line count: a text
    // of millions of junk lines costs nothing beyond itself.
    size_t pos = 0;
    constexpr size_t kSplitFrom = 4u << 20;
    if (reader.type != kListLastHeard && text.size() >= kSplitFrom) {
        // A long list is read in two halves on two cores. The second half is
        // read ahead with the type the first lines decided; should it hold a
        // header, or the first half change the type, it is read again in turn.
        pos = ForEachListLine(text, 0, text.size(), [&](const std::string& line, const std::vector<std::string>& fields,
                                                        size_t lineEnd) { return take(line, fields, lineEnd) && reader.type == kListUndecided; });
        if (reader.unknownFormat || reader.tooMany) pos = text.size();
        size_t middle = pos + (text.size() - pos) / 2;
        while (middle < text.size() && text[middle] >= 0x20) ++middle;   // at a line's end
        const int aheadType = reader.type;
        std::vector<t_database_file_entry> ahead;
        // Both halves together stay within the ceiling: the second stops when
        // it and the first hold more than kMaxUsers.
        std::atomic<size_t> firstCount{reader.parsed.size()};
        reader.published = &firstCount;
        bool aheadSawHeader = false, aheadFull = false;
        std::thread aheadReader;
        if (pos < text.size()) {
            aheadReader = std::thread([&] {
                ForEachListLine(text, middle, text.size(), [&](const std::string& line, const std::vector<std::string>& fields,
                                                              size_t) {
                    if (ContainsNoCase(line, "callsign") && HeaderType(LowerAscii(line))) {
                        aheadSawHeader = true;
                        return false;
                    }
                    t_database_file_entry entry;
                    if (!UserEntry(aheadType, fields, entry)) return true;
                    if (ahead.size() + firstCount.load(std::memory_order_relaxed) >= maxUsers) {
                        aheadFull = true;
                        return false;
                    }
                    ahead.push_back(entry);
                    return true;
                });
            });
            ForEachListLine(text, pos, middle, take);
            aheadReader.join();
            pos = middle;
        }
        reader.published = nullptr;
        if (reader.unknownFormat || reader.tooMany) {
            pos = text.size();
        } else if (!aheadSawHeader && reader.type == aheadType) {
            // Read line by line, the second half would add exactly these.
            if (reader.parsed.size() + ahead.size() > maxUsers || (aheadFull && reader.parsed.size() + ahead.size() >= maxUsers))
                reader.tooMany = true;
            else if (!aheadFull)
                reader.parsed.insert(reader.parsed.end(), ahead.begin(), ahead.end());
            if (reader.tooMany || !aheadFull) pos = text.size();
        }
    }
    if (pos < text.size()) ForEachListLine(text, pos, text.size(), take);
    if (reader.unknownFormat)
        return Refuse(-10, "Unknown .csv file format", "Unknown .csv file format; the stored list is unchanged.");
    if (reader.tooMany) {
        const std::string message = "The list holds more than " + std::to_string(maxUsers) +
                                    " users, more than a list may have; the stored list is unchanged.";
        return Refuse(-11, message, message);
    }
    progress.Label("");
    // A text with neither a header nor a single usable line (an error page, a
    // different file) is not a list; a header without a usable line is an
    // empty answer. Neither replaces the stored list.
    std::vector<t_database_file_entry>& parsed = reader.parsed;
    if (!reader.headerSeen && parsed.empty())
        return Refuse(-10, "Unknown .csv file format", "Unknown .csv file format; the stored list is unchanged.");
    if (parsed.empty()) {
        const std::string message = "The list holds no usable line; the stored list is unchanged.";
        return Refuse(-12, message, message);
    }
    int stored = 0;
    if (reader.type == kListLastHeard) {
        progress.Label("Fetching details ");
        for (t_database_file_entry& e : parsed) {
            const int at = FindDatabaseEntry(e.dmrId);
            if (at >= 0) e = database[size_t(at)];
        }
        stored = ReplaceLastHeard(std::move(parsed));
    } else {
        progress.Label("Sorting the DMR database ");
        progress.Bar(0, int64_t(parsed.size()));
        SortById(parsed);
        progress.Label("Removing duplicate entries ");
        RemoveRepeatedIds(parsed);
        progress.Label("Saving database ");
        stored = ReplaceDatabase(std::move(parsed));
    }
    if (stored < 0) return Refuse(-6, "", lastError);
    lastListType = reader.type;
    lastStoredCount = size_t(stored);
    progress.Label("");
    progress.Bar(0, -1);
    return 0;
}
