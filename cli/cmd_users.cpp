// quillmere-cli users import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT],
// with --last-heard for the last-heard list and --dir DIR for the folder of the list files.
#include <iostream>
#include "cli_command.h"
#include "list_servers.h"
#include "online/download.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/user_database.h"
#include "codeplug/io/counted_words.h"

namespace {
const char* const kUsage =
    "users import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT] [--last-heard] [--dir DIR]";

// Prints six tab-separated columns: DMR ID, callsign, name, city, state, country. Each text field
// goes through EntryText.
std::string Line(const t_database_file_entry& e) {
    return std::to_string(e.dmrId) + "\t" + EntryText(e.callsign) + "\t" + EntryText(e.name) + "\t" +
           EntryText(e.city) + "\t" + EntryText(e.state) + "\t" + EntryText(e.country);
}

int Stored(CUserLists& lists, int result) {
    if (result < 0) {
        CliError(lists.lastError.empty() ? "The list was not stored." : lists.lastError);
        return 1;
    }
    // The count comes from lastStoredCount, as set by the parse, not from the size of a held list.
    std::cout << "Stored " << Counted(lists.lastStoredCount, "user") << std::endl;
    return 0;
}

int RunUsers(CCommon&, const CliArgs& args) {
    const std::string sub = args.positional.empty() ? std::string() : args.positional[0];
    // --last-heard switches every subcommand to the last-heard list: the import type, the download
    // source and file name, and which list show prints.
    const bool lastHeard = args.HasFlag("--last-heard");
    const size_t wanted = sub == "import" ? 2 : 1;
    if ((sub != "import" && sub != "download" && sub != "show") || args.positional.size() != wanted)
        return CliUsage(kUsage);
    const std::string url = args.FlagValue("--url").value_or("");
    CUserLists lists;
    lists.directory = args.FlagValue("--dir").value_or(ListDirectory());
    std::string folderError;
    if (!MakeListDirectory(lists.directory, &folderError)) {
        CliError(folderError);
        return 1;
    }
    // The stored lists are read when they are needed: a new user database
    // replaces the old one without ever holding both.
    const int type = lastHeard ? kListLastHeard : kListUndecided;

    if (sub == "import") return Stored(lists, lists.ParseDatabaseFile(type, args.positional[1]));
    if (sub == "download") {
        if (!UseConfiguredListServers(args.FlagValue("--settings").value_or(""))) return 1;
        const ListServers& servers = ProgramListServers();
        // --url wins when given. Otherwise the configured last-heard server or the HTTPS user
        // database server is used.
        const std::string from = !url.empty() ? url : lastHeard ? servers.lastHeard : servers.userDatabaseHttps;
        ListDownload d = DownloadList(1, from, lists.directory, lastHeard ? "lastheard_0.csv" : "database.csv");
        for (const std::string& notice : DownloadNotices(d)) CliError(notice);
        if (d.code != kListDownloadOk) {
            CliError(d.message.empty() ? "Download failed. " : d.message);
            return 1;
        }
        // A parse failure here is reported through DownloadRefusedText rather than Stored.
        const int result = lists.ParseDatabaseText(lastHeard ? kListLastHeard : kListUsers, d.bytes.data(), d.bytes.size());
        if (result < 0) {
            CliError(DownloadRefusedText(lists.lastError));
            return 1;
        }
        if (Stored(lists, result) != 0) return 1;
        // The downloaded bytes are saved as a copy only after the parsed list has been stored.
        if (SaveDownloadCopy(d) != kListDownloadOk) {
            CliError(d.message);
            return 1;
        }
        return 0;
    }
    // Only show reaches this point, because import and download have already returned, so their
    // new list never sits beside a loaded old one.
    lists.Load();
    // A damaged list file is not shown as an empty list.
    const std::string damage = lastHeard ? lists.LastHeardDamage() : lists.DatabaseDamage();
    if (!damage.empty()) {
        CliError(damage);
        return 1;
    }
    const ListFilter filter = ListFilter::From(args.FlagValue("--country").value_or(""), args.FlagValue("--search").value_or(""));
    // Prints one line for each entry of the chosen list that matches the country and search
    // filter.
    for (const auto& e : lastHeard ? lists.lastHeard : lists.database)
        if (UserMatches(e, filter)) std::cout << Line(e) << "\n";
    return 0;
}

// --country and --search are accepted only by show. --last-heard and --dir are accepted by every
// subcommand.
CliRegistration reg("users", kUsage,
                    {{"import", {"--last-heard", "--dir="}},
                     {"download", {"--url=", "--settings=", "--last-heard", "--dir="}},
                     {"show", {"--country=", "--search=", "--last-heard", "--dir="}}},
                    RunUsers);
} // namespace
