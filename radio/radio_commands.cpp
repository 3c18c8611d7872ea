/*
 * Runs one "radio" subcommand for the command-line tool. It checks the positional arguments and
 * asks before replacing an output file. It then builds a CRadioLink whose log and progress go to
 * err, and either lists the radios or waits for the chosen one and runs the matching radio job. It
 * returns 2 for a usage error, 1 when a file step or the job fails, and 0 otherwise. Results go to
 * out, and messages and progress go to err.
 */
#include "radio/radio_commands.h"
#include <cctype>
#include <filesystem>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "radio/radio_jobs.h"

const char* const kRadioCommandUsage =
    "radio list | query | read OUT.rdt [--yes] | write IN.rdt [--yes] | read-flash OUT.bin | erase-userdb | "
    "write-userdb [--country NAME]... | "
    "firmware FILE.bin | reboot [--device=PATH] [--wait SECONDS]";

namespace {
// Save As appends ".rdt" unless the name already ends in it (first occurrence, any case).
std::string WithRdtExtension(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find(".rdt");
    // "Plug.RDT" is kept as it is, while "plug" becomes "plug.rdt".
    return at != std::string::npos && at + 4 == lower.size() ? name : name + ".rdt";
}
// Looks for the radio a command needs, waiting up to `seconds` for one to
// appear: a radio that was just rebooted is off the bus for a moment.
bool WaitForRadio(CRadioLink& link, CClock& clock, const std::string& devicePath, double seconds,
                  const std::function<void(const std::string&)>& err) {
    // Scans at least once, and with zero seconds it scans only once. A negative elapsed time,
    // meaning the clock failed, ends the wait at once. The waiting message is printed only before
    // the first sleep.
    CHighResolutionTick waited(clock);
    bool told = false;
    for (;;) {
        link.ScanDevices();
        if (!link.deviceList.empty() && link.SelectDevice(devicePath)) return true;
        const double elapsed = waited.ElapsedSeconds();
        if (elapsed < 0 || elapsed >= seconds) return false;
        if (!told) {
            err(Format("Waiting up to %g s for the radio to appear ..", seconds));
            told = true;
        }
        clock.Sleep(100);
    }
}
} // namespace

int RunRadioCommand(CCommon& common, CUserInterface& ui, const RadioCommandOptions& options, CUsbBackend& backend,
                    CClock& clock, const std::function<void(const std::string&)>& out,
                    const std::function<void(const std::string&)>& err) {
    const auto& args = options.positional;
    const std::string sub = args.empty() ? std::string() : args[0];
    const bool takesFile = sub == "read" || sub == "write" || sub == "read-flash" || sub == "firmware";
    const bool known = takesFile || sub == "list" || sub == "query" || sub == "erase-userdb" || sub == "reboot" ||
                       sub == "write-userdb";
    // Subcommands that take a file need two positionals and the others need one; one more
    // positional is taken as the device path. For example, "read out.rdt PATH" has three.
    const size_t wanted = takesFile ? 2 : 1;
    if (!known || args.size() < wanted || args.size() > wanted + 1) {
        err(std::string("usage: quillmere-cli ") + kRadioCommandUsage);
        return 2;
    }
    const std::string file = takesFile ? args[1] : std::string();
    // "--device PATH" leaves the path as an extra argument.
    const std::string devicePath = !options.devicePath.empty() ? options.devicePath
                                 : args.size() > wanted        ? args[wanted]
                                                               : std::string();

    // A file the command would write over is asked about before the radio is touched.
    const std::string target = sub == "read" ? WithRdtExtension(file) : sub == "read-flash" ? file : std::string();
    std::error_code ec;
    // The error_code overload is used so that a path that cannot be examined counts as absent
    // instead of throwing. For "read", the name checked is the one with ".rdt" added, the file
    // that will actually be written.
    if (!target.empty() && std::filesystem::exists(target, ec) &&
        !ui.AskYesNo(target + " already exists.\n\nDo you want to replace it ?", MsgIcon::Question)) {
        err(target + " was not replaced (--yes replaces it).");
        return 1;
    }

    CRadioLink link(backend, clock);
    int shownStep = -1;
    link.hooks.log = err;
    // Progress is shown as value/2 percent and printed once per 20 units of value. A value of 40
    // prints "progress 20%", 41 prints nothing, and 0 is never printed.
    link.hooks.progress = [&](int value) {
        const int step = value / 20;   // a line per tenth
        if (step == shownStep || value == 0) return;
        shownStep = step;
        err("progress " + std::to_string(value / 2) + "%");
    };

    link.rebootPause = 0;
    link.ScanDevices();
    const auto modelOf = [&](const RadioJobResult& result) { return ReportedModel(link, result); };
    if (sub == "list") {
        if (link.deviceList.empty()) err("No radio in DFU mode found.");
        // The list is copied because the rescan inside the loop replaces link.deviceList. A device
        // that is no longer found when selected is shown as "(gone)".
        const std::vector<t_usb_device> devices = link.deviceList;
        for (const t_usb_device& device : devices) {
            link.ScanDevices();
            std::string model = "(gone)";
            if (link.SelectDevice(device.device_path)) model = modelOf(QueryRadio(link, true));
            out(device.location + " " + device.device_path + " " + model);
        }
        return 0;
    }
    if (!WaitForRadio(link, clock, devicePath, options.waitSeconds, err)) {
        // The message depends on whether the last scan found any radio at all.
        err(link.deviceList.empty() ? std::string("No radio in DFU mode found.") : "No radio at " + devicePath + ".");
        return 1;
    }

    RadioJobResult result;
    const int slot = common.currentSlot;
    if (sub == "query") {
        result = QueryRadio(link, true);
        if (result.ok) out("model: " + modelOf(result));
    } else if (sub == "reboot") {
        result = RebootRadio(link);
    } else if (sub == "read") {
        result = ReadCodeplugFromRadio(link, common, slot, ui);
        if (result.ok) {
            const std::string name = WithRdtExtension(file);
            // A failed save returns 1 even though the read from the radio succeeded. The slot
            // takes the new file name only after the save works.
            if (common.SaveCodeplugFile(slot, name) < 0) {
                err("Could not save the codeplug to " + name);
                return 1;
            }
            common.slotList[slot].fileName = name;
            err("saved to " + name);
        }
    } else if (sub == "write") {
        if (common.LoadCodeplugFile(slot, file, true) < 0) {
            err("Could not load " + file);
            return 1;
        }
        result = WriteCodeplugToRadio(link, common, slot, ui);
    } else if (sub == "read-flash") {
        result = SaveSpiFlashToFile(link, ui, [&] { return file; });
    } else if (sub == "erase-userdb") {
        result = EraseUserDatabase(link, ui);
    } else if (sub == "write-userdb") {
        // Without a database option, a default-constructed UserDatabaseSource is passed.
        result = WriteUserDatabase(link, ui, options.userDatabase ? options.userDatabase() : UserDatabaseSource());
        if (result.ok && !result.message.empty()) err(result.message);
    } else if (sub == "firmware") {
        result = WriteFirmwareFromFile(link, ui, file);
    }
    if (result.ok) return 0;
    // Every known subcommand sets result, so a failed job without a message gets this generic
    // line.
    err(result.message.empty() ? "The radio job did not run." : result.message);
    return 1;
}
