// list FILE channels: number and name of every used channel.
#include "list_registry.h"
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/channels/channel_table.h"

namespace {
// Prints a 1-based number and the name of each used channel. It expects the channel table for
// slot.model to have a "name" field.
void ListChannels(c_codeplug& slot, std::ostream& out) {
    const RecordListKind& kind = ChannelListKind();
    const FieldDesc& name = *ChannelFieldTable(slot.model).Find("name");
    const int used = UsedCount(kind, slot);
    for (int i = 0; i < used; ++i) out << i + 1 << '\t' << GetFieldName(RecordAt(kind, slot, i), name) << '\n';
}

// Makes "list FILE channels" available.
ListerRegistration reg("channels", ListChannels);
} // namespace
