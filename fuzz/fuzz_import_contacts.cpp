// Feeds arbitrary bytes to the contact file import: bit 0 of the first byte
// picks the model layout, bit 1 the text or CSV format, bit 2 puts a valid
// text head in front so the blocks themselves are reached. Afterwards the
// contact list must never be overfilled and must still be contiguous.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/user_interface.h"
#include "codeplug/contacts/contact_files.h"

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
            c_codeplug& s = common.slotList[size_t(i)];
            // Nearly full, so the end of the table is reached.
            for (int c = 0; c < s.views.contactCount; ++c) {
                InitContactRecord(&s.views.contacts[c], c < s.views.contactCount - 3 ? "C" : "");
                SetContactDmrId(s.views.contacts[c].b, uint32_t(c));
            }
            pristine[i] = s.image;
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
    const ContactFileFormat format = (data[0] & 2) ? ContactFileFormat::Csv : ContactFileFormat::Text;

    std::string text;
    if (data[0] & 4) text = "[CONTACTS]\r\ncount=1\r\n";
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);
    const int n = ImportContactsFromBuffer(setup.common, format, text.data(), text.size(), "fuzz");
    if (n < -4 || n > slot.views.contactCount) __builtin_trap();
    // Nothing outside the contact table changed.
    const size_t begin = size_t(slot.views.contacts[0].b - slot.image.data());
    const size_t end = begin + size_t(slot.views.contactCount) * 36;
    if (std::memcmp(slot.image.data(), setup.pristine[which].data(), begin) != 0 ||
        std::memcmp(slot.image.data() + end, setup.pristine[which].data() + end, slot.image.size() - end) != 0)
        __builtin_trap();

    int used = 0;
    while (used < slot.views.contactCount && IsRecordUsed(slot.views.contacts[used].b + 4)) ++used;
    for (int i = used; i < slot.views.contactCount; ++i)
        if (IsRecordUsed(slot.views.contacts[i].b + 4)) __builtin_trap();
    return 0;
}
