// The channel list and the VFOs join the text export, import, comparison and check.
#include "codeplug/text_sections.h"
#include "codeplug/channels/channel_table.h"

namespace {
TextSectionRegistration reg(ChannelTextSection);
TextSectionRegistration vfos(VfoTextSection);
}
