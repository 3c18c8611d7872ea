/*
 * Exports the current slot's contacts to a .txt or .csv file and imports such files into it. The
 * .txt format is INI-like, with a "[CONTACTS]" header, a count, and one "[ContactN]" block of keys
 * 0 to 3 per contact. The .csv format has nine columns per line. An import decodes the file to
 * UTF-8 and splits it into lines with LineReader. It then feeds each accepted contact to
 * ContactMerger, which updates the record with the same DMR ID or appends a new one after the used
 * records. Rejected lines and names with characters the radio cannot show are collected in
 * ContactImportNotes for the caller to report.
 */
#include "contact_files.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/io/text_encoding.h"
#include "codeplug/user_interface.h"
#include "codeplug/contacts/contact_fields.h"

namespace {

// Ten thousand contacts take well under a megabyte; a larger file is no contact file.
constexpr size_t kMaxImportSize = 64u * 1024 * 1024;
// The nine columns the CSV export writes.
constexpr size_t kCsvFields = 9;

// Import and export need a loaded slot with a nonzero model and a contact list.
bool Usable(CCommon& common) {
    c_codeplug& s = common.Current();
    return !s.Empty() && s.model != 0 && HasList(ContactListKind(), s);
}

// Without a user interface the message is dropped and only the return code reports the failure.
void Tell(CCommon& common, const std::string& text) {
    if (common.ui) common.ui->ShowMessage(text, MsgIcon::Error);
}

// Compares bytes as unsigned, so UTF-8 bytes of 0x80 and above are never trimmed.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && uint8_t(s[b]) <= ' ') ++b;
    while (e > b && uint8_t(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(uint8_t(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

// A whole trimmed text that is a decimal integer (an optional sign, digits).
std::optional<long long> ParseInteger(std::string_view text) {
    // A sign, digits, and at most 12 digits, so the value always fits. " -42 " gives -42, while
    // "", "+" and "4 2" give nothing.
    const std::string t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    if (i == t.size() || t.size() - i > 12) return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
    }
    return negative ? -v : v;
}

// The name as the files carry it: UTF-8.
std::string FileName(const uint8_t* record) { return ContactName(record); }

// Removes every character that appears in drop.
std::string Without(std::string s, std::string_view drop) {
    s.erase(std::remove_if(s.begin(), s.end(), [&](char c) { return drop.find(c) != std::string_view::npos; }),
            s.end());
    return s;
}

// --- reading ----------------------------------------------------------------------

// A value as messages echo it: at most this many characters.
constexpr size_t kEchoedCharacters = 80;

std::string Echo(std::string_view value) {
    const std::string text(value);
    // NameUnitPrefix cuts the value to at most 80 characters before quoting. Control characters
    // show as '?', and a cut value ends with "...".
    const std::string shown = NameUnitPrefix(text, kEchoedCharacters);
    std::string out = "\"";
    for (char c : shown) out += uint8_t(c) < 0x20 || c == 0x7F ? '?' : c;
    return out + (shown.size() < text.size() ? "...\"" : "\"");
}

// Control characters (a tab among them) read as blanks.
std::string ControlsAsBlanks(std::string_view text) {
    // Turns tabs into blanks so that Trim removes them.
    std::string out(text);
    for (char& c : out)
        if (uint8_t(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

// The file's lines as the import sees them, with their 1-based numbers. The
// text is UTF-8 (see DecodeFileText); CR, LF and CR LF each end a line.
class LineReader {
public:
    LineReader(const char* data, size_t size) : p(data), end(data + size) {}
    // The next raw line, without its line end; false at the end of the file.
    bool NextRaw(std::string_view& line) {
        // Past the end of the data there are no more lines.
        if (p >= end) return false;
        const char* start = p;
        while (p < end && *p != '\n' && *p != '\r') ++p;
        line = std::string_view(start, size_t(p - start));
        // CR LF ends a line once, and a lone CR or LF ends one too, so "a\r\nb\rc\n" gives three
        // lines.
        if (p < end && *p++ == '\r' && p < end && *p == '\n') ++p;
        // Counts blank lines too, so numbers match the file's own lines.
        ++number;
        return true;
    }
    // The next non-empty line, trimmed, control characters read as blanks.
    bool Next(std::string& line) {
        std::string_view raw;
        // Skips lines that are empty after trimming.
        while (NextRaw(raw)) {
            line = Trim(ControlsAsBlanks(raw));
            if (!line.empty()) return true;
        }
        return false;
    }
    int number = 0;   // of the line last read

private:
    const char* p;
    const char* end;
};

// Appends or updates contacts by DMR ID after the used records, and notes
// what it had to leave out.
class ContactMerger {
public:
    ContactMerger(c_codeplug& slot, ContactImportNotes& notes)
        : slot(slot), notes(notes), capacity(slot.views.contactCount) {
        notes.capacity = capacity;
        count = UsedCount(ContactListKind(), slot);
        index.reserve(size_t(count) * 2);
        // emplace keeps the first index when an ID occurs twice among existing contacts.
        for (int i = 0; i < count; ++i) index.emplace(ContactDmrId(slot.views.contacts[i].b), i);
    }
    // A known ID updates its record in place, keeping its position. A new ID is appended, or
    // counted in didNotFit when the list is full. merged counts updates and appends alike.
    void Merge(uint32_t id, int callType, bool rxTone, const std::string& name) {
        auto it = index.find(id);
        int i;
        if (it != index.end()) {
            i = it->second;
        } else {
            if (count >= capacity) {
                ++notes.didNotFit;
                return;
            }
            // Together with the call type byte and the name written below, this fills the whole
            // record, as MakeContact notes.
            i = count++;
            index.emplace(id, i);
            SetContactDmrId(slot.views.contacts[i].b, id);
        }
        uint8_t* r = slot.views.contacts[i].b;
        SetContactCallType(r, callType, rxTone);
        // An empty name would end the contact list.
        SetFieldName(r, ContactNameField(), name.empty() ? "-" : name);
        ++merged;
    }
    // Notes the characters of a name the radio cannot show ('?' stands for each).
    void NoteReplaced(int line, const std::string& name) {
        // Nothing is noted when every character can be shown.
        if (const int replaced = NameCharactersReplaced(name))
            notes.changed.Add(line, "the name " + QuotedValue(name) + " holds " + std::to_string(replaced) +
                                        (replaced == 1 ? " character" : " characters") +
                                        " the radio cannot show; each is stored as \"?\"");
    }
    void Refuse(int line, const std::string& why) {
        // Every refusal is counted, but only the first kShownRefusals keep their text.
        if (notes.refusedCount++ < ContactImportNotes::kShownRefusals)
            notes.refused.push_back("line " + std::to_string(line) + ": " + why);
    }
    // A name the record holds whole; false, having refused the line, for a longer one.
    bool NameFits(int line, const std::string& name) {
        // Names are measured in name units against the 16 a record holds.
        if (NameUnitCount(name) <= size_t(kContactNameUnits)) return true;
        Refuse(line, "the name " + Echo(name) + " is longer than the " + std::to_string(kContactNameUnits) +
                         " characters a contact name holds");
        return false;
    }
    // A DMR ID; nothing, having refused the line, for anything else.
    std::optional<uint32_t> DmrId(int line, const std::string& text) {
        const auto id = ParseInteger(text);
        // 0 is accepted, so the range is 0 to 16777215; "16777216" and "-1" are refused.
        if (id && *id >= 0 && *id <= kHighestDmrId) return uint32_t(*id);
        Refuse(line, Echo(text) + " is not a DMR ID (0 .. " + std::to_string(kHighestDmrId) + ")");
        return std::nullopt;
    }
    int merged = 0;

private:
    c_codeplug& slot;
    ContactImportNotes& notes;
    int capacity;
    int count = 0;
    std::unordered_map<uint32_t, int> index;
};

// head must be given in upper case; the line's prefix is upper-cased before the compare.
bool StartsWithUpper(const std::string& line, std::string_view head) {
    return line.size() >= head.size() && Upper(line.substr(0, head.size())) == head;
}

bool IsBlockHeader(const std::string& line) {
    // "[Contact12]" gives "12" between the 8-character prefix and ']'. "[CONTACTS]" gives "S" and
    // "[Contact]" gives "", so neither is a block header.
    return StartsWithUpper(line, "[CONTACT") && line.back() == ']' &&
           ParseInteger(std::string_view(line).substr(8, line.size() - 9));
}

int ImportText(ContactMerger& merger, LineReader& lines) {
    std::string line;
    // Without the "[CONTACTS]" line and a positive "count=" the file yields 0 and no refusals.
    if (!lines.Next(line) || Upper(line) != "[CONTACTS]") return 0;
    if (!lines.Next(line) || !StartsWithUpper(line, "COUNT=")) return 0;
    const auto declared = ParseInteger(line.substr(6));
    if (!declared || *declared <= 0) return 0;
    // A block that ends early (at the end of the file, or where the next
    // block's header comes) is reported; reading goes on at that header.
    int blockLine = 0;
    bool headerAhead = false;
    // The value of the next line, which must be "<key>=<value>"; nothing at
    // the end of the file or at the next block's header. A line of another
    // kind is refused.
    bool otherLine = false;
    // Gives nothing at the end of the file, or at a block header (left in line, with headerAhead
    // set). Gives an empty text with otherLine set for a line of another kind. Otherwise gives the
    // trimmed value after "<key>=".
    auto valueOf = [&](char key) -> std::optional<std::string> {
        otherLine = false;
        const std::string expected = std::string("\"") + key + "=\"";
        if (!lines.Next(line)) {
            merger.Refuse(blockLine, "the block ends with the file: " + expected + " is missing");
            return std::nullopt;
        }
        if (IsBlockHeader(line)) {
            merger.Refuse(blockLine, "the block is incomplete: " + expected + " is missing before the block of line " +
                                         std::to_string(lines.number));
            headerAhead = true;
            return std::nullopt;
        }
        if (line.size() < 2 || line[0] != key || line[1] != '=') {
            merger.Refuse(lines.number, "expected " + expected + " here, not " + Echo(line));
            otherLine = true;
            return std::string();
        }
        return Trim(line.substr(2));
    };
    for (;;) {
        // A header already read by valueOf is reused instead of reading past it.
        if (!headerAhead && !lines.Next(line)) break;
        headerAhead = false;
        // Lines between blocks that are not block headers are skipped without a note.
        if (!IsBlockHeader(line)) continue;
        blockLine = lines.number;
        // A block's keys must come in order: 0 the name, 1 the call type, 2 the DMR ID, 3 the
        // tone, as in "[Contact1]", "0=TG1", "1=1", "2=1", "3=0".
        const auto name = valueOf('0');
        if (!name || otherLine) continue;
        const int nameLine = lines.number;
        if (name->empty()) {
            merger.Refuse(nameLine, "the name is empty");
            continue;
        }
        if (!merger.NameFits(nameLine, *name)) continue;
        const auto type = valueOf('1');
        if (!type || otherLine) continue;
        const auto callType = ParseInteger(*type);
        // Only 1 to 5 are accepted here, so "-" (0) is refused, although the CSV import accepts
        // it.
        if (!callType || *callType < 1 || *callType > 5) {
            merger.Refuse(lines.number, "call type " + Echo(*type) + " is not 1 .. 5");
            continue;
        }
        const auto idText = valueOf('2');
        if (!idText || otherLine) continue;
        const auto id = merger.DmrId(lines.number, *idText);
        if (!id) continue;
        const auto toneText = valueOf('3');
        if (!toneText || otherLine) continue;
        // Any integer is accepted; above 0 turns the tone on.
        const auto tone = ParseInteger(*toneText);
        if (!tone) {
            merger.Refuse(lines.number, "receive tone " + Echo(*toneText) + " is not a number");
            continue;
        }
        // The note and the merge happen only once all four keys of the block are valid.
        merger.NoteReplaced(nameLine, *name);
        merger.Merge(*id, int(*callType), *tone > 0, *name);
    }
    return merger.merged;
}

// Splits a CSV line: quotes toggle the quoted state and are dropped; outside
// it ',', ';' and '|' end a field; control characters read as blanks.
// Only the fields the format has (and one more) are kept, however long the line.
std::vector<std::string> SplitCsv(std::string_view line) {
    // `"1","TG1 WW","Group Call","No"` gives four fields with the quotes dropped.
    std::vector<std::string> fields;
    std::string current;
    bool quoted = false;
    for (char ch : line) {
        const uint8_t c = uint8_t(ch);
        if (c == '"') { quoted = !quoted; continue; }
        if (!quoted && (c == ',' || c == ';' || c == '|')) {
            // At most kCsvFields + 1 = 10 fields are kept.
            if (fields.size() <= kCsvFields) fields.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c < 0x20 || c == 0x7F ? ' ' : ch;
    }
    // An unclosed quote empties the result, so ImportCsv treats the line as too short.
    if (quoted) fields.clear();
    current = Trim(current);
    // An empty last field is not kept, so "a,b," gives two fields.
    if (!current.empty() && fields.size() <= kCsvFields) fields.push_back(current);
    return fields;
}

// The call type of a CSV field: the export's texts ("-" and an empty field
// for none, "Displatch call" as the contact list spells dispatch) and any
// text containing one of the type names; nothing for another text.
std::optional<int> CsvCallType(const std::string& field) {
    // Matching is case-insensitive and by substring: "Group Call" gives 1, "private call (x)"
    // gives 2, and "" or "-" gives 0.
    const std::string t = Lower(field);
    if (t.empty() || t == "-") return 0;
    const char* const kTypes[] = {"group call", "private call", "all call", "dispatch call", "pc call"};
    for (int i = 0; i < 5; ++i)
        if (t.find(kTypes[i]) != std::string::npos) return i + 1;
    // The export's "Displatch call" maps to 4, the same as "dispatch call".
    if (t.find("displatch call") != std::string::npos) return 4;
    return std::nullopt;
}

bool CsvRxTone(const std::string& field) {
    const std::string t = Lower(field);
    // Any "no" wins, even inside another word. Otherwise a "yes" is needed, so an empty field
    // gives false.
    if (t.find("no") != std::string::npos) return false;
    return t.find("yes") != std::string::npos;
}

int ImportCsv(CCommon& common, ContactMerger& merger, LineReader& lines, const std::string& fileName) {
    std::string_view raw;
    // Raw lines are used so that SplitCsv sees the quotes and separators as they stand.
    while (lines.NextRaw(raw)) {
        // Blank lines (only control characters and blanks) are skipped.
        bool blank = true;
        for (char c : raw) blank = blank && (uint8_t(c) <= ' ' || c == 0x7F);
        if (blank) continue;
        // A "contacts" heading line is skipped.
        if (Lower(Trim(raw)) == "contacts") continue;
        const auto fields = SplitCsv(raw);
        if (fields.size() < 4) {
            Tell(common, "Must be at least the 4 first params on each line ..\n\nExample: "
                         "\"1\",\"TG1 WW\",\"Private Call\",\"No\" .. " + fileName);
            // The first short line stops the import with -4. The contacts merged before it stay in
            // the slot.
            return -4;
        }
        // The column order is DMR ID, name, call type, tone, which differs from the .txt keys.
        const auto id = merger.DmrId(lines.number, fields[0]);
        if (!id) continue;
        const auto callType = CsvCallType(fields[2]);
        if (!callType) {
            merger.Refuse(lines.number, "unknown call type " + Echo(fields[2]));
            continue;
        }
        if (!merger.NameFits(lines.number, fields[1])) continue;
        merger.NoteReplaced(lines.number, fields[1]);
        merger.Merge(*id, *callType, CsvRxTone(fields[3]), fields[1]);
    }
    return merger.merged;
}

std::string BaseName(const std::string& path) {
    // Only '/' separates folders here.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

ContactFileFormat ContactFileFormatOf(const std::string& fileName) {
    const std::string name = Trim(fileName);
    // The extension is compared in upper case, so "list.CSV" gives Csv; a name under 4 characters
    // gives None.
    if (name.size() < 4) return ContactFileFormat::None;
    const std::string ext = Upper(name.substr(name.size() - 4));
    if (ext == ".TXT") return ContactFileFormat::Text;
    if (ext == ".CSV") return ContactFileFormat::Csv;
    return ContactFileFormat::None;
}

int ExportContacts(CCommon& common, const std::string& fileName) {
    const std::string name = Trim(fileName);
    if (!Usable(common)) return -1;
    // A name must be longer than its extension alone.
    if (name.size() <= 4) return -2;
    const ContactFileFormat format = ContactFileFormatOf(name);
    if (format == ContactFileFormat::None) {
        Tell(common, "Don't know what format you want them exporting too (only .txt or .csv)");
        return -3;
    }
    c_codeplug& s = common.Current();
    const int capacity = s.views.contactCount;
    int used = 0;
    // Counts named records anywhere in the list. This count is the value of "count=" and the
    // return value.
    for (int i = 0; i < capacity; ++i) used += ContactInUse(s.views.contacts[i].b) ? 1 : 0;

    std::string out;
    out.reserve(size_t(used) * 80 + 32);
    const FieldDesc& idField = ContactDmrIdField();
    const FieldDesc& typeField = ContactCallTypeField();
    const FieldDesc& toneField = ContactRxToneField();
    if (format == ContactFileFormat::Text) {
        out += "[CONTACTS]\r\ncount=" + std::to_string(used) + "\r\n";
        for (int i = 0; i < capacity; ++i) {
            const uint8_t* r = s.views.contacts[i].b;
            if (!ContactInUse(r)) continue;
            // The block number is the record's number. The name has '"' and '|' removed, and keys
            // 1 to 3 carry the raw field values.
            out += "[Contact" + std::to_string(i + 1) + "]\r\n0=" + Trim(Without(FileName(r), "\"|")) +
                   "\r\n1=" + std::to_string(GetField(r, typeField)) + "\r\n2=" + std::to_string(GetField(r, idField)) +
                   "\r\n3=" + std::to_string(GetField(r, toneField)) + "\r\n";
        }
    } else {
        // The CSV lists the leading UsedCount records.
        const int rows = UsedCount(ContactListKind(), s);
        for (int i = 0; i < rows; ++i) {
            const uint8_t* r = s.views.contacts[i].b;
            // The five empty columns at the end make up the nine that kCsvFields expects.
            out += "\"" + std::to_string(GetField(r, idField)) + "\",\"" + Trim(Without(FileName(r), "\"")) +
                   "\",\"" + *FieldItemText(typeField, GetField(r, typeField)) + "\",\"" +
                   (GetField(r, toneField) ? "Yes" : "No") + "\",\"\",\"\",\"\",\"\",\"\"\r\n";
        }
    }
    std::string error;
    const int rc = WriteFileSafely(name, out, &error);
    // On success the count of named contacts is returned. A failed write gives -5, and any other
    // failure to create the file gives -4.
    if (rc == kWriteOk) return used;
    if (rc == kWriteFailed) {
        Tell(common, "Could not write to the file\n\n" + error);
        return -5;
    }
    Tell(common, "Could not create the file\n\n" + error);
    return -4;
}

ImportTally ContactImportNotes::Tally(int imported) const {
    ImportTally tally;
    tally.Take(imported);
    // Contacts that found no free record, then lines refused, each as a left-out reason.
    tally.LeaveOut(ListFullReason("contacts"), didNotFit);
    tally.LeaveOut("could not be read", refusedCount);
    return tally;
}

std::string ContactImportNotes::ResultLine(int imported) const {
    return Tally(imported).Summary("Imported", "contact", "contacts");
}

std::vector<std::string> ContactImportNotes::Lines() const {
    // The refused lines kept, then a count of the ones whose text was dropped, then the notes on
    // changed names.
    std::vector<std::string> lines = refused;
    if (refusedCount > int(refused.size()))
        lines.push_back("and " + Counted(refusedCount - int(refused.size()), "more line", "more lines") + " refused");
    const auto notes = changed.Lines();
    lines.insert(lines.end(), notes.begin(), notes.end());
    return lines;
}

int ImportContactsFromBuffer(CCommon& common, ContactFileFormat format, const char* data, size_t size,
                             const std::string& fileName, ContactImportNotes* notes) {
    if (!Usable(common)) return -1;
    // With no notes from the caller, a local one keeps the merger's writes somewhere.
    ContactImportNotes ignored;
    ContactMerger merger(common.Current(), notes ? *notes : ignored);
    // UTF-8, or Windows-1252 for a file that is not UTF-8 throughout.
    const std::string text = DecodeFileText(std::string_view(data, size)).utf8;
    LineReader lines(text.data(), text.size());
    int rc = 0;
    // Any other format imports nothing and returns 0.
    if (format == ContactFileFormat::Text) rc = ImportText(merger, lines);
    else if (format == ContactFileFormat::Csv) rc = ImportCsv(common, merger, lines, fileName);
    // The edit is noted only when a contact was merged, under the file's base name, even when the
    // CSV import stopped with -4.
    if (merger.merged > 0) NoteEdit(common.Current(), "import of " + BaseName(Trim(fileName)));
    return rc;
}

int ImportContacts(CCommon& common, const std::string& fileName, ContactImportNotes* notes) {
    const std::string name = Trim(fileName);
    if (!Usable(common)) return -1;
    if (name.size() <= 4) return -2;
    const ContactFileFormat format = ContactFileFormatOf(name);
    if (format == ContactFileFormat::None) {
        Tell(common, "Don't know what format you want them importing from (only .txt or .csv)");
        return -3;
    }
    std::vector<uint8_t> data;
    std::string reason;
    // The size is checked before the data is read, so a file over 64 MiB is never loaded.
    const int read = ReadRegularFile(name, [](uint64_t size) { return size <= kMaxImportSize; }, data, &reason);
    if (read == kReadSizeRefused) {
        // kMaxImportSize >> 20 states the limit in MiB: 64.
        Tell(common, "Could not import " + name + ": it is larger than " + std::to_string(kMaxImportSize >> 20) +
                         " MiB, the most a contact file may hold");
        return -3;
    }
    if (read != kReadOk) {
        Tell(common, "Could not open the file\n\n" + reason);
        return -3;
    }
    // Returns -1 when no slot can take contacts, -2 for a name too short, -3 for an unknown format
    // or a failed read, -4 from the CSV import, and otherwise the count of contacts merged.
    return ImportContactsFromBuffer(common, format, reinterpret_cast<const char*>(data.data()), data.size(), name,
                                    notes);
}
