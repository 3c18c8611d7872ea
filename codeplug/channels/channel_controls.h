#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "codeplug/fields/field_table.h"

// How the channels and VFO editors show the fields of the channel table: one
// control per field, in the order of the panel, with its caption and the
// component name of its control. Where a field lives and what its values are
// called is the channel table's (or the VFO table's); a control whose field
// the model's layout lacks is hidden, and one no layout of an editor has is
// not made.
enum class ChannelControlKind {
    Frequency,   // a frequency entry
    Switch,      // off is the field's first item, on its last
    Track,       // a track bar over the field's items, with a label showing the item
    Selector,    // a drop-down of the field's items (tones: the tone list)
    Reference,   // a drop-down of "none" and the records of the list the field refers to
};

struct ChannelControl {
    std::string field;          // the field of the channel (or VFO) table
    ChannelControlKind kind = ChannelControlKind::Selector;
    std::string objectName;     // "ModeToggleSwitch"
    std::string caption;        // "Mode"; also names the undo step of an edit
    std::string labelName;      // Track: the label that shows the item ("TxPowerLabel")
    bool channelsOnly = false;  // the VFO editor has no such control (scan list, GPS)
    // Switch: a value that is neither off nor on, or differs between the
    // selected channels, shows no caption (mode, bandwidth).
    bool captionOnlyWhenKnown = false;
    // Switch: shown on unless every selected channel has it off.
    bool onWhenMixed = false;
    // Reference: the text of the first item, value 0.
    std::string noneItem = "None";
    // Reference: records are offered only up to the channel list's capacity.
    bool upToChannelCapacity = false;
    // Selector: the items offered depend on another field's stored value over
    // the selected channels (`otherField`); null: every item.
    std::string otherField;
    bool (*offered)(int64_t value, const MergedField& other) = nullptr;
};

// Every control of the panel, in its order: two per row, left then right.
const std::vector<ChannelControl>& ChannelControls();
