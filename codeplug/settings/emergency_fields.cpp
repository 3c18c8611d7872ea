/*
 * Builds the field tables for the digital emergency settings block and the emergency system
 * records, hands out system records of the loaded image, and turns system fields into list-cell
 * text and drop-down items. Both tables are built once, on first use, and then shared.
 * EmergencySystemField indexes the system table by EmergencyColumn, so the table's field order
 * must match that enum. The text and item functions pick their case by comparing the field's
 * address with these table entries, so callers must pass a reference taken from
 * EmergencySystemFields(), not a copy.
 */
#include "emergency_fields.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/references/reference_items.h"

// The tables list only the members each field needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
constexpr int kSettingsSize = 16;
constexpr int kSystemSize = 40;

// Stored values run from first to last in steps of step, and each is shown as value * shownFactor
// plus the unit. For example, Steps(5, 15, 1, 25, " ms") stores 5 .. 15 and shows 5 as "125 ms"
// and 15 as "375 ms".
std::vector<FieldValueText> Steps(int first, int last, int step, int shownFactor, const std::string& unit) {
    std::vector<FieldValueText> t;
    for (int v = first; v <= last; v += step) t.push_back({v, std::to_string(v * shownFactor) + unit});
    return t;
}

// Byte 0 holds three 1-bit switches (bits 0 to 2), and bytes 1 to 3 each hold a whole-byte value
// with its own range and list.
FieldTable MakeSettings() {
    return {"emergency settings", kSettingsSize, {
        {"radio disable decode", 0, 0, 1},
        {"remote monitor decode", 0, 1, 1},
        {"emergency remote monitor decode", 0, 2, 1},
        {"remote monitor duration", 1, 0, 8, FieldCodec::Unsigned, Steps(10, 120, 10, 1, " secs"), 10, 120},
        {"remote sync wakeup tx timeout", 2, 0, 8, FieldCodec::Unsigned, Steps(5, 15, 1, 25, " ms"), 5, 15},
        {"tx wakeup message limit", 3, 0, 8, FieldCodec::Unsigned, Steps(1, 4, 1, 1, ""), 1, 4},
    }};
}

FieldTable MakeEmergencySystem() {
    // Polite retries shows 0 .. 14 as numbers, and the value 15 as "Infinite".
    auto polite = Steps(0, 14, 1, 1, "");
    polite.push_back({15, "Infinite"});
    // The revert channel is a 16-bit reference at byte 36 into the "channels" table. It is built
    // apart from the list so that refersTo can be set.
    FieldDesc revert{"revert channel", 36, 0, 16, FieldCodec::Reference};
    revert.refersTo = "channels";
    // In editor column order.
    return {"emergency system", kSystemSize, {
        {"name", 0, 0, 256, FieldCodec::Name},
        {"alarm type", 32, 0, 2, FieldCodec::Unsigned, NumberedTexts({"Disabled", "Regular", "Silent", "Silent with Voice"})},
        {"alarm mode", 32, 4, 2, FieldCodec::Unsigned,
         NumberedTexts({"Emergency Alarm", "Emergency Alarm with Call", "Emergency Alarm with Voice to Follow"}), 0, 2},
        revert,
        {"impolite retries", 33, 0, 8, FieldCodec::Unsigned, Steps(1, 15, 1, 1, ""), 1, 15},
        {"polite retries", 34, 0, 8, FieldCodec::Unsigned, polite, 0, 15},
        {"hot mic duration", 35, 0, 8, FieldCodec::Unsigned, Steps(10, 120, 10, 1, " secs"), 10, 120},
    }};
}
} // namespace

const FieldTable& EmergencySettingsFields() {
    static const FieldTable t = MakeSettings();
    return t;
}

const FieldTable& EmergencySystemFields() {
    static const FieldTable t = MakeEmergencySystem();
    return t;
}

const FieldDesc& EmergencySystemField(EmergencyColumn column) {
    // No bounds check: the enum value is used directly as the index into the table's field vector.
    return EmergencySystemFields().fields[size_t(column)];
}

uint8_t* EmergencySettingsBlock(c_codeplug& slot) {
    // The settings block is the start of the emergencySystems view, with the systems after it. The
    // result is null when there is no image, or when that view is null.
    return slot.Empty() ? nullptr : slot.views.emergencySystems;
}

uint8_t* EmergencySystemRecord(c_codeplug& slot, int index) {
    // Returns null when there is no image, when the view is missing, or when index is outside 0 ..
    // kEmergencySystemCount-1.
    if (slot.Empty() || !slot.views.emergencySystems || index < 0 || index >= mm::kEmergencySystemCount) return nullptr;
    return slot.views.EmergencySystemRecords()[index].b;
}

std::string EmergencySystemText(c_codeplug& slot, int index, const FieldDesc& f) {
    const uint8_t* r = EmergencySystemRecord(slot, index);
    if (!r) return {};
    // The name holds 256 bits, which is 16 UTF-16 units. The 1-based system number is passed along
    // with it.
    if (f.codec == FieldCodec::Name) return ReadNameField(r + f.offset, f.bitCount / 16, index + 1);
    const int64_t v = GetField(r, f);
    // A stored value that gives no channel record reads as "None".
    if (&f == &EmergencySystemField(EmergencyColumn::RevertChannel)) {
        const uint8_t* channel = ChannelRecord(slot, int(v));
        return channel ? ChannelName(channel, int(v)) : "None";
    }
    // The 2-bit alarm mode can hold 3, which has no text, so it shows "Unknown".
    if (&f == &EmergencySystemField(EmergencyColumn::AlarmMode)) return FieldItemText(f, v).value_or("Unknown");
    // Every value above 14 shows as "infinite", not only 15.
    if (&f == &EmergencySystemField(EmergencyColumn::PoliteRetries) && v > 14) return "infinite";
    // The hot-mic value is shown as a number plus " secs", even when it is not one of the
    // 10-second steps.
    if (&f == &EmergencySystemField(EmergencyColumn::HotMicDuration)) return std::to_string(v) + " secs";
    // Dereferenced without a fallback. This relies on each value of the 2-bit alarm type having
    // one of the four texts.
    if (&f == &EmergencySystemField(EmergencyColumn::AlarmType)) return *FieldItemText(f, v);
    // The retry counts and any other field show the plain stored number.
    return std::to_string(v);
}

// The revert channel offers "None" followed by the digital channels only. Every other field offers
// the item texts of its table entry.
std::vector<FieldValueText> EmergencySystemItems(c_codeplug& slot, const FieldDesc& f) {
    if (&f == &EmergencySystemField(EmergencyColumn::RevertChannel))
        return ChannelItems(slot, "None", true, false,
                            [](const uint8_t* rec) { return ChannelMode(rec) == kChannelModeDigital; });
    return f.texts;
}
