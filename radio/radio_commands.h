#pragma once
#include <functional>
#include <string>
#include <vector>
#include "radio/clock.h"
#include "radio/user_database_image.h"
#include "radio/usb_backend.h"

class CCommon;
class CUserInterface;

// "quillmere-cli radio SUBCOMMAND ...": the radio jobs without a window. Log
// lines and progress go to err, listings to out. A command returns as soon
// as its job is done (the reboot command sent, no pause). Returns the exit status:
// 0 on success, 1 with the job's message on err otherwise. Questions go to ui
// (the command line answers them as --yes says).
struct RadioCommandOptions {
    std::vector<std::string> positional;   // sub-command and its arguments (a device path may follow)
    std::string devicePath;                // --device=PATH; the first radio when empty
    // How long a command that needs a radio waits for one to appear (a radio
    // re-enumerates for a few seconds after its reboot); --wait SECONDS.
    double waitSeconds = kDefaultRadioWait;
    static constexpr double kDefaultRadioWait = 10.0;
    // write-userdb: the users to write (the stored user database, filtered as asked).
    std::function<UserDatabaseSource()> userDatabase;
};
int RunRadioCommand(CCommon& common, CUserInterface& ui, const RadioCommandOptions& options, CUsbBackend& backend,
                    CClock& clock, const std::function<void(const std::string&)>& out,
                    const std::function<void(const std::string&)>& err);
extern const char* const kRadioCommandUsage;
