#pragma once
#include <string>
#include <vector>
#include "codeplug/text/codeplug_text.h"
#include "model_conversion.h"

struct TextOntoModel {
    ConvertedCodeplug converted;         // the codeplug of the base's model and its report
    std::vector<TextError> textErrors;   // the text's own problems: nothing was converted then
};

// A codeplug text of `textModel` imported onto `base`, a codeplug of another
// model. The base is converted to the text's model, the text imported onto
// it, and the result converted back to the base's model starting from the
// base itself, so that what the text does not say keeps the base's values.
// The report is that of the conversion of the text, after the lines
// ("base: ...") of what the base lost on its way through the text's model
// in the parts the text leaves alone.
TextOntoModel ImportTextOntoModel(const TextSectionList& sections, const CCommon& common, const std::string& text,
                                  int32_t textModel, c_codeplug& base, const ConversionOptions& options = {});
