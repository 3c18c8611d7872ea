// The codeplug as text over the channel list: round trips for every model,
// import errors with their positions, comparison of shifted lists, checks.
#include <algorithm>
#include "channel_test_fixture.h"
#include "codeplug/text/codeplug_check.h"
#include "codeplug/text/codeplug_diff.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/text/text_sections.h"
#include "codeplug/channels/channel_table.h"

namespace {

// Exercises the codeplug as text through the channel section. It covers export and import round
// trips, import errors with their 1-based line and column and their limits, the diff of two
// codeplugs and the consistency check. Every failing import must return its errors and leave the
// image as it was, so the tests compare the image before and after. Filled sets each field of the
// used channels to extreme values, so a round trip covers the encoding of every field.
class CodeplugText : public ChannelListTest {
protected:
    // Only the channel section, so the text holds the model line and the channel list.
    const TextSectionList sections{{ChannelTextSection()}};

    // A slot of `model` with `used` channels (as the editors make them), each
    // field at its extremes in turn.
    c_codeplug& Filled(int32_t model, int used) {
        c_codeplug& s = Make(model, used);
        const FieldTable& t = ChannelFieldTable(model);
        for (int i = 0; i < used; ++i) {
            uint8_t* r = s.views.channels[i].b;
            // Names and references are skipped in the loop below: the name is written here, and a
            // reference would need a valid target.
            WriteNameField(r + 32, 16, "Ch " + std::to_string(i + 1));
            for (const FieldDesc& f : t.fields) {
                if (f.codec == FieldCodec::Name || f.codec == FieldCodec::Reference) continue;
                if (f.codec == FieldCodec::Frequency) {
                    // Frequencies cycle through three raw values; 0x43912500 exports as 439.12500
                    // and 0xFFFFFFFF as hex, as the round trip test expects.
                    SetField(r, f, i % 3 == 0 ? 0x43912500 : i % 3 == 1 ? 0xFFFFFFFF : 0x14500000);
                } else if (f.codec == FieldCodec::Tone) {
                    SetField(r, f, i % 2 ? 0x0885 : 0xFFFF);
                } else {
                    // Other fields alternate between 0 and their highest value, offset by the
                    // field's index. Neighbouring fields thus differ within a record, and each
                    // field takes both extremes across records.
                    SetField(r, f, (i + int(&f - t.fields.data())) % 2 ? f.Highest() : 0);
                }
            }
        }
        return s;
    }
    std::string Export() { return ExportCodeplugText(sections, S()); }
};

TEST_F(CodeplugText, ExportImportGivesBackTheImageForEveryModel) {
    for (int32_t model : {MODEL_MD380, MODEL_MD390, MODEL_UV380, MODEL_UV390, MODEL_MD9600, MODEL_MD2017, MODEL_DM1701}) {
        // The whole list on one model of each layout; the text reader is slow
        // enough that the others keep it shorter.
        const int capacity = Is832KModel(model) ? 3000 : 1000;
        c_codeplug& s = Filled(model, model == MODEL_MD390 || model == MODEL_UV390 ? capacity : 40);
        const std::vector<uint8_t> image = s.image;
        const std::string text = Export();
        EXPECT_NE(text.find("rx frequency: 439.12500"), std::string::npos);
        EXPECT_NE(text.find("rx frequency: 0xFFFFFFFF"), std::string::npos);

        // Onto itself: byte for byte.
        const auto errors = ImportCodeplugText(sections, text, s);
        // The streamed message is only evaluated on failure, so front() is never taken from an
        // empty list.
        ASSERT_TRUE(errors.empty()) << model << ": " << errors.front().ToString();
        EXPECT_TRUE(s.image == image) << model;

        // Onto a blank codeplug of the model: the same text comes back.
        Make(model, 1);
        // Importing onto a fresh slot with one channel must rebuild the same list, so a second
        // export gives identical text.
        ASSERT_TRUE(ImportCodeplugText(sections, text, S()).empty()) << model;
        EXPECT_EQ(Export(), text) << model;
        EXPECT_EQ(CountUsedRecords(S()).channels, CountUsedRecords(s).channels);

        // A shorter list packs the rest away.
        const std::string five = [&] {
            Make(model, 5);
            return Export();
        }();
        // Thirty used channels, then a five-channel text: the 25 beyond are cleared, so the count
        // is 5.
        Make(model, 30);
        ASSERT_TRUE(ImportCodeplugText(sections, five, S()).empty());
        EXPECT_EQ(CountUsedRecords(S()).channels, 5);
    }
}

// Names in German, Greek and Chinese go into the text as they are and come back byte for byte.
TEST_F(CodeplugText, NamesInEveryLanguageComeBackAsTheyWere) {
    c_codeplug& s = Make(MODEL_UV390, 3);
    WriteNameField(Channel(1) + 32, 16, "Z\u00FCrich Relais");
    WriteNameField(Channel(2) + 32, 16, "\u0391\u03B8\u03AE\u03BD\u03B1 \u039A\u03AD\u03BD\u03C4\u03C1\u03BF");
    WriteNameField(Channel(3) + 32, 16, "\u5317\u4EAC\u4E2D\u7EE7\u53F0");
    const std::vector<uint8_t> image = s.image;
    const std::string text = Export();
    EXPECT_NE(text.find("name: \"\u5317\u4EAC\u4E2D\u7EE7\u53F0\""), std::string::npos) << text;
    // Because the names are reset, an equal image proves the import wrote the three names.
    Make(MODEL_UV390, 3);   // named Ch1 .. Ch3
    const auto errors = ImportCodeplugText(sections, text, S());
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    EXPECT_TRUE(S().image == image);
}

TEST_F(CodeplugText, ImportErrorsNameTheirPlaceAndWriteNothing) {
    Make(MODEL_MD390, 2);
    const std::string header = "model: MD-390\nchannels:\n";
    const std::string ch1 = "  - name: \"Ch1\"\n";
    struct Case {
        std::string text;
        int line, column;
        std::string message;
    };
    // Line and column are 1-based and point at the offending value or key. In "    colour code:
    // 16" the value follows 4 spaces and 13 characters of key, so it starts at column 18. A
    // duplicate key is reported at its second appearance, and an unclosed flow sequence at the end
    // of the text.
    const std::vector<Case> cases = {
        {header + ch1 + "    colour code: 16\n", 4, 18, "colour code: value 16 outside 0 .. 15"},
        {header + ch1 + "    vox: maybe\n", 4, 10, "vox: \"maybe\" is not a value of this field (Off, On)"},
        {header + ch1 + "    volume: 3\n", 4, 5, "unknown field \"volume\" of a channel"},
        {header + ch1 + "    mode: Digital\n    mode: Analogue\n", 5, 5, "\"mode\" appears twice"},
        {header + ch1 + "    rx frequency: 4x9.1\n", 4, 19, "rx frequency: \"4x9.1\" is no frequency (MHz as 439.12500)"},
        {header + ch1 + "    tx tone: 12 Hz\n", 4, 14, "tx tone: \"12 Hz\" is no tone"},
        {header + "  - name: \"A name far too long\"\n", 3, 11, "name: name \"A name far too long\" does not fit 16 characters"},
        {header + "  - mode: Digital\n", 3, 5, "a channel needs a name"},
        {header + ch1 + "    decode 1: [On]\n", 4, 15, "expected a value for \"decode 1\""},
        {header + "  name: x\n", 3, 3, "expected a list of channels"},
        {"model: MD-390\nzones of fun: []\n", 2, 1, "unknown section \"zones of fun\""},
        {header + ch1 + "    mode: [Digital\n", 5, 1, "end of sequence flow not found"},   // where the reader noticed
        // Names that cannot be stored as they are: refused where they stand.
        {header + "  - name: \"A\\x00B\"\n", 3, 11, "name \"A\\x00B\" holds a control character (0x00) at character 2"},
        {header + "  - name: \"A\\x85B\"\n", 3, 11, "holds a control character (0x85) at character 2"},
        {header + "  - name: \"AB\xFF\"\n", 3, 14, "a byte that is not UTF-8 (0xFF)"},
        {header + "  - name: AB\xC3\n", 3, 13, "a byte that is not UTF-8 (0xC3)"},
        {header + "  - name: \"Smile \xF0\x9F\x98\x80\"\n", 3, 11,
         "holds a character the radio cannot hold (U+1F600) at character 7"},
        // A long value is echoed only in part.
        {header + ch1 + "    vox: " + std::string(5000, 'x') + "\n", 4, 10,
         "vox: \"" + std::string(80, 'x') + "...\" is not a value of this field (Off, On)"},
        // An empty item is named at its own line.
        {header + ch1 + "  -\n  - name: \"Ch2\"\n", 4, 3, "a channel needs a name"},
    };
    // Every case must leave the image byte for byte as it was.
    const std::vector<uint8_t> before = S().image;
    for (const Case& c : cases) {
        const auto errors = ImportCodeplugText(sections, c.text, S());
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].line, c.line) << c.text;
        EXPECT_EQ(errors[0].column, c.column) << c.text;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message << " / " << c.message;
        EXPECT_TRUE(S().image == before) << c.text;
    }

    // Twenty errors are named, the rest only counted.
    std::string unknown = header + ch1;
    for (int i = 0; i < 25; ++i) unknown += "    unknown " + std::to_string(i) + ": 1\n";
    const auto errors = ImportCodeplugText(sections, unknown, S());
    ASSERT_EQ(errors.size(), 21u);
    EXPECT_EQ(errors[19].ToString(), "line 23, column 5: unknown field \"unknown 19\" of a channel");
    EXPECT_EQ(errors[20].ToString(), "and 5 more errors");
    EXPECT_TRUE(S().image == before);

    // One valid field and one bad one: the valid one is not written either.
    EXPECT_EQ(ImportCodeplugText(sections, header + ch1 + "    colour code: 5\n    squelch: Loud\n", S()).size(), 1u);
    EXPECT_TRUE(S().image == before);
}

TEST_F(CodeplugText, HostileTextsAreRefusedWithAMessage) {
    Make(MODEL_MD390, 2);
    const std::vector<uint8_t> before = S().image;
    std::string longList = "model: MD-390\nchannels:\n";
    for (int i = 0; i < 1001; ++i) longList += "  - name: \"C" + std::to_string(i) + "\"\n";
    // One anchor and 2000 aliases expand to 2001 channels, so the capacity is checked after alias
    // expansion.
    std::string aliases = "model: MD-390\nchannels:\n  - &a {name: \"X\", mode: Digital}\n";
    for (int i = 0; i < 2000; ++i) aliases += "  - *a\n";
    // An empty expected message accepts any error, since finding an empty string always succeeds.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(5000, '[') + std::string(5000, ']'), "nests deeper"},
        {"model: MD-390\nchannels: " + std::string(100, '[') + std::string(100, ']'), "nests deeper"},
        {longList, "1001 channels, but this model holds 1000"},
        {aliases, "2001 channels, but this model holds 1000"},
        {"\x01\x02\xff\xfe: : :", ""},
        {"- just\n- a list\n", "expected a map"},
        {"model: MD-390\nmodel: MD-390\n", "\"model\" appears twice"},
    };
    for (const auto& [text, message] : cases) {
        const auto errors = ImportCodeplugText(sections, text, S());
        ASSERT_FALSE(errors.empty()) << text.substr(0, 60);
        EXPECT_NE(errors[0].message.find(message), std::string::npos) << errors[0].message;
        EXPECT_TRUE(S().image == before);
    }
    TextError e;
    // CodeplugTextModel returns 0 on failure; a TP660 text is accepted only when the flag is true.
    EXPECT_EQ(CodeplugTextModel("model: TP660\n", false, e), 0);
    EXPECT_EQ(e.message, "TP660 codeplugs need --tp660");
    EXPECT_EQ(CodeplugTextModel("model: TP660\n", true, e), MODEL_TP660);
    EXPECT_EQ(CodeplugTextModel("channels: []\n", false, e), 0);
}

TEST_F(CodeplugText, DiffMatchesShiftedRecordsByName) {
    CScriptedUserInterface yes(true);
    CCommon other(&yes);
    Make(MODEL_MD390, 6);
    // A second CCommon holds a byte copy of the same image, so the first diff is empty.
    other.SetCodeplug(0, MODEL_MD390, "", int64_t(S().image.size()), S().image.data());
    c_codeplug& b = other.slotList[0];
    EXPECT_TRUE(DiffCodeplugs(sections, S(), b).empty());

    // After the delete, index 3 holds Ch5. Records are matched by name, so the diff lists the
    // removal, each move and, under the old number, the changed frequency.
    ASSERT_EQ(DeleteRecord(ChannelListKind(), b, 2, &yes), 0);   // Ch2 goes, Ch3.. move up
    SetChannelField(b.views.channels[3].b, MODEL_MD390, "rx frequency", 0x43922500);   // Ch5
    const std::vector<std::string> expected = {
        "channel 2 Ch2: removed",
        "channel 3 Ch3: moved to 2",
        "channel 4 Ch4: moved to 3",
        "channel 5 Ch5: moved to 4",
        "channel 5 Ch5: rx frequency 430.00000 -> 439.22500",
        "channel 6 Ch6: moved to 5",
    };
    EXPECT_EQ(DiffCodeplugs(sections, S(), b), expected);
    // Index 5 was freed by the delete, so the new record is channel 6 and has no match in the
    // first codeplug.
    InitChannelAt(&b, 5, "Extra");
    EXPECT_EQ(DiffCodeplugs(sections, S(), b).back(), "channel 6 Extra: added");
}

TEST_F(CodeplugText, CheckFindsEachKindOfProblem) {
    Make(MODEL_UV390, 4);
    S().image[mm::kBandA] = 2;   // 400 .. 480 MHz
    S().image[mm::kBandB] = 0;   // 136 .. 174 MHz
    // A block that refers into the channel list, as the settings blocks do.
    TextSection block;
    block.key = "test block";
    block.order = 900;
    // Static so the capture-less lambdas below can reach the table and the bytes. The block holds
    // a single 16-bit reference into the channel list.
    static const FieldTable table = [] {
        FieldTable t{"test block", 2, {}, {}};
        FieldDesc f;
        f.name = "priority channel";
        f.bitCount = 16;
        f.codec = FieldCodec::Reference;
        f.refersTo = "channels";
        t.fields.push_back(f);
        return t;
    }();
    static uint8_t blockBytes[2];
    block.table = [](const c_codeplug&) { return &table; };
    block.records = [](c_codeplug&) { return blockBytes; };
    block.capacity = [](const c_codeplug&) { return 0; };
    const TextSectionList withBlock({ChannelTextSection(), block});

    // The block refers to channel 2, which is in use, so nothing is reported.
    const auto clean = [&] {
        PutLE16(blockBytes, 2);
        return CheckCodeplug(withBlock, S());
    }();
    EXPECT_TRUE(clean.empty()) << clean.front();

    WriteNameField(Channel(3) + 32, 16, "Ch1");
    SetChannelField(Channel(2), MODEL_UV390, "mode", 2);
    SetChannelField(Channel(4), MODEL_UV390, "tx frequency", 0x50000000);
    // 145 MHz lies in band B, so only channel 4's tx frequency of 500 MHz falls outside both
    // bands.
    SetChannelField(Channel(1), MODEL_UV390, "rx frequency", 0x14500000);   // band B: fine
    // Channel 7 lies beyond the 4 used channels.
    PutLE16(blockBytes, 7);
    const std::vector<std::string> expected = {
        "channel 2 Ch2: digital channel without a contact",
        "channel 3 Ch1: the name is used by channel 1 too",
        "channel 4 Ch4: tx frequency 500.00000 outside the radio's bands",
        "test block: priority channel refers to channel 7, which is not in use",
    };
    // Channel problems come in list order, followed by the block's.
    EXPECT_EQ(CheckCodeplug(withBlock, S()), expected);
}

} // namespace
