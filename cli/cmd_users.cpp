// quillmere-cli users import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT],
// with --last-heard for the last-heard list and --dir DIR for the folder of the list files.
#include <iostream>
#include "cli_command.h"
#include "list_servers.h"
#include "online/download.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/user_database.h"
#include "option_values.h"
#include "codeplug/counted_words.h"

namespace {
const char* const kUsage =
    "users import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT] [--last-heard] [--dir DIR]";

std::string Line(const t_database_file_entry& e) {
    return std::to_string(e.dmrId) + "\t" + EntryText(e.callsign) + "\t" + EntryText(e.name) + "\t" +
           EntryText(e.city) + "\t" + EntryText(e.state) + "\t" + EntryText(e.country);
}

int Stored(CUserLists& lists, int result) {
    if (result < 0) {
        CliError(lists.lastError.empty() ? "The list was not stored." : lists.lastError);
        return 1;
    }
    std::cout << "Stored " << Counted(lists.lastStoredCount, "user") << std::endl;
    return 0;
}

int RunUsers(CCommon&, const CliArgs& args) {
    const ValueOptions o = SplitValueOptions(args.raw, {"--url", "--country", "--search", "--dir", "--settings"});
    const std::string sub = o.positional.empty() ? std::string() : o.positional[0];
    const bool lastHeard = o.Has("--last-heard");
    const size_t wanted = sub == "import" ? 2 : 1;
    if (o.missingValue || (sub != "import" && sub != "download" && sub != "show") || o.positional.size() != wanted) {
        CliError(std::string("usage: quillmere-cli ") + kUsage);
        return 1;
    }
    CUserLists lists;
    lists.directory = o.Last("--dir").empty() ? ListDirectory() : o.Last("--dir");
    std::string folderError;
    if (!MakeListDirectory(lists.directory, &folderError)) {
        CliError(folderError);
        return 1;
    }
    lists.Load();
    const int type = lastHeard ? kListLastHeard : kListUndecided;

    if (sub == "import") return Stored(lists, lists.ParseDatabaseFile(type, o.positional[1]));
    if (sub == "download") {
        if (!UseConfiguredListServers(o.Last("--settings"))) return 1;
        const ListServers& servers = ProgramListServers();
        const std::string url = !o.Last("--url").empty() ? o.Last("--url")
                              : lastHeard                ? servers.lastHeard
                                                         : servers.userDatabaseHttps;
        ListDownload d = DownloadList(1, url, lists.directory, lastHeard ? "lastheard_0.csv" : "database.csv");
        for (const DownloadBox& box : d.download.boxes) CliError(box.text);
        if (d.code != kListDownloadOk) {
            CliError(d.message.empty() ? "Download failed. " : d.message);
            return 1;
        }
        const int result = lists.ParseDatabaseText(lastHeard ? kListLastHeard : kListUsers, d.bytes.data(), d.bytes.size());
        if (Stored(lists, result) != 0) return 1;
        if (SaveDownloadCopy(d) != kListDownloadOk) {
            CliError(d.message);
            return 1;
        }
        return 0;
    }
    // A damaged list file is not shown as an empty list.
    const std::string damage = lastHeard ? lists.LastHeardDamage() : lists.DatabaseDamage();
    if (!damage.empty()) {
        CliError(damage);
        return 1;
    }
    const ListFilter filter = ListFilter::From(o.Last("--country"), o.Last("--search"));
    for (const auto& e : lastHeard ? lists.lastHeard : lists.database)
        if (UserMatches(e, filter)) std::cout << Line(e) << "\n";
    std::cout.flush();
    return 0;
}

CliRegistration reg("users", kUsage, RunUsers);
} // namespace
