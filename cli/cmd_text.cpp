// The codeplug as text: export, import, diff, check.
#include <filesystem>
#include <iostream>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_check.h"
#include "codeplug/text/codeplug_diff.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/conversion/text_onto_model.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/io/text_encoding.h"
#include "codeplug/text/all_text_sections.h"
#include "converted_output.h"
#include "replace_question.h"

namespace {

// Returns true only for code 0. Only -2 gets the "File not found" message here.
bool Load(CCommon& common, int slot, const CliArgs& args, const std::string& file) {
    const int rc = common.LoadCodeplugFile(slot, file, true, args.tp660);
    if (rc == -2) CliError("File not found: " + file);
    return rc == 0;
}

// Nothing is written when the load fails or replacing OUT is refused. Every text section of slot 0
// goes to OUT through WriteFileSafely.
int RunExport(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 2 || args.HasOtherOptions()) {
        return CliUsage("export FILE OUT.yaml [--tp660]");
    }
    if (!Load(common, 0, args, args.positional[0]) || !MayReplace(common, args.positional[1])) return 1;
    std::string error;
    if (WriteFileSafely(args.positional[1], ExportCodeplugText(AllTextSections(), common.slotList[0]), &error) != 0) {
        CliError("Could not write " + args.positional[1] + (error.empty() ? "" : ": " + error));
        return 1;
    }
    return 0;
}

// IN OUT, and the base under --onto.
bool ImportArguments(const CliArgs& args, std::string& in, std::string& out, std::string& base) {
    // Besides the positionals, --onto is the one option named as allowed here.
    if (args.positional.size() != 2 || args.HasOtherOptions({"--onto"})) return false;
    in = args.positional[0];
    out = args.positional[1];
    base = args.FlagValue("--onto").value_or("");
    return true;
}

// The steps run in order: read the size-capped file, decode it, and find the model. Then one of
// three paths follows: convert onto a base of another model, import onto a base of the same model,
// or import into a new codeplug of that model.
int RunImport(CCommon& common, const CliArgs& args) {
    std::string in, out, base;
    if (!ImportArguments(args, in, out, base)) {
        return CliUsage("import IN.yaml OUT.rdt [--onto BASE.rdt] [--yes] [--tp660]");
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // The size test runs on the reported size, so a file over kMaxCodeplugTextSize is refused with
    // kReadSizeRefused.
    const int read = ReadRegularFile(in, [](uint64_t size) { return size <= kMaxCodeplugTextSize; }, bytes, &error);
    if (read == kReadSizeRefused) {
        CliError(in + ": " + CodeplugTextTooLarge() + "; nothing was written.");
        return 1;
    }
    if (read != kReadOk) {
        CliError("Could not read " + in + (error.empty() ? "" : ": " + error));
        return 1;
    }
    // UTF-8, or Windows-1252 for a text that is not UTF-8 throughout.
    const std::string text =
        DecodeFileText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).utf8;
    // The raw bytes are released once decoded, so only the UTF-8 text stays alive for the rest of
    // the import.
    bytes = {};
    TextError modelError;
    const int32_t model = CodeplugTextModel(text, args.tp660, modelError);
    // A model of 0 means the text gave no usable radio model. modelError then says why.
    if (model == 0) {
        CliError(in + ": " + modelError.ToString());
        return 1;
    }
    if (!base.empty()) {
        if (!Load(common, 0, args, base)) return 1;
        // A text of another model is converted to the base's, as convert does.
        if (common.slotList[0].model != model) {
            TextOntoModel onto = ImportTextOntoModel(AllTextSections(), common, text, model, common.slotList[0]);
            for (const auto& e : onto.textErrors) CliError(in + ": " + e.ToString());
            if (!onto.textErrors.empty()) return 1;
            // WriteConverted asks before replacing OUT and prints the conversion report after
            // writing.
            return WriteConverted(common, onto.converted, out);
        }
    } else if (!common.NewCodeplug(model)) {
        CliError("Unknown radio type.");
        return 1;
    }
    c_codeplug& slot = common.slotList[0];
    const auto errors = ImportCodeplugText(AllTextSections(), text, slot);
    for (const auto& e : errors) CliError(in + ": " + e.ToString());
    // Any text error ends the command before OUT is touched.
    if (!errors.empty()) return 1;
    if (!MayReplace(common, out)) return 1;
    std::string reason;
    if (WriteCodeplugFile(&slot, out, &reason) < 0) {
        CliError("Could not write to the code plug file " + out + (reason.empty() ? "" : ": " + reason));
        return 1;
    }
    return 0;
}

// Like diff: 0 equal, 1 different, 2 trouble.
int RunDiff(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 2 || args.HasOtherOptions()) {
        return CliUsage("diff A.rdt B.rdt [--tp660]");
    }
    if (!Load(common, 0, args, args.positional[0]) || !Load(common, 1, args, args.positional[1])) return 2;
    const auto lines = DiffCodeplugs(AllTextSections(), common.slotList[0], common.slotList[1]);
    for (const auto& l : lines) std::cout << l << '\n';
    // Prints one line per difference, and exits with 1 when there is at least one.
    return lines.empty() ? 0 : 1;
}

// Exit codes are 0 with no findings, 1 with findings, and 2 when the file cannot be loaded.
int RunCheck(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 1 || args.HasOtherOptions()) {
        return CliUsage("check FILE [--tp660]");
    }
    if (!Load(common, 0, args, args.positional[0])) return 2;
    const auto findings = CheckCodeplug(AllTextSections(), common.slotList[0]);
    for (const auto& f : findings) std::cout << f << '\n';
    return findings.empty() ? 0 : 1;
}

// Export is registered without an option list, while the other three name the options they accept.
CliRegistration exportReg("export", "export FILE OUT.yaml [--tp660] [--yes]", RunExport);
CliRegistration importReg("import", "import IN.yaml OUT.rdt [--onto BASE.rdt] [--yes] [--tp660]",
                          {"--onto=", "--yes", "--tp660"}, RunImport);
CliRegistration diffReg("diff", "diff A.rdt B.rdt [--tp660]", {"--tp660"}, RunDiff);
CliRegistration checkReg("check", "check FILE [--tp660]", {"--tp660"}, RunCheck);

} // namespace
