#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "codeplug_views.h"
#include "radio_model.h"
#include "undo_history.h"

class CUserInterface;

// One open codeplug.
struct c_codeplug {
    int32_t model = 0;                 // RadioModel; 0 for an empty slot
    std::string fileName;              // empty for a codeplug never saved
    std::vector<uint8_t> snapshot;     // image as last installed or saved
    std::vector<uint8_t> image;        // the working image, edited in place
    CodeplugViews views;               // rebuilt by every SetCodeplug
    CUndoHistory history;              // reset by every SetCodeplug

    bool Empty() const { return image.empty(); }
};

enum TemplateId { BLANK_MD390 = 0, BLANK_UV390, BLANK_MD9600, BLANK_MD2017, BLANK_DM1701, TEMPLATE_COUNT };

// Records the changes made to the slot's image since its last undo step as
// one step named `what` ("delete 3 channels"). Every operation that changes
// the image calls it once the change is complete; `place` (the editor's list
// and selected rows) lets undo show where the change was made.
inline bool NoteEdit(c_codeplug& slot, const std::string& what, const t_edit_place& place = {}) {
    return slot.history.Record(slot.image, what, place);
}

// Takes the slot's last step back (or does the next undone step again): the
// image bytes and, for a step that replaced the document, its model, file
// name and snapshot. Returns false when there is nothing to undo or redo;
// slot.history.AppliedPlace() then tells where the step was made.
bool UndoEdit(c_codeplug& slot);
bool RedoEdit(c_codeplug& slot);

// Builds the views of a slot for its model (clears them first). Views never
// reach outside the image: a layout that does not fit the image gets none.
void BuildViews(c_codeplug& slot);

// The program-wide store of the four slots.
class CCommon {
public:
    static constexpr int kSlotCount = 4;

    explicit CCommon(CUserInterface* ui = nullptr);

    char decimalSign = '.';
    std::string programDirectory;
    // Folder of the last channel or contact file chosen; their file dialogs
    // start there. Kept in the settings file.
    std::string csvFolder;
    // Folder of the last user or repeater list imported, the same way.
    std::string listFolder;
    std::array<std::vector<uint8_t>, TEMPLATE_COUNT> templates;
    int32_t currentSlot = 0;
    std::vector<c_codeplug> slotList;

    CUserInterface* ui;   // may be null: then every question is answered No

    c_codeplug* Slot(int index) { return index >= 0 && index < kSlotCount ? &slotList[index] : nullptr; }
    c_codeplug& Current() { return slotList[currentSlot]; }

    int SetCodeplug(int slot, int32_t model, const std::string& fileName, int64_t size, const uint8_t* data);
    // SetCodeplug as one undoable step named `what` when the slot holds an image
    // of the same size (a radio read over a loaded codeplug); otherwise the
    // slot's history starts afresh, as after any SetCodeplug.
    int ReplaceCodeplug(int slot, int32_t model, const std::string& fileName, int64_t size, const uint8_t* data,
                        const std::string& what);
    bool IsModified(int slot) const;
    void MarkSaved(int slot);
    bool HasPasswords(int slot) const;

    // Document operations (the main window calls them from its buttons).
    // ctrlAltHeld admits TP660 files; the GUI samples the keyboard for it.
    int LoadCodeplugFile(int slot, const std::string& fileName, bool messagesWanted, bool ctrlAltHeld = false);
    int SaveCodeplugFile(int slot, const std::string& fileName);
    // Returns true when a new codeplug was installed. chooseModel is asked for a
    // model when model < 1 and returns 0 when the chooser was cancelled.
    bool NewCodeplug(int32_t model, const std::function<int32_t()>& chooseModel = {});
    // Returns true when the current slot was closed.
    bool CloseCodeplug();

    // The template for a model, or null.
    const std::vector<uint8_t>* TemplateForModel(int32_t model) const;

private:
    bool Ask(const std::string& text, bool warningIcon = false);
    void Message(const std::string& text);
};

// What a slot holds, in words: "MD390, my.rdt" (the file's name without its
// folder), "MD-UV390, not saved yet", or "empty".
std::string SlotSummary(const c_codeplug& slot);

int ValidateCodeplugFile(const uint8_t* data, int64_t size);
// Writes the slot's image through WriteFileSafely. Returns the bytes written,
// or -1 .. -5 (-4: the file cannot be created or is refused, -5: writing
// failed); `error` then says why.
int64_t WriteCodeplugFile(c_codeplug* slot, const std::string& fileName, std::string* error = nullptr);
// Re-encodes every name and wipes each list after its first unnamed record.
void NormaliseNames(c_codeplug& slot);

// The DFU suffix CRC: reflected CRC-32 (0xEDB88320), init 0xFFFFFFFF, no final xor.
uint32_t DfuCrc(const uint8_t* data, size_t size);

// Counts of the used records of a slot's lists (the first record with an
// empty name ends each list).
struct ListUsage {
    int channels = 0, zones = 0, scanLists = 0, contacts = 0, groupLists = 0, textMessages = 0, emergencySystems = 0;
};
ListUsage CountUsedRecords(const c_codeplug& slot);

