// Moving a codeplug to another radio model: one rich codeplug carried
// between the layouts, and one that does not fit, with its exact report.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/conversion/model_conversion.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/memory_map.h"
#include "codeplug/references/reference_holders.h"
#include "codeplug/text/all_text_sections.h"

namespace {

// All text sections are built once and shared by every test, since the conversion, text import and
// reference helpers all take the same list.
const TextSectionList& Sections() {
    static const TextSectionList sections = AllTextSections();
    return sections;
}

// One CCommon serves every test; it supplies each model's blank template through TemplateForModel.
const CCommon& Common() {
    static const CCommon common;
    return common;
}

std::unique_ptr<c_codeplug> Slot(int32_t model, const std::vector<uint8_t>& image) {
    auto slot = std::make_unique<c_codeplug>();
    slot->model = model;
    slot->image = image;
    BuildViews(*slot);
    return slot;
}

// What the fixture holds beyond the lists every model can take.
struct Extra {
    // These defaults fit every model. kOverfull raises the counts past the 1000 channels and 1000
    // contacts that a 256 KiB model holds.
    int channels = 40;
    int contacts = 30;
    bool big = false;   // 832 KiB values: squelch levels, Mid power, bank B, overflowing lists
};

// Lists first to last, then the extras, as a text array: Numbers(4, 20, {1003}) gives "[4, 5, …,
// 20, 1003]".
std::string Numbers(int first, int last, std::vector<int> more = {}) {
    std::string s = "[";
    for (int n = first; n <= last; ++n) s += (n > first ? ", " : "") + std::to_string(n);
    for (int n : more) s += ", " + std::to_string(n);
    return s + "]";
}

// The codeplug as text: settings changed from the template, every list filled
// and every kind of reference used. With `big`, the parts only an 832 KiB
// radio can hold: channels 1001.., contacts 1001.., long zone banks, bank B,
// references to those records and 832 KiB-only values.
std::string FixtureText(const Extra& x) {
    std::string t;
    t += "general settings:\n  radio name: \"Club Radio\"\n  radio id: 2345678\n  intro line 1: \"Welcome\"\n"
         "  tx preamble duration: 480 ms\n  talk permit tone: Digital\n";
    // The time zone appears only in the big fixture; going down it is reported as having no place.
    if (x.big) t += "  time zone: utc  +1 hour\n";
    t += "menu items:\n  vox: Enabled\n";
    t += "buttons:\n";
    // Side buttons appear only in the small fixture. Going up to models without side buttons, each
    // one is reported.
    if (!x.big) t += "  upper side button short press: Monitor\n  lower side button long press: Scan On/Off\n";
    // In the big fixture the one touch and key contacts point to contacts 1002 and 1003. Going
    // down, those contacts are left out, so both references are reported cleared.
    t += std::string("  one touch 1 mode: Digital\n  one touch 1 contact: ") + (x.big ? "1002" : "3") +
         "\n  one touch 2 mode: Digital\n  one touch 2 call type: 1\n  one touch 2 item: 2\n  one touch 2 contact: 1\n"
         "  key 1 contact: " + (x.big ? "1003" : "4") + "\n  key 2 contact: 7\n";
    t += "basic privacy keys:\n  - key: 1a2b\n";
    t += std::string("emergency systems:\n  - name: \"Alarm A\"\n    revert channel: 2\n") +
         "  - name: \"Alarm B\"\n    revert channel: " + (x.big ? "1001" : "5") + "\n";
    t += std::string("gps systems:\n  - revert channel: 2\n    destination contact: ") + (x.big ? "1001" : "5") + "\n";
    t += "dtmf decode entries:\n  - revert channel: 1\n";
    t += "text messages:\n  - text: \"On my way\"\n  - text: \"QRT\"\n";
    t += "contacts:\n";
    for (int n = 1; n <= x.contacts; ++n)
        t += "  - name: \"Contact " + std::to_string(n) + "\"\n    dmr id: " + std::to_string(3100000 + n) +
             "\n    call type: " + (n % 3 ? "Group call" : "Private call") + "\n";
    t += "rx group lists:\n  - name: \"Local\"\n    members: [1, 2, 3]\n  - name: \"Wide\"\n    members: " +
         Numbers(4, 20, x.big ? std::vector<int>{1003} : std::vector<int>{}) + "\n";
    // The big fixture's bank a of 20 channels exceeds the 16 a 256 KiB zone holds, which yields
    // the "members 17-20 left out" line.
    t += "zones:\n  - name: \"Home\"\n    bank a: " + Numbers(1, x.big ? 20 : 16) + "\n";
    if (x.big) t += "    bank b: [21, 22, 1001]\n  - name: \"Far\"\n    bank a: [1001, 2]\n";
    else t += "  - name: \"Away\"\n    bank a: [17, 18, 19]\n";
    t += "scan lists:\n  - name: \"All\"\n    members: " + Numbers(1, 30, {x.big ? 1002 : 31}) +
         "\n    priority channel 1: 2\n    priority channel 2: 3\n    tx designated channel: 4\n";
    t += "channels:\n";
    for (int n = 1; n <= x.channels; ++n) {
        const bool digital = n % 2 == 1;
        char rx[32], tx[32];
        // Channel n receives at 430 + 0.0125 × n MHz, so channel 1 is 430.01250. Every fourth
        // channel transmits 7.6 MHz lower: channel 4 receives 430.05000 and transmits 422.45000,
        // still inside 400-480 MHz.
        std::snprintf(rx, sizeof rx, "%.5f", 430.0 + 0.0125 * (n % 3000));
        std::snprintf(tx, sizeof tx, "%.5f", 430.0 + 0.0125 * (n % 3000) - (n % 4 == 0 ? 7.6 : 0.0));
        // Channel 10 of the big fixture sits at 145.5 MHz. It is the one channel outside the
        // 400-480 band, hence "1001 of 1002".
        t += "  - name: \"Channel " + std::to_string(n) + "\"\n    mode: " + (digital ? "Digital" : "Analogue") +
             "\n    rx frequency: " + (x.big && n == 10 ? "145.50000" : rx) +
             "\n    tx frequency: " + (x.big && n == 10 ? "145.50000" : tx) +
             "\n    colour code: " + std::to_string(n % 16) + "\n    repeater slot: " + (n % 3 ? "1" : "2");
        // The contact is n % contacts + 1: channel 3 of the big fixture gets 3 % 1003 + 1 = 4,
        // which the NotFitting test checks survives. Channel 5 is pointed at contact 1002 instead,
        // so its reference is cleared going down.
        if (digital) t += "\n    contact: " + std::to_string(x.big && n == 5 ? 1002 : n % x.contacts + 1) +
                          "\n    group list: " + (n % 5 ? "1" : "2") + "\n    emergency system: 1";
        else t += "\n    tx tone: 88.5 Hz\n    rx tone: D 23 inv";
        // Only channel 6 of the big fixture uses Mid. Elsewhere every fourth channel is Low. In
        // the small fixture, channels 7, 14, 21, 28 and 35 get the hard squelch, the five channels
        // the round-trip reports name.
        t += std::string("\n    scan list: 1\n    tx power: ") + (x.big && n == 6 ? "Mid" : n % 4 ? "High" : "Low");
        if (!x.big) t += n % 7 == 0 ? "\n    squelch: Hard\n    qt reverse: 120 deg" : "\n    qt reverse: 180 deg";
        if (x.big && n == 7) t += "\n    in call criteria: Tx Interrupt";
        if (x.big && n == 8) t += "\n    squelch: 5";
        if (x.big && n == 9) t += "\n    dcdm switch: Leader";
        t += n % 6 == 0 ? "\n    vox: On\n    tx timeout: 120 secs" : "";
        t += "\n";
    }
    // A vfo channel is given only in the big fixture, at 145.5 MHz, which is outside the TP660's
    // band once carried over.
    if (x.big) t += "vfo channels:\n  - rx frequency: 145.50000\n    tx frequency: 145.50000\n";
    return t;
}

// A codeplug of `model` made from its blank template and the fixture text.
const c_codeplug& Fixture(int32_t model, const Extra& x) {
    // Keyed by model and channel count, which is enough because the two Extras differ in channels
    // (40 against 1002). A built fixture is reused, so the tests copy its image with Slot before
    // converting.
    static std::map<std::pair<int32_t, int>, std::unique_ptr<c_codeplug>> made;
    auto& slot = made[{model, x.channels}];
    if (!slot) {
        slot = Slot(model, *Common().TemplateForModel(model));
        const auto errors = ImportCodeplugText(Sections(), FixtureText(x), *slot);
        // Import errors fail the test but still return the partial codeplug, so every fault shows
        // at once.
        for (const TextError& e : errors) ADD_FAILURE() << "fixture: " << e.ToString();
    }
    return *slot;
}

struct Converted {
    std::unique_ptr<c_codeplug> slot;
    ConversionReport report;
};

// The conversion works on a copy, and the copy's image must come back unchanged. The result is
// rebuilt as a fresh codeplug of the target model, with its own views.
Converted Convert(const c_codeplug& source, int32_t model, const ConversionOptions& options = {}) {
    auto copy = Slot(source.model, source.image);
    ConvertedCodeplug out = ConvertCodeplug(Sections(), Common(), *copy, model, options);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(copy->image, source.image) << "the source changed";
    return {Slot(out.model, out.image), out.report};
}

// The record's name field when the section has one, otherwise its 1-based number.
std::string Name(const TextSection& s, c_codeplug& slot, int index) {
    const FieldDesc* f = s.nameField.empty() ? nullptr : s.table(slot)->Find(s.nameField);
    return f ? GetFieldName(s.RecordAt(slot, index), *f) : std::to_string(index + 1);
}

// Every reference of the codeplug as "holder field -> referenced record's
// name": equal lists mean every reference names the same record.
std::vector<std::string> References(c_codeplug& slot) {
    std::vector<std::string> out;
    auto add = [&](const std::string& holder, int index, const uint8_t* record, const uint8_t* extension,
                   const FieldDesc& f) {
        // Fields naming a list absent from the sections are skipped. Member lists are read up to
        // the list's capacity, and a single reference counts only within 1..capacity, so 0 means
        // none.
        const TextSection* list = Sections().Find(f.refersTo);
        if (!list) return;
        const int capacity = list->capacity(slot);
        std::vector<uint16_t> targets;
        if (f.codec == FieldCodec::ReferenceList) targets = Members(GetReferenceSlots(record, extension, f), capacity);
        else if (const int64_t v = GetField(record, f); v >= 1 && v <= capacity) targets.push_back(uint16_t(v));
        std::string line = holder + " " + std::to_string(index + 1) + " " + f.name + " ->";
        for (uint16_t v : targets) line += " " + Name(*list, slot, v - 1);
        // Holders whose references all point nowhere add no line. A reference cleared on one side
        // therefore shows as a missing line, not an empty one.
        if (!targets.empty()) out.push_back(line);
    };
    // Walks every holder list, every holder in use and every field with a target, passing the
    // extension record where the holder list has one.
    for (const HolderList* h : AllHolderLists())
        for (int i = 0; i < HoldersInUse(*h, slot); ++i)
            for (const FieldDesc& f : h->table(slot).fields)
                if (!f.refersTo.empty())
                    add(h->name, i, h->record(slot, i), h->extension ? h->extension(slot, i) : nullptr, f);
    return out;
}

// The used records of a named list, byte for byte (with their extension records when `extension` is set).
std::vector<std::vector<uint8_t>> Records(c_codeplug& slot, const TextSection& s, size_t extension) {
    // Only used records are taken. The extension bytes are appended only when a length is given
    // and ExtensionAt returns a record.
    std::vector<std::vector<uint8_t>> out;
    const size_t size = size_t(s.table(slot)->size);
    for (int i = 0; i < s.UsedCount(slot); ++i) {
        const uint8_t* r = s.RecordAt(slot, i);
        std::vector<uint8_t> bytes(r, r + size);
        if (const uint8_t* e = extension ? s.ExtensionAt(slot, i) : nullptr) bytes.insert(bytes.end(), e, e + extension);
        out.push_back(bytes);
    }
    return out;
}

bool NamedList(const TextSection& s) { return s.IsList() && !s.nameField.empty(); }

// Every list equal (byte for byte with `bytes`, else field by field, less the
// fields named in `changed`), and every field of the blocks and unnamed lists
// that `via` has too equal in value.
void ExpectSameContent(c_codeplug& a, c_codeplug& b, c_codeplug& via, bool bytes,
                       const std::vector<std::string>& changed = {}) {
    // The zone extension size is passed for every named list. Lists without extensions get nothing
    // appended, since ExtensionAt yields no record for them.
    const size_t extension = sizeof(tyt_code_plug_zone_extension_entry);
    for (const TextSection& s : Sections()) {
        // Sections that either model lacks, or that have no first record, cannot be compared.
        if (!s.table(a) || !s.table(b) || !s.RecordAt(a, 0)) continue;
        if (NamedList(s) && bytes) {
            EXPECT_EQ(Records(a, s, extension), Records(b, s, extension)) << s.key;
            continue;
        }
        // Sections the intermediate model lacks could not survive the trip. The basic information
        // block is skipped because it holds model-specific values such as the feature code.
        if (!s.table(via) || s.key == "basic information") continue;
        // A block counts as one record, a named list by its used records (which b must match), and
        // an unnamed list by its whole capacity.
        const int records = !s.IsList() ? 1 : NamedList(s) ? s.UsedCount(a) : s.capacity(a);
        EXPECT_EQ(NamedList(s) ? s.UsedCount(b) : records, records) << s.key;
        // Back in its own model, a block whose every field `via` has too is
        // the same byte for byte (between two models the bytes no field
        // describes are the target template's).
        const auto& fields = s.table(a)->fields;
        // The byte check applies only on a return to the same model, where the template bytes that
        // no field describes agree too.
        if (bytes && a.model == b.model && std::all_of(fields.begin(), fields.end(), [&](const FieldDesc& f) { return s.table(via)->Find(f.name); }))
            for (int i = 0; i < records; ++i) {
                EXPECT_EQ(std::memcmp(s.RecordAt(a, i), s.RecordAt(b, i), size_t(s.table(a)->size)), 0)
                    << s.key << " " << i + 1 << " byte for byte";
            }
        for (int i = 0; i < records; ++i)
            for (const FieldDesc& f : s.table(a)->fields) {
                const FieldDesc* other = s.table(b)->Find(f.name);
                // Reference lists are skipped here because References compares them by target
                // name. Fields named in `changed` are skipped because their shown value is
                // expected to differ.
                if (!other || !s.table(via)->Find(f.name) || f.codec == FieldCodec::ReferenceList ||
                    std::find(changed.begin(), changed.end(), f.name) != changed.end())
                    continue;
                EXPECT_EQ(FieldText(s.RecordAt(a, i), f), FieldText(s.RecordAt(b, i), *other))
                    << s.key << " " << i + 1 << " " << f.name;
            }
    }
}

std::string Name(int32_t model) { return ConversionModelName(model); }

// A test name: the two models without their hyphens.
std::string PairName(int32_t from, int32_t to) {
    // For example, "MD-390" to "MD-UV390" gives "MD390_MDUV390", since gtest names allow no
    // hyphens.
    std::string name = Name(from) + "_" + Name(to);
    std::erase(name, '-');
    return name;
}

// ---- every 256 KiB model to every 832 KiB model and back -------------------

struct LayoutPair {
    int32_t small, big;
};

class RoundTrip : public ::testing::TestWithParam<LayoutPair> {};

TEST_P(RoundTrip, CarriesEveryListAndComesBackExact) {
    const auto [small, big] = GetParam();
    auto source = Slot(small, Fixture(small, {}).image);
    Converted up = Convert(*source, big);
    Converted back = Convert(*up.slot, small);

    // The image must carry the target model's own model string, not the source's.
    EXPECT_EQ(RecogniseModel(ReadModelString(up.slot->image.data(), up.slot->image.size()), true), big);
    EXPECT_EQ(References(*up.slot), References(*source));
    EXPECT_EQ(References(*back.slot), References(*source));
    // On the way up, squelch is excused because the hard squelch becomes level "1".
    ExpectSameContent(*source, *up.slot, *up.slot, false, {"squelch"});
    // On the way back, content must match byte for byte wherever the up-converted model had the
    // fields too.
    ExpectSameContent(*source, *back.slot, *up.slot, true);
    // The two bytes of band A must also return exactly.
    EXPECT_EQ(std::memcmp(source->image.data() + mm::kBandA, back.slot->image.data() + mm::kBandA, 2), 0);

    // Going up, only the hard squelch (the 832 KiB radios have levels), a
    // side button panel without side buttons and the DM-1701's own feature
    // code are worth a word.
    std::vector<std::string> expected;
    const std::string to = Name(big);
    if (big == MODEL_DM1701)
        expected.push_back("basic information: feature code 82 describes the " + Name(small) + "; the DM-1701's 87 stays");
    // These three models are the ones the test expects to report the small fixture's two side
    // buttons as having no place.
    if (big == MODEL_MD9600 || big == MODEL_MD2017 || big == MODEL_DM1701)
        for (const char* button : {"upper side button short press \"Monitor\"", "lower side button long press \"Scan On/Off\""})
            expected.push_back(std::string("buttons: ") + button + " has no place on the " + to);
    for (int n : {7, 14, 21, 28, 35})
        expected.push_back("channel " + std::to_string(n) + " \"Channel " + std::to_string(n) +
                           "\": squelch \"Hard\" is not offered by the " + to + "; now \"1\"");
    EXPECT_EQ(up.report.Lines(), expected);

    // Coming back, the hard squelch the channels kept in their own bits returns.
    std::vector<std::string> down = {"band: 400-480 MHz, which holds 40 of 40 channels",
                                     "channels: squelch \"1\" is not offered by the " + Name(small) +
                                         "; now \"Hard\" in 5 channels"};
    if (big == MODEL_DM1701)
        down.insert(down.begin(), "basic information: feature code 87 describes the DM-1701; the " + Name(small) + "'s 82 stays");
    // Leaving out the two vfo channels is reported on the way back for every small model except
    // the TP660.
    if (small != MODEL_TP660)
        for (const char* vfo : {"vfo channel 1", "vfo channel 2"})
            down.push_back(std::string(vfo) + " left out: the " + Name(small) + " has no vfo channels");
    EXPECT_EQ(back.report.Lines(), down);
}

// Every small model paired with every big model, 3 × 5 = 15 pairs.
std::vector<LayoutPair> EveryLayoutPair() {
    std::vector<LayoutPair> pairs;
    for (int32_t small : {MODEL_MD380, MODEL_MD390, MODEL_TP660})
        for (int32_t big : {MODEL_UV380, MODEL_UV390, MODEL_MD9600, MODEL_MD2017, MODEL_DM1701}) pairs.push_back({small, big});
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(SmallToBig, RoundTrip, ::testing::ValuesIn(EveryLayoutPair()),
                         [](const auto& info) { return PairName(info.param.small, info.param.big); });

// ---- an 832 KiB codeplug that does not fit a 256 KiB radio -----------------

const Extra kOverfull{1002, 1003, true};

struct DownCase {
    int32_t from, to;
};

class NotFitting : public ::testing::TestWithParam<DownCase> {};

TEST_P(NotFitting, ReportsExactlyWhatIsLeftOutAndKeepsTheRest) {
    const auto [from, to] = GetParam();
    auto source = Slot(from, Fixture(from, kOverfull).image);
    Converted down = Convert(*source, to);
    const std::string t = Name(to);

    // Channel 10 at 145.5 MHz is the one channel outside the chosen band.
    std::vector<std::string> expected = {"band: 400-480 MHz, which holds 1001 of 1002 channels"};
    if (from == MODEL_DM1701)
        expected.insert(expected.begin(), "basic information: feature code 87 describes the DM-1701; the " + t + "'s 82 stays");
    expected.insert(expected.end(), {
        "general settings: time zone \"utc  +1 hour\" has no place on the " + t,
        "contact 1001 \"Contact 1001\" left out: the " + t + " holds 1000 contacts",
        "contact 1002 \"Contact 1002\" left out: the " + t + " holds 1000 contacts",
        "contact 1003 \"Contact 1003\" left out: the " + t + " holds 1000 contacts",
        "rx group list 2 \"Wide\": contact 1003 dropped from members: it was left out",
        "zone 1 \"Home\": bank a members 17-20 left out: the " + t + " holds 16 (channels 17, 18, 19, 20)",
        "zone 1 \"Home\": bank b left out: the " + t + " has no bank b (channels 21, 22, 1001)",
        "zone 2 \"Far\": channel 1001 dropped from bank a: it was left out",
        "scan list 1 \"All\": channel 1002 dropped from members: it was left out",
        "channel 7 \"Channel 7\": in call criteria \"Tx Interrupt\" is not offered by the " + t + "; now \"Always\"",
        "channel 8 \"Channel 8\": squelch \"5\" is not offered by the " + t + "; now \"Normal\"",
        "channel 9 \"Channel 9\": dcdm switch \"Leader\" has no place on the " + t,
        // Mid is the 832 KiB radios' default power.
        "channels: tx power \"Mid\" is not offered by the " + t + "; now \"High\" in 1 channel",
        "channel 1001 \"Channel 1001\" left out: the " + t + " holds 1000 channels",
        "channel 1002 \"Channel 1002\" left out: the " + t + " holds 1000 channels",
    });
    // The two vfo channels are left out except toward the TP660, which keeps them. There, vfo
    // channel 1's 145.5 MHz is then named as outside the band.
    if (to != MODEL_TP660)
        for (const char* vfo : {"vfo channel 1", "vfo channel 2"})
            expected.push_back(std::string(vfo) + " left out: the " + t + " has no vfo channels");
    expected.insert(expected.end(), {
        "channel 5 \"Channel 5\": contact cleared: contact 1002 \"Contact 1002\" was left out",
        "emergency system 2 \"Alarm B\": revert channel cleared: channel 1001 \"Channel 1001\" was left out",
        "gps system 1: destination contact cleared: contact 1001 \"Contact 1001\" was left out",
        "one touch 1: contact cleared: contact 1002 \"Contact 1002\" was left out",
        "key 1: contact cleared: contact 1003 \"Contact 1003\" was left out",
        "channel 10 \"Channel 10\": 145.50000 MHz outside the " + t + "'s band 400-480 MHz; kept",
    });
    if (to == MODEL_TP660) expected.push_back("vfo channel 1: 145.50000 MHz outside the TP660's band 400-480 MHz; kept");
    EXPECT_EQ(down.report.Lines(), expected);
    // The summary counts 14 left out, plus the 2 vfo channels where they go. The DM-1701 adds one
    // change, its feature code. The TP660 also counts vfo channel 1 among those outside the bands.
    const int vfos = to == MODEL_TP660 ? 0 : 2;
    EXPECT_EQ(down.report.Summary(), "converted " + Name(from) + " to " + t +
                                         ": 1000 channels, 2 zones, 1000 contacts, 1 scan list, 2 rx group lists, "
                                         "2 text messages, 2 emergency systems; " + std::to_string(14 + vfos) +
                                         " left out, " + std::to_string(11 + (from == MODEL_DM1701)) +
                                         " changed, " + (to == MODEL_TP660 ? "2 channels" : "1 channel") +
                                         " outside the bands");

    // What fitted is the source's, record for record.
    c_codeplug& result = *down.slot;
    const TextSection& channels = *Sections().Find("channels");
    // What fitted is checked: the names of channels 1, 5, 10 and 1000 match the source's. Channel
    // 5's contact is cleared to 0, channel 3 keeps contact 4, and zone 2's bank a shrinks from
    // [1001, 2] to [2].
    for (int i : {0, 4, 9, 999})
        EXPECT_EQ(Name(channels, result, i), Name(channels, *source, i));
    EXPECT_EQ(GetField(result.views.channels[4].b, *channels.table(result)->Find("contact")), 0);
    EXPECT_EQ(GetField(result.views.channels[2].b, *channels.table(result)->Find("contact")), 4);
    EXPECT_EQ(Members(GetReferenceSlots(result.views.zones[1].b, nullptr, *Sections().Find("zones")->table(result)->Find("bank a")), 1000),
              std::vector<uint16_t>{2});
    const TextSection& contacts = *Sections().Find("contacts");
    // The first 1000 contacts must be the source's byte for byte.
    auto sourceContacts = Records(*source, contacts, 0);
    sourceContacts.resize(1000);
    EXPECT_EQ(Records(result, contacts, 0), sourceContacts);
}

INSTANTIATE_TEST_SUITE_P(BigToSmall, NotFitting,
                         ::testing::Values(DownCase{MODEL_UV390, MODEL_MD390}, DownCase{MODEL_MD9600, MODEL_MD380},
                                           DownCase{MODEL_DM1701, MODEL_TP660}),
                         [](const auto& info) { return PairName(info.param.from, info.param.to); });

// ---- between two 832 KiB models ---------------------------------------------

class BetweenBigModels : public ::testing::TestWithParam<DownCase> {};

// Both sides hold 1002 channels, 1003 contacts and bank B, so nothing is left out. The only line
// expected is the feature code, when a DM-1701 is involved.
TEST_P(BetweenBigModels, CarriesEverythingWithBothBanks) {
    const auto [from, to] = GetParam();
    auto source = Slot(from, Fixture(from, kOverfull).image);
    Converted other = Convert(*source, to);
    EXPECT_EQ(References(*other.slot), References(*source));
    ExpectSameContent(*source, *other.slot, *other.slot, true);
    std::vector<std::string> expected;
    if (from == MODEL_DM1701 || to == MODEL_DM1701)
        expected.push_back("basic information: feature code " + std::string(from == MODEL_DM1701 ? "87" : "82") +
                           " describes the " + Name(from) + "; the " + Name(to) + "'s " +
                           (to == MODEL_DM1701 ? "87" : "82") + " stays");
    EXPECT_EQ(other.report.Lines(), expected);
    EXPECT_EQ(other.report.Summary(), "converted " + Name(from) + " to " + Name(to) +
                                          ": 1002 channels, 2 zones, 1003 contacts, 1 scan list, 2 rx group lists, "
                                          "2 text messages, 2 emergency systems; 0 left out" +
                                          (expected.empty() ? "" : ", 1 changed"));
}

INSTANTIATE_TEST_SUITE_P(BigToBig, BetweenBigModels,
                         ::testing::Values(DownCase{MODEL_UV390, MODEL_MD2017}, DownCase{MODEL_MD9600, MODEL_DM1701},
                                           DownCase{MODEL_DM1701, MODEL_UV380}),
                         [](const auto& info) { return PairName(info.param.from, info.param.to); });

// ---- the band of a single-band radio ---------------------------------------

struct BandCase {
    int vhf, uhf;       // channels in 136-174 and in 400-480 MHz
    int asked;          // band code asked for, -1 none
    int code;           // band A code of the result
    const char* line;
};

class SingleBand : public ::testing::TestWithParam<BandCase> {};

// Builds a UV390 codeplug with the VHF channels at 145.5 MHz first and the UHF ones at 439.1 MHz,
// then converts it to the single-band MD-390. Exactly the channels outside the resulting band A
// must be named in the report. With 450-520 asked for, even 439.1 lies outside, so all five
// channels are named.
TEST_P(SingleBand, TakesTheBandOfMostChannelsUnlessAskedFor) {
    const BandCase& c = GetParam();
    std::string text = "channels:\n";
    for (int n = 0; n < c.vhf + c.uhf; ++n)
        text += "  - name: \"C" + std::to_string(n) + "\"\n    rx frequency: " + (n < c.vhf ? "145.50000" : "439.10000") +
                "\n    tx frequency: " + (n < c.vhf ? "145.50000" : "431.50000") + "\n";
    auto source = Slot(MODEL_UV390, *Common().TemplateForModel(MODEL_UV390));
    ASSERT_TRUE(ImportCodeplugText(Sections(), text, *source).empty());
    Converted out = Convert(*source, MODEL_MD390, {c.asked, nullptr});
    EXPECT_EQ(out.slot->image[mm::kBandA], c.code);
    ASSERT_FALSE(out.report.items.empty());
    EXPECT_EQ(out.report.items[0].text, c.line);
    for (int n = 0; n < c.vhf + c.uhf; ++n) {
        const bool inside = n < c.vhf ? c.code == 0 : c.code == 2;
        const std::string label = "channel " + std::to_string(n + 1) + " \"C" + std::to_string(n) + "\"";
        bool named = false;
        // rfind at position 0 is a starts-with test. The colon keeps the label from matching a
        // longer one that begins the same way.
        for (const auto& item : out.report.items) named = named || item.text.rfind(label + ":", 0) == 0;
        EXPECT_EQ(named, !inside) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, SingleBand,
                         ::testing::Values(BandCase{3, 2, -1, 0, "band: 136-174 MHz, which holds 3 of 5 channels"},
                                           BandCase{2, 3, -1, 2, "band: 400-480 MHz, which holds 3 of 5 channels"},
                                           // A tie keeps the source's own band A.
                                           BandCase{2, 2, -1, 2, "band: 400-480 MHz, which holds 2 of 4 channels"},
                                           BandCase{3, 2, 3, 3, "band: 450-520 MHz, as chosen"}));

// Each refusal returns an error instead of a codeplug. A base template of the wrong model is
// refused with no image at all. The options {-1, &wrongBase} ask for no band and give that base.
TEST(Conversion, RefusesWhatItCannotConvert) {
    c_codeplug empty;
    EXPECT_EQ(ConvertCodeplug(Sections(), Common(), empty, MODEL_UV390).error, "no codeplug to convert");
    auto source = Slot(MODEL_MD390, *Common().TemplateForModel(MODEL_MD390));
    EXPECT_EQ(ConvertCodeplug(Sections(), Common(), *source, 9).error, "unknown radio model");
    const std::vector<uint8_t> wrongBase = *Common().TemplateForModel(MODEL_MD390);
    const ConvertedCodeplug out = ConvertCodeplug(Sections(), Common(), *source, MODEL_UV390, {-1, &wrongBase});
    EXPECT_EQ(out.error, "the base is no MD-UV390 codeplug");
    EXPECT_TRUE(out.image.empty());
}

} // namespace
