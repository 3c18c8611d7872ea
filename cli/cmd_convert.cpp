// Moving a codeplug to another radio model: convert.
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/conversion/band_choice.h"
#include "codeplug/conversion/model_conversion.h"
#include "codeplug/text/all_text_sections.h"
#include "converted_output.h"

namespace {

const char* const kUsage = "convert IN.rdt MODEL OUT.rdt [--band LOW-HIGH] [--yes] [--tp660]";

// The model name and --band are both checked before the input file is loaded. An unknown model or
// an unusable band therefore fails without reading the file.
int RunConvert(CCommon& common, const CliArgs& args) {
    if (args.positional.size() != 3) return CliUsage(kUsage);
    const int32_t model = ParseModelName(args.positional[1]);
    if (model == MODEL_NONE) {
        CliError("Unknown radio type.");
        return 1;
    }
    ConversionOptions options;
    // ParseBandText gives a negative code when the limits match no band. A valid band is refused
    // for models that are not single-band.
    if (const auto band = args.FlagValue("--band")) {
        options.bandCode = ParseBandText(*band);
        if (options.bandCode < 0) {
            CliError("--band " + *band + ": no band has these limits (136-174, 350-400, 400-480 or 450-520)");
            return 1;
        }
        if (!IsSingleBandModel(model)) {
            CliError("--band: the " + ConversionModelName(model) + " keeps the two bands of its own");
            return 1;
        }
    }
    const int rc = common.LoadCodeplugFile(0, args.positional[0], true, args.tp660);
    // Only -2 gets a message here; every other non-zero code just returns 1.
    if (rc == -2) CliError("File not found: " + args.positional[0]);
    if (rc != 0) return 1;
    ConvertedCodeplug converted = ConvertCodeplug(AllTextSections(), common, common.slotList[0], model, options);
    // WriteConverted writes the converted image to OUT.rdt and its result becomes the exit status.
    return WriteConverted(common, converted, args.positional[2]);
}

CliRegistration convertReg("convert", kUsage, {"--band=", "--yes", "--tp660"}, RunConvert);

} // namespace
