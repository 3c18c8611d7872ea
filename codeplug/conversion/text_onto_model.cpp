#include "text_onto_model.h"
#include <algorithm>
#include <set>
#include <yaml-cpp/exceptions.h>
#include "codeplug/codeplug.h"
#include "codeplug/text/text_sections.h"
#include "codeplug/text/text_tree.h"

namespace {

// The sections a text gives.
std::set<std::string> SectionsOfText(const std::string& text) {
    std::set<std::string> keys;
    try {
        const auto tree = TextTree::Parse(text);
        const TextNode root = tree->Root();
        if (root.IsMap())
            for (const auto& pair : root)
                if (pair.first.IsScalar()) keys.insert(pair.first.Scalar());
    } catch (const YAML::Exception&) {
        // The import has read it already; a text it refused never gets here.
    }
    return keys;
}

} // namespace

TextOntoModel ImportTextOntoModel(const TextSectionList& sections, const CCommon& common, const std::string& text,
                                  int32_t textModel, c_codeplug& base, const ConversionOptions& options) {
    TextOntoModel out;
    ConvertedCodeplug between = ConvertCodeplug(sections, common, base, textModel);
    if (!between.error.empty()) {
        out.converted.error = between.error;
        return out;
    }
    c_codeplug work;
    work.model = between.model;
    work.image = std::move(between.image);
    BuildViews(work);
    out.textErrors = ImportCodeplugText(sections, text, work);
    if (!out.textErrors.empty()) return out;

    ConversionOptions onto = options;
    onto.base = &base.image;
    out.converted = ConvertCodeplug(sections, common, work, base.model, onto);
    if (!out.converted.error.empty()) return out;

    // What the base lost in the text's model and the text does not give again.
    // Settings only the base's model has, and its bands and VFOs, come back from the base itself.
    const std::set<std::string> given = SectionsOfText(text);
    std::vector<ConversionItem> lost;
    for (const ConversionItem& item : between.report.items) {
        const TextSection* s = sections.Find(item.section);
        const bool comesBack = item.note == ConversionNote::Band || item.note == ConversionNote::NoPlace ||
                               item.note == ConversionNote::OutOfBand || item.section == "basic information" ||
                               !s || !s->table(work);
        if (comesBack || given.count(item.section)) continue;
        ConversionItem line = item;
        line.text = "base: " + line.text;
        lost.push_back(std::move(line));
    }
    auto& items = out.converted.report.items;
    items.insert(items.begin(), lost.begin(), lost.end());
    return out;
}
