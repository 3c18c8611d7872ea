#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where an edit was made, so that undoing it can show that place again: the
// editor's list ("channels", "zones", "vfo", ...) and the rows it had selected.
struct t_edit_place {
    std::string list;
    std::vector<int> rows;
};

// What a step that replaced the whole document (a read from the radio) puts
// back besides the image bytes.
struct t_document_state {
    int32_t model = 0;
    std::string fileName;
    std::vector<uint8_t> snapshot;
    // A read into an empty slot or over a codeplug of the other size: no byte
    // ranges can span it, so the step keeps the whole image of each side.
    bool wholeImage = false;
    std::vector<uint8_t> image{};
};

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
    bool Record(const std::vector<uint8_t>& image, const std::string& what, const t_edit_place& place = {});
    // The same for a change that also replaced the document's model, file
    // name and snapshot (`before` is what undo restores, `after` what redo does).
    bool RecordReplacement(const std::vector<uint8_t>& image, const std::string& what, t_document_state before,
                           t_document_state after);

    // Bytes the program derives from the rest (the file's checksum, written
    // by every save) take `image`'s value everywhere in the history, so no
    // undo or redo ever brings an old value back.
    void Absorb(const std::vector<uint8_t>& image, size_t offset, size_t length);

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // Names of the step that Undo and Redo would apply ("" when none).
    std::string UndoName() const;
    std::string RedoName() const;

    // Changes not yet recorded are recorded first (as "edit"), then the last
    // step is taken back. Returns false when there is nothing to undo.
    bool Undo(std::vector<uint8_t>& image);
    bool Redo(std::vector<uint8_t>& image);
    // After Undo or Redo: the place of the step just applied, and the document
    // state it put back (null when the step changed only image bytes).
    const t_edit_place& AppliedPlace() const { return appliedPlace; }
    const t_document_state* AppliedDocument() const { return appliedDocument; }

    // Called after every change of the history (a step recorded, undone or
    // redone, the history reset): the main window keeps its commands current.
    std::function<void()> onChange;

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
        t_edit_place place;
        std::shared_ptr<const std::array<t_document_state, 2>> documents;   // before, after; null for most steps
        size_t Bytes() const;
    };

    // Diffs the image against the recorded copy; an empty step when nothing changed.
    Step Diff(const std::vector<uint8_t>& image);
    void Push(Step step);
    void Apply(std::vector<uint8_t>& image, const Step& step, bool forward);
    void Trim();
    void Changed() const {
        if (onChange) onChange();
    }

    std::vector<uint8_t> recorded;   // the image as of the last step
    std::deque<Step> steps;
    size_t position = 0;             // steps before it are done, from it on undone
    size_t bytes = 0;
    t_edit_place appliedPlace;
    const t_document_state* appliedDocument = nullptr;
};
