// Feeds arbitrary text to the codeplug text import over every section. The
// first input byte picks the model layout and whether a valid start
// ("model: ...\nchannels:\n  - ", or the start of any other section) is put in
// front, so that the record fields are reached. A refused text must leave the
// image exactly as it was; an accepted one must leave the channel list
// contiguous and export again.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/channels/channel_list.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/text/all_text_sections.h"

namespace {
struct Setup {
    CCommon common;
    std::vector<uint8_t> pristine[2];
    TextSectionList sections = AllTextSections();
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

    std::string text;
    static const char* const kStarts[] = {"channels:\n  - ", "general settings:\n  ", "buttons:\n  ",
                                          "basic information:\n  ", "gps systems:\n  - ", "dtmf decode entries:\n  - ",
                                          "emergency systems:\n  - ", "vfo channels:\n  - ", "zones:\n  - ",
                                          "scan lists:\n  - ", "contacts:\n  - ", "rx group lists:\n  - ",
                                          "text messages:\n  - "};
    constexpr int kStartCount = int(sizeof kStarts / sizeof kStarts[0]);
    if (data[0] & 2)
        text = std::string("model: ") + (which ? "MD-UV390" : "MD390") + "\n" + kStarts[(data[0] >> 2) % kStartCount];
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto errors = ImportCodeplugText(setup.sections, text, slot);
    if (!errors.empty()) {
        if (std::memcmp(slot.image.data(), setup.pristine[which].data(), slot.image.size()) != 0) __builtin_trap();
        return 0;
    }
    int used = 0;
    const RecordListKind& channels = ChannelListKind();
    while (used < slot.views.channelCount && IsUsedAt(channels, slot, used)) ++used;
    for (int i = used; i < slot.views.channelCount; ++i)
        if (IsUsedAt(channels, slot, i)) __builtin_trap();
    if (ExportCodeplugText(setup.sections, slot).empty()) __builtin_trap();
    return 0;
}
