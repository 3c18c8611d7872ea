// quillmere-cli talkgroups import FILE | download [--url URL] [--settings FILE] | show [--search TEXT],
// and talkgroups add IN.rdt OUT.rdt (--id N... | --search TEXT) [--group-list NAME]; --dir DIR for the
// folder of the list files.
#include <iostream>
#include "cli_command.h"
#include "file_transfer_command.h"
#include "list_servers.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "online/download.h"
#include "online/list_locations.h"
#include "online/list_text.h"
#include "online/talkgroup_list.h"
#include "online/talkgroups_to_codeplug.h"

namespace {
const char* const kUsage =
    "talkgroups import FILE | download [--url URL] [--settings FILE] | show [--search TEXT] [--dir DIR]\n"
    "  talkgroups add IN.rdt OUT.rdt (--id N... | --search TEXT) [--group-list NAME] [--dir DIR] [--yes]";

int UsageError() { return CliUsage(kUsage); }

// On success, TalkgroupStoredText supplies the whole line that is printed.
int Stored(const CTalkgroupList& list, int result) {
    if (result < 0) {
        CliError(list.lastError.empty() ? "The list was not stored." : list.lastError);
        return 1;
    }
    std::cout << TalkgroupStoredText(list) << std::endl;
    return 0;
}

// The 0-based index of the used group list named `name` (any case), -1 when none.
int FindGroupList(c_codeplug& slot, const std::string& name) {
    if (!HasList(GroupListKind(), slot)) return -1;
    for (int i = 0, n = UsedCount(GroupListKind(), slot); i < n; ++i)
        if (LowerAscii(ReadNameField(slot.views.groupLists[i].b, 16, -1)) == LowerAscii(TrimName(name))) return i;
    return -1;
}

// IDs are resolved first and search hits are appended after them, so chosen keeps the command-line
// ID order. The codeplug is loaded only once the selection is known to be non-empty.
int Add(CCommon& common, const CliArgs& args, CTalkgroupList& list) {
    const CliArgs& o = args;
    const std::vector<std::string> ids = o.AllValues("--id");
    const bool bySearch = !o.AllValues("--search").empty();
    // Exactly one of --id and --search is allowed. With neither, true == true fails; with both,
    // false == false fails. Either way the usage text is printed.
    if (o.positional.size() != 3 || ids.empty() == !bySearch) return UsageError();
    // Talkgroups named by ID need no stored list; a search does.
    if (const std::string damage = list.Damage(); !damage.empty() && bySearch) {
        CliError(damage);
        return 1;
    }
    // Reserving ids.size() entries means push_back never reallocates, so the pointers to elements
    // of unlisted held in chosen stay valid.
    std::vector<t_talkgroup_entry> unlisted;
    unlisted.reserve(ids.size());
    std::vector<const t_talkgroup_entry*> chosen;
    for (const std::string& text : ids) {
        int64_t id = 0;
        // 16777215 is 2^24 - 1, so an ID must fit in 24 bits and be at least 1. For example, "0",
        // "16777216" or "12a" are rejected.
        if (!ParseDecimal(text, id) || id < 1 || id > 16777215) {
            CliError("Not a talkgroup ID: " + text + " (1 .. 16777215)");
            return 1;
        }
        if (const int at = list.Find(int32_t(id)); at >= 0) {
            chosen.push_back(&list.talkgroups[size_t(at)]);
        } else {
            // An ID that is not in the stored list is still added, with an empty name. The message
            // is only a notice; the command continues.
            CliError("Talkgroup " + text + " is not in the talkgroup list; its contact is named TG " + text + ".");
            unlisted.push_back(t_talkgroup_entry{int32_t(id), {}});
            chosen.push_back(&unlisted.back());
        }
    }
    if (bySearch)
        for (int at : FilterTalkgroups(list.talkgroups, o.FlagValue("--search").value_or(""))) chosen.push_back(&list.talkgroups[size_t(at)]);
    // Only a search with no hits can leave this empty, because every accepted ID adds one entry.
    if (chosen.empty()) {
        CliError("No talkgroup matches \"" + o.FlagValue("--search").value_or("") + "\".");
        return 1;
    }
    // LoadIntoSlot0 sets currentSlot to 0, so Current() below is slot 0.
    if (LoadIntoSlot0(common, args, o.positional[1]) != 0) return 1;
    c_codeplug& slot = common.Current();
    TalkgroupAddResult r;
    // Without --group-list the talkgroups become contacts. With it, the index of the matching
    // group list (or -1 when there is none) is passed along with the name.
    if (o.AllValues("--group-list").empty()) {
        r = AddTalkgroupsToContacts(slot, chosen);
    } else {
        const std::string name = o.FlagValue("--group-list").value_or("");
        r = AddTalkgroupsToGroupList(slot, chosen, FindGroupList(slot, name), name);
    }
    // Only these two outcomes fail the command. Every other result is saved and its text printed
    // after the save.
    if (r.noCodeplug || r.noGroupListSpace) {
        CliError(r.Text());
        return 1;
    }
    // The output file is written only after the additions succeed and any replacement has been
    // allowed.
    if (!MayReplace(common, o.positional[2])) return 1;
    if (common.SaveCodeplugFile(0, o.positional[2]) != 0) return 1;
    std::cout << r.Text() << std::endl;
    return 0;
}

int RunTalkgroups(CCommon& common, const CliArgs& args) {
    const CliArgs& o = args;
    const std::string sub = o.positional.empty() ? std::string() : o.positional[0];
    if (sub != "import" && sub != "download" && sub != "show" && sub != "add") return UsageError();
    // The add subcommand checks its own positional count inside Add. Of the others, import needs 2
    // positionals and download and show need 1.
    if (sub != "add" && o.positional.size() != (sub == "import" ? 2u : 1u)) return UsageError();
    CTalkgroupList list;
    // An empty --dir value falls back to the default list folder.
    list.directory = o.FlagValue("--dir").value_or("").empty() ? ListDirectory() : o.FlagValue("--dir").value_or("");
    std::string folderError;
    if (!MakeListDirectory(list.directory, &folderError)) {
        CliError(folderError);
        return 1;
    }
    // The stored list is loaded for every subcommand, and its result is not checked here. Damage
    // is checked later, only by show and by add with --search.
    list.Load();

    if (sub == "add") return Add(common, args, list);
    if (sub == "import") return Stored(list, list.ParseTalkgroupFile(o.positional[1]));
    if (sub == "download") {
        if (!UseConfiguredListServers(o.FlagValue("--settings").value_or(""))) return 1;
        const std::string url = o.FlagValue("--url").value_or("").empty() ? ProgramListServers().talkgroups : o.FlagValue("--url").value_or("");
        DownloadOptions options;
        // The download is capped at kMaxTalkgroupText bytes.
        options.maxBytes = int64_t(kMaxTalkgroupText);
        ListDownload d = DownloadList(1, url, list.directory, "talkgroups.json", {}, options);
        for (const std::string& notice : DownloadNotices(d)) CliError(notice);
        if (d.code != kListDownloadOk) {
            CliError(d.message.empty() ? "Download failed. " : d.message);
            return 1;
        }
        if (Stored(list, list.ParseTalkgroupText(d.bytes.data(), d.bytes.size())) != 0) return 1;
        // When the parsed text was not JSON, the saved copy goes to talkgroups.csv in the list
        // folder.
        if (!list.lastJson) d.copyPath = list.directory + "/talkgroups.csv";
        if (SaveDownloadCopy(d) != kListDownloadOk) {
            CliError(d.message);
            return 1;
        }
        return 0;
    }
    // A damaged list file is not shown as an empty list.
    if (const std::string damage = list.Damage(); !damage.empty()) {
        CliError(damage);
        return 1;
    }
    // Each matching talkgroup prints its ID and name, separated by a tab.
    for (int at : FilterTalkgroups(list.talkgroups, o.FlagValue("--search").value_or(""))) {
        const t_talkgroup_entry& e = list.talkgroups[size_t(at)];
        std::cout << e.dmrId << "\t" << EntryText(e.name) << "\n";
    }
    std::cout.flush();
    return 0;
}

// --yes and --tp660 are accepted only by add, the one subcommand that loads and saves a codeplug.
CliRegistration reg("talkgroups", kUsage,
                    {{"import", {"--dir="}},
                     {"download", {"--url=", "--settings=", "--dir="}},
                     {"show", {"--search=", "--dir="}},
                     {"add", {"--id=", "--search=", "--group-list=", "--dir=", "--yes", "--tp660"}}},
                    RunTalkgroups);
} // namespace
