// Channel CSV commands: export-channels, import-channels.
#include "file_transfer_command.h"
#include "codeplug/channels/channel_csv.h"

namespace {
const char* const kExportUsage = "export-channels FILE OUT.csv [--tp660]";
const char* const kImportUsage = "import-channels FILE IN.csv OUT.rdt [--yes] [--tp660]";

CliRegistration regExport("export-channels", kExportUsage, [](CCommon& common, const CliArgs& args) {
    return RunExportCommand(common, args, kExportUsage, ExportChannels, "channels");
});
CliRegistration regImport("import-channels", kImportUsage, [](CCommon& common, const CliArgs& args) {
    return RunImportCommand(common, args, kImportUsage, ImportChannels, "channels");
});
} // namespace
