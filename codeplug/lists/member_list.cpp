/*
 * Edits the fixed slot arrays of channel member lists in place. MemberCount is the length of the
 * leading run of valid slots. The add, remove and move operations keep members packed at the
 * front, so that run holds every member. MoveMembers limits its distance with
 * SelectionMoveDistance, the same rule the record lists use.
 */
#include "codeplug/lists/member_list.h"
#include <algorithm>
#include <cstdlib>
#include "codeplug/lists/record_list.h"

int MemberCount(const std::vector<uint16_t>& slots, int channelCapacity) {
    int n = 0;
    while (n < int(slots.size()) && slots[size_t(n)] >= 1 && slots[size_t(n)] <= channelCapacity) ++n;
    return n;
}

std::vector<uint16_t> Members(const std::vector<uint16_t>& slots, int channelCapacity) {
    return std::vector<uint16_t>(slots.begin(), slots.begin() + MemberCount(slots, channelCapacity));
}

bool AddMember(std::vector<uint16_t>& slots, int channel, int channelCapacity) {
    if (channel < 1 || channel > channelCapacity) return false;
    // Duplicates are looked for only in the slots before the first invalid one, which is where the
    // new channel is written. A result of false also covers the case where no slot was free.
    for (auto& s : slots) {
        if (s == channel) return false;
        if (s >= 1 && s <= channelCapacity) continue;
        s = uint16_t(channel);
        return true;
    }
    return false;
}

void RemoveMembersAt(std::vector<uint16_t>& slots, const std::vector<int>& positions, int channelCapacity) {
    for (int p : positions)
        if (p >= 0 && p < int(slots.size())) slots[size_t(p)] = 0;
    // Packing keeps every valid slot, also one another program wrote after a gap.
    std::vector<uint16_t> kept;
    for (uint16_t s : slots)
        if (s >= 1 && s <= channelCapacity) kept.push_back(s);
    kept.resize(slots.size(), 0);
    slots.swap(kept);
}

int MoveMembers(std::vector<uint16_t>& slots, int channelCapacity, std::vector<int>& positions, int places) {
    const int count = MemberCount(slots, channelCapacity);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions.empty() || positions.front() < 0 || positions.back() >= count) return 0;
    const int d = SelectionMoveDistance(positions.front(), positions.back(), count, places);
    if (d == 0) return 0;
    // Each member is taken out and put back d places away; the members in
    // between shift by one, as records do in a list.
    auto moveOne = [&](int from, int to) {
        const uint16_t m = slots[size_t(from)];
        if (to < from) std::move_backward(slots.begin() + to, slots.begin() + from, slots.begin() + from + 1);
        else std::move(slots.begin() + from + 1, slots.begin() + to + 1, slots.begin() + from);
        slots[size_t(to)] = m;
    };
    // Moving towards slot 0 handles the top member first, and moving the other way the bottom
    // member first, so no selected member passes another. Slots 5 6 7 8 with positions 2 and 3
    // moved by 1 become 5 7 8 6, and the positions become 1 and 2.
    if (d > 0)
        for (int& p : positions) { moveOne(p, p - d); p -= d; }
    else
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) { moveOne(*it, *it - d); *it -= d; }
    return std::abs(d);
}
