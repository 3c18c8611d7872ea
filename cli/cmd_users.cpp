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

namespace {
const char* const kUsage =
    "users import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT] [--last-heard] [--dir DIR]";

std::string Line(const t_database_file_entry& e) {
    return std::to_string(e.dmrId) + "\t" + EntryText(e.callsign) + "\t" + EntryText(e.name) + "\t" +
           EntryText(e.city) + "\t" + EntryText(e.state) + "\t" + EntryText(e.country);
}

int Stored(CUserLists& lists, int result, const std::string& failure) {
    if (result < 0) {
        CliError(failure.empty() ? "The list was not stored." : failure);
        return 1;
    }
    std::cout << "Stored " << lists.lastStoredCount << " users" << std::endl;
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
    std::string label;
    lists.progress.label = [&label](const std::string& t) { if (!t.empty()) label = t; };
    lists.Load();
    const int type = lastHeard ? kListLastHeard : kListUndecided;

    if (sub == "import") {
        const int result = lists.ParseDatabaseFile(type, o.positional[1]);
        return Stored(lists, result, result == -3 ? "Could not read " + o.positional[1] : label);
    }
    if (sub == "download") {
        if (!UseConfiguredListServers(o.Last("--settings"))) return 1;
        const ListServers& servers = ProgramListServers();
        const std::string url = !o.Last("--url").empty() ? o.Last("--url")
                              : lastHeard                ? servers.lastHeard
                                                         : servers.userDatabaseHttps;
        const ListDownload d = DownloadList(1, url, lists.directory, lastHeard ? "lastheard_0.csv" : "database.csv");
        for (const DownloadBox& box : d.download.boxes) CliError(box.text);
        if (d.code != kListDownloadOk) {
            CliError(d.message.empty() ? "Download failed. " : d.message);
            return 1;
        }
        const int result = lists.ParseDatabaseText(lastHeard ? kListLastHeard : kListUsers, d.bytes.data(), d.bytes.size());
        return Stored(lists, result, label);
    }
    const ListFilter filter = ListFilter::From(o.Last("--country"), o.Last("--search"));
    for (const auto& e : lastHeard ? lists.lastHeard : lists.database)
        if (UserMatches(e, filter)) std::cout << Line(e) << "\n";
    std::cout.flush();
    return 0;
}

CliRegistration reg("users", kUsage, RunUsers);
} // namespace
