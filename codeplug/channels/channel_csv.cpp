#include "channel_csv.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/io/csv_fields.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/io/import_notes.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/io/text_encoding.h"
#include "codeplug/user_interface.h"
#include "codeplug/channels/channel_table.h"

namespace {

// The name column holds the channel table's name field.
const FieldDesc& NameField() {
    static const FieldDesc& name = CommonChannelField("name");
    return name;
}
size_t NameUnits() { return size_t(NameField().bitCount / 16); }
// Far more than 3000 channel lines; a larger file is not read into memory.
constexpr uint64_t kMaxImportSize = 64ull * 1024 * 1024;

// What an out-of-range value does to the line.
enum class OnBad {
    RejectLine,   // the whole line is skipped
    Default,      // the stated default is stored instead
    StaysZero,    // the field keeps its default of 0 (references to used records)
    Clamp,        // clamped into the range
};
enum class Limit { Fixed, ScanLists, Contacts, GroupLists, EmergencySystems };
// Which channel table's field a column holds: the file carries the fields of
// both layouts whatever the model.
enum class Layout { Either, Small, Big };

struct Column {
    const char* name;
    const char* field;        // the field of the channel table, stored as its raw bits
    Layout layout;
    const char* format;
    long long low, high;
    OnBad onBad;
    int fallback;
    Limit limit = Limit::Fixed;   // high taken from the used count of a list
};

// Columns 1 .. 51; column 0 is the name. Frequencies are written as their 8 digits.
const Column kColumns[] = {
    {"mode", "mode", Layout::Either, "%d", 0, 3, OnBad::RejectLine, 0},
    {"rx freq", "rx frequency", Layout::Either, "", 0, 0, OnBad::Clamp, 0},
    {"tx freq", "tx frequency", Layout::Either, "", 0, 0, OnBad::Clamp, 0},
    {"bandwidth", "bandwidth", Layout::Either, "%d", 0, 3, OnBad::RejectLine, 0},
    {"auto scan", "auto scan", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"squelch mode", "squelch", Layout::Small, "%d", 0, 1, OnBad::RejectLine, 0},
    {"lone worker", "lone worker", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"talk around", "allow talk around", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"rx only", "rx only", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"repeater slot", "repeater slot", Layout::Either, "%d", 0, 3, OnBad::RejectLine, 0},
    {"colour code", "colour code", Layout::Either, "%2d", 0, 15, OnBad::RejectLine, 0},
    {"private call confirmed", "private call confirmed", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"data call confirmed", "data call confirmed", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"privacy mode", "privacy type", Layout::Either, "%d", 0, 3, OnBad::RejectLine, 0},
    {"privacy key", "privacy key", Layout::Either, "%2d", 0, 15, OnBad::RejectLine, 0},
    {"emergency alarm ack", "emergency alarm ack", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"compressed udp data header", "compressed udp data header", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"display ptt id", "display ptt id", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"reverse burst turn off code", "reverse burst/turn off code", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"qt reverse", "qt reverse", Layout::Small, "%d", 0, 1, OnBad::RejectLine, 0},
    {"vox", "vox", Layout::Either, "%d", 0, 1, OnBad::RejectLine, 0},
    {"gps system", "gps system", Layout::Either, "%2d", 0, 31, OnBad::RejectLine, 0},
    {"admit criteria", "admit criteria", Layout::Either, "%d", 0, 3, OnBad::RejectLine, 0},
    {"rx rel freq", "rx ref frequency", Layout::Either, "%d", 0, 3, OnBad::Default, 0},
    {"tx rel freq", "tx ref frequency", Layout::Either, "%d", 0, 3, OnBad::Default, 0},
    {"tx power", "tx power", Layout::Small, "%d", 0, 1, OnBad::Default, 0},
    {"scan list", "scan list", Layout::Either, "%3d", 1, 0, OnBad::StaysZero, 0, Limit::ScanLists},
    {"contact", "contact", Layout::Either, "%5d", 1, 0, OnBad::StaysZero, 0, Limit::Contacts},
    {"rx group", "group list", Layout::Either, "%3d", 1, 0, OnBad::StaysZero, 0, Limit::GroupLists},
    {"emergency system", "emergency system", Layout::Either, "%3d", 1, 0, OnBad::StaysZero, 0, Limit::EmergencySystems},
    {"tx time out", "tx timeout", Layout::Either, "%3d", 0, 255, OnBad::Default, 4},
    {"tx time out rekey delay", "tx timeout rekey delay", Layout::Either, "%3d", 1, 255, OnBad::Default, 0},
    {"decode 1", "decode 1", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"decode 2", "decode 2", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"decode 3", "decode 3", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"decode 4", "decode 4", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"decode 5", "decode 5", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"decode 6", "decode 6", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"decode 7", "decode 7", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"decode 8", "decode 8", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"tx dtmf", "tx signalling system", Layout::Either, "%3d", 1, 255, OnBad::Default, 0},
    {"rx dtmf", "rx signalling system", Layout::Either, "%3d", 1, 255, OnBad::Default, 0},
    {"rx ctcss cdcss", "rx tone", Layout::Either, "%5d", 1, 65535, OnBad::Default, 0},
    {"tx ctcss cdcss", "tx tone", Layout::Either, "%5d", 1, 65535, OnBad::Default, 0},
    {"tx gps info", "tx gps info", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"rx gps info", "rx gps info", Layout::Either, "%d", 0, 1, OnBad::Default, 0},
    {"in call criteria", "in call criteria", Layout::Either, "%d", 0, 3, OnBad::Default, 0},
    {"squelch level", "squelch", Layout::Big, "%d", 0, 255, OnBad::Clamp, 0},
    {"tx power level", "tx power", Layout::Big, "%d", 0, 3, OnBad::Default, 0},
    {"qt reverse 2", "qt reverse", Layout::Big, "%d", 0, 3, OnBad::Default, 0},
    {"non qt", "non qt/dqt turn off freq", Layout::Big, "%d", 0, 3, OnBad::Default, 0},
};
constexpr int kColumnCount = 1 + int(sizeof kColumns / sizeof kColumns[0]);
static_assert(kColumnCount == 52);

void Report(CCommon& common, const std::string& text) {
    if (common.ui) common.ui->ShowMessage(text, MsgIcon::Error);
}

bool HasChannels(CCommon& common) {
    c_codeplug& s = common.Current();
    return !s.Empty() && s.model != 0 && s.views.channels && s.views.channelCount > 0;
}

std::string Trim(const std::string& s) { return TrimName(s); }

std::string Lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The name column: the name in UTF-8, without '"' and '|', trimmed and
// padded to 16 characters.
std::string NameColumn(const uint8_t* record, int number) {
    std::string out = ChannelName(record, number);
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '"' || c == '|'; }), out.end());
    out = Trim(out);
    const size_t characters = NameUnitCount(out);
    if (characters < 16) out.append(16 - characters, ' ');
    return out;
}

std::string FrequencyColumn(uint32_t field) {
    std::string s(8, '0');
    for (int i = 0; i < 8; ++i) s[size_t(i)] = char(0x30 + ((field >> (28 - 4 * i)) & 0xF));
    return s;
}

// The table field a column holds (looked up once).
const FieldDesc& ColumnField(const Column& c) {
    static const std::vector<const FieldDesc*> fields = [] {
        std::vector<const FieldDesc*> v;
        for (const Column& k : kColumns) v.push_back(&ChannelField(k.layout == Layout::Big ? MODEL_UV390 : MODEL_MD390, k.field));
        return v;
    }();
    return *fields[size_t(&c - kColumns)];
}

bool IsFrequency(const Column& c) { return ColumnField(c).codec == FieldCodec::Frequency; }

long long ReadColumn(const uint8_t* r, const Column& c) { return (long long)GetFieldBits(r, ColumnField(c)); }

void WriteColumn(uint8_t* r, const Column& c, long long v) { SetFieldBits(r, ColumnField(c), uint64_t(v)); }

std::string ChannelLine(const uint8_t* r, int number) {
    std::string line = "\"" + NameColumn(r, number) + "\"";
    char buf[32];
    for (const Column& c : kColumns) {
        if (IsFrequency(c)) {
            line += ",\"" + FrequencyColumn(uint32_t(ReadColumn(r, c))) + "\"";
            continue;
        }
        std::snprintf(buf, sizeof buf, c.format, int(ReadColumn(r, c)));
        line += ",\"";
        line += buf;
        line += "\"";
    }
    return line + "\n";
}

// --- import -----------------------------------------------------------------

bool ParseInteger(const std::string& s, long long& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Control bytes read as spaces; spaces and below are blanks.
bool IsBlankByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 32 || b == 127;
}

// The header, compared without regard to case (control bytes read as spaces).
bool IsHeaderLine(std::string_view line) {
    const std::string& header = ChannelCsvHeader();
    if (line.size() != header.size()) return false;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        const char c = b >= 32 && b != 127 ? char(b) : ' ';
        if (std::tolower(static_cast<unsigned char>(c)) != std::tolower(static_cast<unsigned char>(header[i])))
            return false;
    }
    return true;
}

// A frequency column in units of 10 Hz, held to the radio's bands by the
// same rule as a frequency typed into the editor.
uint32_t ImportFrequency(long long k, const c_codeplug& s) {
    const int bandA = s.image.size() > mm::kBandA ? s.image[mm::kBandA] : 0;
    const int bandB = s.image.size() > mm::kBandB ? s.image[mm::kBandB] : 0;
    // Anything beyond the field's range is clamped the same way as its end.
    k = std::clamp(k, -1LL, 100000000LL);
    k = ClampToBands(k * 10, s.model, bandA, bandB) / 10;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08lld", k);
    uint32_t bcd = 0;
    for (int i = 0; i < 8 && digits[i]; ++i) bcd = (bcd << 4) | uint32_t(digits[i] - '0');
    return bcd;
}

struct UsedLimits { int scanLists, contacts, groupLists, emergencySystems; };

// Builds a channel from a line's fields. False when the line is rejected.
// A name the record cannot hold as it is (longer than 16 characters, or
// with characters past the radio's 16-bit range) is stored as it fits and
// noted.
bool BuildChannel(const std::vector<std::string>& fields, const c_codeplug& s, const UsedLimits& used,
                  tyt_code_plug_channel_entry& rec, std::vector<std::string>& changes) {
    std::vector<long long> values(size_t(kColumnCount), 0);
    for (size_t i = 1; i < fields.size(); ++i) {
        long long v;
        if (!ParseInteger(fields[i], v)) return false;
        if (i < values.size()) values[i] = v;
    }
    InitChannelRecord(s.model, s.image.size() > mm::kBandA ? s.image[mm::kBandA] : 0, &rec, "");
    const std::string name = Trim(fields[0]);
    if (name.empty()) return false;
    const std::string stored = NameUnitPrefix(name, NameUnits());
    SetFieldName(rec.b, NameField(), stored);
    if (!ChannelInUse(rec.b)) return false;
    if (const int replaced = NameCharactersReplaced(stored))
        changes.push_back("the name " + QuotedValue(name) + " holds " + std::to_string(replaced) +
                            (replaced == 1 ? " character" : " characters") +
                            " the radio cannot show; each is stored as \"?\"");
    if (stored.size() < name.size())
        changes.push_back("the name " + QuotedValue(name) + " is cut to its first " + std::to_string(NameUnits()) +
                            " characters: " + QuotedValue(ChannelName(rec.b)));
    for (int i = 1; i < kColumnCount; ++i) {
        const Column& c = kColumns[i - 1];
        long long v = values[size_t(i)];
        if (IsFrequency(c)) {
            WriteColumn(rec.b, c, ImportFrequency(v, s));
            continue;
        }
        long long high = c.high;
        switch (c.limit) {
        case Limit::Fixed: break;
        case Limit::ScanLists: high = used.scanLists; break;
        case Limit::Contacts: high = used.contacts; break;
        case Limit::GroupLists: high = used.groupLists; break;
        case Limit::EmergencySystems: high = used.emergencySystems; break;
        }
        if (v < c.low || v > high) {
            switch (c.onBad) {
            case OnBad::RejectLine: return false;
            case OnBad::Default: v = c.fallback; break;
            case OnBad::StaysZero: continue;
            case OnBad::Clamp: v = std::clamp(v, c.low, high); break;
            }
        }
        WriteColumn(rec.b, c, v);
    }
    return true;
}

} // namespace

std::vector<ChannelCsvColumn> ChannelCsvColumns() {
    std::vector<ChannelCsvColumn> out;
    for (const Column& c : kColumns) out.push_back({c.name, &ColumnField(c)});
    return out;
}

const std::string& ChannelCsvHeader() {
    static const std::string header = [] {
        std::string h = "\"name\"";
        for (const Column& c : kColumns) h += std::string(",\"") + c.name + "\"";
        return h;
    }();
    return header;
}

int ExportChannels(CCommon& common, const std::string& rawFileName) {
    if (!HasChannels(common)) return -1;
    const std::string fileName = Trim(rawFileName);
    if (fileName.empty()) return -2;
    c_codeplug& s = common.Current();

    std::string text = ChannelCsvHeader() + "\n";
    int lines = 0;
    for (int i = 0; i < s.views.channelCount; ++i) {
        const uint8_t* r = s.views.channels[i].b;
        if (!ChannelInUse(r)) break;
        text += ChannelLine(r, i + 1);
        ++lines;
    }
    // The whole file is written at once through WriteFileSafely, so a failure
    // never leaves a half-written file, and a link, a device or a FIFO as
    // the target is followed or refused rather than replaced.
    std::string reason;
    switch (WriteFileSafely(fileName, text, &reason)) {
    case kWriteOk: return lines;
    case kWriteFailed:
        Report(common, "Could not write to the file ..\n\n" + fileName + "\n\n" + reason);
        return lines > 0 ? -5 : -4;
    default:
        Report(common, "Could not create the file ..\n\n" + fileName + "\n\n" + reason);
        return -3;
    }
}

int ImportChannels(CCommon& common, const std::string& rawFileName, ImportNoteList* notes, ImportTally* tally) {
    if (!HasChannels(common)) return -1;
    const std::string fileName = Trim(rawFileName);
    if (fileName.empty()) return -2;
    // Only a regular file is read (opened without blocking: a FIFO or a
    // device is not a channel file), and only one within the size limit.
    std::vector<uint8_t> data;
    switch (ReadRegularFile(fileName, [](uint64_t size) { return size <= kMaxImportSize; }, data)) {
    case kReadOk: break;
    case kReadMissing:
        Report(common, "Could not open the file ..\n\n" + fileName);
        return -3;
    case kReadCannotOpen:
    case kReadNotRegular:
        Report(common, "Could not open the file ..\n\n" + fileName);
        return -4;
    default:
        Report(common, "Could not read the file ..\n\n" + fileName);
        return -6;
    }
    return ImportChannelsFromBuffer(common, reinterpret_cast<const char*>(data.data()), data.size(), notes, tally);
}

int ImportChannelsFromBuffer(CCommon& common, const char* bytes, size_t byteCount, ImportNoteList* notes,
                             ImportTally* tally) {
    if (!HasChannels(common)) return -1;
    ImportNoteList unused;
    ImportNoteList& noted = notes ? *notes : unused;
    ImportTally ignored;
    ImportTally& count = tally ? *tally : ignored;
    // UTF-8, or Windows-1252 for a file that is not UTF-8 throughout.
    const std::string text = DecodeFileText(std::string_view(bytes, byteCount)).utf8;
    const char* data = text.data();
    const size_t size = text.size();
    c_codeplug& s = common.Current();
    const ListUsage usage = CountUsedRecords(s);
    const UsedLimits used{usage.scanLists, usage.contacts, usage.groupLists, usage.emergencySystems};
    const int capacity = s.views.channelCount;

    // Channels in use by lower-cased name (the first of equal names wins).
    std::unordered_map<std::string, int> byName;
    int firstFree = 0;
    for (; firstFree < capacity && ChannelInUse(s.views.channels[firstFree].b); ++firstFree)
        byName.emplace(Lower(ChannelName(s.views.channels[firstFree].b)), firstFree);

    int stored = 0, lineNumber = 0;
    int fileLine = 0;   // as an editor counts them: CR, LF and CR LF each end one
    bool headerSeen = false;
    size_t pos = 0;
    while (pos < size) {
        // One line: bytes up to CR or LF. It is looked at where it lies in the
        // buffer (a huge line is never copied); control bytes read as
        // spaces, so they count as blanks when the line is trimmed.
        size_t end = pos;
        while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
        size_t first = pos, last = end;
        pos = end;
        const int thisLine = ++fileLine;
        // consecutive line ends hold empty lines, which are skipped uncounted
        for (bool closing = true; pos < size && (data[pos] == '\r' || data[pos] == '\n'); closing = false) {
            pos += data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n' ? 2 : 1;
            if (!closing) ++fileLine;
        }
        while (first < last && IsBlankByte(data[first])) ++first;
        while (last > first && IsBlankByte(data[last - 1])) --last;
        const std::string_view line(data + first, last - first);
        if (line.empty()) continue;
        ++lineNumber;
        // Fields past the 52nd are not needed; splitting stops there.
        const auto fields = line.size() == 1 ? std::vector<std::string>{}
                            : SplitCsvFields(line, {.maxFields = size_t(kColumnCount), .controlAsSpace = true});
        if (int(fields.size()) < kColumnCount) {
            // Before the header nothing is a channel yet.
            if (headerSeen) count.LeaveOut("could not be read: fewer than " + std::to_string(kColumnCount) + " fields");
            continue;
        }
        if (!headerSeen) {
            if (!IsHeaderLine(line)) {
                Report(common, "error: invalid header line on line " + std::to_string(lineNumber) + ".");
                return 0;
            }
            headerSeen = true;
            continue;
        }
        tyt_code_plug_channel_entry rec;
        std::vector<std::string> changes;
        if (!BuildChannel(fields, s, used, rec, changes)) {
            count.LeaveOut("could not be read: no name or a value out of range");
            continue;
        }
        const std::string key = Lower(ChannelName(rec.b));
        auto it = byName.find(key);
        if (it != byName.end()) {
            s.views.channels[it->second] = rec;
        } else {
            if (firstFree >= capacity) {
                count.LeaveOut(ListFullReason("channels"));
                continue;
            }
            s.views.channels[firstFree] = rec;
            byName.emplace(key, firstFree);
            ++firstFree;
        }
        // Only what was stored was changed on the way.
        for (const std::string& change : changes) noted.Add(thisLine, change);
        ++stored;
        count.Take();
    }
    return stored;
}
