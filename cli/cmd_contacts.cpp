// Contact file commands: export-contacts, import-contacts.
#include "file_transfer_command.h"
#include "editors/contacts/contact_files.h"

namespace {
const char* const kExportUsage = "export-contacts FILE OUT.txt|OUT.csv [--tp660]";
const char* const kImportUsage = "import-contacts FILE IN.txt|IN.csv OUT.rdt [--yes] [--tp660]";

CliRegistration regExport("export-contacts", kExportUsage, [](CCommon& common, const CliArgs& args) {
    return RunExportCommand(common, args, kExportUsage, ExportContacts, "contacts");
});
CliRegistration regImport("import-contacts", kImportUsage, [](CCommon& common, const CliArgs& args) {
    return RunImportCommand(common, args, kImportUsage, ImportContacts, "contacts");
});
} // namespace
