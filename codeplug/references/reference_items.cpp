/*
 * Turns reference numbers into the names and drop-down items the editors show. ChannelRecord and
 * ContactRecord map a 1-based number to a record, NamedChannel and NamedContact read the name from
 * it, and the item builders walk a list from its first record, pairing each name with its number.
 * ReferenceItems serves any list by name: GPS systems get numbered items, the others go through
 * their RecordListKind for capacity, use and name.
 */
#include "codeplug/references/reference_items.h"
#include <algorithm>
#include "codeplug/channels/channel_list.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/contacts/text_message_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/settings/emergency_system_list.h"
#include "codeplug/zones/scan_lists.h"

const uint8_t* ChannelRecord(const c_codeplug& slot, int number) {
    const auto& v = slot.views;
    // Number 1 is index 0; an empty slot, a missing view, or a number outside 1 .. channelCount
    // gives null, so a stored 0 yields null.
    if (slot.Empty() || !v.channels || number < 1 || number > v.channelCount) return nullptr;
    return v.channels[number - 1].b;
}

const uint8_t* ContactRecord(const c_codeplug& slot, int number) {
    const auto& v = slot.views;
    if (slot.Empty() || !v.contacts || number < 1 || number > v.contactCount) return nullptr;
    return v.contacts[number - 1].b;
}

namespace {
std::optional<std::string> NonEmpty(std::string name) {
    if (name.empty()) return std::nullopt;
    return name;
}

// The record lists a reference can point into, by the name the tables use.
const RecordListKind* ListKind(std::string_view list) {
    // Only these six kinds are searched; GPS systems are not among them, which is why
    // ReferenceItems tests ReferenceItemsFixed first.
    for (const RecordListKind* kind : {&ChannelListKind(), &ContactListKind(), &GroupListKind(), &ScanListKind(),
                                       &EmergencySystemListKind(), &TextMessageListKind()})
        if (kind->listName == list) return kind;
    return nullptr;
}
} // namespace

std::optional<std::string> NamedChannel(const c_codeplug& slot, int number) {
    const uint8_t* channel = ChannelRecord(slot, number);
    return channel ? NonEmpty(ChannelName(channel)) : std::nullopt;
}

std::optional<std::string> NamedContact(const c_codeplug& slot, int number) {
    const uint8_t* contact = ContactRecord(slot, number);
    return contact ? NonEmpty(GetFieldName(contact, ContactNameField())) : std::nullopt;
}

std::vector<FieldValueText> ChannelItems(const c_codeplug& slot, const std::string& first, bool usedOnly,
                                         bool numberAsDefault, const std::function<bool(const uint8_t*)>& offered) {
    std::vector<FieldValueText> items{{0, first}};
    const auto& v = slot.views;
    if (slot.Empty() || !v.channels) return items;
    for (int i = 0; i < v.channelCount; ++i) {
        const uint8_t* rec = v.channels[i].b;
        // With usedOnly the walk ends at the first unnamed channel, so later named channels are
        // not offered; without it unnamed channels are offered whenever offered() accepts them.
        if (usedOnly && ChannelName(rec).empty()) break;
        // The value stays i + 1 even when offered() skips earlier channels, so it matches the
        // stored channel number.
        if (offered(rec)) items.push_back({i + 1, ChannelName(rec, numberAsDefault ? i + 1 : -1)});
    }
    return items;
}

std::vector<FieldValueText> ContactItems(const c_codeplug& slot, const std::string& first) {
    std::vector<FieldValueText> items{{0, first}};
    const auto& v = slot.views;
    if (slot.Empty() || !v.contacts) return items;
    for (int i = 0; i < v.contactCount; ++i) {
        std::string name = GetFieldName(v.contacts[i].b, ContactNameField());
        if (name.empty()) break;
        items.push_back({i + 1, std::move(name)});
    }
    return items;
}

bool ReferenceItemsFixed(std::string_view list) { return list == "gps systems"; }

std::vector<FieldValueText> ReferenceItems(c_codeplug& slot, std::string_view list, const std::string& none,
                                           bool skipUnused, int limit) {
    std::vector<FieldValueText> items{{0, none}};
    if (ReferenceItemsFixed(list)) {
        for (int i = 1; i <= mm::kGpsSystemCount; ++i) items.push_back({i, std::to_string(i) + " "});
        return items;
    }
    const RecordListKind* kind = ListKind(list);
    if (!kind || !HasList(*kind, slot)) return items;
    // A negative limit takes the whole capacity; otherwise only the first limit records are looked
    // at.
    const int count = limit < 0 ? kind->capacity(slot) : std::min(kind->capacity(slot), limit);
    for (int i = 0; i < count; ++i) {
        // Records 1 and 3 in use with 2 unused give none, 1 when skipUnused is false, and none, 1,
        // 3 when it is true, item 3 keeping value 3.
        if (!IsUsedAt(*kind, slot, i)) {
            if (skipUnused) continue;
            break;
        }
        const uint8_t* name = RecordAt(*kind, slot, i) + kind->nameOffset;
        // The number i + 1 is passed as the default name only with skipUnused, -1 otherwise.
        items.push_back({i + 1, ReadNameField(name, kind->nameUnits, skipUnused ? i + 1 : -1)});
    }
    return items;
}
