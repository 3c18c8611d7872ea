/*
 * Turns repeater list text into the stored repeater database. ParseRepeaterFile and
 * ParseRepeaterText feed a ListLineReader to ParseRepeaterLines. That function splits each line,
 * checks it through RepeaterEntry, sorts the accepted entries by ID, removes repeated IDs and
 * hands the result to ReplaceRepeaters. ReplaceRepeaters writes the file before it swaps the list
 * in memory. Failures come back as negative codes together with a progress label, lastError and,
 * when asked for, a debug log.
 */
#include "online/repeater_database.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include "codeplug/io/safe_file.h"
#include "online/database_file.h"
#include "online/sort_by_id.h"
#include "online/list_lines.h"
#include "online/list_text.h"

namespace {
constexpr size_t kFieldCount = 14;

// Measures with a null buffer, then prints into a string of exactly that length; size() + 1 lets
// snprintf's terminator land on the string's own closing null. A negative count gives an empty
// string.
std::string Format(const char* format, auto... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    std::string s(size_t(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, format, args...);
    return s;
}

// Megahertz with '.' or the program's decimal sign; false unless the whole
// field is a finite number.
bool ParseMegahertz(std::string text, char decimalSign, double& mhz) {
    // The decimal sign becomes '.', and one leading '+' is skipped because from_chars accepts
    // none. The whole field must be consumed, and isfinite refuses the "inf" and "nan" that
    // from_chars accepts. With ',' as the sign, "439,5625" gives 439.5625.
    for (char& c : text)
        if (c == decimalSign) c = '.';
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, mhz);
    return ec == std::errc() && ptr == end && std::isfinite(mhz);
}

// Hertz rounded half away from zero; false when it does not fit 32 bits.
bool ToHertz(double mhz, int32_t& hz) {
    // 439.5625 MHz gives 439562500.5, which is cut to 439562500; -7.6 gives -7600000.5, which is
    // cut toward zero to -7600000. The bounds keep the cut value inside int32_t.
    const double v = mhz * 1000000.0;
    const double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (r >= 2147483648.0 || r <= -2147483649.0) return false;
    hz = int32_t(r);
    return true;
}

// One line into an entry; an empty result on success, else the debug log's reason.
std::string RepeaterEntry(std::vector<std::string> f, char decimalSign, int n, const std::string& line,
                          t_repeater_database_file_entry& e) {
    // Seven fields are required, the ID through the colour code. Resizing this copy to 14 fills
    // the optional fields with empty strings and drops any extra columns.
    if (f.size() < 7) return Format("error line %d, not enough parameters\n", n);
    f.resize(kFieldCount);
    if (f[0].empty() || f[1].empty() || f[5].empty() || f[6].empty())
        return Format("error line %d, parameter 0, 1, 5 or 6 is empty .. %s\n", n, line.c_str());
    int64_t id = 0;
    // IDs run from 1 to 0xFFFFFF, that is 24 bits.
    if (!ParseDecimal(f[0], id) || id < 1 || id > 0xFFFFFF)
        return Format("error line %d, invalid DMR ID number .. %s\n", n, line.c_str());
    // Reset before filling, so no field of an earlier entry remains. When a later check refuses
    // the line, the caller discards the partly filled entry.
    e = t_repeater_database_file_entry{};
    e.dmrId = int32_t(id);
    SetEntryText(e.callsign, f[1]);
    SetEntryText(e.city, f[2]);
    SetEntryText(e.state, f[3]);
    SetEntryText(e.country, f[4]);
    double mhz = 0;
    // A negative frequency, or one above about 2147 MHz whose hertz value does not fit int32_t,
    // refuses the line.
    if (!ParseMegahertz(f[5], decimalSign, mhz) || mhz < 0 || !ToHertz(mhz, e.txFrequency))
        return Format("error line %d, invalid frequency .. %s\n", n, line.c_str());
    int64_t cc = 0;
    if (!ParseDecimal(f[6], cc) || cc < 0 || cc > 15)
        return Format("error line %d, out of range colour code .. %s\n", n, line.c_str());
    e.colourCode = int32_t(cc);
    if (!f[7].empty()) {
        double offset = 0;
        // The offset is optional and must lie strictly between -100 and 100 MHz. That range always
        // fits, so ToHertz's result needs no check.
        if (!ParseMegahertz(f[7], decimalSign, offset) || offset <= -100 || offset >= 100)
            return Format("error line %d, out of range offset frequency .. %s\n", n, line.c_str());
        ToHertz(offset, e.offset);
    }
    SetEntryText(e.assigned, f[8]);
    SetEntryText(e.timeSlot, f[9]);
    SetEntryText(e.trustee, f[10]);
    SetEntryText(e.mapInfo, f[11]);
    int64_t map = 0;
    // An unreadable or out-of-range map number becomes 0 rather than refusing the line.
    e.map = !f[12].empty() && ParseDecimal(f[12], map) && map >= 0 && map <= INT32_MAX ? int32_t(map) : 0;
    SetEntryText(e.ipSiteConnect, f[13]);
    return {};
}

// An accepted entry as the debug log shows it, with the frequency and offset in hertz.
std::string LogLine(const t_repeater_database_file_entry& e) {
    return Format("%d, %s, %s, %s, %s, %d, %d, %d, %s, %s, %s, %s, %d, %s\n", e.dmrId, EntryText(e.callsign).c_str(),
                  EntryText(e.city).c_str(), EntryText(e.state).c_str(), EntryText(e.country).c_str(), e.txFrequency,
                  e.offset, e.colourCode, EntryText(e.assigned).c_str(), EntryText(e.timeSlot).c_str(),
                  EntryText(e.trustee).c_str(), EntryText(e.mapInfo).c_str(), e.map, EntryText(e.ipSiteConnect).c_str());
}
} // namespace

void SortRepeaters(std::vector<t_repeater_database_file_entry>& list) { SortById(list); }
void RemoveDuplicateRepeaters(std::vector<t_repeater_database_file_entry>& list) { RemoveRepeatedIds(list); }

// Listed in the order RepeaterEntry reads fields 0 to 13.
const char* const kRepeaterColumnsExpected =
    "DMR ID, Callsign, City, State, Country, Tx MHz, Colour code, Offset MHz, Assigned, Time slot, Trustee, "
    "Map info, Map, IP site connect";

std::string CRepeaterList::Path() const { return directory.empty() ? std::string() : directory + "/" + kRepeaterDatabaseFileName; }

// Several codes share one text, and the caller appends the path. An unknown code, 0 included,
// gives an empty text.
std::string RepeaterLoadErrorText(int code) {
    switch (code) {
    case -2: return "error: file open ";
    case -3: case -5: return "error: file seek ";
    case -4: case -11: return "error: file size ";
    case -6: case -12: case -13: case -15: return "error: file read ";
    case -7: case -8: case -9: return "error: file header ";
    case -10: case -14: return "error: not enough memory ";
    case -16: return "error: file corrupt ";
    case -17: return "error: decompression ";
    case -18: return "error: data corrupt ";
    case kListFileUnknownMethod: return "error: file header ";
    case kListFileTooManyEntries: return "error: file size ";
    default: return {};
    }
}

// The list is cleared first. The result is -1 when no file is there, the reader's negative code
// when reading fails, and 0 on success.
int CRepeaterList::LoadRepeaterDatabase() {
    repeaters.clear();
    const std::string path = Path();
    progress.Label("Loading the database " + path);
    if (!ListFileIsThere(path)) {
        progress.Label("");
        return -1;
    }
    const int n = ReadDatabaseFile(path, kRepeaterDatabaseMagic, repeaters, kMaxRepeaters);
    if (n < 0) {
        progress.Label(RepeaterLoadErrorText(n) + path);
        return n;
    }
    progress.Label("");
    return 0;
}

int CRepeaterList::SaveRepeaterDatabase() {
    // ReplaceRepeaters takes its list by value and keeps it only after a successful write, so it
    // is handed a copy.
    std::vector<t_repeater_database_file_entry> copy = repeaters;
    return ReplaceRepeaters(std::move(copy));
}

int CRepeaterList::DeleteRepeaters(const std::vector<int>& places) {
    // A mask makes out-of-range and repeated places harmless: 5 repeaters with places {1, 1, 7}
    // remove one. Nothing is written when nothing is removed.
    std::vector<bool> gone(repeaters.size(), false);
    for (int p : places)
        if (p >= 0 && size_t(p) < gone.size()) gone[size_t(p)] = true;
    std::vector<t_repeater_database_file_entry> kept;
    for (size_t i = 0; i < repeaters.size(); ++i)
        if (!gone[i]) kept.push_back(repeaters[i]);
    const int removed = int(repeaters.size() - kept.size());
    if (removed == 0) return 0;
    const int stored = ReplaceRepeaters(std::move(kept));
    return stored < 0 ? stored : removed;
}

int CRepeaterList::ReplaceRepeaters(std::vector<t_repeater_database_file_entry> list) {
    const std::string path = Path();
    progress.Label("Saving the database " + path);
    std::string why;
    // Written before `repeaters` changes, so a failed write leaves the list in memory as it was.
    const int n = WriteDatabaseFile(path, kRepeaterDatabaseMagic, list, false, &why);
    if (n < 0) lastError = "Could not store the repeater list in " + path + ": " + why;
    // The writer's codes are mapped to this class's own: -1 or -3 to -2, -6 to -5, -7 to -6, and
    // any other negative to -8. lastError carries the writer's reason in every case.
    if (n == -3 || n == -1) {
        progress.Label("error: file create " + path);
        return -2;
    }
    if (n == -6 || n == -7) {
        progress.Label("error: compression " + path);
        return n == -6 ? -5 : -6;
    }
    if (n < 0) {
        progress.Label("error: file write " + path);
        return -8;
    }
    repeaters = std::move(list);
    progress.Label("");
    return n;
}

int CRepeaterList::ParseRepeaterFile(const std::string& fileName, bool debug) {
    const std::string name = TrimBlanks(fileName);
    progress.Label("");
    lastError.clear();
    debugLogError.clear();
    if (name.empty()) {
        lastError = "No file name.";
        return -2;
    }
    RegularFileReader file(name);
    std::string why;
    if (file.Open(&why) != kReadOk) {
        progress.Label("error: file open " + name + " ");
        lastError = "Could not read " + name + ": " + why;
        return -3;
    }
    // An empty file is refused before parsing, so it can never replace the stored list.
    if (file.Size() == 0) {
        progress.Label("error: file size ");
        lastError = name + " is empty; the stored list is unchanged.";
        return -5;
    }
    ListLineReader lines(file);
    return ParseRepeaterLines(lines, debug);
}

// Bytes in memory go through the same line parser as a file.
int CRepeaterList::ParseRepeaterText(const uint8_t* bytes, size_t size, bool debug) {
    ListLineReader lines(bytes, size);
    return ParseRepeaterLines(lines, debug);
}

namespace {
// The debug log: every line's fate, up to kMaxLogLines lines, then one line
// saying how many more were left out. A line of the text is echoed with at
// most kMaxEchoed characters.
class DebugLog {
public:
    static constexpr size_t kMaxLogLines = 100000;
    static constexpr size_t kMaxEchoed = 512;
    explicit DebugLog(bool on) : on(on) {}
    bool On() const { return on && lines < kMaxLogLines; }
    void Add(const std::string& text) {
        if (!on) return;
        // Every call counts, even past the cap, so Text can tell how many were dropped: 100005
        // calls keep 100000 lines and end with "... 5 more lines not logged".
        if (lines++ < kMaxLogLines) log += text;
    }
    static std::string Echo(const std::string& line) {
        return line.size() <= kMaxEchoed ? line : line.substr(0, kMaxEchoed) + "...";
    }
    std::string Text() const {
        if (lines <= kMaxLogLines) return log;
        return log + Format("... %zu more lines not logged\n", lines - kMaxLogLines);
    }

private:
    bool on;
    size_t lines = 0;
    std::string log;
};
} // namespace

int CRepeaterList::ParseRepeaterLines(ListLineReader& lines, bool debug) {
    DebugLog log(debug);
    lastError.clear();
    debugLogError.clear();
    const auto finishLog = [&] {
        if (!debug) return;
        // Written beside the list, or in the current folder when no directory is set. A failure
        // only fills debugLogError and never changes the result.
        const std::string path = (directory.empty() ? std::string(".") : directory) + "/" + kRepeaterDebugLogName;
        std::string why;
        if (WriteFileSafely(path, log.Text(), &why) != kWriteOk)
            debugLogError = "The debug log " + path + " could not be written: " + why;
    };
    // Every refusal clears the label, resets the bar, sets lastError and writes the log, leaving
    // `repeaters` untouched.
    const auto refuse = [&](int code, const std::string& why) {
        progress.Label("");
        progress.Bar(0, -1);
        lastError = why;
        finishLog();
        return code;
    };
    if (lines.Empty()) {
        log.Add("error: empty database file data\n");
        return refuse(-2, "The list is empty; the stored list is unchanged.");
    }
    progress.Label("Parsing the database ");
    const auto total = int64_t(lines.Size());
    progress.Bar(0, total);
    // Room is taken only for accepted repeaters, never by the line count.
    std::vector<t_repeater_database_file_entry> parsed;
    try {
        int n = 0;
        ListLineReader::Line line;
        while (lines.Next(line)) {
            // A line of at most one character before trimming is skipped without a number. A
            // longer line that trims to nothing is logged as empty and numbered.
            if (line.length <= 1) continue;
            if (line.text.empty()) {
                log.Add(Format("error line %d, empty\n", n));
                ++n;
                continue;
            }
            // The bar follows the bytes consumed and is updated every 512 numbered lines.
            if (n % 512 == 0) progress.Bar(int64_t(lines.Position()), total);
            t_repeater_database_file_entry entry;
            const std::string echoed = log.On() ? DebugLog::Echo(line.text) : std::string();
            // A cut line is refused outright because its fields are incomplete. The splitter stops
            // after 31 fields, which bounds the work on a very long line while still letting
            // RepeaterEntry drop a few surplus columns.
            const std::string why = line.cut ? Format("error line %d, longer than %d characters .. %s\n", n,
                                                      int(ListLineReader::kMaxLineLength), echoed.c_str())
                                             : RepeaterEntry(SplitListLine(line.text, kFieldCount + 16), decimalSign, n,
                                                             echoed, entry);
            if (why.empty()) {
                // Too many valid repeaters refuse the whole list rather than storing a shortened
                // one.
                if (parsed.size() >= kMaxRepeaters) {
                    log.Add(Format("error line %d, more than %d repeaters\n", n, int(kMaxRepeaters)));
                    return refuse(-11, "The list holds more than " + std::to_string(kMaxRepeaters) +
                                           " repeaters, more than a list may have; the stored list is unchanged.");
                }
                parsed.push_back(entry);
                log.Add(log.On() ? LogLine(entry) : std::string());   // counted past the cap
            } else {
                log.Add(why);
            }
            ++n;
        }
    } catch (const std::bad_alloc&) {
        // The memory is released before the refusal writes the debug log.
        parsed.clear();
        parsed.shrink_to_fit();
        return refuse(-13, "Not enough memory for the list; the stored list is unchanged.");
    }
    // A read failure refuses even a partly parsed list, so a file read only in part never replaces
    // the stored one.
    if (lines.Failed()) return refuse(-8, "The list could not be read to its end; the stored list is unchanged.");
    // Text without a single repeater line (an error page, another file, the
    // columns in another order) is refused: the stored list stays.
    if (parsed.empty())
        return refuse(-10, std::string("No line reads as a repeater; the stored list is unchanged. The columns expected, "
                                       "in this order: ") + kRepeaterColumnsExpected + ".");
    progress.Label("Sorting the DMR repeater database ");
    // Sorted by ID first; entries with a repeated ID are removed afterwards.
    SortRepeaters(parsed);
    progress.Label("Removing duplicate entries ");
    RemoveDuplicateRepeaters(parsed);
    progress.Label("Saving DMR repeater database ");
    progress.Bar(0, -1);
    if (ReplaceRepeaters(std::move(parsed)) < 0) {   // its label and lastError say why
        progress.Bar(0, -1);
        finishLog();
        return -6;
    }
    progress.Label("");
    finishLog();
    return 0;
}
