#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CCommon;

// Arguments of one quillmere-cli command. Options are recognised by name
// wherever they stand: --yes and --tp660, the options that take a value
// ("--onto BASE" or "--onto=BASE", see main.cpp) and any other "--" flag.
struct CliArgs {
    std::vector<std::string> positional;
    bool yes = false;      // --yes: answer every question Yes
    bool tp660 = false;    // --tp660: as if Ctrl+Alt were held while loading
    std::vector<std::string> flags;   // every other --flag, in order
    // Options with their values, in order (an option may repeat).
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> raw;     // every argument after the command, as given
    bool HasFlag(const std::string& f) const;
    // The last value given for an option.
    std::optional<std::string> FlagValue(const std::string& name) const;
    // Whether a flag or an option outside `known` was given (--yes and --tp660 are always known).
    bool HasOtherOptions(std::initializer_list<std::string_view> known = {}) const;
};

using CliHandler = std::function<int(CCommon& common, const CliArgs& args)>;

// Commands register themselves from their own source file:
//   static CliRegistration reg("info", "info FILE [--tp660]", RunInfo);
// A command with a sub-command ("radio list") registers under "radio".
struct CliRegistration {
    CliRegistration(const std::string& name, const std::string& usage, CliHandler handler);
};

// Prints to stderr (messages, questions, log lines).
void CliError(const std::string& text);
