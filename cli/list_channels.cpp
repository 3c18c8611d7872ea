// list FILE channels: number and name of every used channel.
#include "list_registry.h"
#include "codeplug/channel_references.h"
#include "codeplug/codeplug.h"
#include "codeplug/field_codecs.h"

namespace {
void ListChannels(c_codeplug& slot, std::ostream& out) {
    const RecordListKind& kind = ChannelListKind();
    const int used = UsedCount(kind, slot);
    for (int i = 0; i < used; ++i)
        out << i + 1 << '\t' << ReadNameField(RecordAt(kind, slot, i) + kind.nameOffset, kind.nameUnits, -1) << '\n';
}

ListerRegistration reg("channels", ListChannels);
} // namespace
