// quillmere-cli: scripting front end over the same libraries as the GUI.
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"

namespace {
struct Entry { std::string usage; CliHandler handler; };
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> registry;
    return registry;
}
void EchoToStderr(const std::string& text) { std::cerr << text << std::endl; }
// Flags followed by a value of their own.
const std::set<std::string> kFlagsWithValue = {"--wait"};

void PrintUsage(std::ostream& out) {
    out << "usage: quillmere-cli COMMAND [ARG...]\n       quillmere-cli --help | --version\n\ncommands:\n";
    for (auto& [name, entry] : Registry()) out << "  " << entry.usage << "\n";
}
int Usage() {
    PrintUsage(std::cerr);
    return 1;
}
} // namespace

bool CliArgs::HasFlag(const std::string& f) const {
    for (auto& x : flags) if (x == f) return true;
    return false;
}

std::optional<std::string> CliArgs::FlagValue(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

CliRegistration::CliRegistration(const std::string& name, const std::string& usage, CliHandler handler) {
    Registry()[name] = Entry{usage, std::move(handler)};
}

void CliError(const std::string& text) { EchoToStderr(text); }

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "--version" || command == "-v") {
        std::cout << "quillmere-cli " << QM_VERSION << "\n";
        return 0;
    }
    if (command == "--help" || command == "-h") {
        PrintUsage(std::cout);
        return 0;
    }
    auto it = Registry().find(command);
    if (it == Registry().end()) return Usage();

    CliArgs args;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        args.raw.push_back(a);
        const size_t equals = a.find('=');
        const std::string name = a.substr(0, equals);
        if (a == "--yes") args.yes = true;
        else if (a == "--tp660") args.tp660 = true;
        else if (kFlagsWithValue.contains(name))
            args.values[name] = equals != std::string::npos ? a.substr(equals + 1) : i + 1 < argc ? argv[++i] : "";
        else if (a.rfind("--", 0) == 0 && a.size() > 2) args.flags.push_back(a);
        else args.positional.push_back(a);
    }
    CScriptedUserInterface ui(args.yes);
    ui.echo = EchoToStderr;
    CCommon common(&ui);
    return it->second.handler(common, args);
}
