#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Channel member lists (a zone bank, a scan list's members): a fixed number of
// 16-bit slots. A slot is valid when it holds a channel number 1 ..
// channelCapacity; the members are the valid slots from slot 0 up to the
// first slot that is not valid. Editing keeps a list packed.

int MemberCount(const std::vector<uint16_t>& slots, int channelCapacity);
// The members alone.
std::vector<uint16_t> Members(const std::vector<uint16_t>& slots, int channelCapacity);
// Walks the slots from 0: stops at `channel` (already a member) and writes it
// into the first slot that is not valid. Returns whether it was written.
bool AddMember(std::vector<uint16_t>& slots, int channel, int channelCapacity);
// Writes 0 into the slots at `positions`, then packs the list: every valid
// slot, in order, moves to the front (also one after a gap) and the slots
// after them become 0.
void RemoveMembersAt(std::vector<uint16_t>& slots, const std::vector<int>& positions, int channelCapacity);
// Moves the members at `positions` (sorted) by `places` (> 0 towards slot 0)
// as one block, never past the first or the last member; updates `positions`.
// Returns the distance moved.
int MoveMembers(std::vector<uint16_t>& slots, int channelCapacity, std::vector<int>& positions, int places);
// Clears the first slot that is not a used channel and every slot after it.
// `used(c)` tells whether channel c (1-based, 1 .. channelCapacity) is in use.
template <typename UsedFn>
bool DropMembersFromFirstUnused(std::vector<uint16_t>& memberSlots, int channelCapacity, UsedFn used) {
    size_t i = 0;
    while (i < memberSlots.size() && memberSlots[i] >= 1 && memberSlots[i] <= channelCapacity &&
           used(int(memberSlots[i])))
        ++i;
    bool changed = false;
    for (; i < memberSlots.size(); ++i)
        if (memberSlots[i] != 0) { memberSlots[i] = 0; changed = true; }
    return changed;
}
