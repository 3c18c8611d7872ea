#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

// The lists' quicksort by DMR ID: the middle entry is the pivot, swapped to
// the front; the partition leaves the pivot between the two parts. Which of
// several entries with one ID ends first is decided by this scheme, and
// RemoveRepeatedIds keeps that one.
//
// Entries equal to the pivot all go to the right part, so a run of one ID
// splits off one entry per level: a list of many repeated IDs would take
// quadratic time. A range deeper than `depthLeft` levels is therefore
// finished by a heap sort over (ID, key index) instead, which is n log n
// whatever the input; for ordinary lists that bound is never reached and the
// order is exactly the quicksort's. The smaller part recurses and the larger
// one loops, so the stack stays shallow.
template <class Key>
void QuickSortById(std::vector<Key>& a, int64_t lo, int64_t hi, int depthLeft) {
    while (lo < hi) {
        if (depthLeft-- <= 0) {
            const auto before = [](const Key& x, const Key& y) {
                return x.dmrId != y.dmrId ? x.dmrId < y.dmrId : x.index < y.index;
            };
            std::make_heap(a.begin() + lo, a.begin() + hi + 1, before);
            std::sort_heap(a.begin() + lo, a.begin() + hi + 1, before);
            return;
        }
        const int64_t mid = lo + (hi - lo) / 2;
        std::swap(a[size_t(lo)], a[size_t(mid)]);
        const int32_t pivot = a[size_t(lo)].dmrId;
        int64_t i = lo + 1, j = hi;
        for (;;) {
            while (i <= j && a[size_t(i)].dmrId < pivot) ++i;
            while (i <= j && !(a[size_t(j)].dmrId < pivot)) --j;
            if (i < j) std::swap(a[size_t(i)], a[size_t(j)]);
            else break;
        }
        std::swap(a[size_t(lo)], a[size_t(i - 1)]);
        if (i - 2 - lo < hi - i) {
            QuickSortById(a, lo, i - 2, depthLeft);
            lo = i;
        } else {
            QuickSortById(a, i, hi, depthLeft);
            hi = i - 2;
        }
    }
}

// The recursion depth a list of n entries may reach before its deeper ranges
// are heap-sorted: 3·log2 n + 32. A list in random order reaches about
// 3·log2 n, a sorted one log2 n; a run of one ID reaches its own length.
inline int SortDepthBound(size_t n) { return 3 * int(std::bit_width(n)) + 32; }

// Key of one entry for the sort: its ID and its position in the list.
struct IdSortKey {
    int32_t dmrId;
    int32_t index;
};

// Sorts keys made from `list` (the order QuickSortById gives).
template <class Entry>
std::vector<IdSortKey> SortedIdKeys(const std::vector<Entry>& list) {
    std::vector<IdSortKey> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) keys[i] = {list[i].dmrId, int32_t(i)};
    QuickSortById(keys, 0, int64_t(keys.size()) - 1, SortDepthBound(keys.size()));
    return keys;
}

// The same order, reached by sorting (ID, position) pairs and then moving
// each entry once, in place, along the cycles of that order: large entries
// are not swapped around, and no second list is ever held.
template <class Entry>
void SortById(std::vector<Entry>& list) {
    std::vector<IdSortKey> keys = SortedIdKeys(list);
    for (size_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index < 0 || size_t(keys[start].index) == start) continue;
        Entry held = list[start];
        size_t at = start;
        for (;;) {
            const auto from = size_t(keys[at].index);
            keys[at].index = -1;   // placed
            if (from == start) {
                list[at] = held;
                break;
            }
            list[at] = list[from];
            at = from;
        }
    }
}

// Drops every entry whose ID equals the one before it (the list is sorted).
template <class Entry>
void RemoveRepeatedIds(std::vector<Entry>& list) {
    auto end = std::unique(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.dmrId == b.dmrId; });
    list.erase(end, list.end());
}
