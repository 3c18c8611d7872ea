#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "codeplug/fields/field_table.h"

struct c_codeplug;

// The names behind referenced records, as the editors show references and
// offer them in their drop-down lists. Each item carries the record number
// (1-based) a reference stores; a first item of value 0 stands for none.

// Channel or contact `number` (1-based), or null when the number is outside
// 1 .. count or the slot has no such list.
const uint8_t* ChannelRecord(const c_codeplug& slot, int number);
const uint8_t* ContactRecord(const c_codeplug& slot, int number);

// Name of channel `number` when it is in range and its name is not empty.
std::optional<std::string> NamedChannel(const c_codeplug& slot, int number);
std::optional<std::string> NamedContact(const c_codeplug& slot, int number);

// Drop-down items: `first` (value 0), then one item per channel for which
// `offered(record)` holds, named with the channel number as default when
// `numberAsDefault` is set. `usedOnly` stops at the first channel whose name
// reads empty.
std::vector<FieldValueText> ChannelItems(const c_codeplug& slot, const std::string& first, bool usedOnly,
                                         bool numberAsDefault, const std::function<bool(const uint8_t*)>& offered);
// "None"-style first item, then every contact before the first unnamed one.
std::vector<FieldValueText> ContactItems(const c_codeplug& slot, const std::string& first);

// The items of a reference into the list `list` (a field's `refersTo`):
// `none` first, then the records in use by name -- up to the first record not
// in use, or with `skipUnused` past every such record, each name with its
// number as the default -- out of the first `limit` records (-1: all). The
// GPS systems have no names: their items are their numbers ("1 " .. "16 ")
// whatever the slot holds (ReferenceItemsFixed).
std::vector<FieldValueText> ReferenceItems(c_codeplug& slot, std::string_view list, const std::string& none,
                                           bool skipUnused, int limit = -1);
bool ReferenceItemsFixed(std::string_view list);
