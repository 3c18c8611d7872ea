/*
 * Copies selected records of a list into a byte block and pastes such a block back after the
 * list's used records. The block's 9-byte header starts with an FNV-1a hash of the kind's
 * clipboard format name, so a paste accepts only blocks of its own kind. The header's model byte
 * tells the paste whether each record is followed by an extension record. Pasting copies raw
 * bytes, calls the kind's afterPaste hook and reports each record's outcome into an ImportTally.
 */
#include "codeplug/lists/clipboard_block.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/radio_model.h"
#include "codeplug/records.h"

uint32_t ClipboardFormatId(const std::string& formatName) {
    // FNV-1a over the format name: fixed for a name, independent of the process.
    uint32_t h = 2166136261u;
    for (unsigned char c : formatName) { h ^= c; h *= 16777619u; }
    return h;
}

static uint8_t* Extensions(const RecordListKind& kind, c_codeplug& slot) {
    return (kind.extensionSize > 0 && kind.extensions) ? kind.extensions(slot) : nullptr;
}

std::vector<uint8_t> BuildClipboardBlock(const RecordListKind& kind, c_codeplug& slot, std::vector<int> rows) {
    if (kind.clipboardFormat.empty() || !HasList(kind, slot) || rows.empty()) return {};
    // Rows are sorted and deduplicated, so the block keeps list order and never holds a record
    // twice. Any row outside 0 .. capacity − 1 gives an empty block.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int capacity = kind.capacity(slot);
    if (rows.front() < 0 || rows.back() >= capacity) return {};
    uint8_t* ext = Extensions(kind, slot);
    // An entry carries the extension only when this slot has an extension array. With record size
    // R, extension size E and three rows, the block is 9 + 3 × (R + E) bytes.
    const size_t each = size_t(kind.recordSize) + (ext ? size_t(kind.extensionSize) : 0);
    std::vector<uint8_t> block(kClipboardHeaderSize + rows.size() * each);
    PutLE32(block.data(), ClipboardFormatId(kind.clipboardFormat));
    PutLE32(block.data() + 4, uint32_t(rows.size()));
    block[8] = uint8_t(slot.model);
    uint8_t* out = block.data() + kClipboardHeaderSize;
    for (int row : rows) {
        std::memcpy(out, RecordAt(kind, slot, row), size_t(kind.recordSize));
        out += kind.recordSize;
        if (ext) {
            std::memcpy(out, ext + size_t(row) * kind.extensionSize, size_t(kind.extensionSize));
            out += kind.extensionSize;
        }
    }
    return block;
}

int PasteClipboardBlock(const RecordListKind& kind, c_codeplug& slot, const uint8_t* data, size_t size,
                        CUserInterface* ui, int* pasted, ImportTally* tally) {
    if (pasted) *pasted = 0;
    ImportTally ignored;
    ImportTally& offered = tally ? *tally : ignored;
    if (kind.clipboardFormat.empty() || !HasList(kind, slot)) return kPasteNoCodeplug;
    auto fail = [&](int code, const char* text) {
        if (ui) ui->ShowMessage(text, MsgIcon::Error);
        return code;
    };
    if (!data || size < kClipboardHeaderSize || GetLE32(data) != ClipboardFormatId(kind.clipboardFormat))
        return fail(kPasteIncorrectFormat, "Error: incorrect clipboard format. ");
    // The count is held in 64 bits, so count × each cannot wrap before it is compared with the
    // bytes present.
    const uint64_t count = GetLE32(data + 4);
    // Whether the block's entries include extensions is read from the block's model byte, not from
    // this slot.
    const bool sourceHasExt = kind.extensionSize > 0 && Is832KModel(data[8]);
    const uint64_t each = uint64_t(kind.recordSize) + (sourceHasExt ? uint64_t(kind.extensionSize) : 0);
    // A block shorter than its count says is not ours (or was cut short).
    if (size - kClipboardHeaderSize < count * each) return fail(kPasteIncorrectFormat, "Error: incorrect clipboard format. ");

    const int capacity = kind.capacity(slot);
    const int used = UsedCount(kind, slot);
    // Only the free rows after the used ones are filled. With capacity 10, 8 used rows and 5 named
    // records in the block, 2 are pasted and the other 3 are tallied as finding the list full.
    const int n = int(std::min<uint64_t>(count, uint64_t(capacity - used)));
    if (n <= 0) {
        offered.LeaveOut(ListFullReason(kind.listName), int(std::min<uint64_t>(count, INT32_MAX)));
        return fail(kPasteNoFreeSpace, "Error: no free space. ");
    }

    uint8_t* ext = Extensions(kind, slot);
    const uint8_t* in = data + kClipboardHeaderSize;
    int done = 0;
    uint64_t i = 0;
    // `i` counts the entries read and `done` the records written; a skipped nameless entry takes
    // no row.
    for (; i < count && done < n; ++i, in += each) {
        // A record without a name would leave a gap in the list: it is skipped.
        if (!IsRecordUsed(in + kind.nameOffset)) {
            offered.LeaveOut("had no name");
            continue;
        }
        std::memcpy(RecordAt(kind, slot, used + done), in, size_t(kind.recordSize));
        if (ext) {
            uint8_t* e = ext + size_t(used + done) * kind.extensionSize;
            // When the source had no extensions, the target's extension record is zeroed.
            if (sourceHasExt) std::memcpy(e, in + kind.recordSize, size_t(kind.extensionSize));
            else std::memset(e, 0, size_t(kind.extensionSize));
        }
        ++done;
        offered.Take();
    }
    // What is left of the block found the list full.
    offered.LeaveOut(ListFullReason(kind.listName), int(std::min<uint64_t>(count - i, INT32_MAX)));
    // Reached when every entry read was nameless, so nothing was written.
    if (done == 0) return fail(kPasteIncorrectFormat, "Error: incorrect clipboard format. ");
    if (kind.afterPaste) kind.afterPaste(slot);
    if (pasted) *pasted = done;
    return used;
}
