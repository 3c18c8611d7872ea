#pragma once
#include <cstdint>
#include <vector>
#include "codeplug/lists/record_list.h"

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
// All 32 member slots of a list (empty without the list), and writing them back.
std::vector<uint16_t> ReadGroupMembers(c_codeplug& slot, int list);
void WriteGroupMembers(c_codeplug& slot, int list, const std::vector<uint16_t>& slots);
// Clears the slots at `positions`, then keeps only the slots holding a contact
// number (1 .. contactCapacity), in order, zeros after them.
void RemoveGroupMemberSlots(std::vector<uint16_t>& slots, const std::vector<int>& positions, int contactCapacity);
