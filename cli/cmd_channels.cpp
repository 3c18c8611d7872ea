// Channel CSV commands: export-channels, import-channels.
#include "file_transfer_command.h"
#include "codeplug/io/import_notes.h"
#include "codeplug/channels/channel_csv.h"

namespace {
const char* const kExportUsage = "export-channels FILE OUT.csv [--tp660] [--yes]";
const char* const kImportUsage = "import-channels FILE IN.csv OUT.rdt [--yes] [--tp660]";

CliRegistration regExport("export-channels", kExportUsage, [](CCommon& common, const CliArgs& args) {
    return RunExportCommand(common, args, kExportUsage, ExportChannels, "channels");
});
// The names the import had to change go to stderr, each after the file's name;
// the result line says how many of the file's channels went in and why the rest did not.
CliRegistration regImport("import-channels", kImportUsage, [](CCommon& common, const CliArgs& args) {
    ImportTally tally;
    auto import = [&tally](CCommon& c, const std::string& file) {
        ImportNoteList notes;
        const int n = ImportChannels(c, file, &notes, &tally);
        for (const std::string& line : notes.Lines()) CliError(file + ": " + line);
        return n;
    };
    return RunImportCommand(common, args, kImportUsage, import, "channels", [&tally](int) {
        return tally.offered > 0 ? tally.Summary("Imported", "channel", "channels") : std::string();
    });
});
} // namespace
