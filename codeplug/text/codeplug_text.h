#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct c_codeplug;
class TextSectionList;

// The whole codeplug as YAML text: the model, then every section in order,
// each list as a sequence of its used records and each block as a map, every
// field under its table's lower-case name with its value as the editor shows
// it. References carry the referenced record's name
// in a comment. Keys and their order come from the field tables only, so two
// exports compare line by line.
std::string ExportCodeplugText(const TextSectionList& sections, c_codeplug& slot);

// The largest text an import reads: a full 832 KiB codeplug exports to
// about 6 MB, so anything much larger is no codeplug's text.
constexpr size_t kMaxCodeplugTextSize = size_t(32) << 20;
// Why a larger text is refused.
std::string CodeplugTextTooLarge();

// A problem in a text, with its place (1-based line and column; 0 when none).
struct TextError {
    int line = 0, column = 0;
    std::string message;
    std::string ToString() const;
};

// The model a text names ("model: MD-UV390"); 0 with an error when it names
// none or one not admitted (TP660 only when admitTp660).
int32_t CodeplugTextModel(const std::string& text, bool admitTp660, TextError& error);

// Writes a text onto the slot's image through the field tables: fields the
// text names are set, records past the text's end of a list are cleared,
// everything else keeps the base's bytes. Anything the text cannot say (an
// unknown key, a value outside its field, a reference to a missing record, a
// list longer than the model holds, malformed YAML) is reported and then the
// image is left exactly as it was. Returns the errors (none: written).
std::vector<TextError> ImportCodeplugText(const TextSectionList& sections, const std::string& text,
                                          c_codeplug& slot);
