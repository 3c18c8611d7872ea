#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "codeplug/fields/field_table.h"

struct c_codeplug;

// The 128-byte button block at radio 0x2100 (view buttonSettings): side
// button functions, long-press duration, six one-touch-access entries and ten
// number-key quick contacts. Which bytes hold which button, and which
// functions a button offers, depend on the radio's button panel.
namespace buttons {
constexpr int kBlockSize = 128;
constexpr int kLongPressOffset = 17;
constexpr int kOneTouchOffset = 20;     // 6 entries of 4 bytes
constexpr int kOneTouchSize = 4;
constexpr int kOneTouchCount = 6;
constexpr int kQuickContactOffset = 44; // 10 contact numbers of 2 bytes
constexpr int kQuickContactSize = 2;
constexpr int kQuickContactCount = 10;

// The values of a one-touch entry's "mode", and of the "call type" of a digital entry.
enum OneTouchMode { ModeNone = 0, ModeDigital = 1, ModeAnalogue = 2 };
enum OneTouchCallType { CallTypeCall = 0, CallTypeTextMessage = 1 };
enum OneTouchColumn { ColNumber, ColMode, ColContact, ColCallType, ColItem, OneTouchColumnCount };
}

// One programmable button of a panel: its caption and its two bytes.
struct ButtonDesc {
    std::string label;         // "Upper Side Button", "P1 "
    std::string shortName;     // component names of its two lists
    std::string longName;
    int shortByte, longByte;
};

// The table's name of a button's short or long press field ("P1 short press").
std::string ButtonFieldName(const ButtonDesc& button, bool longPress);

// The panel of a model: 1 (MD380, MD390, TP660), 2 (UV380, UV390),
// 3 (MD9600), 4 (MD2017, DM-1701); 0 for none.
int ButtonPanelOfModel(int32_t model);
const std::vector<ButtonDesc>& PanelButtons(int panel);
// The functions a panel offers, in code order.
const std::vector<FieldValueText>& PanelFunctions(int panel);

// The block's fields as the radio of `model` uses them: its buttons (with the
// panel's functions), the long-press duration, the one-touch entries and the
// quick contacts.
const FieldTable& ButtonSettingsTable(int32_t model);
// One one-touch entry (4 bytes: "mode", "call type", "analogue", "item" -- the
// text message number -- and "contact") and one quick-contact key (2 bytes:
// "contact"); the block's table repeats them with "one touch N " and "key K "
// before the names.
const FieldTable& OneTouchEntryTable();
const FieldTable& QuickContactTable();
// A field of the one-touch entry's table by name; an unknown name is a fault
// of the program and aborts.
const FieldDesc& OneTouchField(std::string_view name);
// Typed reads of an entry's mode (buttons::OneTouchMode) and call type.
int64_t OneTouchEntryMode(const uint8_t* entry);
int64_t OneTouchEntryCallType(const uint8_t* entry);

// One-touch entry `entry` (0 .. 5) and quick-contact key `key` (0 .. 9) of
// the slot's button block, or null.
uint8_t* OneTouchEntry(c_codeplug& slot, int entry);
uint8_t* QuickContactEntry(c_codeplug& slot, int key);
// Resets entry `entry` (0 .. 5) to four zero bytes: no function.
void ClearOneTouchEntry(c_codeplug* slot, int entry);

// The texts of one-touch row `entry` (0 .. 5), OneTouchColumnCount cells, and
// of quick-contact row `key` (0 .. 9), two cells.
std::vector<std::string> OneTouchRowTexts(const c_codeplug& slot, int entry);
std::vector<std::string> QuickContactRowTexts(const c_codeplug& slot, int key);

// The drop-down offered by a table cell: its items, each carrying the value
// that choosing it stores, and the item to select. `offered` is false when
// the cell has no list.
struct CellChoices {
    bool offered = false;
    std::vector<FieldValueText> items;
    int current = -1;
};
CellChoices OneTouchCellChoices(const c_codeplug& slot, int entry, int column);
CellChoices QuickContactCellChoices(const c_codeplug& slot, int key);
// Store a chosen value (the item's value) into the cell's entry; returns true
// when something was written. A cell without a list (the message of a
// digital call) sets its item number to 1.
bool ApplyOneTouchChoice(c_codeplug& slot, int entry, int column, int64_t value);
bool ApplyQuickContactChoice(c_codeplug& slot, int key, int64_t value);
