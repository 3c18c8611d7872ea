// Channel CSV export and import: format, merge by name, import rules, errors.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/io/import_notes.h"
#include "channel_test_fixture.h"
#include "codeplug/memory_map.h"
#include "codeplug/channels/channel_csv.h"
#include "codeplug/channels/channel_table.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary directory, named from the process id and the test name so
// tests and concurrent runs do not share files; TearDown removes it with all it holds.
class ChannelCsvTest : public ChannelListTest {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qm_csv_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) { return (dir / name).string(); }
    // Binary mode keeps every byte, so checks such as the absence of '\r' in an export see exactly
    // what was written.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Writes the text as given, in binary, so the line endings a test chooses (CR, CRLF, LF) reach
    // the importer unchanged.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Splits on '\n' only: a trailing '\r' stays in its line, and a final newline adds no empty
    // line, so a header plus three channels gives four lines.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::stringstream ss(text);
        for (std::string l; std::getline(ss, l);) out.push_back(l);
        return out;
    }
    // A channel line with the given quoted values (index 0 = name).
    static std::string Line(const std::vector<std::string>& values) {
        std::string s;
        // Values are inserted with no escaping; for example {a, b} gives "a","b" with no line end.
        for (size_t i = 0; i < values.size(); ++i) s += (i ? ",\"" : "\"") + values[i] + "\"";
        return s;
    }
    // The fields of a channel line as export writes them.
    std::vector<std::string> ExportedFields(int number) {
        const std::string path = Path("one.csv");
        EXPECT_GE(ExportChannels(common, path), number);
        std::string line = Lines(Read(path))[size_t(number)];
        std::vector<std::string> f;
        size_t p = 0;
        // Expects every field quoted and free of quotes: p sits on an opening quote, q on its
        // closing one, and p = q + 2 skips the quote and separator. For "ab","c": p=0, q=3 gives
        // ab; p=5, q=7 gives c; p=9 ends the loop.
        while (p < line.size()) {
            const size_t q = line.find('"', p + 1);
            f.push_back(line.substr(p + 1, q - p - 1));
            p = q + 2;
        }
        return f;
    }
    // Writes the text to in.csv and returns ImportChannels's result, which the tests compare with
    // the count of channel lines taken in, replacements included.
    int ImportText(const std::string& text) {
        Write(Path("in.csv"), text);
        return ImportChannels(common, Path("in.csv"));
    }
};

TEST_F(ChannelCsvTest, ExportWritesHeaderAndOneLinePerChannel) {
    Make(MODEL_MD390, 3);
    // This name exports as Abc, so neither the '|' nor the double quote reaches the file.
    WriteNameField(Channel(2) + 32, 16, "A|b\"c");
    WriteNameField(Channel(3) + 32, 16, "   ");   // reads as no name: stops nothing, shows no_name-3
    // Raw tone 0x0670 is written in column 43 as decimal 1648, padded to five characters.
    PutLE16(Channel(1) + 24, 0x0670);
    // Blanks around the path are trimmed: the file lands at out.csv and the result is the channel
    // count.
    EXPECT_EQ(ExportChannels(common, "  " + Path("out.csv") + " "), 3);
    const auto lines = Lines(Read(Path("out.csv")));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], ChannelCsvHeader());
    EXPECT_EQ(lines[0].rfind("\"name\",\"mode\",\"rx freq\"", 0), 0u);
    // 23 is the length of the last two quoted column names with the comma between them.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 23), "\"qt reverse 2\",\"non qt\"");
    EXPECT_EQ(lines[1].rfind("\"Ch1             \",\"1\",\"", 0), 0u);
    EXPECT_EQ(lines[2].rfind("\"Abc             \",", 0), 0u);
    EXPECT_EQ(lines[3].rfind("\"no_name-3       \",", 0), 0u);
    EXPECT_EQ(Read(Path("out.csv")).find('\r'), std::string::npos);

    const auto f = ExportedFields(1);
    ASSERT_EQ(f.size(), 52u);
    const uint32_t rx = GetLE32(Channel(1) + 16);
    char hex[16];
    // Column 2 holds the stored 32-bit rx frequency as eight upper-case hex digits.
    std::snprintf(hex, sizeof hex, "%08X", rx);
    EXPECT_EQ(f[2], hex);
    EXPECT_EQ(f[11], " 1");      // colour code "%2d"
    EXPECT_EQ(f[27], "  0");     // scan list "%3d"
    EXPECT_EQ(f[28], "    0");   // contact "%5d"
    EXPECT_EQ(f[31], "  4");     // tx time out
    EXPECT_EQ(f[43], " 1648");   // 67.0 Hz
    EXPECT_EQ(f[44], "65535");
}

TEST_F(ChannelCsvTest, ExportFailuresLeaveNoFile) {
    Make(MODEL_MD390, 2);
    // -2 for a blank path, -3 when the file cannot be created; the latter also shows the path to
    // the user.
    EXPECT_EQ(ExportChannels(common, "   "), -2);
    EXPECT_EQ(ExportChannels(common, Path("missing/out.csv")), -3);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().rfind("Could not create the file ..\n\n" + Path("missing/out.csv") + "\n\n", 0), 0u)
        << ui.messages.back();
    // A failed export leaves nothing behind: the missing directory is not made and the test
    // directory stays empty.
    EXPECT_FALSE(fs::exists(Path("missing")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
    c_codeplug empty;
    // With a default-constructed codeplug current, import of the missing x.csv gives -1 rather
    // than -3, so the codeplug is checked before the file.
    common.slotList[1] = empty;
    common.currentSlot = 1;
    EXPECT_EQ(ExportChannels(common, Path("x.csv")), -1);
    EXPECT_EQ(ImportChannels(common, Path("x.csv")), -1);
}

TEST_F(ChannelCsvTest, ReimportMatchesByNameAndRestoresUnfiledFields) {
    Make(MODEL_UV390, 5);
    SetChannelField(Channel(2), S().model, "dcdm switch", 2);   // MS: not in the file
    SetChannelField(Channel(3), S().model, "colour code", 9);
    ASSERT_EQ(ExportChannels(common, Path("all.csv")), 5);
    SetChannelField(Channel(3), S().model, "colour code", 2);
    // All five lines match existing names and replace their channels: colour code 9 comes back
    // from the file, the DCDM switch reads 0, and no sixth channel appears.
    EXPECT_EQ(ImportChannels(common, Path("all.csv")), 5);
    EXPECT_FALSE(IsRecordUsed(Channel(6) + 32));
    EXPECT_EQ(GetChannelField(Channel(2), S().model, "dcdm switch"), 0);
    EXPECT_EQ(GetChannelField(Channel(3), S().model, "colour code"), 9);

    // into another codeplug: appended after the channels already there, a
    // name differing only in case replaces its channel
    const std::string text = Read(Path("all.csv"));
    Make(MODEL_UV390, 2);
    WriteNameField(Channel(2) + 32, 16, "CH3");
    // Ch1 and Ch3 replace channels 1 and 2 (CH3 takes the file's spelling and colour code 9); Ch2,
    // Ch4 and Ch5 become channels 3 to 5.
    EXPECT_EQ(ImportChannels(common, Path("all.csv")), 5);
    EXPECT_EQ(ChannelName(1), "Ch1");
    EXPECT_EQ(ChannelName(2), "Ch3");
    EXPECT_EQ(GetChannelField(Channel(2), S().model, "colour code"), 9);
    EXPECT_EQ(ChannelName(3), "Ch2");
    EXPECT_EQ(ChannelName(5), "Ch5");
    EXPECT_FALSE(IsRecordUsed(Channel(6) + 32));
}

TEST_F(ChannelCsvTest, ImportRulesPerColumn) {
    Make(MODEL_MD390, 1);
    S().image[mm::kBandA] = 2;   // 400 .. 480 MHz
    // Scan lists 1 to 10 get names, which decides that reference 10 is kept and 12 reads back 0
    // below.
    for (int i = 0; i < 10; ++i) InitScanListRecord(&S().views.scanLists[i], "S" + std::to_string(i));
    InitScanListRecord(&S().views.scanLists[10], "");
    const std::vector<std::string> base = ExportedFields(1);

    // column is the CSV field index (0 is the name); stored says whether the line must be taken
    // in; expect is the value read back.
    struct Case { int column; std::string value; bool stored; const char* field; int64_t expect; };
    // An out-of-range value either refuses the whole line (colour code 16, mode 4 or x) or is
    // stored and read back otherwise: with band A 2, rx 14500000 becomes 0x40000000, 99999999
    // becomes 0x48000000, and tx timeout 300 reads 4, the exported value.
    const Case cases[] = {
        {11, "16", false, "colour code", 0},
        {11, "15", true, "colour code", 15},
        {1, "4", false, "mode", 0},
        {1, "x", false, "mode", 0},
        {24, "7", true, "rx ref frequency", 0},
        {27, "12", true, "scan list", 0},
        {27, "10", true, "scan list", 10},
        {31, "300", true, "tx timeout", 4},
        {32, "0", true, "tx timeout rekey delay", 0},
        {48, "-5", true, "squelch", 0},      // squelch level is byte 15 on 832 KiB only
        {2, "14500000", true, "rx frequency", 0x40000000},
        {2, "99999999", true, "rx frequency", 0x48000000},
        {2, "43912345", true, "rx frequency", 0x43912345},
        {43, "0", true, "rx tone", 0},   // stored as 0 (the editor shows it as no tone)
        {43, "2165", true, "rx tone", 2165},
    };
    // Each case starts from a fresh one-channel codeplug; Imported matches no name, so a stored
    // line becomes channel 2 and a refused one leaves it unused.
    for (const auto& c : cases) {
        auto v = base;
        v[0] = "Imported";
        v[size_t(c.column)] = c.value;
        Make(MODEL_MD390, 1);
        S().image[mm::kBandA] = 2;
        for (int i = 0; i < 10; ++i) InitScanListRecord(&S().views.scanLists[i], "S" + std::to_string(i));
        EXPECT_EQ(ImportText(ChannelCsvHeader() + "\n" + Line(v) + "\n"), c.stored ? 1 : 0)
            << "column " << c.column << " value " << c.value;
        if (!c.stored) { EXPECT_FALSE(IsRecordUsed(Channel(2) + 32)); continue; }
        EXPECT_EQ(ChannelName(2), "Imported");
        if (c.column != 48)
            EXPECT_EQ(GetChannelField(Channel(2), S().model, c.field), c.expect) << "column " << c.column;
        else
            EXPECT_EQ(Channel(2)[15], 0);
    }
}

TEST_F(ChannelCsvTest, FrequencyKeepsSecondBandOnDualBandModels) {
    Make(MODEL_UV390, 1);
    S().image[mm::kBandA] = 2;
    S().image[mm::kBandB] = 0;
    auto v = ExportedFields(1);
    v[0] = "Two";
    v[2] = "14500000";
    v[3] = "30000000";   // between the bands, below band A: its low end
    EXPECT_EQ(ImportText(ChannelCsvHeader() + "\n" + Line(v) + "\n"), 1);
    // Receive 145 MHz is kept although it lies outside band A, so the check also accepts the
    // second band here.
    EXPECT_EQ(GetLE32(Channel(2) + 16), 0x14500000u);
    EXPECT_EQ(GetLE32(Channel(2) + 20), 0x40000000u);
}

TEST_F(ChannelCsvTest, UnknownBandAAllowsTheWholeFieldAsTheEditorDoes) {
    Make(MODEL_MD390, 1);
    S().image[mm::kBandA] = 9;   // not a band this radio family knows
    auto v = ExportedFields(1);
    v[0] = "Any";
    v[2] = "14500000";
    v[3] = "99999999";
    // With an unknown band code neither frequency is pulled into a range; 0x99999999 is stored as
    // written.
    EXPECT_EQ(ImportText(ChannelCsvHeader() + "\n" + Line(v) + "\n"), 1);
    EXPECT_EQ(GetLE32(Channel(2) + 16), 0x14500000u);
    EXPECT_EQ(GetLE32(Channel(2) + 20), 0x99999999u);
    // The editor holds typed entries to the same range.
    EXPECT_EQ(ParseFrequencyEntry("145.000", S().model, 9, 0), 0x14500000u);
}

TEST_F(ChannelCsvTest, HeaderAndLineSyntax) {
    Make(MODEL_MD390, 1);
    auto v = ExportedFields(1);
    v[0] = "Sep";
    std::string semi = Line(v);
    for (auto& ch : semi) if (ch == ',') ch = ';';
    auto w = v;
    w[0] = "a;b|c";                 // separators inside quotes belong to the name
    std::string piped = Line(w);
    // Only separators between quoted fields become '|', so the ';' and '|' inside the name stay.
    for (size_t p = 0; (p = piped.find("\",\"", p)) != std::string::npos;) piped.replace(p, 3, "\"|\"");
    auto u = v;
    u[0] = "Unclosed";
    // A trailing field with no closing quote; this line must be refused, leaving channel 4 unused.
    std::string unclosed = Line(u) + ",\"x";
    std::string upper = ChannelCsvHeader();
    for (auto& ch : upper) ch = char(std::toupper(ch));

    // Blank and junk lines precede an upper-case header, a lone CR ends a line, a two-field line
    // is refused, and control bytes after the last field are tolerated.
    const std::string text = "\r\n  \r\nx\r" + upper + "\r\n" + semi + "\n" + piped + "\n" + unclosed + "\n" +
                             "\"short\",\"1\"\n" + Line(v) + "\x01\x7F\n";
    EXPECT_EQ(ImportText(text), 3);   // the last line replaces "Sep"
    EXPECT_EQ(ChannelName(2), "Sep");
    EXPECT_EQ(ChannelName(3), "a;b|c");
    EXPECT_FALSE(IsRecordUsed(Channel(4) + 32));

    // a header with a blank after a comma is refused on its line number
    std::string bad = ChannelCsvHeader();
    bad.replace(bad.find(",\"mode\""), 7, ", \"mode\"");
    // The snapshot shows a refused header changes nothing, not even the valid line after it.
    const std::vector<uint8_t> before = S().image;
    ui.messages.clear();
    EXPECT_EQ(ImportText("\n\nz\n" + bad + "\n" + Line(v) + "\n"), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "error: invalid header line on line 2.");
    EXPECT_TRUE(S().image == before);
}

// Names are written in UTF-8 and come back byte for byte; a file that is not
// UTF-8 is read as Windows-1252; a name the record cannot hold whole is
// stored as it fits, and each such name is reported.
TEST_F(ChannelCsvTest, NamesInEveryLanguageAndTheNamesThatDoNotFit) {
    Make(MODEL_UV390, 3);
    WriteNameField(Channel(1) + 32, 16, "Z\u00FCrich Relais");
    WriteNameField(Channel(2) + 32, 16, "\u0391\u03B8\u03AE\u03BD\u03B1 \u039A\u03AD\u03BD\u03C4\u03C1\u03BF");
    WriteNameField(Channel(3) + 32, 16, "\u5317\u4EAC\u4E2D\u7EE7\u53F0");
    const std::vector<uint8_t> image = S().image;
    ASSERT_EQ(ExportChannels(common, Path("names.csv")), 3);
    const auto lines = Lines(Read(Path("names.csv")));
    // Z, two bytes for ü, eleven more characters and three padding blanks make 17 bytes; 19 with
    // the quotes.
    EXPECT_EQ(lines[1].substr(0, 19), "\"Z\xC3\xBCrich Relais   \"");   // 16 characters, in UTF-8
    // Five three-byte characters plus eleven blanks make 26 bytes; 28 with the quotes.
    EXPECT_EQ(lines[3].substr(0, 28), "\"\u5317\u4EAC\u4E2D\u7EE7\u53F0           \"");
    ImportNoteList notes;
    EXPECT_EQ(ImportChannels(common, Path("names.csv"), &notes), 3);
    EXPECT_TRUE(S().image == image);
    EXPECT_EQ(notes.count, 0);

    auto v = ExportedFields(1);
    const auto named = [&](const std::string& name) {
        v[0] = name;
        return Line(v) + "\r";
    };
    // Windows-1252 (\xFC is ü, \x8A is Š), lines ending in CR.
    Write(Path("cp1252.csv"), ChannelCsvHeader() + "\r" + named("Gr\xFCn \x8Aumava") + named("Repeater Hilltop North") +
                                  named("Repeater Hilltop South") + named("Smile \x80"));
    notes = {};
    // Four lines count though only three channels are added: the South line replaces the one North
    // made.
    EXPECT_EQ(ImportChannels(common, Path("cp1252.csv"), &notes), 4);
    EXPECT_EQ(ChannelName(4), "Gr\u00FCn \u0160umava");
    EXPECT_EQ(ChannelName(5), "Repeater Hilltop");   // the second cut name replaced the first
    EXPECT_EQ(ChannelName(6), "Smile \u20AC");
    EXPECT_EQ(notes.Lines(), (std::vector<std::string>{
                                 "line 3: the name \"Repeater Hilltop North\" is cut to its first 16 characters: "
                                 "\"Repeater Hilltop\"",
                                 "line 4: the name \"Repeater Hilltop South\" is cut to its first 16 characters: "
                                 "\"Repeater Hilltop\""}));

    // A character past the 16-bit range is stored as '?' and reported.
    Write(Path("emoji.csv"), ChannelCsvHeader() + "\n" + named("Smile \xF0\x9F\x98\x80 17 characters"));
    notes = {};
    EXPECT_EQ(ImportChannels(common, Path("emoji.csv"), &notes), 1);
    // Channel 7 is the next free record; the four-byte character becomes one '?', then 16
    // characters are kept.
    EXPECT_EQ(ChannelName(7), "Smile ? 17 chara");
    EXPECT_EQ(notes.Lines(), (std::vector<std::string>{
                                 "line 2: the name \"Smile \xF0\x9F\x98\x80 17 characters\" holds 1 character the radio "
                                 "cannot show; each is stored as \"?\"",
                                 "line 2: the name \"Smile \xF0\x9F\x98\x80 17 characters\" is cut to its first 16 "
                                 "characters: \"Smile ? 17 chara\""}));
}

TEST_F(ChannelCsvTest, FullListDropsNewNamesButStillReplaces) {
    Make(MODEL_MD390, 1000);
    // All 1000 channels are in use: channel 7's line with colour code 12 still replaces it, while
    // Brand new is dropped and not counted.
    auto v = ExportedFields(7);
    v[11] = "12";
    auto n = v;
    n[0] = "Brand new";
    EXPECT_EQ(ImportText(ChannelCsvHeader() + "\n" + Line(n) + "\n" + Line(v) + "\n"), 1);
    EXPECT_EQ(GetChannelField(Channel(7), S().model, "colour code"), 12);
}

TEST_F(ChannelCsvTest, FileErrors) {
    Make(MODEL_MD390, 1);
    // -2 for a blank path, -3 for a missing file with a message, -4 for a directory; an empty file
    // imports 0.
    EXPECT_EQ(ImportChannels(common, " "), -2);
    EXPECT_EQ(ImportChannels(common, Path("nothing.csv")), -3);
    EXPECT_EQ(ui.messages.back(), "Could not open the file ..\n\n" + Path("nothing.csv"));
    EXPECT_EQ(ImportChannels(common, dir.string()), -4);   // a directory is not read as a file
    Write(Path("empty.csv"), "");
    EXPECT_EQ(ImportChannels(common, Path("empty.csv")), 0);
    // A FIFO is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo(Path("fifo.csv").c_str(), 0600), 0);
    EXPECT_EQ(ImportChannels(common, Path("fifo.csv")), -4);
}

TEST_F(ChannelCsvTest, OverlongLinesAreCutAtTheFieldsTheFormatUses) {
    Make(MODEL_MD390, 1);
    auto v = ExportedFields(1);
    v[0] = "Extra";
    const std::string extra = Line(v) + ",\"7\",\"8\"";   // two more integers than the format has
    const std::string commas(200000, ',');
    // A line of 200000 commas imports nothing; a channel line with two fields beyond the 52 still
    // imports.
    EXPECT_EQ(ImportText(ChannelCsvHeader() + "\n" + commas + "\n" + extra + "\n"), 1);
    EXPECT_EQ(ChannelName(2), "Extra");
}

TEST_F(ChannelCsvTest, ExportFollowsLinksAndRefusesOtherTargets) {
    Make(MODEL_MD390, 2);
    Write(Path("real.csv"), "old");
    ::chmod(Path("real.csv").c_str(), 0640);
    fs::create_symlink("real.csv", Path("link.csv"));
    // Export through a symlink rewrites its target: the link stays, the target holds a header and
    // two channels and keeps its 0640 permissions.
    EXPECT_EQ(ExportChannels(common, Path("link.csv")), 2);
    EXPECT_TRUE(fs::is_symlink(Path("link.csv")));
    EXPECT_EQ(Lines(Read(Path("real.csv"))).size(), 3u);
    EXPECT_EQ(fs::status(Path("real.csv")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_EQ(::mkfifo(Path("fifo.csv").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", Path("null.csv"));
    for (const char* name : {"fifo.csv", "null.csv"}) {
        ui.messages.clear();
        // A FIFO and a link to /dev/null are refused with -3 and one message, and both stay as
        // they were.
        EXPECT_EQ(ExportChannels(common, Path(name)), -3) << name;
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].find("not a regular file"), std::string::npos) << ui.messages[0];
    }
    EXPECT_TRUE(fs::is_fifo(Path("fifo.csv")));
    EXPECT_TRUE(fs::is_symlink(Path("null.csv")));
}

} // namespace
