// list FILE KIND: one tab-separated line per used record of a list.
#include <iostream>
#include <map>
#include "cli_command.h"
#include "list_registry.h"
#include "codeplug/codeplug.h"

namespace {
// Function-local static, so ListerRegistration objects in other source files can register during
// static initialization without depending on the order in which files are initialized. Because a
// std::map keeps its keys sorted, the kinds are listed alphabetically.
std::map<std::string, Lister>& Listers() {
    static std::map<std::string, Lister> listers;
    return listers;
}

// Joins the registered kinds with ", " in map order, e.g. "channels, contacts". Returns an empty
// string when no lister is registered.
std::string KindNames() {
    std::string names;
    for (auto& [kind, lister] : Listers()) names += (names.empty() ? "" : ", ") + kind;
    return names;
}

int RunList(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 2 || args.HasOtherOptions()) {
        return CliUsage("list FILE KIND [--tp660]  (KIND: " + KindNames() + ")");
    }
    // KIND is positional[1] and must match a registered name exactly, including case.
    auto it = Listers().find(args.positional[1]);
    if (it == Listers().end()) {
        CliError("Unknown kind " + args.positional[1] + " (known: " + KindNames() + ")");
        return 1;
    }
    const std::string& file = args.positional[0];
    // Only -2 gets its own message here. Any other nonzero code just returns 1.
    const int rc = common.LoadCodeplugFile(0, file, true, args.tp660);
    if (rc == -2) CliError("File not found: " + file);
    if (rc != 0) return 1;
    it->second(common.slotList[0], std::cout);
    return 0;
}

CliRegistration reg("list", "list FILE KIND [--tp660]", {"--tp660"}, RunList);
} // namespace

// Registering a kind a second time replaces the earlier lister.
ListerRegistration::ListerRegistration(const std::string& kind, Lister lister) {
    Listers()[kind] = std::move(lister);
}
