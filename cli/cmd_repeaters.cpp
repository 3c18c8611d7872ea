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
#include "codeplug/io/counted_words.h"

namespace {
const char* const kUsage =
    "repeaters import FILE.csv | download [--url URL] [--settings FILE] | show [--country NAME] [--search TEXT] [--debug] [--dir DIR]";

// "Stored N repeaters"; a debug log that was asked for and could not be
// written fails the command all the same.
int Stored(const CRepeaterList& list, int result) {
    // A negative result means nothing was stored. The debug log error, if any, is printed after
    // the main error.
    if (result < 0) {
        CliError(list.lastError.empty() ? "The list was not stored." : list.lastError);
        if (!list.debugLogError.empty()) CliError(list.debugLogError);
        return 1;
    }
    // This is the number of repeaters now held in the list. The debug log check comes after it, so
    // the count is printed even when the command then fails.
    std::cout << "Stored " << Counted(static_cast<long long>(list.repeaters.size()), "repeater") << std::endl;
    if (!list.debugLogError.empty()) {
        CliError(list.debugLogError);
        return 1;
    }
    return 0;
}

// The import subcommand reads FILE.csv from positional[1], while download and show take no further
// positionals. Every subcommand first makes sure the list folder exists.
int RunRepeaters(CCommon& common, const CliArgs& args) {
    const std::string sub = args.positional.empty() ? std::string() : args.positional[0];
    // For example, "repeaters import a.csv" has 2 positionals and "repeaters show" has 1. Any
    // other count, or an unknown subcommand, prints the usage text.
    const size_t wanted = sub == "import" ? 2 : 1;
    if ((sub != "import" && sub != "download" && sub != "show") || args.positional.size() != wanted)
        return CliUsage(kUsage);
    CRepeaterList list;
    list.directory = args.FlagValue("--dir").value_or(ListDirectory());
    // The program's decimal sign is handed to the list, and show passes it again to
    // RepeaterColumnText.
    list.decimalSign = common.decimalSign;
    std::string folderError;
    if (!MakeListDirectory(list.directory, &folderError)) {
        CliError(folderError);
        return 1;
    }
    const bool debug = args.HasFlag("--debug");

    if (sub == "import") return Stored(list, list.ParseRepeaterFile(args.positional[1], debug));
    if (sub == "download") {
        if (!UseConfiguredListServers(args.FlagValue("--settings").value_or(""))) return 1;
        // --url overrides the configured HTTPS repeater server.
        const std::string url = args.FlagValue("--url").value_or(ProgramListServers().repeatersHttps);
        ListDownload d = DownloadList(1, url, list.directory, "repeater_database.csv");
        for (const std::string& notice : DownloadNotices(d)) CliError(notice);
        if (d.code != kListDownloadOk) {
            CliError(d.message.empty() ? "Download failed. " : d.message);
            return 1;
        }
        const int result = list.ParseRepeaterText(d.bytes.data(), d.bytes.size(), debug);
        // A result of -6 bypasses the download-refused wording and reaches Stored. Stored still
        // reports it as not stored and returns 1, using lastError as it stands.
        if (result < 0 && result != -6) {
            CliError(DownloadRefusedText(list.lastError));
            if (!list.debugLogError.empty()) CliError(list.debugLogError);
            return 1;
        }
        if (Stored(list, result) != 0) return 1;
        // The downloaded bytes are saved as a copy only after the parsed list has been stored.
        if (SaveDownloadCopy(d) != kListDownloadOk) {
            CliError(d.message);
            return 1;
        }
        return 0;
    }
    // A damaged list file is not shown as an empty list.
    const int loaded = list.LoadRepeaterDatabase();
    // A result of -1 falls through and prints whatever the list holds. Only values below -1 count
    // as damage.
    if (loaded < -1) {
        CliError(list.Path() + " is damaged: " + ListFileErrorText(loaded) + ".");
        return 1;
    }
    const ListFilter filter = ListFilter::From(args.FlagValue("--country").value_or(""), args.FlagValue("--search").value_or(""));
    // Each matching repeater prints one line. Its columns follow the kRepeaterColumns order, each
    // is trimmed of blanks, and they are joined by tabs with no leading or trailing tab.
    for (const auto& e : list.repeaters) {
        if (!RepeaterMatches(e, filter)) continue;
        std::string line;
        for (size_t c = 0; c < kRepeaterColumns.size(); ++c)
            line += (c ? "\t" : "") + TrimBlanks(RepeaterColumnText(e, int(c), common.decimalSign));
        std::cout << line << "\n";
    }
    return 0;
}

// The option lists are per subcommand: --debug is accepted only by import and download, and
// --country and --search only by show.
CliRegistration reg("repeaters", kUsage,
                    {{"import", {"--debug", "--dir="}},
                     {"download", {"--url=", "--settings=", "--debug", "--dir="}},
                     {"show", {"--country=", "--search=", "--dir="}}},
                    RunRepeaters);
} // namespace
