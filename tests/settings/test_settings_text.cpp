// The settings blocks and lists in the codeplug as text: round trips for every
// model with every field at its extremes, an edit of one value changing only
// that value's bits, import errors with their positions, and the checks of
// one-touch entries, emergency systems, GPS systems and DTMF decode entries.
#include <algorithm>
#include <map>
#include <gtest/gtest.h>
#include <cstring>
#include "codeplug/settings/basic_info.h"
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_check.h"
#include "codeplug/text/codeplug_diff.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"
#include "codeplug/text/text_sections.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/settings/button_settings.h"
#include "codeplug/settings/dtmf_fields.h"
#include "codeplug/settings/emergency_fields.h"
#include "codeplug/settings/gps_systems.h"
#include "codeplug/settings/settings_text.h"

namespace {

// Every test that loops over kModels runs once for each of these seven models.
const int32_t kModels[] = {MODEL_MD380, MODEL_MD390, MODEL_UV380, MODEL_UV390, MODEL_MD9600, MODEL_MD2017, MODEL_DM1701};

// Sections() holds the settings sections plus the VFO list, with no channels. Extremes and the
// bit-by-bit comparison walk only these sections.
std::vector<TextSection> Sections() {
    auto s = SettingsTextSections();
    s.push_back(VfoTextSection());
    return s;
}

class SettingsText : public ::testing::Test {
protected:
    // The channel section is added only to the list used for export, import and comparison.
    // Extremes never writes channel records.
    static TextSectionList ChannelsAndSettings() {
        auto s = Sections();
        s.push_back(ChannelTextSection());
        return TextSectionList(std::move(s));
    }
    const TextSectionList sections = ChannelsAndSettings();

    // Each call rewrites the slot from the model's template. A slot that was used earlier in the
    // same test therefore starts blank again.
    c_codeplug& Load(int32_t model, int slot = 0) {
        const auto* tpl = common.TemplateForModel(model);
        common.SetCodeplug(slot, model, "", int64_t(tpl->size()), tpl->data());
        return common.slotList[size_t(slot)];
    }

    // The text an editor stores at the extremes of a field it writes through
    // a text of its own.
    static std::string ExtremeText(const FieldDesc& f, bool high) {
        // The high texts fill each field: 16 characters for the model string, serial number and
        // radio name.
        if (f.name == "model string") return high ? "ABCDEFGHIJKLMNOP" : "";
        if (f.name == "serial number") return high ? "0123456789ABCDEF" : "";
        if (f.name == "band a" || f.name == "band b") return high ? "450MHz .. 520MHz" : "136MHz .. 174MHz";
        if (f.name == "radio name") return high ? "Radio name 16 ch" : "";
        if (f.name.rfind("intro line", 0) == 0) return high ? "Intro line" : "";
        // A key's high text is half '1' and half 'e' digits across its width. A 16-bit basic key
        // gives "11ee", and a 128-bit enhanced key gives 16 of each. The low key is "0".
        if (f.name == "key") return high ? std::string(size_t(f.bitCount / 8), '1') + std::string(size_t(f.bitCount / 8), 'e') : "0";
        return high ? "0123456789ABCD*#0123456789ABCD" : "";   // DTMF digits
    }

    // Every record of every settings section with every field at its lower
    // or upper extreme, through the tables and the editors' own text stores.
    static void Extremes(c_codeplug& s, bool high) {
        for (const TextSection& section : Sections()) {
            const FieldTable* table = section.table(s);
            // Sections the model lacks, with no table or no records, are skipped; the VFO list on
            // the 256 KiB models is one example.
            if (!table || !section.records(s)) continue;
            // A list fills every record up to its capacity, while a block has a single record.
            const int count = section.IsList() ? section.capacity(s) : 1;
            for (int i = 0; i < count; ++i) {
                // Name fields are skipped further down. Named list records are therefore given a
                // name such as "System 1" here, which puts them in use.
                if (section.IsList() && table->Find(section.nameField))
                    section.initRecord(s, i, "System " + std::to_string(i + 1));
                uint8_t* r = section.RecordAt(s, i);
                int k = 0;
                for (const FieldDesc& f : table->fields) {
                    ++k;
                    // A field with its own store is written through its text, as an editor would
                    // write it. Any non-empty return is an error message, and it fails the test
                    // with the field's name.
                    if (f.store) {
                        ASSERT_EQ(f.store(r + f.offset, ExtremeText(f, high)), "") << f.name;
                    } else if (f.codec == FieldCodec::Name) {
                        continue;
                    } else if (f.codec == FieldCodec::Reference) {
                        // On the high pass a reference takes the field's highest value, which
                        // stands for none.
                        SetField(r, f, high ? f.Highest() : 0);   // all ones: none
                    } else if (IsTimeStampField(f)) {   // only real dates and times are read
                        // Each byte holds two digits, so the arrays read as the 14-digit stamps
                        // 20991231235959 and 00000101000000.
                        const uint8_t latest[] = {0x20, 0x99, 0x12, 0x31, 0x23, 0x59, 0x59};
                        const uint8_t earliest[] = {0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00};
                        std::copy_n(high ? latest : earliest, 7, r + f.offset);
                    } else if (f.codec == FieldCodec::Bytes) {
                        // The high pattern varies with both the byte and the field position, so
                        // neighbouring bytes and fields differ. For byte 0 of field 1 it gives
                        // 0xA5 ^ 1 = 0xA4.
                        for (int b = 0; b < f.bitCount / 8; ++b) r[f.offset + b] = high ? uint8_t(0xA5 ^ (b * 29 + k)) : 0;
                    } else {
                        // Fields alternate between Limit and Lowest by their position, and the
                        // alternation flips between the two passes. For example, field 1 gets
                        // Lowest on the high pass and Limit on the low pass, so across both passes
                        // every field is tried at both ends.
                        SetField(r, f, (high ^ (k % 2 == 1)) ? f.Limit() : f.Lowest());
                    }
                }
            }
        }
    }

    CCommon common;
};

TEST_F(SettingsText, ExportImportGivesBackTheImageForEveryModel) {
    for (int32_t model : kModels) {
        for (bool high : {false, true}) {
            c_codeplug& s = Load(model);
            Extremes(s, high);
            const std::vector<uint8_t> image = s.image;
            const std::string text = ExportCodeplugText(sections, s);
            // All of these sections exist on every model, so each header must appear on a line of
            // its own.
            for (const char* key : {"basic information:", "programming stamp:", "general settings:", "menu items:",
                                    "buttons:", "basic privacy keys:", "enhanced privacy keys:", "emergency settings:",
                                    "emergency systems:", "dtmf systems:", "dtmf encode entries:", "dtmf decode entries:",
                                    "gps systems:"})
                EXPECT_NE(text.find(std::string("\n") + key + "\n"), std::string::npos) << key;
            // Only the 832 KiB models export a VFO list.
            EXPECT_EQ(text.find("\nvfo channels:") != std::string::npos, Is832KModel(model)) << model;

            // Onto itself: byte for byte.
            const auto errors = ImportCodeplugText(sections, text, s);
            // Importing the exported text back onto the same codeplug must report no error and
            // leave the image unchanged byte for byte.
            ASSERT_TRUE(errors.empty()) << model << ": " << errors.front().ToString();
            EXPECT_TRUE(s.image == image) << model << " high " << high;

            // Onto the model's blank codeplug: every field is written, so the
            // text comes back unchanged.
            c_codeplug& blank = Load(model, 1);
            const auto onBlank = ImportCodeplugText(sections, text, blank);
            ASSERT_TRUE(onBlank.empty()) << model << ": " << onBlank.front().ToString();
            EXPECT_EQ(ExportCodeplugText(sections, blank), text) << model << " high " << high;
            // ... and every bit of every field is the original's.
            for (const TextSection& section : Sections()) {
                const FieldTable* table = section.table(s);
                if (!table || !section.records(s)) continue;
                // Record 0 is always compared, which covers blocks; lists compare each record the
                // source reports as used.
                for (int i = 0; i < std::max(1, section.UsedCount(s)); ++i)
                    for (const FieldDesc& f : table->fields) {
                        const uint8_t* a = section.RecordAt(s, i) + f.offset;
                        const uint8_t* b = section.RecordAt(blank, i) + f.offset;
                        // Bits are compared one at a time from firstBit through bitCount, with bit
                        // / 8 choosing the byte after the field's offset. Bits outside any field
                        // are therefore not compared.
                        for (int bit = f.firstBit; bit < f.firstBit + f.bitCount; ++bit)
                            ASSERT_EQ((a[bit / 8] >> (bit % 8)) & 1, (b[bit / 8] >> (bit % 8)) & 1)
                                << model << " " << section.key << " " << i + 1 << " " << f.name;
                    }
            }
        }
    }
}

// The texts are the tabs' texts, not the stored bytes.
TEST_F(SettingsText, FieldsReadAsTheTabsShowThem) {
    c_codeplug& s = Load(MODEL_UV390);
    Extremes(s, true);
    const std::string text = ExportCodeplugText(sections, s);
    // These lines come from the high extremes: "11ee" is ExtremeText's basic key, and the band
    // limits follow from the band text. The entries that end in ": " only check that the field is
    // exported, not its value.
    for (const char* line : {"\n  model string: ABCDEFGHIJKLMNOP\n", "\n  serial number: 0123456789ABCDEF\n",
                             "\n  band a: 450MHz .. 520MHz\n", "\n  band a limits: 00450052  # 450.0 .. 520.0\n",
                             "\n  radio name: \"Radio name 16 ch\"\n", "\n  - key: 11ee\n",
                             "\n  - message: 0123456789ABCD*#0123456789ABCD\n", "\n  upper side button short press: ",
                             "\n  one touch 1 mode: ", "\n  # gps system 16\n", "\n  # vfo channel 2\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A field stored in a form its editor would not write keeps its bytes while
// the text leaves it alone; an edited text is stored as the editor stores it.
TEST_F(SettingsText, ForeignFormsStayUntilEdited) {
    c_codeplug& s = Load(MODEL_MD390);
    // The serial is stored in lower case with a dash, which is a form the editor would not write.
    // The bytes after it are 0xFF.
    uint8_t* serial = s.image.data() + basic_info::kBlockOffset + 0x20;
    std::memcpy(serial, "ab-12", 5);
    std::memset(serial + 5, 0xFF, 11);
    // Encode entry 4 (index 3) has a count of 2, so only its first two digits are read. The digits
    // are packed low nibble first, so byte 0x21 reads as "12".
    uint8_t* encode = DtmfEncodeRecord(s, 3);
    encode[0] = 2;
    encode[1] = 0x21;
    encode[2] = 0x43;   // digits past the count
    const std::string text = ExportCodeplugText(sections, s);
    EXPECT_NE(text.find("\n  serial number: ab-12\n"), std::string::npos);
    EXPECT_NE(text.find("\n  band b: None\n"), std::string::npos);   // a single-band radio
    EXPECT_NE(text.find("\n  # dtmf encode entry 4\n  - message: 12\n"), std::string::npos);
    const std::vector<uint8_t> before = s.image;
    ASSERT_TRUE(ImportCodeplugText(sections, text, s).empty());
    // Re-importing the unchanged text keeps the foreign forms byte for byte.
    EXPECT_TRUE(s.image == before);

    std::string edited = text;
    // 20 is the length of "serial number: ab-12". The edited serial is stored as the editor stores
    // it: "AB123" in upper case without the dash, then a 00 byte and FF filling the rest.
    edited.replace(edited.find("serial number: ab-12"), 20, "serial number: ab-123");
    // The search starts at entry 4's header so that entry's message is the one edited. "12*" is
    // stored with a count of 3: '*' becomes nibble E beside the 2 in 0xFE, and F fills the unused
    // nibble and the bytes after it.
    edited.replace(edited.find("- message: 12\n", edited.find("# dtmf encode entry 4")), 14, "- message: 12*");
    ASSERT_TRUE(ImportCodeplugText(sections, edited, s).empty());
    const uint8_t serialBytes[16] = {'A', 'B', '1', '2', '3', 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(serial, serialBytes, 16), 0);
    const uint8_t encodeBytes[5] = {3, 0x21, 0xFE, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(encode, encodeBytes, 5), 0);
}

// The lists of records without names hold all their records: a text that
// names fewer sets those and leaves the others alone.
TEST_F(SettingsText, ShortFixedListsLeaveTheRestAlone) {
    c_codeplug& s = Load(MODEL_UV390);
    std::vector<uint8_t> expected = s.image;
    // The text names only the first GPS system and the first VFO. Only their two fields may
    // change, to the raw values 2 and 7 that the expected image sets; every other record keeps the
    // template's bytes.
    const auto errors = ImportCodeplugText(sections, "model: MD-UV390\ngps systems:\n  - report interval: 60 secs\n"
                                           "vfo channels:\n  - frequency step: 25kHz\n",
                                           s);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    SetField(expected.data() + mm::kGpsSystems, GpsReportIntervalField(), 2);
    SetField(expected.data() + mm::kVfos, *VfoFieldTable(MODEL_UV390).Find("frequency step"), 7);
    EXPECT_TRUE(s.image == expected);
}

// An edit of one value in the text changes only that value's bits (and, for
// a band, its limits as the tab stores them), and the comparison names it.
TEST_F(SettingsText, OneEditedValueChangesOnlyItsBits) {
    // Each case edits one value of one record and lists the other fields that the edit is allowed
    // to write.
    struct Case {
        std::string section;
        int record;        // -1: a block
        std::string field;
        std::string text;
        std::vector<std::string> alsoChanged;   // fields the edit writes as well
    };
    // Band a is the only case that also writes another field, its limits. The last two cases set
    // the programming stamp to a real date and to all F.
    const std::vector<Case> cases = {
        {"general settings", -1, "tx mode", "Last Call CH", {}},
        {"general settings", -1, "radio name", "\"Club Radio\"", {}},
        {"general settings", -1, "radio id", "16777215", {}},
        {"general settings", -1, "time zone", "utc -12 hour", {}},
        {"menu items", -1, "menu hang time", "30", {}},
        {"menu items", -1, "gps", "Enabled", {}},
        {"buttons", -1, "long press duration", "3750 ms", {}},
        {"buttons", -1, "upper side button long press", "Monitor", {}},
        {"buttons", -1, "one touch 3 mode", "Analogue", {}},
        {"basic privacy keys", 4, "key", "beef", {}},
        {"enhanced privacy keys", 7, "key", "0123456789abcdef0123456789abcdef", {}},
        {"emergency settings", -1, "remote monitor duration", "120 secs", {}},
        {"emergency systems", 0, "polite retries", "Infinite", {}},
        {"dtmf systems", 2, "key-up encode", "12A*#", {}},
        {"dtmf encode entries", 31, "message", "999", {}},
        {"dtmf decode entries", 7, "ack delay time", "500 ms", {}},
        {"gps systems", 15, "report interval", "7200 secs", {}},
        {"vfo channels", 1, "frequency step", "50kHz", {}},
        {"vfo channels", 0, "rx frequency", "145.50000", {}},
        {"basic information", -1, "serial number", "SN12345", {}},
        {"basic information", -1, "band a", "136MHz .. 174MHz", {"band a limits"}},
        {"programming stamp", -1, "software version", "01020304", {}},
        {"programming stamp", -1, "last programmed", "20240229235959", {}},
        {"programming stamp", -1, "last programmed", "FFFFFFFFFFFFFF", {}},
    };
    for (const Case& c : cases) {
        c_codeplug& s = Load(MODEL_UV390);
        const TextSection* section = sections.Find(c.section);
        ASSERT_TRUE(section) << c.section;
        const FieldTable& table = *section->table(s);
        // Blocks use record 0.
        const int record = std::max(0, c.record);
        const std::string text = ExportCodeplugText(sections, s);

        // The field's line within the section (and record).
        size_t at = text.find("\n" + c.section + ":\n");
        // The search starts at the section header and, for a list, moves on to the record's
        // comment. Records are numbered from 1, as in "# gps system 16".
        ASSERT_NE(at, std::string::npos) << c.section;
        if (c.record >= 0) at = text.find("  # " + section->recordNoun + " " + std::to_string(c.record + 1) + "\n", at);
        ASSERT_NE(at, std::string::npos) << c.section << " " << c.record;
        size_t line = at;
        // A hit whose previous character is not a space is the tail of a longer field name and is
        // skipped. Because the search starts after the record header, the first true hit lies in
        // that record.
        do line = text.find(c.field + ": ", line + 1);
        while (line != std::string::npos && text[line - 1] != ' ');
        ASSERT_NE(line, std::string::npos) << c.field;
        // Only the text between "field: " and the end of the line is replaced, which keeps the
        // indent and any list marker.
        const size_t value = line + c.field.size() + 2, end = text.find('\n', value);
        const std::string edited = text.substr(0, value) + c.text + text.substr(end);

        const std::vector<uint8_t> before = s.image;
        const auto errors = ImportCodeplugText(sections, edited, s);
        ASSERT_TRUE(errors.empty()) << c.field << ": " << errors.front().ToString();

        // The bits the edit may touch.
        std::vector<uint8_t> mask(before.size(), 0);
        // The mask is built from the record's start in the image. For example, offset 5, firstBit
        // 3 and bitCount 2 set bits 3 and 4 of byte base + 5, which gives mask 0x18.
        const size_t base = size_t(section->RecordAt(s, record) - s.image.data());
        std::vector<std::string> touched = c.alsoChanged;
        touched.push_back(c.field);
        for (const std::string& name : touched) {
            const FieldDesc* f = table.Find(name);
            ASSERT_TRUE(f) << name;
            for (int b = 0; b < f->bitCount; ++b) {
                const int bit = f->firstBit + b;
                mask[base + size_t(f->offset + bit / 8)] |= uint8_t(1u << (bit % 8));
            }
        }
        // Any bit that changes outside the mask fails with its byte offset. At least one bit must
        // change, so each case's text must differ from the template's value.
        bool changed = false;
        for (size_t i = 0; i < before.size(); ++i) {
            const uint8_t diff = before[i] ^ s.image[i];
            changed = changed || diff;
            EXPECT_EQ(diff & ~mask[i], 0) << c.field << ": byte 0x" << std::hex << i;
        }
        EXPECT_TRUE(changed) << c.field << " " << c.text;

        // The comparison names the same field, once per changed field.
        const std::vector<uint8_t> after = s.image;
        // The blank template in slot 1 is compared with slot 2, which holds the edited bytes.
        // There must be one line per touched field, so a band edit gives two lines.
        c_codeplug& old = Load(MODEL_UV390, 1);
        c_codeplug& now = Load(MODEL_UV390, 2);
        std::copy(after.begin(), after.end(), now.image.begin());
        const auto diff = DiffCodeplugs(sections, old, now);
        // The last comparison line must name the edited field itself.
        ASSERT_EQ(diff.size(), touched.size()) << c.field;
        EXPECT_NE(diff.back().find(": " + c.field + " "), std::string::npos) << diff.back();
    }
}

// A text going from or to empty still reads as a change of something.
TEST_F(SettingsText, TheComparisonShowsAnEmptyTextAsQuotes) {
    c_codeplug& old = Load(MODEL_UV390, 1);
    c_codeplug& now = Load(MODEL_UV390, 2);
    const TextSection* general = sections.Find("general settings");
    const FieldDesc* intro = general->table(now)->Find("intro line 1");
    ASSERT_TRUE(intro);
    // The intro line is set to empty in the old codeplug and to HELLO in the new one. The empty
    // side is shown as "" so the line still reads as a change.
    SetFieldName(general->RecordAt(old, 0), *intro, "");
    SetFieldName(general->RecordAt(now, 0), *intro, "HELLO");
    EXPECT_EQ(DiffCodeplugs(sections, old, now), std::vector<std::string>{"general settings: intro line 1 \"\" -> HELLO"});
}

// Each model reads through its own table: an MD380 has none of the 832 KiB
// radios' own settings, so it neither exports them nor compares the bytes it
// leaves there as values; against a UV390 they read as added or removed.
TEST_F(SettingsText, TwoModelsCompareThroughTheirOwnTables) {
    c_codeplug& md380 = Load(MODEL_MD380, 1);
    c_codeplug& uv390 = Load(MODEL_UV390, 2);
    // These fields exist only in the UV390's table. The MD380's export must omit them, while the
    // UV390's export must contain them.
    const std::vector<std::string> only832K = {"tx mode",     "time zone",  "mic level",
                                               "radio id 1", "radio id 2", "radio id 3"};
    const std::string text = ExportCodeplugText(sections, md380);
    for (const std::string& field : only832K) {
        EXPECT_EQ(text.find("\n  " + field + ": "), std::string::npos) << field;
        EXPECT_NE(ExportCodeplugText(sections, uv390).find("\n  " + field + ": "), std::string::npos) << field;
    }

    // Only the general settings lines of a comparison are kept for the checks below.
    auto general = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("general settings: ", 0) == 0) out.push_back(l);
        return out;
    };
    const auto forward = general(DiffCodeplugs(sections, md380, uv390));
    const auto backward = general(DiffCodeplugs(sections, uv390, md380));
    for (const std::string& field : only832K) {
        auto has = [&](const std::vector<std::string>& lines, const std::string& prefix) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        };
        // Going from the MD380 to the UV390 each field is added, and going back it is removed,
        // with the value in parentheses.
        EXPECT_TRUE(has(forward, "general settings: " + field + " added (")) << field;
        EXPECT_TRUE(has(backward, "general settings: " + field + " removed (")) << field;
    }
    for (const auto* lines : {&forward, &backward})
        for (const std::string& l : *lines) {
            // Neither direction may show the 32-bit all-ones value or "time zone 31", so nothing
            // that the MD380's bytes hold there is read as a value.
            EXPECT_EQ(l.find("4294967295"), std::string::npos) << l;
            EXPECT_EQ(l.find("time zone 31"), std::string::npos) << l;
        }
}

TEST_F(SettingsText, ImportErrorsNameTheirPlaceAndWriteNothing) {
    struct Case {
        std::string text;   // after the model line
        int line, column;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"menu items:\n  menu hang time: 31\n", 3, 19, "menu hang time: value 31 outside 0 .. 30"},
        {"general settings:\n  talk permit tone: Sometimes\n", 3, 21,
         "talk permit tone: \"Sometimes\" is not a value of this field (None, Digital, Analogue, Digital & Analogue)"},
        {"general settings:\n  radio name: \"A name far too long\"\n", 3, 15, "does not fit 16 characters"},
        {"emergency settings:\n  remote monitor duration: 5 secs\n", 3, 28, "\"5 secs\" is not a value of this field"},
        {"emergency settings:\n  remote monitor duration: 130\n", 3, 28, "value 130 outside 10 .. 120"},
        {"basic information:\n  band a: 900MHz\n", 3, 11, "\"900MHz\" is not a band (136MHz .. 174MHz, "},
        {"basic information:\n  serial number: 0123456789ABCDEFG\n", 3, 18, "at most 16 letters and digits"},
        {"basic privacy keys:\n  - key: 12345\n", 3, 10, "\"12345\" is no key (up to 4 hexadecimal digits)"},
        {"basic privacy keys:\n  - key: xy\n", 3, 10, "\"xy\" is no key"},
        {"dtmf encode entries:\n  - message: 12X\n", 3, 14, "\"12X\" is no DTMF code (0-9, A-D, *, #)"},
        {"gps systems:\n  - revert channel: 40\n", 3, 21, "refers to channel 40, which does not exist"},
        {"buttons:\n  p9 short press: Monitor\n", 3, 3, "unknown field \"p9 short press\" of a buttons"},
        {"buttons:\n  upper side button short press: Right Key\n", 3, 34, "\"Right Key\" is not a value of this field"},
        {"emergency systems:\n  - alarm type: Regular\n", 3, 5, "needs a name"},
        {"general settings:\n  radio name: \"A\\x01B\"\n", 3, 15, "holds a control character (0x01) at character 2"},
        {"general settings:\n  intro line 1: \"A\xFF\"\n", 3, 19, "a byte that is not UTF-8 (0xFF)"},
        // Only a real date and time (or all F: never programmed).
        {"programming stamp:\n  last programmed: 99999999999999\n", 3, 20,
         "last programmed: \"99999999999999\" is no date and time"},
        {"programming stamp:\n  last programmed: 20230229120000\n", 3, 20, "is no date and time"},
        {"programming stamp:\n  last programmed: 20241301120000\n", 3, 20, "is no date and time"},
        {"programming stamp:\n  last programmed: 20240101240000\n", 3, 20, "is no date and time"},
        {"programming stamp:\n  last programmed: 2024010112000A\n", 3, 20, "is no date and time"},
        {"basic privacy keys:\n" + [] {
             // The lambda builds 17 key lines, one more than the MD380's 16 basic keys.
             std::string keys;
             for (int i = 0; i < 17; ++i) keys += "  - key: ffff\n";
             return keys;
         }(), 3, 3, "17 basic privacy keys, but this model holds 16"},
    };
    // One codeplug serves every case. Each import must return exactly one error and leave the
    // image unchanged, so a failed import writes nothing and one case cannot disturb the next.
    c_codeplug& s = Load(MODEL_MD380);
    const std::vector<uint8_t> before = s.image;
    for (const Case& c : cases) {
        const auto errors = ImportCodeplugText(sections, "model: MD380\n" + c.text, s);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].line, c.line) << c.text;
        EXPECT_EQ(errors[0].column, c.column) << c.text;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message << " / " << c.message;
        EXPECT_TRUE(s.image == before) << c.text;
    }
    // The 256 KiB radios have no VFOs.
    const auto vfo = ImportCodeplugText(sections, "model: MD380\nvfo channels: []\n", s);
    // The VFO section is refused on a 256 KiB model even when the list is empty.
    ASSERT_EQ(vfo.size(), 1u);
    EXPECT_EQ(vfo[0].message, "this radio model has no vfo channels");
}

// Each finding of the settings checks from a small fixture: a digital and an
// analogue channel, one emergency system, and one fault at a time.
TEST_F(SettingsText, CheckFindsEachSettingsProblem) {
    using Mutation = void (*)(c_codeplug&);
    // Each case applies one fault to the fixture and lists the findings that only that fault adds.
    struct Case {
        const char* what;
        Mutation mutate;
        std::vector<std::string> findings;
    };
    // The helper fails the current case if the one-touch choice is refused.
    static auto oneTouch = [](c_codeplug& s, int entry, int mode) {
        ASSERT_TRUE(ApplyOneTouchChoice(s, entry, buttons::ColMode, mode));
    };
    // Channel 1 is digital and channel 2 analogue, channel 9 and emergency system 5 are unused,
    // and DTMF encode entries 5 and 7 are empty. Contact 9999 exists in the list but is not in use
    // in the template.
    const std::vector<Case> cases = {
        {"one touch without a contact",
         [](c_codeplug& s) {
             oneTouch(s, 0, buttons::ModeDigital);
             // One-touch entries are 4 bytes apart starting at kOneTouchOffset. Each entry holds
             // its contact as a little-endian 16-bit number at byte 2, and writing 0 leaves entry
             // 1 without a contact.
             PutLE16(s.views.buttonSettings + buttons::kOneTouchOffset + 2, 0);
         },
         {"buttons: one touch 1 calls no contact"}},
        {"one touch contact past the list",
         [](c_codeplug& s) {
             oneTouch(s, 1, buttons::ModeDigital);
             // Entry 2's contact is set one past the list's count. The expected message puts that
             // number at 10001.
             PutLE16(s.views.buttonSettings + buttons::kOneTouchOffset + 4 + 2, uint16_t(s.views.contactCount + 1));
         },
         {"buttons: one touch 2 refers to contact 10001, which does not exist"}},
        {"one touch contact not in use",
         [](c_codeplug& s) {
             oneTouch(s, 4, buttons::ModeDigital);
             // Contact 9999 lies inside the list, so the finding is "not in use" rather than "does
             // not exist".
             ASSERT_TRUE(ApplyOneTouchChoice(s, 4, buttons::ColContact, 9999));
         },
         {"buttons: one touch 5 refers to contact 9999, which is not in use"}},
        {"quick contact not in use",
         [](c_codeplug& s) { ASSERT_TRUE(ApplyQuickContactChoice(s, 3, 9999)); },
         {"buttons: key 3 contact refers to contact 9999, which is not in use"}},
        {"GPS destination contact not in use",
         [](c_codeplug& s) { SetGpsField(s, 4, GpsContactField(), 9999); },
         {"gps system 5: destination contact refers to contact 9999, which is not in use"}},
        {"one touch message not in use",
         [](c_codeplug& s) {
             oneTouch(s, 2, buttons::ModeDigital);
             ASSERT_TRUE(ApplyOneTouchChoice(s, 2, buttons::ColCallType, 1));
             // Item 50 refers to text message 50. The fixture zeroes message record 49, which is
             // the one item 50 names.
             ASSERT_TRUE(ApplyOneTouchChoice(s, 2, buttons::ColItem, 50));
         },
         {"buttons: one touch 3 sends text message 50, which is not in use"}},
        {"one touch DTMF entry empty",
         [](c_codeplug& s) {
             oneTouch(s, 3, buttons::ModeAnalogue);
             // The analogue mode's item 5 refers to DTMF encode entry 5. The fixture gives that
             // entry a count of 0.
             ASSERT_TRUE(ApplyOneTouchChoice(s, 3, buttons::ColItem, 5));
         },
         {"buttons: one touch 4 sends DTMF encode entry 5, which is empty"}},
        {"emergency revert to an analogue channel",
         [](c_codeplug& s) { SetField(EmergencySystemRecord(s, 0), EmergencySystemField(EmergencyColumn::RevertChannel), 2); },
         {"emergency system 1 Sys: revert channel 2 Ana is not a digital channel"}},
        {"emergency revert to an unused channel",
         [](c_codeplug& s) { SetField(EmergencySystemRecord(s, 0), EmergencySystemField(EmergencyColumn::RevertChannel), 9); },
         {"emergency system 1 Sys: revert channel refers to channel 9, which is not in use"}},
        {"channel with an unused emergency system",
         [](c_codeplug& s) { SetChannelField(s.views.channels[0].b, s.model, "emergency system", 5); },
         {"channel 1 Dig: emergency system refers to emergency system 5, which is not in use"}},
        {"GPS revert to an analogue channel",
         [](c_codeplug& s) { SetField(s.views.gpsSystems[2].b, *GpsSystemFields().Find("revert channel"), 2); },
         {"gps system 3: revert channel 2 Ana is not a digital channel"}},
        {"GPS revert to an unused channel",
         [](c_codeplug& s) { SetField(s.views.gpsSystems[3].b, *GpsSystemFields().Find("revert channel"), 9); },
         {"gps system 4: revert channel refers to channel 9, which is not in use"}},
        {"DTMF decode revert to a digital channel",
         [](c_codeplug& s) {
             // Revert channel 1 is the digital "Dig", which a DTMF decode entry refuses.
             SetField(DtmfDecodeRecord(s, 1), DtmfDecodeFields().fields[size_t(DtmfDecodeColumn::RevertChannel)], 1);
         },
         {"dtmf decode entry 2: revert channel 1 Dig is not an analogue channel"}},
        {"DTMF decode ack of an empty encode entry",
         [](c_codeplug& s) { SetField(DtmfDecodeRecord(s, 2), DtmfDecodeFields().fields[size_t(DtmfDecodeColumn::Ack)], 7); },
         {"dtmf decode entry 3: ack refers to DTMF encode entry 7, which is empty"}},
    };
    // The contact list as its section describes it (name at byte 4), for the
    // references into it.
    static const FieldTable contactTable{"contact", 36, {NameFieldDesc(4, 16)}, {}};
    // The contacts section is built by hand: 36-byte records with a 16-character name at byte 4.
    // It lets the checks resolve references into the contact list.
    TextSection contacts;
    contacts.key = "contacts";
    contacts.recordNoun = "contact";
    contacts.order = 500;
    contacts.table = [](const c_codeplug&) { return &contactTable; };
    contacts.records = [](c_codeplug& s) { return s.views.contacts ? s.views.contacts[0].b : nullptr; };
    contacts.capacity = [](const c_codeplug& s) { return s.views.contactCount; };
    // The contacts are added only to the list passed to CheckCodeplug; imports and exports in this
    // file never see them.
    std::vector<TextSection> withContacts(sections.begin(), sections.end());
    withContacts.push_back(contacts);
    const TextSectionList checked(std::move(withContacts));
    for (const Case& c : cases) {
        c_codeplug& s = Load(MODEL_UV390);
        // Channel 1 "Dig" is digital with contact 1, and channel 2 "Ana" has mode 1. The named
        // emergency system 1 "Sys" gives the revert cases a record in use.
        InitChannelAt(&s, 0, "Dig");
        SetChannelField(s.views.channels[0].b, s.model, "mode", kChannelModeDigital);
        SetChannelField(s.views.channels[0].b, s.model, "contact", 1);
        InitChannelAt(&s, 1, "Ana");
        SetChannelField(s.views.channels[1].b, s.model, "mode", 1);
        sections.Find("emergency systems")->initRecord(s, 0, "Sys");
        std::memset(s.views.textMessages[49].b, 0, sizeof s.views.textMessages[49].b);
        // Entries 1 and 2 get a count of 1, and every other entry a count of 0, which makes them
        // empty.
        for (int i = 0; i < 32; ++i) DtmfEncodeRecord(s, i)[0] = i < 2 ? 1 : 0;   // entries 1 and 2 send a digit
        // Findings the fixture already has are recorded first, and the loop below removes them.
        // Only what the fault adds is compared, in order and with nothing extra.
        const std::vector<std::string> clean = CheckCodeplug(checked, s);
        c.mutate(s);
        std::vector<std::string> found;
        for (const std::string& f : CheckCodeplug(checked, s))
            if (std::find(clean.begin(), clean.end(), f) == clean.end()) found.push_back(f);
        EXPECT_EQ(found, c.findings) << c.what;
    }
}

} // namespace
