// Contact file commands: export-contacts, import-contacts.
#include <iostream>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "editors/contacts/contact_files.h"

namespace {

int LoadInto0(CCommon& common, const CliArgs& args, const std::string& file) {
    common.currentSlot = 0;
    const int rc = common.LoadCodeplugFile(0, file, true, args.tp660);
    if (rc == -2) CliError("File not found: " + file);
    return rc;
}

int RunExportContacts(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 2 || !args.flags.empty()) {
        CliError("usage: quillmere-cli export-contacts FILE OUT.txt|OUT.csv [--tp660]");
        return 1;
    }
    if (LoadInto0(common, args, args.positional[0]) != 0) return 1;
    const int n = ExportContacts(common, args.positional[1]);
    if (n < 1) {
        CliError("Failed to export contacts too .. \n\n" + args.positional[1]);
        return 1;
    }
    std::cout << "Exported " << n << " contacts" << std::endl;
    return 0;
}

int RunImportContacts(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 3 || !args.flags.empty()) {
        CliError("usage: quillmere-cli import-contacts FILE IN.txt|IN.csv OUT.rdt [--yes] [--tp660]");
        return 1;
    }
    if (LoadInto0(common, args, args.positional[0]) != 0) return 1;
    const int n = ImportContacts(common, args.positional[1]);
    if (n < 1) {
        CliError("Failed to import contacts from .. \n\n" + args.positional[1]);
        return 1;
    }
    if (common.SaveCodeplugFile(0, args.positional[2]) != 0) return 1;
    std::cout << "Imported " << n << " contacts" << std::endl;
    return 0;
}

CliRegistration regExport("export-contacts", "export-contacts FILE OUT.txt|OUT.csv [--tp660]", RunExportContacts);
CliRegistration regImport("import-contacts", "import-contacts FILE IN.txt|IN.csv OUT.rdt [--yes] [--tp660]",
                          RunImportContacts);
} // namespace
