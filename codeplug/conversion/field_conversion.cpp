/*
 * Pairs the fields of two models' tables by name and rewrites one record from the source layout
 * into the target layout. The constructor classifies each pair once and notes which source bits
 * the target layout leaves unused. The kinds are: same layout and values, same layout needing a
 * value check, moved, source-only and target-only. Convert then runs ConvertPair on every pair for
 * each record, writing target bytes and adding report items. FieldHolds decides whether a value
 * fits a field. ReplacedDefaults merges repeated default replacements into one line per field and
 * value pair.
 */
#include "field_conversion.h"
#include <algorithm>
#include <cstring>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"

namespace {

// Fields of these four codecs are compared and copied as raw bytes; all others are read as numbers
// through GetField.
bool Numeric(const FieldDesc& f) {
    return f.codec != FieldCodec::Name && f.codec != FieldCodec::Bytes && f.codec != FieldCodec::DtmfDigits &&
           f.codec != FieldCodec::ReferenceList;
}

// A shared layout needs matching offset, bits, codec and every pattern, so the source's bytes
// already are the target's value.
bool SameLayout(const FieldDesc& a, const FieldDesc& b) {
    if (a.offset != b.offset || a.firstBit != b.firstBit || a.bitCount != b.bitCount || a.codec != b.codec ||
        a.patterns.size() != b.patterns.size())
        return false;
    for (size_t i = 0; i < a.patterns.size(); ++i)
        if (a.patterns[i].value != b.patterns[i].value || a.patterns[i].mask != b.patterns[i].mask ||
            a.patterns[i].bits != b.patterns[i].bits)
            return false;
    return true;
}

// Gathers every stored value the field names, from item texts and shownAs, sorted so lists naming
// the same values in another order compare equal.
std::vector<int64_t> ItemValues(const FieldDesc& f) {
    std::vector<int64_t> values;
    for (const FieldValueText& t : f.texts) values.push_back(t.value);
    for (const auto& [stored, shown] : f.shownAs) values.push_back(stored);
    std::sort(values.begin(), values.end());
    return values;
}

// Whether two fields at the same place hold the same values (their item texts may differ).
bool SameValues(const FieldDesc& a, const FieldDesc& b) {
    return ItemValues(a) == ItemValues(b) && a.Lowest() == b.Lowest() && a.Limit() == b.Limit();
}

// Marks the bits of a field in a mask of its record.
void MarkBits(std::vector<uint8_t>& mask, const FieldDesc& f) {
    // Offsets outside the mask are ignored, so a field reaching past the record's end marks
    // nothing there.
    auto mark = [&](int offset, uint8_t bits) {
        if (offset >= 0 && size_t(offset) < mask.size()) mask[size_t(offset)] |= bits;
    };
    if (f.codec == FieldCodec::ReferenceList) {
        // A reference list takes two bytes per slot: a count of 16 marks 32 bytes.
        for (int i = 0; i < 2 * f.count; ++i) mark(f.offset + i, 0xFF);
    } else if (f.bitCount < 8 || f.firstBit != 0) {
        // A field within one byte marks only its own bits: bitCount 3 and firstBit 2 give (7 << 2)
        // = 0x1C.
        mark(f.offset, uint8_t(((1u << f.bitCount) - 1) << f.firstBit));
    } else {
        for (int i = 0; i < f.ByteCount(); ++i) mark(f.offset + i, 0xFF);
    }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool SameBytes(const FieldDesc& f, const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a + f.offset, b + f.offset, size_t(f.ByteCount())) == 0;
}

// Numeric fields compare decoded values, so differing bits outside the field are not a difference.
bool EqualValue(const FieldDesc& f, const uint8_t* a, const uint8_t* b) {
    return Numeric(f) ? GetField(a, f) == GetField(b, f) : SameBytes(f, a, b);
}

} // namespace

// A linear search; a repeated field, from and to triple only raises its count, so lines keep the
// order of first appearance.
void ReplacedDefaults::Count(const std::string& field, const std::string& from, const std::string& to) {
    for (Entry& e : entries)
        if (e.field == field && e.from == from && e.to == to) {
            ++e.count;
            return;
        }
    entries.push_back({field, from, to, 1});
}

void ReplacedDefaults::Report(const std::string& section, const std::string& targetModel,
                              ConversionReport& report) const {
    // The sections name their records in the plural: "in 1 channel", "in 998 channels".
    const std::string one = !section.empty() && section.back() == 's' ? section.substr(0, section.size() - 1) : section;
    for (const Entry& e : entries)
        report.Add(ConversionNote::NotHeld, section,
                   section + ": " + e.field + " " + Quoted(e.from) + " is not offered by the " + targetModel + "; now " +
                       Quoted(e.to) + " in " + std::to_string(e.count) + " " + (e.count == 1 ? one : section),
                   e.count);
}

bool FieldHolds(const FieldDesc& f, int64_t value) {
    // shownAs is checked first, so such a value counts as held even when no item text lists it or
    // it lies outside the limits.
    for (const auto& [stored, shown] : f.shownAs)
        if (stored == value) return true;
    // With item texts only a listed value is held; the numeric limits are not consulted.
    if (!f.texts.empty())
        return std::any_of(f.texts.begin(), f.texts.end(), [&](const FieldValueText& t) { return t.value == value; });
    if (!f.patterns.empty()) return value >= 0;   // a bit pattern no value stands for reads as a negative number
    return value >= f.Lowest() && value <= f.Limit();
}

FieldConversion::FieldConversion(const FieldTable& source, const FieldTable& target, Start start,
                                 const std::string& targetModel, const std::vector<std::string>& skipped)
    : start(start), targetModel(targetModel) {
    // Reference lists are always skipped here, since member lists are carried by the caller.
    auto isSkipped = [&](const FieldDesc& f) {
        return f.codec == FieldCodec::ReferenceList ||
               std::find(skipped.begin(), skipped.end(), f.name) != skipped.end();
    };
    // Sized to the larger record so source fields beyond the target's size still get mask bytes
    // and become orphan bits.
    std::vector<uint8_t> targetBits(size_t(std::max(source.size, target.size)), 0);
    for (const FieldDesc& f : target.fields) MarkBits(targetBits, f);

    for (const FieldDesc& t : target.fields) {
        if (isSkipped(t)) continue;
        Pair p;
        p.target = &t;
        p.source = source.Find(t.name);
        // A same-named source field is dropped when skipped or when one side is numeric and the
        // other byte-coded; the target field is then target-only.
        if (p.source && (isSkipped(*p.source) || Numeric(*p.source) != Numeric(t))) p.source = nullptr;
        if (!p.source) p.kind = Kind::TargetOnly;
        else if (!SameLayout(*p.source, t)) p.kind = Kind::Moved;
        else p.kind = !Numeric(t) || SameValues(*p.source, t) ? Kind::Same : Kind::Checked;
        pairs.push_back(p);
    }
    for (const FieldDesc& s : source.fields)
        if (!isSkipped(s) && !target.Find(s.name)) pairs.push_back({Kind::SourceOnly, &s, nullptr, {}});

    // The bits of moved and source-only fields that the target layout does not use.
    for (Pair& p : pairs) {
        if (p.kind != Kind::Moved && p.kind != Kind::SourceOnly) continue;
        std::vector<uint8_t> own(targetBits.size(), 0);
        MarkBits(own, *p.source);
        // Example: a source field using 0x30 of byte 5, where the target uses only 0x10, leaves
        // the orphan {5, 0x20}.
        for (size_t i = 0; i < own.size(); ++i)
            if (const uint8_t bits = uint8_t(own[i] & ~targetBits[i])) p.orphanBits.push_back({int(i), bits});
    }
    // Trivial only when starting from source bytes with every pair Same, because the byte copy is
    // then already the result; with TargetBytes it is never trivial.
    trivial = start == Start::SourceBytes &&
              std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return p.kind == Kind::Same; });
}

void FieldConversion::Copy(const FieldDesc& f, const uint8_t* from, uint8_t* to) const {
    // A numeric copy moves only the field's bits, so neighbouring bits in the same target byte
    // stay as they are.
    if (Numeric(f)) SetFieldBits(to, f, GetFieldBits(from, f));
    else std::memcpy(to + f.offset, from + f.offset, size_t(f.ByteCount()));
}

void FieldConversion::Convert(const uint8_t* source, const uint8_t* sourceBlank, uint8_t* target,
                              const uint8_t* targetBlank, const std::string& section, const std::string& label,
                              ConversionReport& report, ReplacedDefaults* defaults) const {
    if (trivial) return;
    for (const Pair& p : pairs)
        ConvertPair(p, source, sourceBlank, target, targetBlank, section, label, report, defaults);
}

void FieldConversion::ConvertPair(const Pair& p, const uint8_t* source, const uint8_t* sourceBlank, uint8_t* target,
                                  const uint8_t* targetBlank, const std::string& section, const std::string& label,
                                  ConversionReport& report, ReplacedDefaults* defaults) const {
    // When carried, the target already holds the source's bytes; otherwise it holds the template,
    // and every kept value must be copied in.
    const bool carried = start == Start::SourceBytes;
    auto resetOrphans = [&] {
        if (!carried) return;
        for (const ByteMask& m : p.orphanBits)
            target[m.offset] = uint8_t((target[m.offset] & ~m.bits) | (targetBlank[m.offset] & m.bits));
    };
    // The target's blank value where the carried bits are no value of the field.
    auto keepOrBlank = [&](const FieldDesc& t) {
        if (carried && Numeric(t) && !FieldHolds(t, GetField(target, t))) Copy(t, targetBlank, target);
    };
    auto notHeld = [&](const FieldDesc& s, const FieldDesc& t) {
        report.Add(ConversionNote::NotHeld, section,
                   label + ": " + s.name + " " + Quoted(FieldText(source, s)) + " is not offered by the " +
                       targetModel + "; now " + Quoted(FieldText(target, t)));
    };
    // A value the source's editor offers and that is not the source's default.
    auto chosen = [&](const FieldDesc& s, int64_t v) { return FieldHolds(s, v) && v != GetField(sourceBlank, s); };
    // The value `v` of `s` could not be kept in `t`: said on its own line
    // when chosen; a default only when it did not become the target's default.
    auto replaced = [&](const FieldDesc& s, const FieldDesc& t, int64_t v) {
        // blank: the target field ended at its own blank value, and such a replaced default is
        // silent. A chosen value always gets its own line. A default that became some other value
        // goes into defaults, or onto its own line when none is passed.
        const bool blank = GetFieldBits(target, t) == GetFieldBits(targetBlank, t);
        if (chosen(s, v) || (!blank && !defaults)) notHeld(s, t);
        else if (!blank) defaults->Count(s.name, FieldText(source, s), FieldText(target, t));
    };

    switch (p.kind) {
    case Kind::Same:
        if (!carried) Copy(*p.target, source, target);
        return;
    case Kind::Checked: {
        const int64_t v = GetField(source, *p.source);
        // A value the source itself does not know stays as it is, as the editors keep it.
        if (FieldHolds(*p.target, v) || !FieldHolds(*p.source, v)) {
            if (!carried) Copy(*p.target, source, target);
            return;
        }
        // When carried, the field still holds v, so it is set to the target blank first; with
        // TargetBytes it already holds the template value, which replaced then reads.
        if (carried) Copy(*p.target, targetBlank, target);
        replaced(*p.source, *p.target, v);
        return;
    }
    case Kind::Moved: {
        const FieldDesc& s = *p.source;
        const FieldDesc& t = *p.target;
        if (!Numeric(t)) {
            // A name is rewritten through the codec, and one that reads back differently from the
            // source name is reported.
            if (s.codec == FieldCodec::Name && t.codec == FieldCodec::Name) {
                const std::string name = GetFieldName(source, s);
                SetFieldName(target, t, name);
                if (GetFieldName(target, t) != name) notHeld(s, t);
                resetOrphans();
                return;
            }
            // Other moved byte fields are not converted: the target gets its blank, and only a
            // source value differing from the source blank is reported.
            if (carried) Copy(t, targetBlank, target);
            if (!SameBytes(s, source, sourceBlank)) notHeld(s, t);
            return;
        }
        const int64_t v = GetField(source, s);
        std::optional<int64_t> moved;
        // With item lists on both sides the value travels by its text, e.g. "High" 1 in the source
        // becomes 3 in the target. If the target lacks that text, moved stays empty.
        if (!s.texts.empty() && !t.texts.empty()) {
            if (const auto text = FieldItemText(s, v)) moved = FieldItemValue(t, *text);
        } else if (s.texts.empty() && t.texts.empty() && FieldHolds(t, v)) {
            moved = v;
        }
        if (moved) {
            SetField(target, t, *moved);
            resetOrphans();
            return;
        }
        keepOrBlank(t);
        // A chosen value stays in the source's bits, so that converting back finds it again.
        if (!chosen(s, v)) resetOrphans();
        replaced(s, t, v);
        return;
    }
    case Kind::SourceOnly:
        resetOrphans();
        // Only a value differing from the source blank is reported; a default disappears without a
        // word.
        if (!EqualValue(*p.source, source, sourceBlank))
            report.Add(ConversionNote::NoPlace, section,
                       label + ": " + p.source->name + " " + Quoted(FieldText(source, *p.source)) +
                           " has no place on the " + targetModel);
        return;
    case Kind::TargetOnly:
        // With TargetBytes the template value stays; with SourceBytes the copied bits stay unless
        // they are no value of the field.
        keepOrBlank(*p.target);
        return;
    }
}
