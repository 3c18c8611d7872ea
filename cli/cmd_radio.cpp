// quillmere-cli radio ...: programs a radio in DFU mode with the window's job code.
#include <cstdlib>
#include <iostream>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "online/list_locations.h"
#include "online/user_database.h"
#include "online/user_database_lines.h"
#include "radio/libusb_backend.h"
#include "radio/radio_commands.h"
#include "radio_clock.h"

namespace {
// A job's message boxes come back as its result message, which the command
// prints once; only questions go on to the user.
class CJobUserInterface : public CUserInterface {
public:
    explicit CJobUserInterface(CUserInterface& user) : user_(user) {}
    bool AskYesNo(const std::string& text, MsgIcon icon, bool defaultYes) override {
        return user_.AskYesNo(text, icon, defaultYes);
    }
    void ShowMessage(const std::string&, MsgIcon) override {}
    void Beep(int, int) override {}
    void WarningBeep() override {}

private:
    CUserInterface& user_;
};

int RunRadio(CCommon& common, const CliArgs& args) {
    // write-userdb [--country NAME]... [--dir DIR]: the stored user database, only the named countries when given.
    RadioCommandOptions options;
    options.positional = args.positional;
    options.devicePath = args.FlagValue("--device").value_or("");
    if (const auto wait = args.FlagValue("--wait")) {
        char* end = nullptr;
        const double seconds = std::strtod(wait->c_str(), &end);
        if (wait->empty() || *end != '\0' || !(seconds >= 0 && seconds <= 3600)) {
            CliError("--wait needs a number of seconds from 0 to 3600, not \"" + *wait + "\".");
            return 1;
        }
        options.waitSeconds = seconds;
    }
    options.userDatabase = [&args] {
        CUserLists lists;
        lists.directory = args.FlagValue("--dir").value_or(ListDirectory());
        return StoredUserDatabase(lists, args.AllValues("--country"));
    };
    CScriptedUserInterface fallback(args.yes);
    CJobUserInterface ui(common.ui ? *common.ui : fallback);
    return RunRadioCommand(
        common, ui, options, DefaultUsbBackend(), RadioCommandClock(),
        [](const std::string& line) { std::cout << line << std::endl; },
        [](const std::string& line) { std::cerr << line << std::endl; });
}

CliRegistration reg("radio", kRadioCommandUsage, {"--country=", "--dir=", "--wait=", "--device=", "--yes"}, RunRadio);
} // namespace
