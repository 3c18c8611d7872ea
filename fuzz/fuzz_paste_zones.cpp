// Feeds arbitrary bytes, under the right format identifier, to the paste of
// zones or scan lists into a 256 KiB or an 832 KiB codeplug with a few
// channels, then deletes, inserts and moves records of the pasted kind and
// deletes a channel. The lists must stay contiguous, and after a zone paste
// every bank must hold only used channels followed by zeros.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "codeplug/channels/channel_list.h"
#include "codeplug/lists/clipboard_block.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/user_interface.h"
#include "codeplug/zones/zone_list.h"

namespace {
constexpr int kUsedChannels = 12;

struct Setup {
    CScriptedUserInterface ui{true};
    CCommon common{&ui};
    std::vector<uint8_t> pristine[2];
    Setup() {
        for (int i = 0; i < 2; ++i) {
            const int32_t model = i ? MODEL_UV390 : MODEL_MD390;
            const auto* tpl = common.TemplateForModel(model);
            common.SetCodeplug(i, model, "", int64_t(tpl->size()), tpl->data());
            c_codeplug& s = common.slotList[size_t(i)];
            for (int c = 0; c < s.views.channelCount; ++c)
                InitChannelAt(&s, c, c < kUsedChannels ? "Ch" + std::to_string(c + 1) : "");
            pristine[i] = s.image;
        }
    }
};

void CheckContiguous(const RecordListKind& kind, c_codeplug& slot) {
    const int capacity = kind.capacity(slot);
    for (int i = UsedCount(kind, slot); i < capacity; ++i)
        if (IsUsedAt(kind, slot, i)) __builtin_trap();
}

void CheckZoneMembers(c_codeplug& slot) {
    for (int z = 0; z < slot.views.zoneCount; ++z)
        for (int bank = 0; bank < ZoneBankCount(slot); ++bank) {
            bool ended = false;
            for (uint16_t m : ReadZoneBank(slot, z, bank)) {
                const bool used = m >= 1 && m <= kUsedChannels;
                if (ended && m != 0) __builtin_trap();
                if (!used) ended = true;
            }
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 2) return 0;
    const int which = data[0] & 1;
    const bool zones = data[0] & 2;
    c_codeplug& slot = setup.common.slotList[size_t(which)];
    std::memcpy(slot.image.data(), setup.pristine[which].data(), slot.image.size());
    setup.common.currentSlot = which;
    const RecordListKind& kind = zones ? ZoneListKind() : ScanListKind();

    std::vector<uint8_t> block(4);
    PutLE32(block.data(), ClipboardFormatId(kind.clipboardFormat));
    block.insert(block.end(), data + 2, data + size);
    int pasted = 0;
    const int first = PasteClipboardBlock(kind, slot, block.data(), block.size(), &setup.ui, &pasted);
    if (first >= 0 && (pasted < 1 || first + pasted > kind.capacity(slot))) __builtin_trap();
    CheckContiguous(kind, slot);
    if (zones && first >= 0) CheckZoneMembers(slot);

    // Whatever came in, the list operations stay inside their records.
    const int used = UsedCount(kind, slot);
    const int pick = data[1];
    if (pick & 1) DeleteRecord(kind, slot, pick % (used + 1) + 1, &setup.ui);
    if (pick & 2) InsertRecord(kind, slot, pick % (used + 1));
    if (pick & 4) MoveRecord(kind, slot, pick % (used + 1), (pick & 8) ? 3 : -3);
    if (pick & 16) DeleteChannel(slot, pick % kUsedChannels + 1, &setup.ui);
    if (pick & 32) InsertChannel(slot, pick % kUsedChannels);
    CheckContiguous(kind, slot);
    CheckContiguous(ChannelListKind(), slot);
    return 0;
}
