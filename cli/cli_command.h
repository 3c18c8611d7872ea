#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CCommon;

// Arguments of one quillmere-cli command, flags removed.
struct CliArgs {
    std::vector<std::string> positional;
    bool yes = false;      // --yes: answer every question Yes
    bool tp660 = false;    // --tp660: as if Ctrl+Alt were held while loading
    std::vector<std::string> flags;   // every other --flag, in order
    // Flags that take a value ("--wait 5" or "--wait=5"), by name; a value
    // flag given last without its value maps to "".
    std::map<std::string, std::string> values;
    bool HasFlag(const std::string& f) const;
    std::optional<std::string> FlagValue(const std::string& name) const;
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
