// quillmere-cli area IN.rdt OUT.rdt: the repeaters of an area (--country, --state, --city, --search)
// become channels, zones and, with --scan-lists, scan lists.
#include <iostream>
#include "cli_command.h"
#include "file_transfer_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "online/area_channels.h"
#include "online/database_file.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/list_text.h"
#include "online/repeater_database.h"

namespace {
const char* const kUsage =
    "area IN.rdt OUT.rdt [--country C] [--state S] [--city X] [--search TEXT] [--zone-by city|state|one] "
    "[--slots both|one] [--contact NAME] [--group-list NAME] [--scan-lists] [--dir DIR] [--yes]";

// The usage text is printed to stderr, and the caller receives kCliUsageExit.
int UsageError() { return CliUsage(kUsage); }

// Both sides are trimmed and ASCII-lowercased before comparing, so " Munich" matches "munich ".
bool SameText(const std::string& field, const std::string& wanted) {
    return LowerAscii(TrimBlanks(field)) == LowerAscii(TrimBlanks(wanted));
}

// The 1-based number of the used record of `kind` named `name` (any case); 0 when none.
int FindByName(c_codeplug& slot, const RecordListKind& kind, const std::string& name) {
    if (!HasList(kind, slot)) return 0;
    for (int i = 0, n = UsedCount(kind, slot); i < n; ++i)
        if (SameText(ReadNameField(RecordAt(kind, slot, i) + kind.nameOffset, kind.nameUnits, -1), name)) return i + 1;
    return 0;
}

int RunArea(CCommon& common, const CliArgs& args) {
    const CliArgs& o = args;
    // An empty --zone-by or --slots means the option was not given. Any other value outside the
    // listed words is a usage error.
    const std::string zoneBy = o.FlagValue("--zone-by").value_or(""), slots = o.FlagValue("--slots").value_or("");
    if (o.positional.size() != 2 || (!zoneBy.empty() && zoneBy != "city" && zoneBy != "state" && zoneBy != "one") ||
        (!slots.empty() && slots != "both" && slots != "one"))
        return UsageError();

    CRepeaterList list;
    // An empty --dir falls back to ListDirectory().
    list.directory = o.FlagValue("--dir").value_or("").empty() ? ListDirectory() : o.FlagValue("--dir").value_or("");
    const int loaded = list.LoadRepeaterDatabase();
    // A result of -1, or 0 with no repeaters, means there is no list. Any other negative result
    // marks a damaged file and is described by ListFileErrorText.
    if (loaded == -1 || (loaded == 0 && list.repeaters.empty())) {
        CliError("No repeater list in " + list.directory + " (quillmere-cli repeaters download or import makes one).");
        return 1;
    }
    if (loaded < 0) {
        CliError(list.Path() + " is damaged: " + ListFileErrorText(loaded) + ".");
        return 1;
    }
    const ListFilter search = ListFilter::From("", o.FlagValue("--search").value_or(""));
    std::vector<const t_repeater_database_file_entry*> chosen;
    // Every given filter must match; an empty --country, --state or --city is skipped. Filtering
    // happens before the codeplug is loaded, so no file is read when nothing matches.
    for (const t_repeater_database_file_entry& r : list.repeaters) {
        if (!o.FlagValue("--country").value_or("").empty() && !SameText(EntryText(r.country), o.FlagValue("--country").value_or(""))) continue;
        if (!o.FlagValue("--state").value_or("").empty() && !SameText(EntryText(r.state), o.FlagValue("--state").value_or(""))) continue;
        if (!o.FlagValue("--city").value_or("").empty() && !SameText(EntryText(r.city), o.FlagValue("--city").value_or(""))) continue;
        if (!RepeaterMatches(r, search)) continue;
        chosen.push_back(&r);
    }
    if (chosen.empty()) {
        CliError("No repeater of the list matches.");
        return 1;
    }

    // Contacts and group lists can only be looked up by name once the codeplug is in slot 0.
    if (LoadIntoSlot0(common, args, o.positional[0]) != 0) return 1;
    c_codeplug& slot = common.Current();
    AreaOptions options;
    // When --zone-by is missing it defaults to City, and a channel per slot is made unless --slots
    // one was given.
    options.zoneBy = zoneBy == "state" ? AreaZoneBy::State : zoneBy == "one" ? AreaZoneBy::One : AreaZoneBy::City;
    options.channelPerSlot = slots != "one";
    options.scanLists = o.HasFlag("--scan-lists");
    // FindByName returns 0 when no contact has that name, and the same 0 left in options.contact
    // is what the condition tests.
    if (!o.FlagValue("--contact").value_or("").empty() && !(options.contact = FindByName(slot, ContactListKind(), o.FlagValue("--contact").value_or("")))) {
        CliError("No contact is named \"" + o.FlagValue("--contact").value_or("") + "\".");
        return 1;
    }
    if (!o.FlagValue("--group-list").value_or("").empty() &&
        !(options.groupList = FindByName(slot, GroupListKind(), o.FlagValue("--group-list").value_or("")))) {
        CliError("No RX group list is named \"" + o.FlagValue("--group-list").value_or("") + "\".");
        return 1;
    }
    // A report with noCodeplug set is printed as an error and nothing is saved. Otherwise
    // MayReplace decides whether the output file may be written.
    const AreaReport report = AddChannelsForArea(slot, chosen, options);
    if (report.noCodeplug) {
        CliError(report.Text());
        return 1;
    }
    if (!MayReplace(common, o.positional[1])) return 1;
    if (common.SaveCodeplugFile(0, o.positional[1]) != 0) return 1;
    std::cout << report.Text() << std::endl;
    return 0;
}

// Entries ending in "=" take a value, and the rest are plain flags.
CliRegistration reg("area", kUsage,
                    {"--country=", "--state=", "--city=", "--search=", "--zone-by=", "--slots=", "--contact=",
                     "--group-list=", "--scan-lists", "--dir=", "--yes", "--tp660"},
                    RunArea);
} // namespace
