#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "codeplug/io/import_tally.h"
#include "codeplug/lists/record_list.h"

struct c_codeplug;
class CUserInterface;

// The block of copied records: format identifier (4 bytes LE), record count
// (4 bytes LE), source model (1 byte), then the records in list order, each
// followed by its extension record when the source slot has extensions.
constexpr size_t kClipboardHeaderSize = 9;

// The fixed identifier of a format, the same in every running program.
uint32_t ClipboardFormatId(const std::string& formatName);

// The block for the selected record indices (sorted ascending first). Empty
// when the kind has no clipboard format, the slot no list or nothing is selected.
std::vector<uint8_t> BuildClipboardBlock(const RecordListKind& kind, c_codeplug& slot, std::vector<int> rows);

enum PasteResultCode {
    kPasteNoCodeplug = -1,
    kPasteIncorrectFormat = -4,
    kPasteNoFreeSpace = -5,
};

// Appends the block's records after the last used record, as many as fit.
// Returns the index of the first pasted record (and their number in
// *pasted), or a PasteResultCode after telling the user through `ui`. A
// foreign or truncated block changes nothing. `tally` (when given) counts the
// block's records: those pasted, those without a name, those with no room.
int PasteClipboardBlock(const RecordListKind& kind, c_codeplug& slot, const uint8_t* data, size_t size,
                        CUserInterface* ui, int* pasted = nullptr, ImportTally* tally = nullptr);
