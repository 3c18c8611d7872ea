/*
 * Converts a whole codeplug to another radio model by building a new image from the target's
 * template, or a given base, and carrying each text section into it. ConvertCodeplug creates a
 * Converter, whose Run checks the inputs and installs three slots: the result and both models'
 * blank templates. It records each list's capacity in both models. It then converts basic
 * information first, then blocks, fixed lists and named lists. Last, it clears references to
 * records that were left out and names channels outside the target's bands. Each change goes into
 * the report; on an error the items are cleared and no image is returned.
 */
#include "model_conversion.h"
#include <algorithm>
#include <cstring>
#include <map>
#include "band_choice.h"
#include "field_conversion.h"
#include "codeplug/settings/basic_info.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/references/declared_references.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/references/reference_holders.h"
#include "codeplug/text/text_sections.h"

namespace {

const char* const kBasicInformation = "basic information";
// The basic information fields that describe the radio itself: the target's stay.
const std::vector<std::string> kRadioFields = {"model string", "model code",    "feature code", "band a",
                                               "band b",       "band a limits", "band b limits"};
// The model string area is filled with 0xFF, then the text and a 0x00 terminator are written, so
// each string must be shorter than this.
constexpr int kModelStringBytes = 16;

// The model string a file of the model carries, as model recognition reads it.
const char* ModelString(int32_t model) {
    switch (model) {
    case MODEL_MD380: return "DR780";
    case MODEL_MD390: return "MD390";
    case MODEL_UV380: return "MD-UV380";
    case MODEL_UV390: return "MD-UV390";
    case MODEL_MD9600: return "MD9600";
    case MODEL_MD2017: return "2017";
    case MODEL_DM1701: return "DM-1701";
    case MODEL_TP660: return "TP660";
    default: return "";
    }
}

void Install(c_codeplug& slot, int32_t model, const std::vector<uint8_t>& image) {
    slot.model = model;
    slot.image = image;
    // Views are built again after the image is replaced, as later steps read records through
    // slot.views.
    BuildViews(slot);
}

// The bytes the extension records of a list's table reach (zones: 224).
size_t ExtensionBytes(const FieldTable& table) {
    // The furthest offset plus two bytes per slot over all extended reference lists: offset 100
    // with 62 slots gives 224.
    size_t bytes = 0;
    for (const FieldDesc& f : table.fields)
        if (f.codec == FieldCodec::ReferenceList && f.extensionCount > 0)
            bytes = std::max(bytes, size_t(f.extensionOffset) + 2 * size_t(f.extensionCount));
    return bytes;
}

std::string NumberList(const std::vector<uint16_t>& numbers) {
    std::string text;
    for (uint16_t n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
    return text;
}

// "members 17-20" or "member 17" (1-based positions).
std::string Positions(size_t first, size_t count) {
    // first 17 and count 4 give "members 17-20"; count 1 gives "member 17".
    if (count == 1) return "member " + std::to_string(first);
    return "members " + std::to_string(first) + "-" + std::to_string(first + count - 1);
}

class Converter {
public:
    Converter(const TextSectionList& sections, c_codeplug& source, int32_t targetModel,
              const ConversionOptions& options, ConversionReport& report)
        : sections(sections), src(source), options(options), report(report),
          targetName(ConversionModelName(targetModel)) {
        dst.model = targetModel;
    }

    std::string Run(const CCommon& common) {
        const std::vector<uint8_t>* targetTemplate = common.TemplateForModel(dst.model);
        const std::vector<uint8_t>* sourceTemplate = common.TemplateForModel(src.model);
        if (!targetTemplate) return "unknown radio model";
        // The source's template is required too, because its blank records tell chosen values from
        // defaults.
        if (src.Empty() || !sourceTemplate || !src.views.channels) return "no codeplug to convert";
        // A base must have exactly the target layout's image size.
        if (options.base && options.base->size() != LayoutImageSize(dst.model))
            return "the base is no " + targetName + " codeplug";
        if (options.bandCode >= kBandCodeCount) return "unknown band";
        // The result starts from the base when one is given, so everything no section converts
        // keeps the base's bytes.
        Install(dst, dst.model, options.base ? *options.base : *targetTemplate);
        Install(sourceBlank, src.model, *sourceTemplate);
        Install(targetBlank, dst.model, *targetTemplate);
        if (!dst.views.channels) return "no codeplug to convert";

        // Capacity is 0 in a model without that list's table. These pairs decide which members are
        // dropped and which references are cleared.
        for (const TextSection& s : sections)
            if (s.IsList() && s.capacity)
                capacities[s.key] = {s.table && s.table(src) ? s.capacity(src) : 0,
                                     s.table && s.table(dst) ? s.capacity(dst) : 0};
        // The bands first: new channels of the target take their default frequency from band A.
        if (const TextSection* info = sections.Find(kBasicInformation)) BasicInformation(*info);
        for (const TextSection& s : sections) {
            if (s.key == kBasicInformation) continue;
            if (!s.IsList()) Block(s);
            else if (s.nameField.empty()) FixedList(s);
            else NamedList(s);
        }
        ClearReferencesToLeftOut();
        NoteChannelsOutsideBands();
        return {};
    }

    c_codeplug dst;

private:
    // "channel 7 \"Hill\"", "dtmf system 3", "general settings".
    std::string Label(const TextSection& s, c_codeplug& slot, int index) const {
        if (!s.IsList()) return s.key;
        std::string label = s.recordNoun + " " + std::to_string(index + 1);
        const FieldTable* table = s.table ? s.table(slot) : nullptr;
        const FieldDesc* name = table && !s.nameField.empty() ? table->Find(s.nameField) : nullptr;
        // The name is appended only when the table has the section's name field and the record
        // exists.
        if (const uint8_t* record = s.RecordAt(slot, index); name && record)
            label += " " + QuotedValue(GetFieldName(record, *name));
        return label;
    }

    std::pair<int, int> Capacities(const std::string& list) const {
        const auto it = capacities.find(list);
        // An unknown list gets 0xFFFE on both sides, so no reference to it is ever dropped or
        // cleared.
        return it == capacities.end() ? std::pair<int, int>{0xFFFE, 0xFFFE} : it->second;
    }

    // A blank record of a list in a scratch slot: its last record, made blank.
    std::vector<uint8_t> BlankRecord(const TextSection& s, c_codeplug& slot, size_t size) const {
        const int last = s.capacity(slot) - 1;
        // initRecord overwrites the slot's last record, which is why callers pass the scratch
        // blank slots, never src or dst.
        if (s.initRecord) s.initRecord(slot, last, "");
        const uint8_t* record = s.RecordAt(slot, last);
        return std::vector<uint8_t>(record, record + size);
    }

    void BasicInformation(const TextSection& s) {
        const FieldTable* sourceTable = s.table(src);
        const FieldTable* targetTable = s.table(dst);
        uint8_t* in = s.RecordAt(src, 0);
        uint8_t* out = s.RecordAt(dst, 0);
        if (!sourceTable || !targetTable || !in || !out) return;
        FieldConversion(*sourceTable, *targetTable, FieldConversion::Start::TargetBytes, targetName, kRadioFields)
            .Convert(in, s.RecordAt(sourceBlank, 0), out, s.RecordAt(targetBlank, 0), s.key, s.key, report);

        // The model string is rewritten only when the result, perhaps copied from a base, is not
        // recognised as the target model.
        if (RecogniseModel(ReadModelString(dst.image.data(), dst.image.size()), true) != dst.model) {
            const std::string text = ModelString(dst.model);
            std::memset(out, 0xFF, kModelStringBytes);
            std::memcpy(out, text.data(), text.size());
            out[text.size()] = 0x00;
        }
        // The target's basic information table must have a "feature code" field. It is skipped
        // above, so the target's stays and a difference is only reported.
        const FieldDesc& feature = *targetTable->Find("feature code");
        if (GetField(in, feature) != GetField(out, feature))
            report.Add(ConversionNote::NotHeld, s.key,
                       s.key + ": feature code " + FieldText(in, feature) + " describes the " +
                           ConversionModelName(src.model) + "; the " + targetName + "'s " + FieldText(out, feature) +
                           " stays");

        // A single-band target takes the chosen band, or else the band holding most of the
        // source's channels. The report count 0 keeps this line out of every total.
        if (IsSingleBandModel(dst.model)) {
            const BandChoice most = MostChannelsBand(src);
            const int code = options.bandCode >= 0 ? options.bandCode : most.code;
            StoreBand(out, 0, code);
            bands = {code};
            report.Add(ConversionNote::Band, s.key,
                       "band: " + BandMHzText(code) +
                           (options.bandCode >= 0 ? std::string(", as chosen")
                                                  : ", which holds " + std::to_string(most.held) + " of " +
                                                        std::to_string(most.total) + " channels"),
                       0);
        } else {
            for (const char* name : {"band a", "band b"})
                if (const int code = int(GetField(out, *targetTable->Find(name))); code < kBandCodeCount)
                    bands.push_back(code);
        }
    }

    void Block(const TextSection& s) {
        const FieldTable* sourceTable = s.table(src);
        const FieldTable* targetTable = s.table(dst);
        uint8_t* in = sourceTable ? s.RecordAt(src, 0) : nullptr;
        if (!in) return;   // the source has none: the target's stays
        uint8_t* out = targetTable ? s.RecordAt(dst, 0) : nullptr;
        if (!out) {
            report.Add(ConversionNote::NoPlace, s.key, s.key + ": the " + targetName + " has none");
            return;
        }
        FieldConversion(*sourceTable, *targetTable, FieldConversion::Start::TargetBytes, targetName)
            .Convert(in, s.RecordAt(sourceBlank, 0), out, s.RecordAt(targetBlank, 0), s.key, s.key, report);
    }

    // Lists whose records have no names (privacy keys, DTMF and GPS records,
    // VFOs): every record is carried like a block.
    void FixedList(const TextSection& s) {
        const FieldTable* sourceTable = s.table(src);
        if (!sourceTable || !s.RecordAt(src, 0)) return;
        const FieldTable* targetTable = s.table(dst);
        const int count = s.capacity(src);
        // room is 0 when the target lacks the table or its first record; every source record is
        // then reported as left out.
        const int room = targetTable && s.RecordAt(dst, 0) ? s.capacity(dst) : 0;
        if (room > 0) {
            const FieldConversion fields(*sourceTable, *targetTable, FieldConversion::Start::TargetBytes, targetName);
            // Records are matched by index, each converted against the blank record at the same
            // index of its model.
            for (int i = 0; i < std::min(count, room); ++i)
                fields.Convert(s.RecordAt(src, i), s.RecordAt(sourceBlank, i), s.RecordAt(dst, i),
                               s.RecordAt(targetBlank, i), s.key, Label(s, src, i), report);
        }
        // Counts run over capacity, not used records, so every record past the target's room is
        // reported, used or not.
        for (int i = room; i < count; ++i)
            report.Add(ConversionNote::LeftOut, s.key,
                       Label(s, src, i) + " left out: the " + targetName +
                           (room ? " holds " + std::to_string(room) : " has no " + s.key));
    }

    void NamedList(const TextSection& s) {
        const FieldTable* sourceTable = s.table(src);
        if (!sourceTable || !s.RecordAt(src, 0)) return;
        const FieldTable* targetTable = s.table(dst);
        // Only used records are carried; kept is how many of them fit.
        const int used = s.UsedCount(src);
        const int room = targetTable && s.RecordAt(dst, 0) ? s.capacity(dst) : 0;
        const int kept = std::min(used, room);
        if (room > 0) {
            // The copy covers the smaller record size and is the start bytes for SourceBytes
            // conversion.
            const size_t size = size_t(std::min(sourceTable->size, targetTable->size));
            const size_t extensionBytes = ExtensionBytes(*targetTable);
            const std::vector<uint8_t> sourceBlankRecord = BlankRecord(s, sourceBlank, size_t(sourceTable->size));
            const std::vector<uint8_t> targetBlankRecord = BlankRecord(s, targetBlank, size_t(targetTable->size));
            const FieldConversion fields(*sourceTable, *targetTable, FieldConversion::Start::SourceBytes, targetName);
            ReplacedDefaults defaults;
            // The template's sample records go: the list holds the source's records only.
            for (int i = kept; i < room; ++i) s.initRecord(dst, i, "");
            for (int i = 0; i < kept; ++i) {
                const uint8_t* in = s.RecordAt(src, i);
                uint8_t* out = s.RecordAt(dst, i);
                const uint8_t* inExtension = s.ExtensionAt(src, i);
                uint8_t* outExtension = s.ExtensionAt(dst, i);
                // initRecord here gives the record an empty extension; the record bytes are then
                // overwritten by the copy below.
                if (outExtension && !inExtension) s.initRecord(dst, i, "");   // an empty extension
                std::memcpy(out, in, size);
                if (outExtension && inExtension) std::memcpy(outExtension, inExtension, extensionBytes);
                // A trivial conversion is skipped, because the byte copy already is the target
                // record.
                if (!fields.Trivial())
                    fields.Convert(in, sourceBlankRecord.data(), out, targetBlankRecord.data(), s.key,
                                   Label(s, src, i), report, &defaults);
                // Members come after Convert because FieldConversion skips every reference list,
                // leaving the source's slots in the copied bytes.
                Members(s, *sourceTable, *targetTable, i);
            }
            // One line per field and value pair, after all records have been counted.
            defaults.Report(s.key, targetName, report);
        }
        // Each used record beyond the target's room gets its own line.
        for (int i = kept; i < used; ++i)
            report.Add(ConversionNote::LeftOut, s.key,
                       Label(s, src, i) + " left out: the " + targetName +
                           (room ? " holds " + std::to_string(room) + " " + s.key : " has no " + s.key));
    }

    // The member lists of record `index`: the source's members, less those
    // naming records that were left out, up to the slots the target has.
    void Members(const TextSection& s, const FieldTable& sourceTable, const FieldTable& targetTable, int index) {
        const uint8_t* in = s.RecordAt(src, index);
        const uint8_t* inExtension = s.ExtensionAt(src, index);
        uint8_t* out = s.RecordAt(dst, index);
        uint8_t* outExtension = s.ExtensionAt(dst, index);
        for (const FieldDesc& f : sourceTable.fields) {
            if (f.codec != FieldCodec::ReferenceList) continue;
            // Named copies: a lambda below needs the target's capacity, and clang refuses to capture bindings.
            const auto cap = Capacities(f.refersTo);
            const int sourceCapacity = cap.first;
            const int targetCapacity = cap.second;
            std::vector<uint16_t> members = ::Members(GetReferenceSlots(in, inExtension, f), sourceCapacity);
            const FieldDesc* t = targetTable.Find(f.name);
            const int slots = t && t->codec == FieldCodec::ReferenceList ? ReferenceSlotCount(*t, outExtension) : 0;
            if (slots == 0) {
                if (!members.empty())
                    report.Add(ConversionNote::LeftOut, s.key,
                               Label(s, src, index) + ": " + f.name + " left out: the " + targetName + " has no " +
                                   f.name + " (" + f.refersTo + " " + NumberList(members) + ")",
                               int(members.size()));
                continue;
            }
            std::vector<uint16_t> dropped;
            // Member numbers are 1-based. With a target capacity of 1000, member 1001 names a
            // left-out record and is dropped.
            std::erase_if(members, [&](uint16_t m) {
                if (m <= targetCapacity) return false;
                dropped.push_back(m);
                return true;
            });
            if (!dropped.empty()) {
                const TextSection* referred = sections.Find(f.refersTo);
                const bool one = dropped.size() == 1;
                report.Add(ConversionNote::Cleared, s.key,
                           Label(s, src, index) + ": " + (one && referred ? referred->recordNoun : f.refersTo) + " " +
                               NumberList(dropped) + " dropped from " + f.name + ": " +
                               (one ? "it was" : "they were") + " left out",
                           int(dropped.size()));
            }
            // Members past the target's slots are cut: 20 members into 16 slots report "members
            // 17-20".
            if (members.size() > size_t(slots)) {
                const std::vector<uint16_t> beyond(members.begin() + slots, members.end());
                report.Add(ConversionNote::LeftOut, s.key,
                           Label(s, src, index) + ": " + f.name + " " + Positions(size_t(slots) + 1, beyond.size()) +
                               " left out: the " + targetName + " holds " + std::to_string(slots) + " (" +
                               f.refersTo + " " + NumberList(beyond) + ")",
                           int(beyond.size()));
                members.resize(size_t(slots));
            }
            // The slots are written only when they differ, padded with 0 up to the slot count.
            if (::Members(GetReferenceSlots(out, outExtension, *t), targetCapacity) != members) {
                members.resize(size_t(slots), 0);
                SetReferenceSlots(out, outExtension, *t, members);
            }
        }
    }

    // What a reference field of a holder becomes when its record goes, as the list operations clear it.
    uint16_t ClearedValue(const HolderList& holders, const FieldDesc& f) const {
        // Looks for the declared reference whose holder list is this one and whose fields include
        // f; with none it returns 0.
        for (const DeclaredReference& ref : ReferencesInto(f.refersTo)) {
            if (ref.holders != &holders) continue;
            const auto fields = DeclaredFields(ref, dst);
            if (std::find(fields.begin(), fields.end(), &f) != fields.end()) return ref.cleared;
        }
        return 0;
    }

    // As the text names them: "channel 5 \"Net\"", "one touch 1", "key 0".
    std::string HolderLabel(const std::string& list, int index) {
        if (const TextSection* s = sections.Find(list)) return Label(*s, dst, index);
        // Quick contacts are numbered from 0, one-touch entries from 1.
        if (list == holders::kQuickContacts.name) return "key " + std::to_string(index);
        if (list == holders::kOneTouchEntries.name) return "one touch " + std::to_string(index + 1);
        return list + " " + std::to_string(index + 1);
    }

    void ClearField(const std::string& list, int index, uint8_t* record, const FieldDesc& f, uint16_t cleared) {
        if (f.refersTo.empty() || f.codec == FieldCodec::ReferenceList) return;
        const auto [sourceCapacity, targetCapacity] = Capacities(f.refersTo);
        const int64_t v = GetField(record, f);
        // Only values in (targetCapacity, sourceCapacity] are cleared. With 3000 and 1000, 1500 is
        // cleared while 800 and 0 stay.
        if (v <= targetCapacity || v > sourceCapacity) return;
        SetField(record, f, cleared);
        const TextSection* referred = sections.Find(f.refersTo);
        // The one-touch entries and number keys live in the buttons block.
        report.Add(ConversionNote::Cleared, sections.Find(list) ? list : std::string("buttons"),
                   HolderLabel(list, index) + ": " + f.name + " cleared: " +
                       (referred ? Label(*referred, src, int(v) - 1) : f.refersTo + " " + std::to_string(v)) +
                       " was left out");
    }

    // Single references (a channel's contact, a revert channel, a one-touch
    // entry's contact) to records the target had no room for.
    void ClearReferencesToLeftOut() {
        // Nothing is scanned when no list lost records.
        if (std::none_of(capacities.begin(), capacities.end(),
                         [](const auto& c) { return c.second.first > c.second.second; }))
            return;
        for (const HolderList* h : AllHolderLists()) {
            const int count = HoldersInUse(*h, dst);
            const FieldTable& table = h->table(dst);
            for (const FieldDesc& f : table.fields) {
                if (f.refersTo.empty() || f.codec == FieldCodec::ReferenceList) continue;
                const uint16_t cleared = ClearedValue(*h, f);
                // Only holders in use are visited.
                for (int i = 0; i < count; ++i) ClearField(h->name, i, h->record(dst, i), f, cleared);
            }
        }
        // VFO reference fields are cleared to 0 rather than to a declared value.
        for (int i = 0; dst.views.vfos && i < dst.views.vfoCount; ++i)
            for (const FieldDesc& f : VfoFieldTable(dst.model).fields) ClearField("vfo channels", i, dst.views.vfos[i].b, f, 0);
    }

    // Channels are kept whatever their frequencies; those outside the target's bands are named.
    void NoteChannelsOutsideBands() {
        // bands is empty when neither band code of a dual-band target is valid; nothing is noted
        // then.
        if (bands.empty()) return;
        std::string bandText;
        for (int code : bands) bandText += (bandText.empty() ? "" : " and ") + BandMHzText(code);
        bandText = (bands.size() == 1 ? "band " : "bands ") + bandText;
        for (const char* key : {"channels", "vfo channels"}) {
            const TextSection* s = sections.Find(key);
            if (!s || !s->table(dst) || !s->RecordAt(dst, 0)) continue;
            const int used = s->UsedCount(dst);
            for (int i = 0; i < used; ++i) {
                const std::vector<uint32_t> outside = FrequenciesOutside(s->RecordAt(dst, i), bands);
                if (outside.empty()) continue;
                std::string frequencies = FormatFrequency(outside[0], '.');
                // A second frequency is named only when it differs from the first, so one
                // frequency outside the bands appears once.
                if (outside.size() > 1 && outside[1] != outside[0]) frequencies += " and " + FormatFrequency(outside[1], '.');
                report.Add(ConversionNote::OutOfBand, key,
                           Label(*s, dst, i) + ": " + frequencies + " MHz outside the " + targetName + "'s " +
                               bandText + "; kept");
            }
        }
    }

    const TextSectionList& sections;
    c_codeplug& src;
    const ConversionOptions& options;
    ConversionReport& report;
    std::string targetName;
    c_codeplug sourceBlank, targetBlank;   // the two models' templates: blank records and default values
    std::map<std::string, std::pair<int, int>, std::less<>> capacities;   // list: (source, target) records
    std::vector<int> bands;   // the target's band codes
};

} // namespace

// A model counts as single-band exactly when it is a 256K model.
bool IsSingleBandModel(int32_t model) { return Is256KModel(model); }

ConvertedCodeplug ConvertCodeplug(const TextSectionList& sections, const CCommon& common, c_codeplug& source,
                                  int32_t targetModel, const ConversionOptions& options) {
    ConvertedCodeplug result;
    result.report.sourceModel = source.model;
    result.report.targetModel = targetModel;
    Converter converter(sections, source, targetModel, options, result.report);
    result.error = converter.Run(common);
    // On error the items are cleared but both model numbers stay in the report; model and image
    // stay empty.
    if (!result.error.empty()) {
        result.report.items.clear();
        return result;
    }
    // The counts come from the converted result and fill the summary in this order.
    const ListUsage used = CountUsedRecords(converter.dst);
    result.report.listCounts = {{"channels", used.channels},           {"zones", used.zones},
                                {"contacts", used.contacts},           {"scan lists", used.scanLists},
                                {"rx group lists", used.groupLists},   {"text messages", used.textMessages},
                                {"emergency systems", used.emergencySystems}};
    result.model = targetModel;
    // The image is moved out, as the converter is not used again.
    result.image = std::move(converter.dst.image);
    return result;
}
