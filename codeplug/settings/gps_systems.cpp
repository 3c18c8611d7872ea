/*
 * Describes the 16-byte GPS system record as a three-field table (revert channel, report interval,
 * destination contact) and turns those fields into list text, drop-down items and stored values.
 * It also reads the feature-code byte that decides whether GPS is offered. Reads go through
 * Record, which returns null without an image or for an out-of-range system; Read turns that into
 * -1. SetGpsField and GpsFieldChoice pair up: SetGpsField stores an out-of-range choice as 0 for
 * system 0 and as the field's Highest value for the other systems, and GpsFieldChoice reads
 * Highest back as 0.
 */
#include "gps_systems.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/settings/gps_system_clear.h"
#include "codeplug/memory_map.h"
#include "codeplug/references/reference_items.h"

// The tables list only the members each field needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
constexpr int kFeatureCode = 3;          // basic information byte 3
constexpr int kMaxReportInterval = 240;  // n x 30 s

// 0 shows "Off", and n shows n * 30 seconds. For example, 240 shows "7200 secs".
std::vector<FieldValueText> IntervalTexts() {
    std::vector<FieldValueText> t{{0, "Off"}};
    for (int n = 1; n <= kMaxReportInterval; ++n) t.push_back({n, std::to_string(n * 30) + " secs"});
    return t;
}

FieldTable MakeTable() {
    // The revert channel is 16 bits at byte 0, the interval is byte 2, and the contact is 16 bits
    // at byte 4. The field accessors below depend on this order (indexes 0, 1 and 2).
    FieldTable t{"gps system", kGpsSystemRecordSize, {}};
    FieldDesc revert{"revert channel", 0, 0, 16, FieldCodec::Reference};
    revert.refersTo = "channels";
    FieldDesc interval{"report interval", 2, 0, 8, FieldCodec::Unsigned, IntervalTexts(), 0, kMaxReportInterval};
    FieldDesc contact{"destination contact", 4, 0, 16, FieldCodec::Reference};
    contact.refersTo = "contacts";
    t.fields = {revert, interval, contact};
    return t;
}

const uint8_t* Record(const c_codeplug& slot, int system) {
    if (slot.Empty() || !slot.views.gpsSystems || system < 0 || system >= mm::kGpsSystemCount) return nullptr;
    return slot.views.gpsSystems[system].b;
}

int64_t Read(const c_codeplug& slot, int system, const FieldDesc& f) {
    const uint8_t* r = Record(slot, system);
    // -1 marks no record. The text functions pass it on as a channel or contact number.
    return r ? GetField(r, f) : -1;
}
} // namespace

const FieldTable& GpsSystemFields() {
    static const FieldTable table = MakeTable();
    return table;
}
const FieldDesc& GpsRevertChannelField() { return GpsSystemFields().fields[0]; }
const FieldDesc& GpsReportIntervalField() { return GpsSystemFields().fields[1]; }
const FieldDesc& GpsContactField() { return GpsSystemFields().fields[2]; }

int FeatureCode(const c_codeplug& slot) {
    // -1 without an image or without the basic-information view.
    return slot.Empty() || !slot.views.basicInfo ? -1 : slot.views.basicInfo[kFeatureCode];
}

bool GpsOffered(const c_codeplug& slot) {
    const int code = FeatureCode(slot);
    // Also false for code 0 and for -1.
    return code > 0 && code != 0x33;
}

std::string GpsRevertChannelText(const c_codeplug& slot, int system) {
    // Falls back to "Current Channel" whenever NamedChannel gives no name, including for -1.
    return NamedChannel(slot, int(Read(slot, system, GpsRevertChannelField()))).value_or("Current Channel");
}

std::string GpsReportIntervalText(const c_codeplug& slot, int system) {
    const FieldDesc& f = GpsReportIntervalField();
    const int64_t v = Read(slot, system, f);
    // Only 1 .. f.Limit() has item text. 0, -1 and larger values show "Off".
    return v >= 1 && v <= f.Limit() ? *FieldItemText(f, v) : "Off";
}

std::string GpsContactText(const c_codeplug& slot, int system) {
    return NamedContact(slot, int(Read(slot, system, GpsContactField()))).value_or("None");
}

std::vector<FieldValueText> GpsRevertChannelItems(const c_codeplug& slot) {
    return ChannelItems(slot, "Current Channel", true, false,
                        [](const uint8_t* rec) { return ChannelMode(rec) == kChannelModeDigital; });
}

std::vector<FieldValueText> GpsContactItems(const c_codeplug& slot) { return ContactItems(slot, "None"); }

void SetGpsField(c_codeplug& slot, int system, const FieldDesc& field, int64_t value) {
    // The const lookup is reused for its checks. The slot here is non-const, so the record is
    // written in place.
    uint8_t* r = const_cast<uint8_t*>(Record(slot, system));
    if (!r) return;
    int64_t high = field.Limit();
    // Channel and contact references are bounded by the image's own counts rather than by the
    // field's limit.
    if (&field == &GpsRevertChannelField()) high = slot.views.channelCount;
    if (&field == &GpsContactField()) high = slot.views.contactCount;
    const bool inRange = value >= 1 && value <= high;
    // Values 1 .. high are stored as they are. Any other value, such as 0 or one past the count,
    // is stored as 0 for system 0 and as field.Highest() for the other systems.
    SetField(r, field, inRange ? value : system == 0 ? 0 : field.Highest());
}

int64_t GpsFieldChoice(const c_codeplug& slot, int system, const FieldDesc& field) {
    const int64_t v = Read(slot, system, field);
    // A stored Highest value reads as choice 0, the same as a stored 0, so both stored forms of
    // "none" give one choice.
    return v == field.Highest() ? 0 : v;
}
