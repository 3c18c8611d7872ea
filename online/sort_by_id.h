#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// The lists' quicksort by DMR ID: the middle entry is the pivot, swapped to
// the front; the partition leaves the pivot between the two parts. Which of
// several entries with one ID ends first is decided by this scheme, and
// RemoveRepeatedIds keeps that one. The smaller part recurses, so the stack
// stays shallow whatever the input.
template <class Entry>
void QuickSortById(std::vector<Entry>& a, int64_t lo, int64_t hi) {
    while (lo < hi) {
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
            QuickSortById(a, lo, i - 2);
            lo = i;
        } else {
            QuickSortById(a, i, hi);
            hi = i - 2;
        }
    }
}

// The same order, reached by sorting (ID, position) pairs and moving each
// entry once: large entries are not swapped around.
template <class Entry>
void SortById(std::vector<Entry>& list) {
    struct Key { int32_t dmrId; int32_t index; };
    std::vector<Key> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) keys[i] = {list[i].dmrId, int32_t(i)};
    QuickSortById(keys, 0, int64_t(keys.size()) - 1);
    std::vector<Entry> sorted;
    sorted.reserve(list.size());
    for (const Key& k : keys) sorted.push_back(list[size_t(k.index)]);
    list.swap(sorted);
}

// Drops every entry whose ID equals the one before it (the list is sorted).
template <class Entry>
void RemoveRepeatedIds(std::vector<Entry>& list) {
    auto end = std::unique(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.dmrId == b.dmrId; });
    list.erase(end, list.end());
}
