#pragma once
#include <string>
#include <vector>

// The GUI's command line: the codeplug files to open, or --help / --version.
struct t_command_line {
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
    std::string error;   // an unknown option; the usage follows it
};

// The arguments without the program name. Qt's own options (-platform,
// -style ...) are taken out by the application object first.
t_command_line ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineHelp();
// "quillmere 0.1.0"
std::string VersionLine(const std::string& program);
