// Feeds arbitrary bytes to the channel CSV import, or (bit 2 of the first
// byte) to the paste of a clipboard block. The first input byte also picks the
// model layout and whether the valid header line is put in front, so that the
// channel lines themselves are reached. Afterwards the channel list must still
// be contiguous: used records first, then blank ones.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "codeplug/channels/channel_list.h"
#include "codeplug/lists/clipboard_block.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"
#include "codeplug/user_interface.h"
#include "codeplug/channels/channel_csv.h"

namespace {
struct Setup {
    CScriptedUserInterface ui{true};
    CCommon common{&ui};
    std::vector<uint8_t> pristine[2];
    Setup() {
        for (int i = 0; i < 2; ++i) {
            const int32_t model = i ? MODEL_UV390 : MODEL_MD390;
            const auto* tpl = common.TemplateForModel(model);
            common.SetCodeplug(i, model, "", int64_t(tpl->size()), tpl->data());
            pristine[i] = common.slotList[size_t(i)].image;
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const int which = data[0] & 1;
    c_codeplug& slot = setup.common.slotList[size_t(which)];
    std::memcpy(slot.image.data(), setup.pristine[which].data(), slot.image.size());
    setup.common.currentSlot = which;

    if (data[0] & 4) {
        // A block under the channel format's identifier, the rest as given.
        std::vector<uint8_t> block(4);
        PutLE32(block.data(), ClipboardFormatId(ChannelListKind().clipboardFormat));
        block.insert(block.end(), data + 1, data + size);
        int pasted = 0;
        const int first = PasteClipboardBlock(ChannelListKind(), slot, block.data(), block.size(), &setup.ui, &pasted);
        if (first >= 0 && (pasted < 1 || first + pasted > slot.views.channelCount)) __builtin_trap();
    } else {
        std::string text;
        if (data[0] & 2) text = ChannelCsvHeader() + "\n";
        text.append(reinterpret_cast<const char*>(data + 1), size - 1);
        const int n = ImportChannelsFromBuffer(setup.common, text.data(), text.size());
        if (n < 0 || n > slot.views.channelCount) __builtin_trap();
    }

    int used = 0;
    while (used < slot.views.channelCount && ChannelInUse(slot.views.channels[used].b)) ++used;
    for (int i = used; i < slot.views.channelCount; ++i)
        if (ChannelInUse(slot.views.channels[i].b)) __builtin_trap();
    return 0;
}
