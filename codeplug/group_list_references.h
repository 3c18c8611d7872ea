#pragma once
#include <cstdint>
#include "record_list.h"

struct c_codeplug;
class CUserInterface;

// The RX group lists as a record-list kind; channels refer to them by their
// 8-bit group list field.
const RecordListKind& GroupListKind();

constexpr int kGroupMemberOffset = 32;
constexpr int kGroupMemberSlots = 32;

// Returns the index used, -1 (no codeplug) or -2 (full).
int InsertGroup(c_codeplug& slot, int position);
// Returns 0, -1 (no codeplug, number above the capacity, or answered No) or -2 (number below 1).
int DeleteGroup(c_codeplug& slot, int number, CUserInterface* ask);
int MoveGroup(c_codeplug& slot, int index, int places);

// Member slots of group list `list`: the first 0 or invalid one ends the members.
int GroupMemberCount(c_codeplug& slot, int list);
uint16_t GroupMember(c_codeplug& slot, int list, int member);
// Adds contact `contact` after the members unless it is one already. Returns
// whether it was added (false also when all 32 slots are taken).
bool AddGroupMember(c_codeplug& slot, int list, int contact);
// Drops every slot that is 0 or no contact number, keeping the order; zeros fill the end.
void CompactMembers(c_codeplug& slot, int list);
// Moves the member in `member` by `places` (> 0 towards slot 0), clamped to the slots.
// Returns its new slot.
int MoveMember(c_codeplug& slot, int list, int member, int places);
