#pragma once
// The shape every file export and import command shares: load FILE into
// slot 0, run the subsystem's export or import, report "Exported N <what>"
// or "Imported N <what>" (an import saves the result as a codeplug save does).
#include <functional>
#include <iostream>
#include <string>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "replace_question.h"

// The export or import function of a subsystem: a count, or below 1 on failure.
using FileTransfer = std::function<int(CCommon& common, const std::string& fileName)>;

inline int LoadIntoSlot0(CCommon& common, const CliArgs& args, const std::string& file) {
    common.currentSlot = 0;
    const int rc = common.LoadCodeplugFile(0, file, true, args.tp660);
    if (rc == -2) CliError("File not found: " + file);
    return rc;
}

// FILE OUT
inline int RunExportCommand(CCommon& common, const CliArgs& args, const std::string& usage, const FileTransfer& run,
                            const std::string& what) {
    if (args.positional.size() != 2 || args.HasOtherOptions()) {
        return CliUsage(usage);
    }
    if (LoadIntoSlot0(common, args, args.positional[0]) != 0) return 1;
    if (!MayReplace(common, args.positional[1])) return 1;
    const int n = run(common, args.positional[1]);
    if (n < 1) {
        CliError("Failed to export " + what + " too .. \n\n" + args.positional[1]);
        return 1;
    }
    std::cout << "Exported " << Counted(n, SingularOf(what), what) << std::endl;
    return 0;
}

// The line an import prints for `n` imported records, saying how many of how
// many went in and why the rest did not; "Imported N <what>" when not given.
// After a failed import it follows the failure when it is not empty.
using ImportResultLine = std::function<std::string(int n)>;

// FILE IN OUT.rdt
inline int RunImportCommand(CCommon& common, const CliArgs& args, const std::string& usage, const FileTransfer& run,
                            const std::string& what, const ImportResultLine& resultLine = {}) {
    if (args.positional.size() != 3 || args.HasOtherOptions()) {
        return CliUsage(usage);
    }
    if (LoadIntoSlot0(common, args, args.positional[0]) != 0) return 1;
    const int n = run(common, args.positional[1]);
    if (n < 1) {
        CliError("Failed to import " + what + " from .. \n\n" + args.positional[1]);
        if (const std::string why = resultLine ? resultLine(n) : std::string(); !why.empty()) CliError(why);
        return 1;
    }
    if (!MayReplace(common, args.positional[2])) return 1;
    if (common.SaveCodeplugFile(0, args.positional[2]) != 0) return 1;
    std::cout << (resultLine ? resultLine(n) : "Imported " + Counted(n, SingularOf(what), what)) << std::endl;
    return 0;
}
