// quillmere-cli: scripting front end over the same libraries as the GUI.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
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
// Options followed by a value of their own, whichever command takes them.
const std::set<std::string, std::less<>> kOptionsWithValue = {"--onto", "--wait",   "--device", "--country",
                                                              "--dir",  "--url",    "--search", "--settings",
                                                              "--band"};

void PrintUsage(std::ostream& out) {
    out << "usage: quillmere-cli COMMAND [ARG...]\n       quillmere-cli --help | --version\n\ncommands:\n";
    for (auto& [name, entry] : Registry()) out << "  " << entry.usage << "\n";
}
int Usage() {
    PrintUsage(std::cerr);
    return 1;
}

bool IsOption(const std::string& a) { return a.size() > 2 && a.rfind("--", 0) == 0; }

// Sorts the arguments after the command into options and names. False, having
// said so, when an option that takes a value has none.
bool ParseArguments(int argc, char** argv, CliArgs& args) {
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        args.raw.push_back(a);
        const size_t equals = a.find('=');
        const std::string name = a.substr(0, equals);
        if (a == "--yes") args.yes = true;
        else if (a == "--tp660") args.tp660 = true;
        else if (kOptionsWithValue.contains(name)) {
            std::string value;
            if (equals != std::string::npos) value = a.substr(equals + 1);
            else if (i + 1 < argc && !IsOption(argv[i + 1])) args.raw.push_back(value = argv[++i]);
            if (value.empty()) {
                CliError("The option " + name + " needs a value.");
                return false;
            }
            args.values.emplace_back(name, value);
        } else if (IsOption(a)) args.flags.push_back(a);
        else args.positional.push_back(a);
    }
    return true;
}

// Test hook: QM_CLI_TEST_FAULT=bad_alloc (or any other text, a runtime
// error) makes the command fail at its start as a real fault would, so the
// tests can see how such a fault ends.
void InjectTestFault() {
    const char* fault = std::getenv("QM_CLI_TEST_FAULT");
    if (!fault) return;
    if (std::string(fault) == "bad_alloc") throw std::bad_alloc();
    throw std::runtime_error(fault);
}

int Run(int argc, char** argv) {
    InjectTestFault();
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
    if (!ParseArguments(argc, argv, args)) {
        CliError("usage: quillmere-cli " + it->second.usage);
        return 1;
    }
    CScriptedUserInterface ui(args.yes);
    ui.echo = EchoToStderr;
    CCommon common(&ui);
    return it->second.handler(common, args);
}
} // namespace

bool CliArgs::HasFlag(const std::string& f) const {
    for (auto& x : flags) if (x == f) return true;
    return false;
}

std::optional<std::string> CliArgs::FlagValue(const std::string& name) const {
    std::optional<std::string> last;
    for (const auto& [option, value] : values)
        if (option == name) last = value;
    return last;
}

bool CliArgs::HasOtherOptions(std::initializer_list<std::string_view> known) const {
    auto isKnown = [&](std::string_view name) {
        for (std::string_view k : known)
            if (k == name) return true;
        return false;
    };
    for (const auto& f : flags)
        if (!isKnown(f)) return true;
    for (const auto& [option, value] : values)
        if (!isKnown(option)) return true;
    return false;
}

CliRegistration::CliRegistration(const std::string& name, const std::string& usage, CliHandler handler) {
    Registry()[name] = Entry{usage, std::move(handler)};
}

void CliError(const std::string& text) { EchoToStderr(text); }

// Whatever goes wrong ends the command with a message and exit status 1,
// never with an abort: out of memory included.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("error: not enough memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    } catch (...) {
        std::fputs("error: unexpected failure\n", stderr);
    }
    return 1;
}
