// quillmere-cli radio ...: programs a radio in DFU mode with the window's job code.
#include <iostream>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "radio/libusb_backend.h"
#include "radio/radio_commands.h"

namespace {
int RunRadio(CCommon& common, const CliArgs& args) {
    RadioCommandOptions options;
    options.positional = args.positional;
    for (const std::string& flag : args.flags)
        if (flag.rfind("--device=", 0) == 0) options.devicePath = flag.substr(9);
    CUserInterface* ui = common.ui;
    CScriptedUserInterface fallback(args.yes);
    if (!ui) ui = &fallback;
    return RunRadioCommand(
        common, *ui, options, DefaultUsbBackend(), SystemClock(),
        [](const std::string& line) { std::cout << line << std::endl; },
        [](const std::string& line) { std::cerr << line << std::endl; });
}

CliRegistration reg("radio", kRadioCommandUsage, RunRadio);
} // namespace
