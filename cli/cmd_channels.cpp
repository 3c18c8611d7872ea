// Channel CSV commands: export-channels, import-channels.
#include <iostream>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "editors/channels/channel_csv.h"

namespace {

int LoadInto0(CCommon& common, const CliArgs& args, const std::string& file) {
    common.currentSlot = 0;
    const int rc = common.LoadCodeplugFile(0, file, true, args.tp660);
    if (rc == -2) CliError("File not found: " + file);
    return rc;
}

int RunExportChannels(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 2) {
        CliError("usage: quillmere-cli export-channels FILE OUT.csv [--tp660]");
        return 1;
    }
    if (LoadInto0(common, args, args.positional[0]) != 0) return 1;
    const int n = ExportChannels(common, args.positional[1]);
    if (n < 1) {
        CliError("Failed to export channels too .. \n\n" + args.positional[1]);
        return 1;
    }
    std::cout << "Exported " << n << " channels" << std::endl;
    return 0;
}

int RunImportChannels(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 3) {
        CliError("usage: quillmere-cli import-channels FILE IN.csv OUT.rdt [--yes] [--tp660]");
        return 1;
    }
    if (LoadInto0(common, args, args.positional[0]) != 0) return 1;
    const int n = ImportChannels(common, args.positional[1]);
    if (n < 1) {
        CliError("Failed to import channels from .. \n\n" + args.positional[1]);
        return 1;
    }
    if (common.SaveCodeplugFile(0, args.positional[2]) != 0) return 1;
    std::cout << "Imported " << n << " channels" << std::endl;
    return 0;
}

CliRegistration regExport("export-channels", "export-channels FILE OUT.csv [--tp660]", RunExportChannels);
CliRegistration regImport("import-channels", "import-channels FILE IN.csv OUT.rdt [--yes] [--tp660]", RunImportChannels);
} // namespace
