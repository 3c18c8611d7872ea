// Channel CSV commands: export-channels, import-channels.
#include "file_transfer_command.h"
#include "codeplug/import_notes.h"
#include "codeplug/channels/channel_csv.h"

namespace {
const char* const kExportUsage = "export-channels FILE OUT.csv [--tp660] [--yes]";
const char* const kImportUsage = "import-channels FILE IN.csv OUT.rdt [--yes] [--tp660]";

CliRegistration regExport("export-channels", kExportUsage, [](CCommon& common, const CliArgs& args) {
    return RunExportCommand(common, args, kExportUsage, ExportChannels, "channels");
});
// The names the import had to change go to stderr, each after the file's name.
CliRegistration regImport("import-channels", kImportUsage, [](CCommon& common, const CliArgs& args) {
    auto import = [](CCommon& c, const std::string& file) {
        ImportNoteList notes;
        const int n = ImportChannels(c, file, &notes);
        for (const std::string& line : notes.Lines()) CliError(file + ": " + line);
        return n;
    };
    return RunImportCommand(common, args, kImportUsage, import, "channels");
});
} // namespace
