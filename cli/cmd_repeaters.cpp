// quillmere-cli repeaters import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT],
// with --dir DIR for the folder of the list files and --debug for "repeater_parse_debug.txt".
#include <iostream>
#include "cli_command.h"
#include "list_servers.h"
#include "codeplug/codeplug.h"
#include "online/download.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/list_text.h"
#include "online/repeater_database.h"
#include "option_values.h"

namespace {
const char* const kUsage =
    "repeaters import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT] [--debug] [--dir DIR]";

int Stored(const CRepeaterList& list, int result, const std::string& failure) {
    if (result < 0) {
        CliError(failure);
        return 1;
    }
    std::cout << "Stored " << list.repeaters.size() << " repeaters" << std::endl;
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
    std::string label;
    list.progress.label = [&label](const std::string& t) { if (!t.empty()) label = t; };
    list.LoadRepeaterDatabase();
    const bool debug = o.Has("--debug");
    const std::string refused = "No repeater found in the text; the stored list is unchanged.";

    if (sub == "import") {
        const int result = list.ParseRepeaterFile(o.positional[1], debug);
        return Stored(list, result, result == -10 ? refused : label.empty() ? "Could not read " + o.positional[1] : label);
    }
    if (sub == "download") {
        if (!UseConfiguredListServers(o.Last("--settings"))) return 1;
        const std::string url = o.Last("--url").empty() ? ProgramListServers().repeatersHttps : o.Last("--url");
        const ListDownload d = DownloadList(1, url, list.directory, "repeater_database.csv");
        for (const DownloadBox& box : d.download.boxes) CliError(box.text);
        if (d.code != kListDownloadOk) {
            CliError(d.message.empty() ? "Download failed. " : d.message);
            return 1;
        }
        return Stored(list, list.ParseRepeaterText(d.bytes.data(), d.bytes.size(), debug), refused);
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
