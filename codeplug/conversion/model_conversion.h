#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "conversion_report.h"

class CCommon;
class TextSectionList;
struct c_codeplug;

struct ConversionOptions {
    // The band of a single-band target (MD-380, MD-390, TP660): a band code
    // 0 .. 3, or -1 for the band that holds most of the source's channels.
    int bandCode = -1;
    // An image of the target model to start from instead of its blank
    // template (a text imported onto a codeplug of another model): settings
    // the source lacks keep the base's values. The lists are the source's all the same.
    const std::vector<uint8_t>* base = nullptr;
};

struct ConvertedCodeplug {
    int32_t model = 0;
    std::vector<uint8_t> image;   // empty when the conversion could not be made
    std::string error;            // why not
    ConversionReport report;
};

// A new codeplug of `targetModel` made from `source`, over the sections of
// the codeplug as text. It starts from the target's blank template. Each
// record list then holds exactly the source's records, in order, each record
// carried in the target's layout (zone members into bank A and its
// extension); every reference still names the same record, and one naming a
// record that did not fit is cleared. The settings take, field by field, the
// source's values where the target has the field. The model string and code
// and the feature code are the target's; a dual-band target keeps its bands,
// a single-band one takes the band of `options`. The report names everything
// that did not fit or changed; the source is not changed.
ConvertedCodeplug ConvertCodeplug(const TextSectionList& sections, const CCommon& common, c_codeplug& source,
                                  int32_t targetModel, const ConversionOptions& options = {});

// Whether a model's radio has one band only (its codeplug says which).
bool IsSingleBandModel(int32_t model);
