/*
 * Converts a codeplug to YAML text and back. Export walks every section the model has: blocks are
 * written as maps and lists as sequences of maps, with names quoted and the names of referenced
 * records added as comments. Import first screens the text for size, invalid UTF-8, deep nesting
 * and lone CR line ends, then parses it and lets Importer write into a copy of the codeplug.
 * References are collected while fields are read, and they are checked against the final used
 * counts only after all sections are in. The copy replaces the caller's image only when no error
 * was reported.
 */
#include "codeplug/text/codeplug_text.h"
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <yaml-cpp/exceptions.h>
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/radio_model.h"
#include "codeplug/text/text_sections.h"
#include "codeplug/text/text_tree.h"

namespace {

// Both the pre-parse scan and its error message use this limit: more than 64 open flow brackets,
// or more than 64 block markers at the start of one line, refuses the text.
constexpr int kMaxNesting = 64;
// Errors reported one by one; the rest are only counted.
constexpr size_t kReportedErrors = 20;

const char* const kModelKey = "model";

// The referenced record's name, for the comment after a reference.
std::string ReferencedName(const TextSectionList& sections, c_codeplug& slot, const FieldDesc& f, int64_t value) {
    // Values are 1-based record numbers, so value 1 names record 0 of the target. Values below 1,
    // and targets or records that cannot be found, give an empty name, and then no comment is
    // written.
    const TextSection* target = sections.Find(f.refersTo);
    if (!target || value < 1) return {};
    const uint8_t* record = target->RecordAt(slot, int(value - 1));
    const FieldTable* table = target->table(slot);
    const FieldDesc* name = table ? table->Find(target->nameField) : nullptr;
    if (!record || !name) return {};
    return GetFieldName(record, *name);
}

// A scalar as YAML reads it back unchanged: plain where that is safe, else
// double-quoted with escapes. Names are always quoted so blanks stay visible.
std::string Scalar(const std::string& v, bool quote) {
    static const std::string kIndicators = "-?:,[]{}#&*!|>'\"%@`";
    // Plain output is refused for text that YAML could read as another type or structure: a
    // leading indicator character, leading or trailing blanks, a trailing colon, ": " or " #"
    // inside, and the null spellings. So "- abc" and "a: b" come out quoted, while abc stays
    // plain.
    bool plain = !quote && !v.empty() && v.front() != ' ' && v.back() != ' ' && v.back() != ':' &&
                 kIndicators.find(v.front()) == std::string::npos && v.find(": ") == std::string::npos &&
                 v.find(" #") == std::string::npos && v != "~" && v != "null" && v != "Null" && v != "NULL";
    // Any byte outside printable ASCII, including UTF-8, also forces quotes, even though the
    // quoting below keeps such bytes unescaped.
    for (unsigned char c : v)
        if (c < 0x20 || c >= 0x7F) plain = false;
    if (plain) return v;
    std::string out = "\"";
    for (unsigned char c : v) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);   // UTF-8 stays as it is
        }
    }
    return out + "\"";
}

// A comment never ends its line early or starts another, and stays UTF-8
// (a shown text may hold any byte), so the text reads back.
std::string CommentText(const std::string& v) {
    std::string out;
    // Control bytes become blanks first, so a newline inside a name cannot end the comment line.
    for (unsigned char c : v) out += c < 0x20 || c == 0x7F ? ' ' : char(c);
    // Each pass replaces the first invalid byte with ? and searches again, until no invalid byte
    // is left.
    for (size_t bad; (bad = FirstInvalidUtf8(out)) != std::string::npos;) out[bad] = '?';
    return out;
}

void EmitRecord(std::string& out, const TextSectionList& sections, c_codeplug& slot, const TextSection& section,
                int index, const FieldTable& table, const uint8_t* record, const std::string& firstIndent,
                const std::string& indent) {
    // The first field of a list record gets the "- " indent and every later field gets the plain
    // indent, so all fields line up under the first.
    bool first = true;
    for (const FieldDesc& f : table.fields) {
        out += first ? firstIndent : indent;
        first = false;
        out += f.name;
        if (f.codec == FieldCodec::ReferenceList) {
            // One line per member: its number and the member's name.
            const std::vector<uint16_t> members = sections.Members(section, slot, index, f);
            // An empty member list is written as [] in flow style, which reads back as an empty
            // sequence.
            if (members.empty()) {
                out += ": []\n";
                continue;
            }
            out += ":\n";
            for (uint16_t m : members) {
                out += indent + "  - " + std::to_string(m);
                const std::string name = ReferencedName(sections, slot, f, m);
                if (!name.empty()) out += "  # " + CommentText(name);
                out += '\n';
            }
            continue;
        }
        out += ": ";
        const std::string value = FieldValueToText(record, f);
        // Only Name fields are always quoted. Other values are quoted only where the plain form
        // would read back differently.
        out += Scalar(value, f.codec == FieldCodec::Name);
        // The comment after a reference names the record it points at, and it is left out when
        // that name is empty or cannot be found.
        if (f.codec == FieldCodec::Reference) {
            const std::string name = ReferencedName(sections, slot, f, GetField(record, f));
            if (!name.empty()) out += "  # " + CommentText(name);
        } else if (f.codec == FieldCodec::Bytes && f.show && !f.store) {
            // Bytes only shown by their editor (versions, time stamps): the
            // hex keeps them exactly, the comment says what they read as.
            const std::string shown = f.show(record + f.offset);
            // The comment is left out when the editor shows nothing, or shows exactly the hex
            // already written.
            if (!shown.empty() && shown != value) out += "  # " + CommentText(shown);
        }
        out += '\n';
    }
}

TextError At(const YAML::Mark& mark, std::string message) {
    return {mark.is_null() ? 0 : mark.line + 1, mark.is_null() ? 0 : mark.column + 1, std::move(message)};
}

// yaml-cpp reads nested collections recursively: very deep nesting is refused
// before it is parsed.
bool NestingTooDeep(const std::string& text) {
    // The scan counts flow brackets across lines. Quotes end at their closing mark or at the end
    // of the line, and comments run to the end of the line, so 65 nested [ are refused wherever
    // they appear.
    int flow = 0;
    char quote = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = i + 1;
            quote = 0;
            continue;
        }
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        else if (c == '#' ) { while (i + 1 < text.size() && text[i + 1] != '\n') ++i; }
        else if (c == '[' || c == '{') { if (++flow > kMaxNesting) return true; }
        else if (c == ']' || c == '}') { if (flow > 0) --flow; }
        else if (i == lineStart) {
            // Indentation and "- " markers at the start of a line: block nesting.
            size_t j = i;
            int depth = 0;
            while (j < text.size() && (text[j] == ' ' || text[j] == '-' || text[j] == '?' || text[j] == ':')) {
                if (text[j] != ' ') ++depth;
                ++j;
            }
            // Depth counts the -, ? and : markers before the first other character. The length
            // test also refuses more than 512 leading blanks and markers on one line.
            if (depth > kMaxNesting || j - i > size_t(kMaxNesting) * 8) return true;
        }
    }
    return false;
}

// A record number read from the text whose target list's used count is only known once every
// section is in. The mark places the error.
struct PendingReference {
    const TextSection* target;
    int64_t value;
    YAML::Mark mark;
};

class Importer {
public:
    Importer(const TextSectionList& sections, c_codeplug& work) : sections(sections), work(work) {}

    // Each top-level key is read once. Duplicates, unknown sections and sections this model lacks
    // are reported and skipped, and the model key is passed over here.
    void Root(const TextNode& root) {
        if (!root.IsMap()) {
            Report(At(root.Mark(), "expected a map of the codeplug's sections"));
            return;
        }
        std::set<std::string> seen;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const TextNode key = it->first;
            if (!key.IsScalar()) {
                Report(At(key.Mark(), "expected a section name"));
                continue;
            }
            const std::string name = key.Scalar();
            if (!seen.insert(name).second) {
                Report(At(key.Mark(), QuotedValue(name) + " appears twice"));
                continue;
            }
            if (name == kModelKey) continue;   // checked by the caller
            const TextSection* section = sections.Find(name);
            if (!section) {
                Report(At(key.Mark(), "unknown section " + QuotedValue(name)));
                continue;
            }
            if (!section->table(work) || !section->records(work)) {
                Report(At(key.Mark(), "this radio model has no " + name));
                continue;
            }
            const TextNode value = it->second;
            if (section->IsList()) List(*section, value);
            else Record(*section, *section->table(work), -1, value);
        }
        // Pending references are checked only now, because a list may come later in the text than
        // the records that refer to it, and its used count changes while it is imported. With 5
        // contacts in the text, a channel naming contact 6 is reported.
        std::map<const TextSection*, int> used;   // counted once per list
        for (const auto& r : references)
            if (r.value > (used.count(r.target) ? used[r.target] : (used[r.target] = r.target->UsedCount(work))))
                Report(At(r.mark, "refers to " + r.target->recordNoun + " " + std::to_string(r.value) +
                                                ", which does not exist"));
    }

    // The errors to show: the first kReportedErrors, then how many more there were.
    std::vector<TextError> Errors() const {
        std::vector<TextError> shown = errors;
        // With 27 errors reported, the first 20 are kept, and one final line without a position
        // counts the other 7.
        if (uncounted > 0) shown.push_back({0, 0, "and " + Counted(uncounted, "more error", "more errors")});
        return shown;
    }
    // The first error is always stored, so a non-empty list is enough to tell that the import
    // failed.
    bool Failed() const { return !errors.empty(); }
    void Report(TextError error) {
        if (errors.size() < kReportedErrors) errors.push_back(std::move(error));
        else ++uncounted;
    }

private:
    std::vector<TextError> errors;
    size_t uncounted = 0;
    void List(const TextSection& section, const TextNode& node) {
        // A null value, such as a section key with nothing after it, empties the whole list
        // through Pack.
        if (node.IsNull()) return Pack(section, 0);
        if (!node.IsSequence()) {
            Report(At(node.Mark(), "expected a list of " + section.key));
            return;
        }
        const int capacity = section.capacity(work);
        // A list longer than the model holds is refused whole, before any record is written.
        if (int(node.size()) > capacity) {
            Report(At(node.Mark(), std::to_string(node.size()) + " " + section.key + ", but this model holds " +
                                                 std::to_string(capacity)));
            return;
        }
        const FieldTable& table = *section.table(work);
        // Records up to the base's used count are overwritten in place. Only records beyond that
        // count are first initialised with the text's name.
        const int baseUsed = section.UsedCount(work);
        // A list of records without names (GPS systems, DTMF entries) has all
        // its records in use: the text's records are the first ones.
        const bool named = table.Find(section.nameField) != nullptr;
        int index = 0;
        for (const TextNode& item : node) {
            std::string name;
            if (item.IsMap() && item[section.nameField] && item[section.nameField].IsScalar())
                name = item[section.nameField].Scalar();
            // A nameless record in a named list is reported and not written, but it still takes
            // its number, so the records after it keep their places.
            if (name.empty() && named) {
                Report(At(item.Mark(), "a " + section.recordNoun + " needs a " + section.nameField));
                ++index;
                continue;
            }
            if (index >= baseUsed) section.initRecord(work, index, name);
            Record(section, table, index, item);
            ++index;
        }
        // Pack then frees every base record past the last one read.
        Pack(section, index);
    }

    // Records past the text's last one are no longer in use.
    void Pack(const TextSection& section, int used) {
        const int baseUsed = section.UsedCount(work);
        // Each freed record is initialised with an empty name.
        for (int i = used; i < baseUsed; ++i) section.initRecord(work, i, "");
    }

    void Record(const TextSection& section, const FieldTable& table, int index, const TextNode& node) {
        // Blocks pass index -1 and are written at record 0, while the extension lookup gets the
        // index unchanged.
        uint8_t* record = section.RecordAt(work, std::max(index, 0));
        uint8_t* extension = section.ExtensionAt(work, index);
        if (!node.IsMap()) {
            Report(At(node.Mark(), "expected the fields of a " +
                                                 (section.IsList() ? section.recordNoun : section.key)));
            return;
        }
        std::set<std::string> seen;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const TextNode key = it->first;
            const TextNode value = it->second;
            const std::string name = key.IsScalar() ? key.Scalar() : std::string();
            const FieldDesc* f = table.Find(name);
            if (!f) {
                // A non-scalar key gets an empty name, which finds no field and is reported as
                // unknown.
                Report(At(key.Mark(), "unknown field " + QuotedValue(name) + " of a " + table.name));
                continue;
            }
            if (!seen.insert(name).second) {
                Report(At(key.Mark(), QuotedValue(name) + " appears twice"));
                continue;
            }
            if (f->codec == FieldCodec::ReferenceList) {
                MemberList(record, extension, *f, value);
                continue;
            }
            if (!value.IsScalar()) {
                Report(At(value.Mark(), "expected a value for \"" + name + "\""));
                continue;
            }
            // The stored reference is read before the new text is written, so an unchanged
            // reference can be told apart from a new one.
            const int64_t stored = f->codec == FieldCodec::Reference ? GetField(record, *f) : 0;
            // The value is written straight into the copy's record, and a non-empty result is the
            // reason it was refused.
            const std::string problem = FieldValueFromText(record, *f, value.Scalar());
            if (!problem.empty()) {
                Report(At(value.Mark(), name + ": " + problem));
                continue;
            }
            // A reference the base already holds stays as it is, even to a
            // record not in use (the check reports those): export and import
            // onto the same codeplug give back its bytes. New ones must exist.
            if (f->codec == FieldCodec::Reference)
                if (const TextSection* target = sections.Find(f->refersTo); target && target->IsList())
                    if (const int64_t v = GetField(record, *f);
                        v != stored && v != 0 && v != f->Highest() && !FieldItemText(*f, v))   // all ones: none
                        references.push_back({target, v, value.Mark()});
        }
    }

    // A list of record numbers, packed as the editors pack member lists: the
    // members from the first slot on, every slot after them 0. A list equal to
    // the stored members leaves the slots as they are.
    void MemberList(uint8_t* record, uint8_t* extension, const FieldDesc& f, const TextNode& node) {
        // A null node means no members: all slots are cleared, unless the stored list is already
        // empty.
        if (!node.IsNull() && !node.IsSequence()) {
            Report(At(node.Mark(), "expected a list of record numbers for \"" + f.name + "\""));
            return;
        }
        // The slot count depends on whether this record has an extension, so the same field can
        // hold more members where an extension exists.
        const int slots = ReferenceSlotCount(f, extension != nullptr);
        if (node.IsSequence() && int(node.size()) > slots) {
            Report(At(node.Mark(), f.name + ": " + std::to_string(node.size()) +
                                                 " members, but this model holds " + std::to_string(slots)));
            return;
        }
        const TextSection* target = sections.Find(f.refersTo);
        const std::string noun = target && target->IsList() ? target->recordNoun : "record";
        const int capacity = sections.ReferencedCapacity(work, f);
        std::vector<uint16_t> members;
        std::vector<PendingReference> memberReferences;
        bool good = true;
        if (node.IsSequence())
            for (const TextNode& item : node) {
                if (!item.IsScalar()) {
                    Report(At(item.Mark(), f.name + ": expected a " + noun + " number"));
                    good = false;
                    continue;
                }
                const std::string& text = item.Scalar();
                int number = 0;
                // The whole text must be consumed, which refuses signs, blanks and trailing
                // characters. So 3 is taken, while +3, 3a, -3 and 0 are refused.
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
                if (text.empty() || ec != std::errc() || end != text.data() + text.size() || number < 1 ||
                    number > capacity) {
                    Report(At(item.Mark(), f.name + ": " + QuotedValue(text) + " is no " + noun + " number (1 .. " +
                                                         std::to_string(capacity) + ")"));
                    good = false;
                    continue;
                }
                members.push_back(uint16_t(number));
                if (target && target->IsList()) memberReferences.push_back({target, number, item.Mark()});
            }
        // A single bad number leaves the whole field as it is stored.
        if (!good) return;
        // Members the base already holds need not be in use, as with a
        // reference above; new members must be.
        const std::vector<uint16_t> stored = ::Members(GetReferenceSlots(record, extension, f), capacity);
        // Only the members that the stored list lacks become pending references.
        for (const PendingReference& r : memberReferences)
            if (std::find(stored.begin(), stored.end(), uint16_t(r.value)) == stored.end()) references.push_back(r);
        if (stored == members) return;
        // The members are padded with 0 up to the slot count, so stale members past the new end
        // are cleared.
        members.resize(size_t(slots), 0);
        SetReferenceSlots(record, extension, f, members);
    }

    const TextSectionList& sections;
    c_codeplug& work;
    std::vector<PendingReference> references;
};

// The text's tree; null with an error for a text that is not YAML.
std::shared_ptr<const TextTree> Parse(const std::string& text, TextError& error) {
    // The size test comes first, so the later scans never see an oversized text.
    if (text.size() > kMaxCodeplugTextSize) {
        error = {0, 0, CodeplugTextTooLarge()};
        return {};
    }
    // yaml-cpp would read such bytes as replacement characters, which a name would keep.
    if (const size_t bad = FirstInvalidUtf8(text); bad != std::string::npos) {
        const size_t lineStart = text.rfind('\n', bad) == std::string::npos ? 0 : text.rfind('\n', bad) + 1;
        char what[48];
        std::snprintf(what, sizeof what, "a byte that is not UTF-8 (0x%02X)", static_cast<unsigned char>(text[bad]));
        error = {int(std::count(text.begin(), text.begin() + long(bad), '\n')) + 1, int(bad - lineStart) + 1, what};
        return {};
    }
    if (NestingTooDeep(text)) {
        error = {0, 0, "the text nests deeper than " + std::to_string(kMaxNesting) + " levels"};
        return {};
    }
    try {
        // A line may end in CR alone (as in files from old Macs), which
        // yaml-cpp does not take as a line end: read as LF, every place stays.
        for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', cr + 1)) {
            // A CR followed by LF is a normal line end and needs no change.
            if (cr + 1 < text.size() && text[cr + 1] == '\n') continue;
            // The text is copied only when the first lone CR is found. Every lone CR from there on
            // becomes LF, one byte for one, so yaml-cpp's marks still point at the same places.
            std::string lines = text;
            for (size_t at = cr; at != std::string::npos; at = lines.find('\r', at + 1))
                if (at + 1 == lines.size() || lines[at + 1] != '\n') lines[at] = '\n';
            return TextTree::Parse(lines);
        }
        return TextTree::Parse(text);
    } catch (const YAML::Exception& e) {
        error = At(e.mark, e.msg);
        return {};
    }
}

} // namespace

std::string CodeplugTextTooLarge() {
    // Shifting the limit right by 20 gives it in whole MiB for the message.
    return "the text is larger than " + std::to_string(kMaxCodeplugTextSize >> 20) +
           " MiB, more than any codeplug's text (a full 832 KiB codeplug gives about 6 MB)";
}

std::string TextError::ToString() const {
    // Errors without a line, such as the size limit or the count of further errors, print only
    // their message.
    if (line <= 0) return message;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::string ExportCodeplugText(const TextSectionList& sections, c_codeplug& slot) {
    std::string out = "# Quillmere codeplug\n";
    // The model line follows the header comment, and CodeplugTextModel reads it back before any
    // import.
    out += std::string(kModelKey) + ": " + Scalar(ModelDisplayName(slot.model), false) + "\n";
    for (const TextSection& section : sections) {
        const FieldTable* table = section.table ? section.table(slot) : nullptr;
        if (!table || !section.records || !section.records(slot)) continue;
        out += section.key;
        if (!section.IsList()) {
            out += ":\n";
            EmitRecord(out, sections, slot, section, -1, *table, section.RecordAt(slot, 0), "  ", "  ");
            continue;
        }
        const int used = section.UsedCount(slot);
        if (used == 0) {
            out += ": []\n";
            continue;
        }
        out += ":\n";
        // The reserve allows about 32 bytes per field line, so large lists do not keep regrowing
        // the string.
        out.reserve(out.size() + size_t(used) * table->fields.size() * 32);
        for (int i = 0; i < used; ++i) {
            // Each list record is preceded by a numbered comment, since YAML sequence items carry
            // no numbers of their own.
            out += "  # " + section.recordNoun + " " + std::to_string(i + 1) + "\n";
            EmitRecord(out, sections, slot, section, i, *table, section.RecordAt(slot, i), "  - ", "    ");
        }
    }
    return out;
}

int32_t CodeplugTextModel(const std::string& text, bool admitTp660, TextError& error) {
    // Clearing the error first means a successful return cannot carry an earlier message.
    error = {};
    const auto tree = Parse(text, error);
    if (!tree) return 0;
    const TextNode root = tree->Root();
    try {
        // A root that is not a map is treated as naming no model.
        const TextNode model = root.IsMap() ? root[kModelKey] : TextNode();
        if (!model || !model.IsScalar()) {
            error = At(root.Mark(), "the text names no model (\"model: MD-UV390\")");
            return 0;
        }
        const std::string name = model.Scalar();
        int32_t m = ParseModelName(name);
        // One model is known by its display name but not by ParseModelName. It is accepted only
        // when the caller admits it, and otherwise -1 selects its own error message.
        if (m == 0 && name == ModelDisplayName(MODEL_TP660)) m = admitTp660 ? MODEL_TP660 : -1;
        if (m <= 0) {
            error = At(model.Mark(), m < 0 ? "TP660 codeplugs need --tp660" : "unknown model " + QuotedValue(name));
            return 0;
        }
        return m;
    } catch (const YAML::Exception& e) {
        error = At(e.mark, e.msg);
        return 0;
    }
}

std::vector<TextError> ImportCodeplugText(const TextSectionList& sections, const std::string& text,
                                          c_codeplug& slot) {
    TextError error;
    const auto tree = Parse(text, error);
    if (!tree) return {error};
    const TextNode root = tree->Root();
    // The import runs on a copy holding the caller's model and image, and BuildViews must run on
    // that copy before Importer reads its records.
    c_codeplug work;
    work.model = slot.model;
    work.image = slot.image;
    BuildViews(work);
    Importer importer(sections, work);
    try {
        importer.Root(root);
    } catch (const YAML::Exception& e) {
        // An exception thrown while walking the tree is reported as one more error, which also
        // fails the import.
        importer.Report(At(e.mark, e.msg));
    }
    // Only an import without errors copies the image back, so the caller's codeplug changes all at
    // once or not at all.
    if (!importer.Failed()) slot.image = work.image;
    return importer.Errors();
}
