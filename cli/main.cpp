// quillmere-cli: scripting front end over the same libraries as the GUI.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
struct Entry {
    std::string usage;
    CliHandler handler;
    // Options by sub-command; "" holds those of a command without sub-commands.
    std::map<std::string, CliOptionList> options;
};
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> registry;
    return registry;
}
void EchoToStderr(const std::string& text) { std::cerr << text << std::endl; }

void PrintUsage(std::ostream& out) {
    out << "usage: quillmere-cli COMMAND [ARG...]\n       quillmere-cli --help | --version\n\ncommands:\n";
    for (auto& [name, entry] : Registry()) out << "  " << entry.usage << "\n";
}
int Usage() {
    PrintUsage(std::cerr);
    return kCliUsageExit;
}

bool IsOption(const std::string& a) { return a.size() > 2 && a.rfind("--", 0) == 0; }

bool Lists(const CliOptionList& list, const std::string& option) {
    for (const std::string& o : list)
        if (o == option) return true;
    return false;
}

// Sorts the arguments after the command into options and names, with the
// options of every sub-command: which of them the named sub-command takes is
// checked afterwards. False, having said why, for an option the command
// does not know or one whose value is missing.
bool ParseArguments(int argc, char** argv, const Entry& entry, CliArgs& args) {
    CliOptionList known;
    for (const auto& [sub, list] : entry.options) known.insert(known.end(), list.begin(), list.end());
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (!IsOption(a)) {
            args.positional.push_back(a);
            continue;
        }
        const size_t equals = a.find('=');
        const std::string name = a.substr(0, equals);
        if (Lists(known, name + "=")) {
            std::string value;
            if (equals != std::string::npos) value = a.substr(equals + 1);
            else if (i + 1 < argc && !IsOption(argv[i + 1])) value = argv[++i];
            if (value.empty()) {
                CliError("The option " + name + " needs a value.");
                return false;
            }
            args.values.emplace_back(name, value);
        } else if (equals == std::string::npos && Lists(known, a)) {
            if (a == "--yes") args.yes = true;
            else if (a == "--tp660") args.tp660 = true;
            else args.flags.push_back(a);
        } else {
            CliError(Lists(known, name) ? "The option " + name + " takes no value."
                                        : "Unknown option " + (equals == std::string::npos ? a : name) + ".");
            return false;
        }
    }
    // A sub-command takes only its own options.
    if (entry.options.contains("")) return true;
    const std::string sub = args.positional.empty() ? std::string() : args.positional.front();
    const auto own = entry.options.find(sub);
    const auto refuse = [&](const std::string& option) {
        CliError("The option " + option + " does not belong to " +
                 (own == entry.options.end() ? "this command" : "\"" + sub + "\"") + ".");
        return false;
    };
    const CliOptionList none;
    const CliOptionList& allowed = own == entry.options.end() ? none : own->second;
    if (args.yes && !Lists(allowed, "--yes")) return refuse("--yes");
    if (args.tp660 && !Lists(allowed, "--tp660")) return refuse("--tp660");
    for (const std::string& f : args.flags)
        if (!Lists(allowed, f)) return refuse(f);
    for (const auto& [option, value] : args.values)
        if (!Lists(allowed, option + "=")) return refuse(option);
    return true;
}

#ifdef QM_CLI_TEST_HOOKS
// In the tool's test build, QM_CLI_TEST_FAULT=bad_alloc (or any other text,
// a runtime error) makes the command fail at its start as a real fault would,
// so the tests can see how such a fault ends.
void InjectTestFault() {
    const char* fault = std::getenv("QM_CLI_TEST_FAULT");
    if (!fault) return;
    if (std::string(fault) == "bad_alloc") throw std::bad_alloc();
    throw std::runtime_error(fault);
}
#endif

int Run(int argc, char** argv) {
#ifdef QM_CLI_TEST_HOOKS
    InjectTestFault();
#endif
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
    if (it == Registry().end()) {
        CliError("Unknown command " + command + ".");
        return Usage();
    }
    CliArgs args;
    if (!ParseArguments(argc, argv, it->second, args)) return CliUsage(it->second.usage);
    CScriptedUserInterface ui(args.yes);
    ui.echo = EchoToStderr;
    CCommon common(&ui);
    return it->second.handler(common, args);
}

// What a command printed must have reached its reader: output that could
// not be written (a full disk, a closed pipe) fails the command.
int OutputChecked(int status) {
    errno = 0;
    std::cout.flush();
    int err = errno;
    bool failed = std::cout.fail();
    if (std::fflush(stdout) != 0) {
        failed = true;
        if (!err) err = errno;
    }
    if (!failed && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "error: the output could not be written%s%s\n", err ? ": " : "", err ? std::strerror(err) : "");
    return status == 0 ? 1 : status;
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

std::vector<std::string> CliArgs::AllValues(const std::string& name) const {
    std::vector<std::string> all;
    for (const auto& [option, value] : values)
        if (option == name) all.push_back(value);
    return all;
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

CliRegistration::CliRegistration(const std::string& name, const std::string& usage, CliOptionList options,
                                 CliHandler handler) {
    Registry()[name] = Entry{usage, std::move(handler), {{"", std::move(options)}}};
}

CliRegistration::CliRegistration(const std::string& name, const std::string& usage,
                                 std::map<std::string, CliOptionList> optionsBySubcommand, CliHandler handler) {
    optionsBySubcommand.erase("");
    Registry()[name] = Entry{usage, std::move(handler), std::move(optionsBySubcommand)};
}

CliRegistration::CliRegistration(const std::string& name, const std::string& usage, CliHandler handler)
    : CliRegistration(name, usage, CliOptionList{"--yes", "--tp660"}, std::move(handler)) {}

void CliError(const std::string& text) { EchoToStderr(text); }

int CliUsage(const std::string& usage) {
    CliError("usage: quillmere-cli " + usage);
    return kCliUsageExit;
}

// Whatever goes wrong ends the command with a message and exit status 1,
// never with an abort: out of memory included.
int main(int argc, char** argv) {
    try {
        return OutputChecked(Run(argc, argv));
    } catch (const std::bad_alloc&) {
        std::fputs("error: not enough memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
    } catch (...) {
        std::fputs("error: unexpected failure\n", stderr);
    }
    return 1;
}
