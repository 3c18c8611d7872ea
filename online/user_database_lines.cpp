/*
 * Turns loaded user-list entries into the plain lines the radio images are built from, keeping
 * every entry or only those of the chosen countries, in database order. StoredUserDatabase loads
 * the lists from their stored file when they are empty, then hands the lines on with the damage
 * flag.
 */
#include "online/user_database_lines.h"
#include <set>
#include "online/list_text.h"

std::vector<UserDatabaseLine> UserDatabaseLines(const std::vector<t_database_file_entry>& database,
                                                const std::vector<std::string>& countries) {
    std::set<std::string> wanted;
    // A country given as only blanks becomes an empty key, which matches only entries whose
    // country is blank.
    for (const std::string& c : countries) wanted.insert(LowerAscii(TrimBlanks(c)));
    std::vector<UserDatabaseLine> lines;
    lines.reserve(database.size());
    for (const t_database_file_entry& e : database) {
        const std::string country = EntryText(e.country);
        if (!wanted.empty() && !wanted.count(LowerAscii(TrimBlanks(country)))) continue;
        lines.push_back({uint32_t(e.dmrId), EntryText(e.callsign), EntryText(e.city), EntryText(e.state),
                         EntryText(e.name), country});
    }
    return lines;
}

UserDatabaseSource StoredUserDatabase(CUserLists& lists, const std::vector<std::string>& countries) {
    if (lists.database.empty()) lists.Load();
    UserDatabaseSource source(UserDatabaseLines(lists.database, countries));
    source.damaged = lists.DatabaseDamage();
    return source;
}
