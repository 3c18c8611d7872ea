#pragma once
// Writing a codeplug converted to another radio model: the file (asking
// before it replaces one), then the report on stdout, one line per item and
// the summary last.
#include <iostream>
#include <string>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/conversion/model_conversion.h"
#include "replace_question.h"

inline int WriteConverted(CCommon& common, ConvertedCodeplug& converted, const std::string& out) {
    if (!converted.error.empty()) {
        CliError("Could not convert: " + converted.error);
        return 1;
    }
    if (!MayReplace(common, out)) return 1;
    c_codeplug result;
    result.model = converted.model;
    result.image = std::move(converted.image);
    std::string reason;
    if (WriteCodeplugFile(&result, out, &reason) < 0) {
        CliError("Could not write to the code plug file " + out + (reason.empty() ? "" : ": " + reason));
        return 1;
    }
    for (const std::string& line : converted.report.Lines()) std::cout << line << '\n';
    std::cout << converted.report.Summary() << std::endl;
    return 0;
}
