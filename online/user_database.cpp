/*
 * Parses user lists from CSV text, keeps the DMR user database and the last-heard list in memory,
 * and stores each in a file of its own. A parse runs from ParseDatabaseFile or ParseDatabaseText
 * through ParseDatabaseLines to ReadAndStore, which feeds each line to UserTextReader. The reader
 * settles the list type from the headers and builds entries through UserEntry. The accepted users
 * are then either sorted and deduplicated into the database, or completed from the database into
 * the last-heard list. They are written through ReplaceDatabase or ReplaceLastHeard, which change
 * memory only after the file was written. Every parse failure goes through Refuse.
 */
#include "online/user_database.h"
#include <algorithm>
#include <filesystem>
#include <limits>
#include <unordered_set>
#include "codeplug/contacts/contact_list.h"
#include "codeplug/io/safe_file.h"
#include "online/database_file.h"
#include "online/sort_by_id.h"
#include "online/list_lines.h"
#include "online/list_text.h"

namespace {
// UserEntry drops lines with these IDs for the user-database types; the last-heard type does not
// consult them.
constexpr int32_t kExcludedIds[] = {2049125, 2049881, 2049882, 2080332, 2080673, 5059742};
// Take passes this to SplitListLine and skips a line that has fewer than 5 or more than this many
// fields.
constexpr size_t kMaxFields = 15;
// A CSV list larger than this is not a user list.
constexpr size_t kMaxListText = size_t(1) << 30;

// The text is matched in the lowered line; atStart requires it at offset 0, otherwise it may
// appear anywhere.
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

// Returns the type of the first header that matches, or 0 (kListUndecided). Example:
// "radio_id,callsign,first_name,last_name,city,state,country" matches only the second entry and
// gives kListUsersFirstLast.
int HeaderType(const std::string& lowerLine) {
    for (const Header& h : kHeaders)
        if (h.atStart ? lowerLine.rfind(h.text, 0) == 0 : lowerLine.find(h.text) != std::string::npos) return h.type;
    return 0;
}

// A DMR ID: 1 .. 16777215, the 24 bits the radio stores; anything else is no user.
bool ParseId(const std::string& text, int32_t& id) {
    int64_t v = 0;
    // A text that ParseDecimal rejects, or a value outside 1 .. kHighestDmrId, gives false and
    // leaves id as it was.
    if (text.empty() || !ParseDecimal(text, v) || v < 1 || v > int64_t(kHighestDmrId)) return false;
    id = int32_t(v);
    return true;
}

bool Excluded(int32_t id) { return std::find(std::begin(kExcludedIds), std::end(kExcludedIds), id) != std::end(kExcludedIds); }

// One data line of a user list into an entry; false when the line is not usable.
bool UserEntry(int type, const std::vector<std::string>& f, t_database_file_entry& e) {
    // Zeroing first means the fields a type does not fill, such as age for user lists or city and
    // country for last heard, stay empty or zero.
    e = t_database_file_entry{};
    if (type == kListLastHeard) {
        // Fields 1 to 4 are read without a size check, because Take passes only lines with at
        // least five fields.
        if (!ParseId(f[2], e.dmrId)) return false;
        SetEntryText(e.callsign, f[1]);
        SetEntryText(e.name, f[3]);
        int64_t age = 0;
        // An age that does not parse or does not fit in 32 bits becomes 0.
        e.age = ParseDecimal(f[4], age) && age >= INT32_MIN && age <= INT32_MAX ? int32_t(age) : 0;
        return true;
    }
    // kListUsersStateProv takes the country from field 6 and so needs seven fields. The others
    // need six; for kListUsersFirstLast, field 6 is optional.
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
    // The label is set only when a progress object is given; the bar is left alone.
    SortById(list);
}

void RemoveDuplicateEntries(std::vector<t_database_file_entry>& list) { RemoveRepeatedIds(list); }

// An empty directory gives an empty path, for which Damage reports nothing.
std::string CUserLists::DatabasePath() const { return directory.empty() ? std::string() : directory + "/" + kUserDatabaseFileName; }
std::string CUserLists::LastHeardPath() const { return directory.empty() ? std::string() : directory + "/" + kLastHeardFileName; }

void CUserLists::Load() {
    LoadDatabase();
    progress.Label("Loading database " + LastHeardPath());
    lastHeardReadResult = ReadDatabaseFile(LastHeardPath(), kLastHeardMagic, lastHeard, kMaxUsers);
    // A negative result empties the list in memory, while the code stays in lastHeardReadResult
    // for LastHeardDamage.
    if (lastHeardReadResult < 0) lastHeard.clear();
    progress.Label("");
}

void CUserLists::LoadDatabase() {
    progress.Label("Loading database " + DatabasePath());
    databaseReadResult = ReadDatabaseFile(DatabasePath(), kUserDatabaseMagic, database, kMaxUsers);
    if (databaseReadResult < 0) database.clear();
    progress.Label("");
}

namespace {
// A file that is there but could not be read is damaged; a missing one is not.
std::string Damage(const std::string& path, int result) {
    // Nothing is reported for a good read, a list never read, an empty path, or a -2 result with
    // no file there, which counts as missing rather than damaged.
    if (result >= 0 || result == CUserLists::kNotRead || path.empty() || (result == -2 && !ListFileIsThere(path)))
        return {};
    return path + " is damaged: " + ListFileErrorText(result) + ".";
}
} // namespace

std::string CUserLists::DatabaseDamage() const { return Damage(DatabasePath(), databaseReadResult); }
std::string CUserLists::LastHeardDamage() const { return Damage(LastHeardPath(), lastHeardReadResult); }

int CUserLists::ReplaceDatabase(std::vector<t_database_file_entry> list) {
    std::string why;
    // The file is written first, so that on failure both the file and the memory keep the old
    // list.
    const int result = WriteDatabaseFile(DatabasePath(), kUserDatabaseMagic, list, true, &why);
    if (result < 0) {
        lastError = "Could not store the user database in " + DatabasePath() + ": " + why;
        return result;
    }
    database = std::move(list);
    // The read result becomes the stored count, so DatabaseDamage reports nothing after a
    // successful store.
    databaseReadResult = int(database.size());
    return result;
}

int CUserLists::ReplaceLastHeard(std::vector<t_database_file_entry> list) {
    progress.Label("Saving last heard ");
    std::string why;
    const int result = WriteDatabaseFile(LastHeardPath(), kLastHeardMagic, list, true, &why);
    if (result < 0) {
        // Only -3 and -8 have labels of their own; any other negative code is labelled a
        // compression error.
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
    // In a set, each test over the whole database is a constant-time lookup, and an ID given twice
    // counts once.
    const std::unordered_set<int32_t> gone(ids.begin(), ids.end());
    std::vector<t_database_file_entry> kept = database;
    std::erase_if(kept, [&](const t_database_file_entry& e) { return gone.count(e.dmrId) > 0; });
    const int removed = int(database.size() - kept.size());
    // When nothing matches, nothing is written.
    if (removed == 0) return 0;
    progress.Label("Saving the database ");
    const int stored = ReplaceDatabase(std::move(kept));
    return stored < 0 ? stored : removed;
}

int CUserLists::DeleteFromLastHeard(const std::vector<int32_t>& ids) {
    std::vector<t_database_file_entry> kept = lastHeard;
    int removed = 0;
    for (int32_t id : ids) {
        // Each given ID removes only the first matching entry still there. Example: ids {7, 7}
        // against three lines with ID 7 remove two of them.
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
    // The binary search relies on `database` being in ascending ID order, as ReadAndStore leaves
    // it.
    auto it = std::lower_bound(database.begin(), database.end(), id, [](const t_database_file_entry& e, int32_t v) { return e.dmrId < v; });
    // -2 tells an absent ID apart from an empty database (-1); a hit is any result >= 0.
    return it != database.end() && it->dmrId == id ? int(it - database.begin()) : -2;
}

int CUserLists::ParseDatabaseFile(int listType, const std::string& path) {
    progress.Label("Parsing the DMR database " + path + " ");
    lastError.clear();
    // The type must lie in 0 .. kListUsersFirstLast.
    if (listType < 0 || listType > kListUsersFirstLast) return Refuse(-1, "Error " + path + " ", "Unknown list type.");
    // The path is trimmed first, so a path of only blanks counts as no file name.
    const std::string name = TrimBlanks(path);
    if (name.empty()) return Refuse(-2, "Error " + path + " ", "No file name.");
    RegularFileReader file(name);
    std::string error;
    // Any failure to open gives -3, and the message carries the reader's reason.
    if (file.Open(&error) != kReadOk) return Refuse(-3, "", "Could not read " + name + ": " + error);
    // An empty file is refused here with its own code, before ParseDatabaseLines would give -2.
    if (file.Size() == 0)
        return Refuse(-5, "Error parsing the DMR database file .. " + path + " ", name + " is empty; the stored list is unchanged.");
    ListLineReader lines(file);
    return ParseDatabaseLines(listType, lines);
}

int CUserLists::Refuse(int code, const std::string& label, const std::string& error) {
    progress.Label(label);
    // A bar maximum of -1 hides the bar.
    progress.Bar(0, -1);
    lastError = error;
    return code;
}

namespace {
// Reads data lines into entries as the list's type and the headers seen so
// far decide; stops at a text of an unknown format or past kMaxUsers users.
struct UserTextReader {
    int type;
    // headerSeen records that a header was found; unknownFormat and tooMany record why Take
    // stopped.
    bool headerSeen = false, unknownFormat = false, tooMany = false;
    std::vector<t_database_file_entry> parsed;
    size_t maxUsers = kMaxUsers;
    std::vector<std::string> fields;

    // One line; false to stop.
    bool Take(const std::string& line) {
        SplitListLine(line, kMaxFields, fields);
        // A short or overlong line is skipped, and the read goes on.
        if (fields.size() < 5 || fields.size() > kMaxFields) return true;
        if (type != kListLastHeard) {
            // Every header names the call sign and starts with a letter; a
            // line of a user starts with its ID and skips the header test.
            const bool maybeHeader = !line.empty() && !(line[0] >= '0' && line[0] <= '9');
            const int header = maybeHeader && ContainsNoCase(line, "callsign") ? HeaderType(LowerAscii(line)) : 0;
            // Today's user list is recognised under any user-list type; the
            // older headers only decide an undecided type.
            if (header == kListUsersFirstLast || (type == kListUndecided && header)) {
                type = header;
                headerSeen = true;
                // A header restarts the list, so users parsed from lines above it are dropped.
                parsed.clear();
                return true;
            }
            if (type == kListUndecided) {
                // While the type is undecided and no header has come, a line of under seven fields
                // is skipped. A longer one must end in "dmr" (case ignored) to set kListUsers; any
                // other ending rejects the whole text.
                if (fields.size() < 7) return true;
                if (LowerAscii(fields.back()) != "dmr") {
                    unknownFormat = true;
                    return false;
                }
                type = kListUsers;
            }
        } else if (!headerSeen && LowerAscii(line).rfind(kHeaders[0].text, 0) == 0) {
            // Only the first header of a last-heard list is skipped here. A later header reaches
            // UserEntry, where "dmrid" in field 2 fails ParseId and drops it.
            headerSeen = true;
            return true;
        }
        t_database_file_entry entry;
        // An unusable line is skipped without ending the read.
        if (!UserEntry(type, fields, entry)) return true;
        // The limit is checked before the append, so exactly maxUsers users are accepted and the
        // next usable line stops the read. Example: with maxUsers 2, a third usable line sets
        // tooMany.
        if (parsed.size() >= maxUsers) {
            tooMany = true;
            return false;
        }
        parsed.push_back(entry);
        return true;
    }
};
} // namespace

int CUserLists::ParseDatabaseText(int listType, const uint8_t* bytes, size_t size) {
    progress.Label("Parsing the database ");
    lastError.clear();
    if (listType < 0 || listType > kListUsersFirstLast)
        return Refuse(-1, "error: unknown database type", "Unknown list type.");
    ListLineReader lines(bytes, size);
    return ParseDatabaseLines(listType, lines);
}

int CUserLists::ParseDatabaseLines(int listType, ListLineReader& lines) {
    progress.Label("Parsing the database ");
    lastError.clear();
    // An empty text gives -2 before any state is touched.
    if (lines.Empty()) return Refuse(-2, "error: empty database", "The list is empty; the stored list is unchanged.");
    try {
        return ReadAndStore(listType, lines);
    } catch (const std::bad_alloc&) {
        const std::string message = "Not enough memory for the list; the stored list is unchanged.";
        return Refuse(-13, message, message);
    }
}

int CUserLists::ReadAndStore(int listType, ListLineReader& lines) {
    UserTextReader reader;
    reader.type = listType;
    reader.maxUsers = maxUsers;
    // total is the size of the text, and the bar follows the reader's position within it.
    const auto total = int64_t(lines.Size());
    progress.Bar(0, total);
    // Room is taken only for accepted users, never by the line count: a text
    // of millions of junk lines costs nothing beyond itself.
    ListLineReader::Line line;
    for (size_t n = 0; lines.Next(line);) {
        // Lines of length 0 or 1, empty text and cut lines are passed over without counting.
        if (line.length <= 1 || line.text.empty() || line.cut) continue;
        // Only every 512th counted line moves the bar. Example: a million lines give about 1953
        // updates.
        if (++n % 512 == 0) progress.Bar(int64_t(lines.Position()), total);
        if (!reader.Take(line.text)) break;
    }
    // unknownFormat and tooMany are tested before a read failure, so a read that stopped early
    // reports why it stopped.
    if (reader.unknownFormat)
        return Refuse(-10, "Unknown .csv file format", "Unknown .csv file format; the stored list is unchanged.");
    if (reader.tooMany) {
        const std::string message = "The list holds more than " + std::to_string(maxUsers) +
                                    " users, more than a list may have; the stored list is unchanged.";
        return Refuse(-11, message, message);
    }
    if (lines.Failed()) {
        const std::string message = "The list could not be read to its end; the stored list is unchanged.";
        return Refuse(-8, message, message);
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
        // The database is loaded on demand so that the last-heard entries can be completed from
        // it.
        if (databaseReadResult == kNotRead) LoadDatabase();
        for (t_database_file_entry& e : parsed) {
            const int at = FindDatabaseEntry(e.dmrId);
            // A user found in the database replaces the whole parsed entry, age included. A user
            // not found keeps the call sign, name and age parsed from the line.
            if (at >= 0) e = database[size_t(at)];
        }
        stored = ReplaceLastHeard(std::move(parsed));
    } else {
        progress.Label("Sorting the DMR database ");
        progress.Bar(0, int64_t(parsed.size()));
        // Sorting leaves the stored database in ascending ID order, which FindDatabaseEntry's
        // binary search expects.
        SortById(parsed);
        progress.Label("Removing duplicate entries ");
        RemoveRepeatedIds(parsed);
        progress.Label("Saving database ");
        stored = ReplaceDatabase(std::move(parsed));
    }
    // A failed store becomes -6, and lastError keeps the text set by ReplaceDatabase or
    // ReplaceLastHeard.
    if (stored < 0) return Refuse(-6, "", lastError);
    // The type recorded is the one the reader settled on, not the one asked for. Example: type 0
    // with a FIRST_NAME header is recorded as 4.
    lastListType = reader.type;
    lastStoredCount = size_t(stored);
    progress.Label("");
    progress.Bar(0, -1);
    return 0;
}
