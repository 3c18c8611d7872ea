#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_table.h"

struct c_codeplug;

// The names behind channel and contact numbers, as the settings editors show
// references and offer them in their drop-down lists.

// The name field (16 units) of channel or contact `number` (1-based), or null
// when the number is outside 1 .. count or the slot has no such list.
const uint8_t* ChannelNameField(const c_codeplug& slot, int number);
const uint8_t* ContactNameField(const c_codeplug& slot, int number);

// Name of channel `number` when it is in range and its name is not empty.
std::optional<std::string> NamedChannel(const c_codeplug& slot, int number);
std::optional<std::string> NamedContact(const c_codeplug& slot, int number);

// Drop-down items: `first` (value 0), then one item per channel for which
// `offered(record)` holds, named by ReadNameField with the channel number as
// default when `numberAsDefault` is set. `usedOnly` stops at the first channel
// whose name reads empty.
std::vector<FieldValueText> ChannelItems(const c_codeplug& slot, const std::string& first, bool usedOnly,
                                         bool numberAsDefault, const std::function<bool(const uint8_t*)>& offered);
// "None"-style first item, then every contact before the first unnamed one.
std::vector<FieldValueText> ContactItems(const c_codeplug& slot, const std::string& first);
