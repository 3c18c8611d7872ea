#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CCommon;

// Arguments of one quillmere-cli command. Options are recognised by name
// wherever they stand: flags ("--yes") and options that take a value
// ("--onto BASE" or "--onto=BASE"). Which of them a command takes it says
// when it registers; anything else stops it before it runs (see main.cpp).
struct CliArgs {
    std::vector<std::string> positional;
    bool yes = false;      // --yes: answer every question Yes
    bool tp660 = false;    // --tp660: as if Ctrl+Alt were held while loading
    std::vector<std::string> flags;   // every other --flag, in order
    // Options with their values, in order (an option may repeat).
    std::vector<std::pair<std::string, std::string>> values;
    bool HasFlag(const std::string& f) const;
    // The last value given for an option.
    std::optional<std::string> FlagValue(const std::string& name) const;
    // Every value given for an option, in order.
    std::vector<std::string> AllValues(const std::string& name) const;
    // Whether a flag or an option outside `known` was given (--yes and --tp660 are always known).
    bool HasOtherOptions(std::initializer_list<std::string_view> known = {}) const;
};

using CliHandler = std::function<int(CCommon& common, const CliArgs& args)>;

// The options a command takes: "--debug" is a flag, "--dir=" (with the
// equals sign) an option that needs a value.
using CliOptionList = std::vector<std::string>;

// Commands register themselves from their own source file:
//   static CliRegistration reg("info", "info FILE [--tp660]", {"--tp660"}, RunInfo);
// A command with sub-commands ("users import") may name the options of each
// sub-command (its first name) instead.
struct CliRegistration {
    CliRegistration(const std::string& name, const std::string& usage, CliOptionList options, CliHandler handler);
    CliRegistration(const std::string& name, const std::string& usage,
                    std::map<std::string, CliOptionList> optionsBySubcommand, CliHandler handler);
    // Takes --yes and --tp660 only.
    CliRegistration(const std::string& name, const std::string& usage, CliHandler handler);
};

// The exit status of a command given wrong arguments.
constexpr int kCliUsageExit = 2;

// Prints to stderr (messages, questions, log lines).
void CliError(const std::string& text);
// Prints "usage: quillmere-cli <usage>" to stderr and gives kCliUsageExit.
int CliUsage(const std::string& usage);
