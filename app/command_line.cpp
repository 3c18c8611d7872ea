/*
 * Sorts the GUI's arguments into codeplug files and the help and version flags, and supplies the
 * usage and version texts.
 */
#include "command_line.h"

t_command_line ParseCommandLine(const std::vector<std::string>& arguments) {
    t_command_line line;
    bool onlyFiles = false;
    for (const std::string& a : arguments) {
        // An empty argument, one not starting with '-', a lone '-', or anything after '--' is a
        // file; only the first unknown option becomes the error.
        if (onlyFiles || a.empty() || a[0] != '-' || a == "-") line.files.push_back(a);
        else if (a == "--") onlyFiles = true;
        else if (a == "-h" || a == "--help") line.help = true;
        else if (a == "-v" || a == "--version") line.version = true;
        else if (line.error.empty()) line.error = "unknown option: " + a;
    }
    return line;
}

std::string CommandLineHelp() {
    return "usage: quillmere [FILE.rdt...]\n"
           "\n"
           "Editor for the codeplugs of TYT DMR radios.\n"
           "\n"
           "  FILE.rdt       codeplug files to open, one into each free slot\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n";
}

std::string VersionLine(const std::string& program) { return program + " " + QM_VERSION; }
