/*
 * Describes group lists to the shared record-list code and manages each list's contact member
 * slots. A channel refers to a group list by the byte at offset 12. Users are counted only among
 * digital channels, but renumbering rewrites the byte in every channel; on a Move, channels whose
 * name field is not in use are skipped. A list's members are its leading 16-bit slots that hold a
 * contact number from 1 to contactCount. CompactMembers restores that form by moving valid numbers
 * forward and zeroing the rest.
 */
#include "group_list_references.h"
#include <algorithm>
#include <vector>
#include "channel_references.h"
#include "codeplug.h"
#include "field_codecs.h"
#include "record_init.h"

namespace {

constexpr int kChannelGroupOffset = 12;

ReferenceHolder ChannelGroupHolder() {
    ReferenceHolder h;
    h.questionLabel = " channels ";
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (!slot.views.channels) return 0;
        for (int i = 0; i < slot.views.channelCount; ++i) {
            const uint8_t* ch = slot.views.channels[i].b;
            n += (ChannelMode(ch) == kChannelModeDigital && ch[kChannelGroupOffset] == number) ? 1 : 0;
        }
        return n;
    };
    // An analogue channel naming the deleted list is cleared as well rather
    // than left pointing at the list that takes its place.
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.channels) return;
        for (int i = 0; i < slot.views.channelCount; ++i) {
            uint8_t* ch = slot.views.channels[i].b;
            // On a Move, unused channels are skipped so their bytes are left as they are. Other
            // change types rewrite every channel.
            if (change.type == ListChange::Move && !IsRecordUsed(ch + kChannelNameOffset)) continue;
            RenumberField8(ch + kChannelGroupOffset, change, 0);
        }
    };
    return h;
}

RecordListKind MakeGroupListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_group_entry";
    k.mimeType = "application/x-quillmere-group-lists";
    k.recordSize = sizeof(tyt_code_plug_group_entry);
    k.nameOffset = 0;
    k.nameUnits = 16;
    // Hands out the first record's bytes, or null with a capacity of 0 when the group list view is
    // absent.
    k.records = [](c_codeplug& slot) { return slot.views.groupLists ? slot.views.groupLists[0].b : nullptr; };
    k.capacity = [](const c_codeplug& slot) { return slot.views.groupLists ? int(slot.views.groupListCount) : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) {
        InitGroupRecord(&slot.views.groupLists[index], name);
    };
    k.newRecordName = "New group";
    k.firstRecordName = "Group 1";
    k.deleteQuestion = "Delete the group ? ";
    k.noStopsWholeDeletion = false;
    k.references = {ChannelGroupHolder()};
    return k;
}

// Does no bounds check; callers pass a list index already accepted by ValidList.
uint8_t* Slots(c_codeplug& slot, int list) { return slot.views.groupLists[list].b + kGroupMemberOffset; }

// `list` is a 0-based index. IsContactNumber takes 1-based contact numbers.
bool ValidList(c_codeplug& slot, int list) {
    return HasList(GroupListKind(), slot) && list >= 0 && list < slot.views.groupListCount;
}

bool IsContactNumber(c_codeplug& slot, int c) { return c >= 1 && c <= slot.views.contactCount; }

} // namespace

const RecordListKind& GroupListKind() {
    static const RecordListKind kind = MakeGroupListKind();
    return kind;
}

int InsertGroup(c_codeplug& slot, int position) { return InsertRecord(GroupListKind(), slot, position); }

// When group lists exist, a number below 1 gives -2 and a "no" answer gives -1. Every other result
// of DeleteRecord passes through.
int DeleteGroup(c_codeplug& slot, int number, CUserInterface* ask) {
    if (HasList(GroupListKind(), slot) && number < 1) return -2;
    const int rc = DeleteRecord(GroupListKind(), slot, number, ask);
    return rc == kListAnsweredNo ? -1 : rc;
}

int MoveGroup(c_codeplug& slot, int index, int places) { return MoveRecord(GroupListKind(), slot, index, places); }

// Counting stops at the first slot without a valid contact number, so members after a gap are not
// counted: slots 3, 7, 0, 5 give 2.
int GroupMemberCount(c_codeplug& slot, int list) {
    if (!ValidList(slot, list)) return 0;
    int n = 0;
    while (n < kGroupMemberSlots && IsContactNumber(slot, GetLE16(Slots(slot, list) + 2 * n))) ++n;
    return n;
}

// Returns the slot's raw content, which may be 0 or a number that is no contact.
uint16_t GroupMember(c_codeplug& slot, int list, int member) {
    if (!ValidList(slot, list) || member < 0 || member >= kGroupMemberSlots) return 0;
    return GetLE16(Slots(slot, list) + 2 * member);
}

// The new contact goes into the first slot without a valid contact. A duplicate is detected only
// among the slots before that one. Returns false when the contact is already there, when the slots
// are full, or when the list or contact is invalid.
bool AddGroupMember(c_codeplug& slot, int list, int contact) {
    if (!ValidList(slot, list) || !IsContactNumber(slot, contact)) return false;
    uint8_t* s = Slots(slot, list);
    for (int m = 0; m < kGroupMemberSlots; ++m) {
        const int c = GetLE16(s + 2 * m);
        if (c == contact) return false;
        if (!IsContactNumber(slot, c)) {
            PutLE16(s + 2 * m, uint16_t(contact));
            return true;
        }
    }
    return false;
}

void CompactMembers(c_codeplug& slot, int list) {
    if (!ValidList(slot, list)) return;
    uint8_t* s = Slots(slot, list);
    int write = 0;
    for (int m = 0; m < kGroupMemberSlots; ++m) {
        const uint16_t c = GetLE16(s + 2 * m);
        if (IsContactNumber(slot, c)) PutLE16(s + 2 * write++, c);
    }
    for (; write < kGroupMemberSlots; ++write) PutLE16(s + 2 * write, 0);
}

int MoveMember(c_codeplug& slot, int list, int member, int places) {
    if (!ValidList(slot, list) || member < 0 || member >= kGroupMemberSlots) return member;
    // A positive `places` moves toward the first slot: member 5 with places 2 goes to slot 3. The
    // target is clamped to the slot range, and all slots shift, including empty ones.
    const int target = std::clamp(member - places, 0, kGroupMemberSlots - 1);
    if (target == member) return member;
    uint8_t* s = Slots(slot, list);
    std::vector<uint16_t> v(kGroupMemberSlots);
    for (int m = 0; m < kGroupMemberSlots; ++m) v[size_t(m)] = GetLE16(s + 2 * m);
    const uint16_t moved = v[size_t(member)];
    v.erase(v.begin() + member);
    v.insert(v.begin() + target, moved);
    for (int m = 0; m < kGroupMemberSlots; ++m) PutLE16(s + 2 * m, v[size_t(m)]);
    return target;
}
