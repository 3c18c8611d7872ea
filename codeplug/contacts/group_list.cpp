/*
 * Describes the RX group lists to the generic record-list routines and reads and writes each
 * list's 32 member slots. The kind, built once, drives insert, delete and move. The member
 * functions check the list index and then go through the "members" reference field. A member is a
 * 1-based contact number, and 0 marks an empty slot.
 */
#include "codeplug/contacts/group_list.h"
#include <algorithm>
#include <vector>
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"

namespace {

RecordListKind MakeGroupListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_group_entry";
    k.mimeType = "application/x-quillmere-group-lists";
    k.recordSize = sizeof(tyt_code_plug_group_entry);
    const FieldDesc& name = *GroupListFieldTable().Find("name");
    k.nameOffset = name.offset;
    // The name field's width in bits divided by 16 gives the number of 16-bit units the name
    // holds.
    k.nameUnits = name.bitCount / 16;
    k.records = [](c_codeplug& slot) { return slot.views.groupLists ? slot.views.groupLists[0].b : nullptr; };
    k.capacity = [](const c_codeplug& slot) { return slot.views.groupLists ? int(slot.views.groupListCount) : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) {
        InitGroupRecord(&slot.views.groupLists[index], name);
    };
    k.newRecordName = "New group";
    k.firstRecordName = "Group 1";
    k.deleteQuestion = "Delete the group ? ";
    k.noStopsWholeDeletion = false;
    k.listName = "rx group lists";
    return k;
}

const FieldDesc& GroupMembersField() {
    // Looked up once; later calls reuse the same field description.
    static const FieldDesc& members = *GroupListFieldTable().Find("members");
    return members;
}

bool ValidList(c_codeplug& slot, int list) {
    // A list index is valid from 0 to groupListCount - 1, and only while the slot has group lists.
    return HasList(GroupListKind(), slot) && list >= 0 && list < slot.views.groupListCount;
}

bool IsContactNumber(c_codeplug& slot, int c) { return c >= 1 && c <= slot.views.contactCount; }

std::vector<uint16_t> ReadSlots(c_codeplug& slot, int list) {
    return GetReferenceSlots(slot.views.groupLists[list].b, nullptr, GroupMembersField());
}

} // namespace

const RecordListKind& GroupListKind() {
    static const RecordListKind kind = MakeGroupListKind();
    return kind;
}

int InsertGroup(c_codeplug& slot, int position) { return InsertRecord(GroupListKind(), slot, position); }

int DeleteGroup(c_codeplug& slot, int number, CUserInterface* ask) {
    if (HasList(GroupListKind(), slot) && number < 1) return -2;
    const int rc = DeleteRecord(GroupListKind(), slot, number, ask);
    // An answer of No is folded into -1, so a caller cannot tell it apart from a missing codeplug.
    return rc == kListAnsweredNo ? -1 : rc;
}

int MoveGroup(c_codeplug& slot, int index, int places) { return MoveRecord(GroupListKind(), slot, index, places); }

int GroupMemberCount(c_codeplug& slot, int list) {
    if (!ValidList(slot, list)) return 0;
    const std::vector<uint16_t> slots = ReadSlots(slot, list);
    int n = 0;
    while (n < kGroupMemberSlots && IsContactNumber(slot, slots[size_t(n)])) ++n;
    return n;
}

uint16_t GroupMember(c_codeplug& slot, int list, int member) {
    // An invalid list or member index reads as 0, the same as an empty slot.
    if (!ValidList(slot, list) || member < 0 || member >= kGroupMemberSlots) return 0;
    return ReadSlots(slot, list)[size_t(member)];
}

std::vector<uint16_t> ReadGroupMembers(c_codeplug& slot, int list) {
    return ValidList(slot, list) ? ReadSlots(slot, list) : std::vector<uint16_t>();
}

void WriteGroupMembers(c_codeplug& slot, int list, const std::vector<uint16_t>& slots) {
    // Anything but exactly 32 slots is ignored, and nothing is written.
    if (ValidList(slot, list) && slots.size() == size_t(kGroupMemberSlots))
        SetReferenceSlots(slot.views.groupLists[list].b, nullptr, GroupMembersField(), slots);
}

void RemoveGroupMemberSlots(std::vector<uint16_t>& slots, const std::vector<int>& positions, int contactCapacity) {
    // Positions outside the vector are skipped.
    for (int p : positions)
        if (p >= 0 && size_t(p) < slots.size()) slots[size_t(p)] = 0;
    const size_t n = slots.size();
    std::vector<uint16_t> packed;
    for (uint16_t c : slots)
        if (c >= 1 && c <= contactCapacity) packed.push_back(c);
    // The surviving numbers keep their order and are padded with zeros to the old length. For
    // example, {4, 9, 2, 12, 0...} with position 1 and capacity 10 becomes {4, 2, 0...}, because
    // 12 exceeds the capacity.
    packed.resize(n, 0);
    slots.swap(packed);
}
