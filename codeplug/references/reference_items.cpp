#include "codeplug/references/reference_items.h"
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"

const uint8_t* ChannelNameField(const c_codeplug& slot, int number) {
    const auto& v = slot.views;
    if (slot.Empty() || !v.channels || number < 1 || number > v.channelCount) return nullptr;
    return v.channels[number - 1].b + kChannelNameOffset;
}

const uint8_t* ContactNameField(const c_codeplug& slot, int number) {
    const auto& v = slot.views;
    if (slot.Empty() || !v.contacts || number < 1 || number > v.contactCount) return nullptr;
    return v.contacts[number - 1].b + kContactNameOffset;
}

namespace {
std::optional<std::string> NonEmptyName(const uint8_t* field) {
    if (!field) return std::nullopt;
    std::string name = ReadNameField(field, 16, -1);
    if (name.empty()) return std::nullopt;
    return name;
}
} // namespace

std::optional<std::string> NamedChannel(const c_codeplug& slot, int number) {
    return NonEmptyName(ChannelNameField(slot, number));
}

std::optional<std::string> NamedContact(const c_codeplug& slot, int number) {
    return NonEmptyName(ContactNameField(slot, number));
}

std::vector<FieldValueText> ChannelItems(const c_codeplug& slot, const std::string& first, bool usedOnly,
                                         bool numberAsDefault, const std::function<bool(const uint8_t*)>& offered) {
    std::vector<FieldValueText> items{{0, first}};
    const auto& v = slot.views;
    if (slot.Empty() || !v.channels) return items;
    for (int i = 0; i < v.channelCount; ++i) {
        const uint8_t* rec = v.channels[i].b;
        if (usedOnly && ReadNameField(rec + kChannelNameOffset, 16, -1).empty()) break;
        if (offered(rec)) items.push_back({i + 1, ReadNameField(rec + kChannelNameOffset, 16, numberAsDefault ? i + 1 : -1)});
    }
    return items;
}

std::vector<FieldValueText> ContactItems(const c_codeplug& slot, const std::string& first) {
    std::vector<FieldValueText> items{{0, first}};
    const auto& v = slot.views;
    if (slot.Empty() || !v.contacts) return items;
    for (int i = 0; i < v.contactCount; ++i) {
        std::string name = ReadNameField(v.contacts[i].b + kContactNameOffset, 16, -1);
        if (name.empty()) break;
        items.push_back({i + 1, std::move(name)});
    }
    return items;
}
