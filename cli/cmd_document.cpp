// Document commands: new, info, resave.
#include <iostream>
#include "cli_command.h"
#include "codeplug/settings/basic_info.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/settings/general_settings.h"
#include "codeplug/memory_map.h"
#include "replace_question.h"

namespace {
int RunNew(CCommon& common, const CliArgs& args) {
    // HasOtherOptions with an empty list still accepts --yes and --tp660, so --tp660 passes this
    // check even though the usage does not show it.
    if (args.positional.size() != 2 || args.HasOtherOptions()) {
        return CliUsage("new MODEL FILE [--yes]");
    }
    const int32_t model = ParseModelName(args.positional[0]);
    if (model == MODEL_NONE) {
        CliError("Unknown radio type.");
        return 1;
    }
    // MayReplace runs first, so a refused overwrite returns before NewCodeplug creates anything.
    if (!MayReplace(common, args.positional[1]) || !common.NewCodeplug(model)) return 1;
    std::string reason;
    if (WriteCodeplugFile(&common.Current(), args.positional[1], &reason) < 0) {
        CliError("Could not write to the code plug file: " + reason);
        return 1;
    }
    return 0;
}

// This loads into slot 0, prints a message only for -2 (file not found), and hands every code back
// to the caller.
int Load(CCommon& common, const CliArgs& args, const std::string& file) {
    const int rc = common.LoadCodeplugFile(0, file, true, args.tp660);
    if (rc == -2) CliError("File not found: " + file);
    return rc;
}

// "136-174 MHz" for a band code; "" for a code outside the band list.
std::string BandText(int code) {
    const BandLimits b = BandRange(code);
    if (b.high == 0) return "";
    auto mhz = [](uint32_t hz) {
        std::string s = std::to_string(hz / 1000000);
        if (uint32_t rest = hz % 1000000) {
            // Adding 1,000,000 pads the remainder to six digits so its leading zeros survive, and
            // trailing zeros are then dropped. For example, a remainder of 500,000 gives
            // "1500000", which becomes "500000" and then "5", so 137,500,000 Hz prints as "137.5".
            std::string frac = std::to_string(1000000 + rest).substr(1);
            frac.erase(frac.find_last_not_of('0') + 1);
            s += "." + frac;
        }
        return s;
    };
    return mhz(b.low) + "-" + mhz(b.high) + " MHz";
}

// What identifies the radio: the basic information block and the radio's name and ID.
void PrintBasicInformation(const c_codeplug& s) {
    // Nothing is printed when the image is too short to hold the general settings block.
    if (s.image.size() < general_settings::kBlockOffset + general_settings::kBlockSize) return;
    const uint8_t* info = s.image.data() + basic_info::kBlockOffset;
    const uint8_t* general = s.image.data() + general_settings::kBlockOffset;
    const FieldTable& bt = BasicInfoTable();
    const FieldTable& gt = GeneralSettingsTable();
    std::cout << "serial: " << FieldText(info, *bt.Find("serial number")) << "\n"
              << "band a: " << BandText(int(GetField(info, *bt.Find("band a")))) << "\n";
    // Band B is shown only for 832K models.
    if (Is832KModel(s.model)) std::cout << "band b: " << BandText(int(GetField(info, *bt.Find("band b")))) << "\n";
    std::cout << "last programmed: " << TimeStampText(general + 1, '-', " ") << "\n"
              << "radio name: " << FieldText(general, *gt.Find("radio name")) << "\n"
              << "radio id: " << FieldText(general, *gt.Find("radio id")) << "\n";
}

int RunInfo(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 1 || args.HasOtherOptions()) {
        return CliUsage("info FILE [--tp660]");
    }
    if (Load(common, args, args.positional[0]) != 0) return 1;
    const c_codeplug& s = common.slotList[0];
    // Each line prints the used records of a list against that list's capacity in this image. Text
    // messages and emergency systems use fixed counts from the memory map.
    const ListUsage u = CountUsedRecords(s);
    const CodeplugViews& v = s.views;
    std::cout << "model: " << s.model << " " << ModelDisplayName(s.model) << "\n"
              << "size: " << s.image.size() << "\n"
              << "modified: " << (common.IsModified(0) ? "yes" : "no") << "\n"
              << "passwords: " << (common.HasPasswords(0) ? "yes" : "no") << "\n"
              << "channels: " << u.channels << " of " << v.channelCount << "\n"
              << "zones: " << u.zones << " of " << v.zoneCount << "\n"
              << "scan lists: " << u.scanLists << " of " << v.scanListCount << "\n"
              << "contacts: " << u.contacts << " of " << v.contactCount << "\n"
              << "rx group lists: " << u.groupLists << " of " << v.groupListCount << "\n"
              << "text messages: " << u.textMessages << " of " << mm::kTextMessageCount << "\n"
              << "emergency systems: " << u.emergencySystems << " of " << mm::kEmergencySystemCount << "\n";
    PrintBasicInformation(s);
    return 0;
}

int RunResave(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 2 || args.HasOtherOptions()) {
        return CliUsage("resave IN OUT [--tp660] [--yes]");
    }
    // Because of short-circuiting, MayReplace is asked only after a successful load, and the save
    // result becomes exit status 0 or 1.
    if (Load(common, args, args.positional[0]) != 0 || !MayReplace(common, args.positional[1])) return 1;
    return common.SaveCodeplugFile(0, args.positional[1]) == 0 ? 0 : 1;
}

CliRegistration regNew("new", "new MODEL FILE [--yes]", {"--yes"}, RunNew);
CliRegistration regInfo("info", "info FILE [--tp660]", {"--tp660"}, RunInfo);
// The handler-only constructor is used here, so resave accepts just --yes and --tp660.
CliRegistration regResave("resave", "resave IN OUT [--tp660] [--yes]", RunResave);
} // namespace
