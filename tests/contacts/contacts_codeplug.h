#pragma once
#include <string>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"

// Slot `slot` (made current) gets a blank codeplug of `model` with `contacts`
// contacts C1..CN (DMR ID 1000 + number, group call), `groups` group lists
// G1..GN without members, `messages` text messages M1..MN and four analogue
// channels Ch1..Ch4. Returns false when the template cannot be installed.
inline bool FillContactsCodeplug(CCommon& common, int slot, int32_t model, int contacts, int groups, int messages) {
    const auto* tpl = common.TemplateForModel(model);
    if (!tpl || common.SetCodeplug(slot, model, "", int64_t(tpl->size()), tpl->data()) != 0) return false;
    c_codeplug& s = common.slotList[size_t(slot)];
    for (int i = 0; i < s.views.contactCount; ++i) {
        InitContactRecord(&s.views.contacts[i], i < contacts ? "C" + std::to_string(i + 1) : "");
        if (i < contacts) SetContactDmrId(s.views.contacts[i].b, uint32_t(1000 + i + 1));
    }
    for (int i = 0; i < s.views.groupListCount; ++i)
        InitGroupRecord(&s.views.groupLists[i], i < groups ? "G" + std::to_string(i + 1) : "");
    for (int i = 0; i < 50; ++i) SetTextMessage(&s, i, i < messages ? "M" + std::to_string(i + 1) : "");
    for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < 4 ? "Ch" + std::to_string(i + 1) : "");
    common.currentSlot = slot;
    s.history.Reset(s.image);
    return true;
}
