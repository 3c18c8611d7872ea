/*
 * Reads a talkgroup list from JSON or CSV text and keeps it, sorted by ID, in a file in the list's
 * directory. ReadTalkgroupText chooses the reader from the first non-blank byte after an optional
 * UTF-8 byte order mark. Each (ID, name) pair goes through a Collector, which counts refused
 * entries and stops at a ceiling; the result is then stably sorted and repeated IDs are dropped.
 * The parse methods hand that result to ReplaceTalkgroups, which writes the file before changing
 * the list in memory. Load checks a stored file against the same rules, ascending unique IDs, that
 * Find's binary search depends on.
 */
#include "online/talkgroup_list.h"
#include "codeplug/io/counted_words.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <filesystem>
#include "codeplug/fields/field_text.h"
#include "codeplug/io/safe_file.h"
#include "online/database_file.h"
#include "online/list_text.h"
#include "online/sort_by_id.h"

namespace {
// The largest value that fits in 24 bits.
constexpr int32_t kHighestId = 16777215;
// Values nested deeper than this are no talkgroup list; the reader stops.
constexpr int kMaxDepth = 64;

const char* const kExpected =
    "The list must be a JSON object of IDs and names ({\"91\":\"Worldwide\",...}) or CSV lines \"id,name\".";

// A talkgroup ID: decimal digits only, 1 .. 16777215.
bool ParseTalkgroupId(const std::string& text, int32_t& id) {
    // Nine digits at most keep v * 10 within int32_t (999,999,999 is the largest), so the loop
    // cannot overflow before the range check; "0091" gives 91, "16777216" is refused.
    if (text.empty() || text.size() > 9) return false;
    int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > kHighestId) return false;
    id = v;
    return true;
}

// Control characters become blanks; the name is trimmed and cut to the
// field at a character boundary. `utf8` must be UTF-8.
void SetTalkgroupName(t_talkgroup_entry& e, std::string utf8) {
    for (char& c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    utf8 = TrimBlanks(utf8);
    // One byte of the field is kept for the terminator; when the cut lands on a UTF-8 continuation
    // byte (10xxxxxx), n steps back so the whole character is dropped instead of split.
    size_t n = std::min(utf8.size(), sizeof e.name - 1);
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    utf8.resize(n);
    SetEntryText(e.name, utf8);
}

// Takes one (key, name) pair; false once the ceiling is passed.
struct Collector {
    TalkgroupText& out;
    size_t max;
    bool tooMany = false;
    bool Take(const std::string& idText, const std::string* name) {
        t_talkgroup_entry e{};
        if (!name || !ParseTalkgroupId(idText, e.dmrId)) {
            ++out.refused;
            return true;
        }
        SetTalkgroupName(e, *name);
        if (out.talkgroups.size() >= max) {
            tooMany = true;
            return false;
        }
        out.talkgroups.push_back(e);
        return true;
    }
};

// The JSON object read as it streams past: each member of the top-level
// object whose value is a string is a talkgroup; any other value is passed
// over (and counted) without being kept.
class TalkgroupSax : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TalkgroupSax(Collector& c) : collect(c) {}
    std::string error;

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }
    bool string(string_t& s) override {
        if (depth == 1) return collect.Take(currentKey, &s);
        return depth == 0 ? NotAnObject() : true;
    }
    bool key(string_t& k) override {
        // Keys of nested objects are ignored, so currentKey stays the top-level member's name.
        if (depth == 1) currentKey = k;
        return true;
    }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    // A top-level array is refused because talkgroups need their IDs as keys; a nested array is
    // handled like a nested object.
    bool start_array(std::size_t) override { return depth == 0 ? NotAnObject() : Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        error = "The list is not valid JSON (at byte " + std::to_string(position) + ").";
        return false;
    }

private:
    bool NotAnObject() {
        error = "The JSON text is not an object of talkgroups.";
        return false;
    }
    bool Scalar() {
        if (depth == 0) return NotAnObject();
        if (depth == 1) return collect.Take(currentKey, nullptr);
        return true;
    }
    bool Open() {
        // A member whose value is a container is counted once as refused; the strings and numbers
        // inside it, at depth 2 or more, are passed over.
        if (depth == 1) collect.Take(currentKey, nullptr);   // an object or array is no name
        if (++depth > kMaxDepth) {
            error = "The JSON text is nested too deeply to be a talkgroup list.";
            return false;
        }
        return true;
    }
    bool Close() {
        --depth;
        return true;
    }

    Collector& collect;
    int depth = 0;
    std::string currentKey;
};

void ReadJson(const uint8_t* begin, const uint8_t* end, Collector& collect) {
    TalkgroupSax sax(collect);
    bool ok = false;
    try {
        // The last argument makes bytes after the top-level value an error.
        ok = nlohmann::json::sax_parse(begin, end, &sax, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception&) {
        sax.error = "The list is not valid JSON.";
    }
    // Stopping at the ceiling also makes sax_parse fail; ReadTalkgroupText writes that message, so
    // no JSON error is recorded.
    if (collect.tooMany) return;
    if (!ok && sax.error.empty()) sax.error = "The list is not valid JSON.";
    if (!ok) collect.out.error = sax.error;
}

// CSV in UTF-8, or Latin-1 when it is not UTF-8.
void ReadCsv(const uint8_t* begin, const uint8_t* end, Collector& collect) {
    std::string text(reinterpret_cast<const char*>(begin), size_t(end - begin));
    // Any invalid UTF-8 makes the whole text read as Latin-1: each byte from 0x80 becomes two,
    // e.g. 0xE9 gives 0xC3 0xA9. The reserve covers that doubling.
    if (FirstInvalidUtf8(text) != std::string::npos) {
        std::string utf8;
        utf8.reserve(text.size() * 2);
        for (unsigned char c : text) {
            if (c < 0x80) {
                utf8 += char(c);
            } else {
                utf8 += char(0xC0 | (c >> 6));
                utf8 += char(0x80 | (c & 0x3F));
            }
        }
        text.swap(utf8);
    }
    std::vector<std::string> fields;
    bool firstLine = true;
    size_t pos = 0;
    while (pos < text.size()) {
        // Lines end at either '\r' or '\n'; the empty line between the two bytes of "\r\n" is
        // skipped.
        size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string::npos) stop = text.size();
        const std::string line = TrimBlanks(text.substr(pos, stop - pos));
        pos = stop + 1;
        if (line.empty()) continue;
        SplitListLine(line, 16, fields);
        if (firstLine) {
            firstLine = false;
            // A first line whose first field is no number names the columns.
            int64_t number = 0;
            if (fields.empty() || !ParseDecimal(fields[0], number)) continue;
        }
        // A line without a second field, or with an empty one, is counted as refused.
        const bool named = fields.size() >= 2 && !fields[1].empty();
        if (!collect.Take(fields.empty() ? std::string() : fields[0], named ? &fields[1] : nullptr)) return;
    }
}
} // namespace

TalkgroupText ReadTalkgroupText(const uint8_t* bytes, size_t size, size_t maxTalkgroups) {
    TalkgroupText out;
    if (size == 0) {
        out.error = "The list is empty.";
        return out;
    }
    if (size > kMaxTalkgroupText) {
        out.error = "The list is larger than " + std::to_string(kMaxTalkgroupText >> 20) + " MiB, too large for a talkgroup list.";
        return out;
    }
    const uint8_t* begin = bytes;
    const uint8_t* end = bytes + size;
    // A UTF-8 byte order mark is skipped for both readers.
    if (size >= 3 && begin[0] == 0xEF && begin[1] == 0xBB && begin[2] == 0xBF) begin += 3;
    const uint8_t* first = begin;
    while (first < end && (*first == ' ' || *first == '\t' || *first == '\r' || *first == '\n')) ++first;
    // '[' also chooses JSON, so a top-level array gets the "not an object" message instead of
    // being read as CSV.
    out.json = first < end && (*first == '{' || *first == '[');
    Collector collect{out, maxTalkgroups};
    if (out.json) ReadJson(first, end, collect);
    else ReadCsv(begin, end, collect);
    out.tooMany = collect.tooMany;
    if (collect.tooMany) {
        out.error = "The list holds more than " + std::to_string(maxTalkgroups) + " talkgroups, more than a list may have.";
    } else if (out.error.empty() && out.talkgroups.empty()) {
        out.error = std::string("No entry reads as a talkgroup. ") + kExpected;
    }
    // On any error the caller gets no talkgroups, and their memory is released.
    if (!out.error.empty()) {
        out.talkgroups.clear();
        out.talkgroups.shrink_to_fit();
        return out;
    }
    const size_t read = out.talkgroups.size();
    // Of an ID given twice the first is kept.
    std::stable_sort(out.talkgroups.begin(), out.talkgroups.end(),
                     [](const t_talkgroup_entry& a, const t_talkgroup_entry& b) { return a.dmrId < b.dmrId; });
    RemoveRepeatedIds(out.talkgroups);
    out.repeated = read - out.talkgroups.size();
    return out;
}

std::string CTalkgroupList::Path() const {
    return directory.empty() ? std::string() : directory + "/" + kTalkgroupFileName;
}

int CTalkgroupList::Load() {
    talkgroups.clear();
    progress.Label("Loading the talkgroups " + Path());
    std::error_code ec;
    // A missing file or directory gives -1, which Damage does not report.
    if (Path().empty() || !std::filesystem::exists(Path(), ec)) {
        readResult = -1;
    } else {
        readResult = ReadDatabaseFile(Path(), kTalkgroupListMagic, talkgroups, kMaxTalkgroups);
        if (readResult < 0) talkgroups.clear();
        // Entries come back byte for byte: a file that breaks the list's rules is damaged.
        for (size_t i = 0; readResult >= 0 && i < talkgroups.size(); ++i) {
            const t_talkgroup_entry& e = talkgroups[i];
            if (e.dmrId < 1 || e.dmrId > kHighestId || (i && talkgroups[i - 1].dmrId >= e.dmrId) ||
                strnlen(e.name, sizeof e.name) == sizeof e.name) {
                talkgroups.clear();
                readResult = -18;
            }
        }
    }
    progress.Label("");
    // The count read stays in readResult; callers get 0.
    return readResult < 0 ? readResult : 0;
}

// Empty when the file loaded or did not exist; otherwise the path and the reason for its code.
std::string CTalkgroupList::Damage() const {
    if (readResult >= 0 || readResult == -1) return {};
    return Path() + " is damaged: " + ListFileErrorText(readResult) + ".";
}

int CTalkgroupList::ReplaceTalkgroups(std::vector<t_talkgroup_entry> list) {
    progress.Label("Saving the talkgroups " + Path());
    std::string why;
    const int n = WriteDatabaseFile(Path(), kTalkgroupListMagic, list, true, &why);
    progress.Label("");
    // On a failed write the list in memory and readResult are left as they were.
    if (n < 0) {
        lastError = "Could not store the talkgroup list in " + Path() + ": " + why;
        return n;
    }
    talkgroups = std::move(list);
    // A positive readResult also clears any damage Damage reported.
    readResult = int(talkgroups.size());
    return n;
}

// Works on a copy, so the list in memory changes only when the store succeeds. Returns the number
// removed, 0 (nothing written) or the store's negative code.
int CTalkgroupList::DeleteTalkgroups(const std::vector<int32_t>& ids) {
    std::vector<t_talkgroup_entry> kept = talkgroups;
    std::erase_if(kept, [&ids](const t_talkgroup_entry& e) { return std::find(ids.begin(), ids.end(), e.dmrId) != ids.end(); });
    const int removed = int(talkgroups.size() - kept.size());
    if (removed == 0) return 0;
    const int stored = ReplaceTalkgroups(std::move(kept));
    return stored < 0 ? stored : removed;
}

int CTalkgroupList::Find(int32_t id) const {
    // Binary search; it relies on the ascending order that Load checks and ReadTalkgroupText
    // produces. Returns the entry's position or -1.
    const auto it = std::lower_bound(talkgroups.begin(), talkgroups.end(), id,
                                     [](const t_talkgroup_entry& e, int32_t v) { return e.dmrId < v; });
    return it != talkgroups.end() && it->dmrId == id ? int(it - talkgroups.begin()) : -1;
}

int CTalkgroupList::ParseTalkgroupFile(const std::string& fileName) {
    lastError.clear();
    const std::string name = TrimBlanks(fileName);
    if (name.empty()) {
        lastError = "No file name.";
        return -2;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    // kMaxTalkgroupText is the size limit passed for the read.
    if (!ReadRegularFile(name, kMaxTalkgroupText, bytes, &why)) {
        lastError = "Could not read " + name + ": " + why;
        return -3;
    }
    // An empty file gets its own code -5 before the parse's -2.
    if (bytes.empty()) {
        lastError = name + " is empty; the stored list is unchanged.";
        return -5;
    }
    return ParseTalkgroupText(bytes.data(), bytes.size());
}

int CTalkgroupList::ParseTalkgroupText(const uint8_t* bytes, size_t size) {
    lastError.clear();
    if (size == 0) {
        lastError = "The list is empty; the stored list is unchanged.";
        return -2;
    }
    progress.Label("Parsing the talkgroup list ");
    TalkgroupText text = ReadTalkgroupText(bytes, size, maxTalkgroups);
    progress.Label("");
    if (!text.error.empty()) {
        lastError = text.error + " The stored list is unchanged.";
        // -11 when the list has more than maxTalkgroups entries, -10 for every other reading
        // failure.
        return text.tooMany ? -11 : -10;
    }
    if (ReplaceTalkgroups(std::move(text.talkgroups)) < 0) return -6;
    // The counts are updated only after a successful store, so a failed parse keeps the previous
    // ones.
    lastRefused = text.refused;
    lastRepeated = text.repeated;
    lastJson = text.json;
    return 0;
}

// Each clause after the count appears only when its number is not zero.
std::string TalkgroupStoredText(const CTalkgroupList& list) {
    std::string text = "Stored " + Counted(static_cast<long long>(list.talkgroups.size()), "talkgroup");
    if (list.lastRefused)
        text += "; " + Counted(list.lastRefused, "entry was", "entries were") + " not a talkgroup";
    if (list.lastRepeated)
        text += "; " + Counted(list.lastRepeated, "ID was", "IDs were") + " given twice";
    return text;
}

// `lowerSearch` must already be lower case; the ID matches as text, so "91" finds 91, 910 and 291.
bool TalkgroupMatches(const t_talkgroup_entry& e, const std::string& lowerSearch) {
    if (lowerSearch.empty()) return true;
    return std::to_string(e.dmrId).find(lowerSearch) != std::string::npos ||
           ContainsNoCase(EntryText(e.name), lowerSearch.c_str());
}

// Returns the positions in `list` of the matching entries, in list order; an empty or blank search
// keeps every row.
std::vector<int> FilterTalkgroups(const std::vector<t_talkgroup_entry>& list, const std::string& search) {
    const std::string lower = LowerAscii(TrimBlanks(search));
    std::vector<int> rows;
    rows.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (TalkgroupMatches(list[i], lower)) rows.push_back(int(i));
    return rows;
}
