#pragma once
#include <string>
#include "codeplug/fields/field_table.h"

// The radio's own menu: which entries it offers and how long it stays open
// (five bytes at radio 0x20F0, image 0x2315, the same for every model).
namespace menu_items {
constexpr size_t kBlockOffset = 0x2315;
constexpr int kBlockSize = 16;
constexpr int kMaxHangTime = 30;
}

const FieldTable& MenuItemsTable();

// The label beside the hang-time track bar: "10 secs ", or "Hang " for 0.
std::string MenuHangTimeText(int seconds);
