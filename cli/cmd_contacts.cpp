// Contact file commands: export-contacts, import-contacts.
#include <algorithm>
#include "file_transfer_command.h"
#include "codeplug/contacts/contact_files.h"

namespace {
const char* const kExportUsage = "export-contacts FILE OUT.txt|OUT.csv [--tp660] [--yes]";
const char* const kImportUsage = "import-contacts FILE IN.txt|IN.csv OUT.rdt [--yes] [--tp660]";

CliRegistration regExport("export-contacts", kExportUsage, [](CCommon& common, const CliArgs& args) {
    return RunExportCommand(common, args, kExportUsage, ExportContacts, "contacts");
});
// What the import left out goes to stderr, each line after the file's name;
// the result line says how many did not fit.
CliRegistration regImport("import-contacts", kImportUsage, [](CCommon& common, const CliArgs& args) {
    ContactImportNotes notes;
    auto import = [&notes](CCommon& c, const std::string& file) {
        const int n = ImportContacts(c, file, &notes);
        for (const std::string& line : notes.Lines()) CliError(file + ": " + line);
        return n;
    };
    return RunImportCommand(common, args, kImportUsage, import, "contacts", [&notes](int n) {
        return notes.Tally(std::max(n, 0)).offered > 0 ? notes.ResultLine(std::max(n, 0)) : std::string();
    });
});
} // namespace
