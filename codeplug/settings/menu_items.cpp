/*
 * Describes the radio's menu block as a field table: an 8-bit hang time in byte 0, limited to 0 ..
 * kMaxHangTime, then one Disabled/Enabled bit per menu entry in bytes 1 to 4. The table is built
 * on the first call and shared after that. MenuHangTimeText gives the hang time's label text.
 */
#include "menu_items.h"

namespace {
// A one-bit field at `bit` of byte `offset`. Program radio and gps pass FieldCodec::Inverted, so
// their stored bit is read through that codec and not as a plain unsigned value.
FieldDesc Entry(const char* name, int offset, int bit, FieldCodec codec = FieldCodec::Unsigned) {
    return MakeField(name, offset, bit, 1, codec, {{0, "Disabled"}, {1, "Enabled"}});
}
} // namespace

const FieldTable& MenuItemsTable() {
    // A function-local static filled by the lambda on the first call. Its size is kBlockSize (16),
    // although the fields only use bytes 0 to 4.
    static const FieldTable table{"menu items", menu_items::kBlockSize, [] {
        FieldDesc hang = MakeField("menu hang time", 0, 0, 8);
        hang.minValue = 0;
        hang.maxValue = menu_items::kMaxHangTime;
        // Byte 3 bit 6 has no entry.
        return std::vector<FieldDesc>{
            hang,
            Entry("text message", 1, 0),
            Entry("call alert", 1, 1),
            Entry("edit contact", 1, 2),
            Entry("manual dial", 1, 3),
            Entry("radio check", 1, 4),
            Entry("remote monitor", 1, 5),
            Entry("radio enable", 1, 6),
            Entry("radio disable", 1, 7),
            Entry("program key", 2, 0),
            Entry("scan", 2, 1),
            Entry("edit scan list", 2, 2),
            Entry("missed calls log", 2, 3),
            Entry("answered calls log", 2, 4),
            Entry("outgoing calls log", 2, 5),
            Entry("talk around", 2, 6),
            Entry("tone or alert", 2, 7),
            Entry("power", 3, 0),
            Entry("backlight", 3, 1),
            Entry("intro screen", 3, 2),
            Entry("keypad lock", 3, 3),
            Entry("led indicator", 3, 4),
            Entry("squelch", 3, 5),
            Entry("vox", 3, 7),
            Entry("password and lock", 4, 0),
            Entry("display mode", 4, 1),
            Entry("program radio", 4, 2, FieldCodec::Inverted),
            Entry("gps", 4, 3, FieldCodec::Inverted),
        };
    }()};
    return table;
}

// The text for 0 is "Hang "; for 10 it is "10 secs ". Both end in a blank.
std::string MenuHangTimeText(int seconds) { return seconds == 0 ? "Hang " : std::to_string(seconds) + " secs "; }
