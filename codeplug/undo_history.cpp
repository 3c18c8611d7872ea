/*
 * Records edits of a byte image as steps that hold only the byte ranges that differ from a kept
 * copy, and moves back and forth through them with a position index. Record and RecordReplacement
 * diff the image against that copy and pass the step to Push, which drops the undone steps,
 * appends the new one and trims the oldest steps to the count and byte limits. Undo and Redo first
 * record any pending changes, then write one step's old or new bytes into both the image and the
 * copy, so the next diff starts from the restored state. Absorb writes derived bytes into the copy
 * and into every stored range.
 */
#include "undo_history.h"
#include <algorithm>
#include <cstring>

namespace {
// Differences closer than this are stored as one range: a range costs its
// bookkeeping, a few equal bytes cost less.
constexpr size_t kJoinGap = 16;
} // namespace

// This is an estimate of the memory a step holds, and it keeps the running total used by Trim.
// Shared document states are counted in full for each step that holds them.
size_t CUndoHistory::Step::Bytes() const {
    size_t n = sizeof(Step) + name.size() + place.list.size() + place.rows.size() * sizeof(int);
    for (const auto& r : ranges) n += sizeof(Range) + r.before.size() + r.after.size();
    if (documents)
        for (const auto& d : *documents) n += sizeof(d) + d.fileName.size() + d.snapshot.size() + d.image.size();
    return n;
}

void CUndoHistory::Reset(const std::vector<uint8_t>& image) {
    recorded = image;
    steps.clear();
    position = 0;
    bytes = 0;
    appliedPlace = {};
    appliedDocument = nullptr;
    Changed();
}

// Callers pass only an image of the copy's size. Ranges are joined across short equal stretches.
// With differences at bytes 10 and 20, the result is one range 10..21. With differences at 10 and
// 30, the 17th equal byte, at 27, ends the first range at 11.
CUndoHistory::Step CUndoHistory::Diff(const std::vector<uint8_t>& image) {
    Step step;
    const size_t n = image.size();
    const uint8_t* a = recorded.data();
    const uint8_t* b = image.data();
    size_t i = 0;
    while (i < n) {
        // Skip equal bytes a word at a time.
        while (i + 8 <= n && std::memcmp(a + i, b + i, 8) == 0) i += 8;
        while (i < n && a[i] == b[i]) ++i;
        if (i >= n) break;
        const size_t start = i;
        size_t end = i + 1, equalRun = 0;
        for (size_t j = end; j < n; ++j) {
            if (a[j] != b[j]) {
                end = j + 1;
                equalRun = 0;
            } else if (++equalRun > kJoinGap) {
                break;
            }
        }
        step.ranges.push_back({uint32_t(start), std::vector<uint8_t>(a + start, a + end),
                               std::vector<uint8_t>(b + start, b + end)});
        // The copy is updated range by range, so after the loop it equals the image and the next
        // Record sees only newer changes.
        std::memcpy(recorded.data() + start, b + start, end - start);
        i = end;
    }
    return step;
}

// Steps at or after position were undone. They are removed from the back, and their Bytes() are
// subtracted so the total stays the sum over the kept steps.
void CUndoHistory::Push(Step step) {
    while (steps.size() > position) {
        bytes -= steps.back().Bytes();
        steps.pop_back();
    }
    bytes += step.Bytes();
    steps.push_back(std::move(step));
    position = steps.size();
    // The applied document points into a step's shared states, which the pops above or Trim may
    // free.
    appliedDocument = nullptr;
    Trim();
    Changed();
}

bool CUndoHistory::Record(const std::vector<uint8_t>& image, const std::string& what, const t_edit_place& place) {
    if (image.size() != recorded.size()) {   // a different image altogether: no step can span it
        Reset(image);
        return false;
    }
    Step step = Diff(image);
    // An image that equals the copy adds no step.
    if (step.ranges.empty()) return false;
    step.name = what;
    step.place = place;
    Push(std::move(step));
    return true;
}

bool CUndoHistory::RecordReplacement(const std::vector<uint8_t>& image, const std::string& what,
                                     t_document_state before, t_document_state after) {
    Step step;
    // When the sizes differ, no byte range can span the change. Both sides keep the whole image,
    // and the step has no ranges.
    if (image.size() != recorded.size()) {
        before.wholeImage = after.wholeImage = true;
        before.image = std::move(recorded);
        after.image = image;
        recorded = image;
    } else {
        // With equal sizes the step is pushed even when no byte differs, because the document
        // state still changed.
        step = Diff(image);
    }
    step.name = what;
    step.documents = std::make_shared<const std::array<t_document_state, 2>>(
        std::array<t_document_state, 2>{std::move(before), std::move(after)});
    Push(std::move(step));
    return true;
}

void CUndoHistory::Absorb(const std::vector<uint8_t>& image, size_t offset, size_t length) {
    // A mismatched image or an offset past the end changes nothing. The end is clamped to the
    // image size.
    if (image.size() != recorded.size() || offset > image.size()) return;
    const size_t end = std::min(offset + length, image.size());
    std::copy(image.begin() + long(offset), image.begin() + long(end), recorded.begin() + long(offset));
    // Each stored range gets the new value on both sides for the bytes it shares with [offset,
    // end). A range at 98 of size 4 and offset 100, length 4 set bytes 100 and 101, so that step
    // no longer changes them.
    for (auto& step : steps)
        for (auto& r : step.ranges)
            for (size_t i = std::max<size_t>(offset, r.offset); i < std::min(end, r.offset + r.after.size()); ++i)
                r.before[i - r.offset] = r.after[i - r.offset] = image[i];
}

void CUndoHistory::Trim() {
    // Only done steps are dropped, and position falls with each one. When everything is undone
    // (position 0), nothing is trimmed even over the limits.
    while (!steps.empty() && (steps.size() > kMaxSteps || bytes > kMaxBytes) && position > 0) {
        bytes -= steps.front().Bytes();
        steps.pop_front();
        --position;
    }
}

std::string CUndoHistory::UndoName() const { return CanUndo() ? steps[position - 1].name : std::string(); }
std::string CUndoHistory::RedoName() const { return CanRedo() ? steps[position].name : std::string(); }

void CUndoHistory::Apply(std::vector<uint8_t>& image, const Step& step, bool forward) {
    appliedPlace = step.place;
    // Index 1 is the state after the step (redo) and index 0 the state before it (undo).
    appliedDocument = step.documents ? &(*step.documents)[forward ? 1 : 0] : nullptr;
    if (appliedDocument && appliedDocument->wholeImage) {
        image = recorded = appliedDocument->image;
        return;
    }
    for (const auto& r : step.ranges) {
        const auto& bytesToPut = forward ? r.after : r.before;
        if (r.offset + bytesToPut.size() > image.size()) continue;   // never outside the image
        std::memcpy(image.data() + r.offset, bytesToPut.data(), bytesToPut.size());
        // The copy is written too, so Record right after Undo or Redo finds no difference.
        std::memcpy(recorded.data() + r.offset, bytesToPut.data(), bytesToPut.size());
    }
}

bool CUndoHistory::Undo(std::vector<uint8_t>& image) {
    // Pending edits become their own step first, so this undo takes back exactly those edits. A
    // Record of an image of another size resets the history and leaves nothing to undo.
    Record(image, "edit");
    if (!CanUndo() || image.size() != recorded.size()) return false;
    --position;
    Apply(image, steps[position], false);
    Changed();
    return true;
}

bool CUndoHistory::Redo(std::vector<uint8_t>& image) {
    // Unrecorded changes made after an undo are a new step: they drop the redo steps.
    if (Record(image, "edit") || !CanRedo() || image.size() != recorded.size()) return false;
    Apply(image, steps[position], true);
    ++position;
    Changed();
    return true;
}
