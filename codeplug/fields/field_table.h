#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One description per record kind or settings block: where each field lives,
// how it is coded and what its stored values are called. The editors read and
// write through it; the CLI listing, the text export and the comparison of two
// codeplugs read the same tables, so a field is described exactly once.

enum class FieldCodec {
    Unsigned,      // plain number (bitCount bits; above 8 bits: little-endian bytes from `offset`)
    Inverted,      // one bit stored as 0 for on
    Frequency,     // 32-bit little-endian BCD, 8 digits, shown as MHz "ddd.ddddd"
    Tone,          // 16-bit tone code (ToneText)
    Bcd,           // little-endian BCD number of bitCount/4 digits
    Name,          // UTF-16LE name of bitCount/16 units
    Reference,     // 1-based record number, 0 none (bitCount 8 or 16); `refersTo` names the list
    Bytes,         // raw bytes shown as hex (keys)
    DtmfDigits,    // count byte and 15 bytes of 4-bit DTMF digits (bitCount 128)
    ReferenceList, // `count` slots of 1-based record numbers (bitCount 16 each) from `offset`, then
                   // `extensionCount` more from `extensionOffset` of the record's extension record
                   // (zones); `refersTo` names the list. The members are the slots holding a record
                   // number of that list, from the first slot up to the first that does not.
};

struct FieldValueText {
    int64_t value;
    std::string text;   // as the editor shows it ("Off "); the text readers trim it
};

// One value of a field whose bits do not read as a plain number: the value
// stands where the field's bits masked by `mask` equal `bits`, and writing it
// changes only the masked bits. Read in order: the first match wins.
struct FieldPattern {
    int64_t value;
    uint32_t mask;
    uint32_t bits;
};

struct FieldDesc {
    std::string name;        // stable lower-case key: "rx frequency"
    int offset = 0;          // byte offset in the record or block
    int firstBit = 0;        // first bit in that byte (fields of 8 bits or fewer)
    int bitCount = 8;        // width; multiples of 8 start at `offset`, little-endian
    FieldCodec codec = FieldCodec::Unsigned;
    std::vector<FieldValueText> texts;   // item texts of the stored values; empty: a number
    int64_t minValue = 0;    // typed limits; maxValue < minValue: the whole range of the bits
    int64_t maxValue = -1;
    std::string refersTo;    // Reference: the list it points into ("channels", "contacts")
    // A field shown in a form of its own (versions, time stamps): the text of
    // the bytes from `offset`. Null: the codec decides.
    std::string (*show)(const uint8_t* field) = nullptr;
    // A field whose text the codecs cannot read (serial number, privacy key,
    // DTMF digits): stores a text into the bytes from `offset` the way its
    // editor does, returning "" or why not. With `store` set, the text of the
    // codeplug as text is `show` (or the codec's when null), and a text equal
    // to the stored one leaves the bytes as they are.
    std::string (*store)(uint8_t* field, const std::string& text) = nullptr;
    // Values coded as bit patterns (DCDM switch, privacy): GetField gives the
    // value of the first matching pattern, or -1 - bits when none matches;
    // SetField writes the value's pattern, or the pattern of 0 for a value
    // without one.
    std::vector<FieldPattern> patterns;
    // Stored values the editor shows as another value (a tone code 0x0000 as
    // no tone); the text export writes the stored value.
    std::vector<std::pair<int64_t, int64_t>> shownAs;
    // ReferenceList: slots in the record, and slots in the extension record.
    int count = 0;
    int extensionOffset = 0;
    int extensionCount = 0;

    int ByteCount() const { return (firstBit + bitCount + 7) / 8; }
    int64_t Highest() const;                 // largest value the bits hold
    int64_t Lowest() const { return maxValue < minValue ? 0 : minValue; }
    int64_t Limit() const { return maxValue < minValue ? Highest() : maxValue; }
    // The value the editor shows for a stored value.
    int64_t Shown(int64_t value) const;
};

struct FieldTable {
    std::string name;        // "channel", "zone", "general settings"
    int size = 0;            // bytes of one record or of the block
    std::vector<FieldDesc> fields;
    // Fields that join bits of the fields above into one control's value (a
    // channel's privacy selector over privacy type and key). Editors bind
    // them; the text, the comparison and the check read the fields above.
    std::vector<FieldDesc> combined{};   // braces: tables written without it leave it empty

    // A field or a combined field by name.
    const FieldDesc* Find(std::string_view fieldName) const;
};

// One entry of a table (the trailing members keep their defaults).
FieldDesc MakeField(std::string name, int offset, int firstBit, int bitCount, FieldCodec codec = FieldCodec::Unsigned,
                    std::vector<FieldValueText> texts = {});

// Numeric codecs (everything but Name and Bytes). Reads and writes only the
// field's own bits.
int64_t GetField(const uint8_t* base, const FieldDesc& f);
void SetField(uint8_t* base, const FieldDesc& f, int64_t value);

// The field's bits as stored, whatever its codec (CSV columns, raw values).
uint64_t GetFieldBits(const uint8_t* base, const FieldDesc& f);
void SetFieldBits(uint8_t* base, const FieldDesc& f, uint64_t bits);

// The value of a field over several records: all equal, or mixed.
struct MergedField {
    bool any = false;     // at least one record
    bool mixed = false;
    int64_t value = 0;    // valid when any && !mixed
    bool Single() const { return any && !mixed; }
};
// The shown values (FieldDesc::Shown) of the records merged, or the stored ones.
MergedField MergeField(const std::vector<const uint8_t*>& records, const FieldDesc& f, bool shown = true);

// Name fields, as UTF-8; with `numberAsDefault` >= 0 an empty name reads
// "no_name-N".
std::string GetFieldName(const uint8_t* base, const FieldDesc& f, int numberAsDefault = -1);
void SetFieldName(uint8_t* base, const FieldDesc& f, const std::string& utf8);
// Whether a record's name field holds a name: the in-use test of every list
// (its first unit is neither 0x0000 nor 0xFFFF).
bool RecordNamed(const uint8_t* record, const FieldDesc& nameField);

// The text of a stored value: its item text (trimmed), else nothing
// ("Unknown" is the caller's choice for values outside a closed list).
std::optional<std::string> FieldItemText(const FieldDesc& f, int64_t value);
// The stored value of an item text (compared trimmed).
std::optional<int64_t> FieldItemValue(const FieldDesc& f, std::string_view text);

// The shown text of a field: `show` when set, else by codec (item text or
// number, name, frequency with '.', tone, hex bytes).
std::string FieldText(const uint8_t* base, const FieldDesc& f);

// ReferenceList: how many slots the field has, with or without the extension
// record; all of them, valid or not, and writing them back (`extension` may be
// null, then only the record's slots count).
int ReferenceSlotCount(const FieldDesc& f, bool withExtension);
std::vector<uint16_t> GetReferenceSlots(const uint8_t* record, const uint8_t* extension, const FieldDesc& f);
void SetReferenceSlots(uint8_t* record, uint8_t* extension, const FieldDesc& f, const std::vector<uint16_t>& slots);
// Whether any slot holds `number` (reads in place).
bool ReferenceSlotsHold(const uint8_t* record, const uint8_t* extension, const FieldDesc& f, int number);

// Convenience for the tables: item texts numbered from `first`.
std::vector<FieldValueText> NumberedTexts(std::initializer_list<const char*> texts, int64_t first = 0);
// Convenience for the tables: a name field of `units` UTF-16 units, and a
// reference (1-based record number) into the list `refersTo`.
FieldDesc NameFieldDesc(int offset, int units);
FieldDesc ReferenceFieldDesc(const std::string& name, int offset, int bitCount, const std::string& refersTo);
// A list of `count` 16-bit references from `offset`, and `extensionCount` more
// from `extensionOffset` of the extension record.
FieldDesc ReferenceListFieldDesc(const std::string& name, int offset, int count, const std::string& refersTo,
                                 int extensionOffset = 0, int extensionCount = 0);
