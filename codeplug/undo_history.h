#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The undo history of one slot. It keeps a copy of the image as of the last
// recorded step; recording compares the image with that copy and stores only
// the byte ranges that differ (old and new bytes), so every editor that writes
// into the image joins the history by naming its change once it is complete.
class CUndoHistory {
public:
    static constexpr size_t kMaxSteps = 1000;
    static constexpr size_t kMaxBytes = 64u << 20;

    // Forgets every step; `image` is the new starting point (load, new, close).
    void Reset(const std::vector<uint8_t>& image);

    // Records what changed since the last step as one step called `what`
    // ("delete 3 channels"). Returns false when nothing changed. A new step
    // drops the steps that were undone.
    bool Record(const std::vector<uint8_t>& image, const std::string& what);

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // Names of the step that Undo and Redo would apply ("" when none).
    std::string UndoName() const;
    std::string RedoName() const;

    // Changes not yet recorded are recorded first (as "edit"), then the last
    // step is taken back. Returns false when there is nothing to undo.
    bool Undo(std::vector<uint8_t>& image);
    bool Redo(std::vector<uint8_t>& image);

    size_t StepCount() const { return steps.size(); }
    size_t MemoryBytes() const { return bytes; }

private:
    struct Range {
        uint32_t offset;
        std::vector<uint8_t> before, after;
    };
    struct Step {
        std::string name;
        std::vector<Range> ranges;
        size_t Bytes() const;
    };

    void Apply(std::vector<uint8_t>& image, const Step& step, bool forward);
    void Trim();

    std::vector<uint8_t> recorded;   // the image as of the last step
    std::deque<Step> steps;
    size_t position = 0;             // steps before it are done, from it on undone
    size_t bytes = 0;
};
