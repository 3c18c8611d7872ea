// quillmere-cli repeaters import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT],
// with --dir DIR for the folder of the list files and --debug for "repeater_parse_debug.txt".
#include <iostream>
#include "cli_command.h"
#include "list_servers.h"
#include "codeplug/codeplug.h"
#include "online/database_file.h"
#include "online/download.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/list_text.h"
#include "online/repeater_database.h"
#include "option_values.h"
#include "codeplug/counted_words.h"

namespace {
const char* const kUsage =
    "repeaters import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT] [--debug] [--dir DIR]";

int Stored(const CRepeaterList& list, int result) {
    if (result < 0) {
        CliError(list.lastError.empty() ? "The list was not stored." : list.lastError);
        return 1;
    }
    std::cout << "Stored " << Counted(static_cast<long long>(list.repeaters.size()), "repeater") << std::endl;
    return 0;
}

int RunRepeaters(CCommon& common, const CliArgs& args) {
    const ValueOptions o = SplitValueOptions(args.raw, {"--url", "--country", "--search", "--dir", "--settings"});
    const std::string sub = o.positional.empty() ? std::string() : o.positional[0];
    const size_t wanted = sub == "import" ? 2 : 1;
    if (o.missingValue || (sub != "import" && sub != "download" && sub != "show") || o.positional.size() != wanted) {
        CliError(std::string("usage: quillmere-cli ") + kUsage);
        return 1;
    }
    CRepeaterList list;
    list.directory = o.Last("--dir").empty() ? ListDirectory() : o.Last("--dir");
    list.decimalSign = common.decimalSign;
    std::string folderError;
    if (!MakeListDirectory(list.directory, &folderError)) {
        CliError(folderError);
        return 1;
    }
    const int loaded = list.LoadRepeaterDatabase();
    const bool debug = o.Has("--debug");

    if (sub == "import") return Stored(list, list.ParseRepeaterFile(o.positional[1], debug));
    if (sub == "download") {
        if (!UseConfiguredListServers(o.Last("--settings"))) return 1;
        const std::string url = o.Last("--url").empty() ? ProgramListServers().repeatersHttps : o.Last("--url");
        ListDownload d = DownloadList(1, url, list.directory, "repeater_database.csv");
        for (const DownloadBox& box : d.download.boxes) CliError(box.text);
        if (d.code != kListDownloadOk) {
            CliError(d.message.empty() ? "Download failed. " : d.message);
            return 1;
        }
        if (Stored(list, list.ParseRepeaterText(d.bytes.data(), d.bytes.size(), debug)) != 0) return 1;
        if (SaveDownloadCopy(d) != kListDownloadOk) {
            CliError(d.message);
            return 1;
        }
        return 0;
    }
    // A damaged list file is not shown as an empty list.
    if (loaded < -1) {
        CliError(list.Path() + " is damaged: " + ListFileErrorText(loaded) + ".");
        return 1;
    }
    const ListFilter filter = ListFilter::From(o.Last("--country"), o.Last("--search"));
    for (const auto& e : list.repeaters) {
        if (!RepeaterMatches(e, filter)) continue;
        std::string line;
        for (size_t c = 0; c < kRepeaterColumns.size(); ++c)
            line += (c ? "\t" : "") + TrimBlanks(RepeaterColumnText(e, int(c), common.decimalSign));
        std::cout << line << "\n";
    }
    std::cout.flush();
    return 0;
}

CliRegistration reg("repeaters", kUsage, RunRepeaters);
} // namespace
