/*
 * Describes the channel list to the generic record-list code as one RecordListKind, which is built
 * once on first use and then shared. Insert, delete and move pass that kind to InsertRecord,
 * DeleteRecord and MoveRecord.
 */
#include "codeplug/channels/channel_list.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"

namespace {

RecordListKind MakeChannelListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_channel_entry";
    k.mimeType = "application/x-quillmere-channels";
    k.recordSize = sizeof(tyt_code_plug_channel_entry);
    const FieldDesc& name = CommonChannelField("name");
    k.nameOffset = name.offset;
    // Each name character takes 16 bits, so the bit count over 16 gives the characters a name
    // holds. CommonChannelField guarantees that both layouts agree on this field.
    k.nameUnits = name.bitCount / 16;
    // The records are reached through the first channel's bytes. A slot without channels gives
    // null here and a capacity of 0 below.
    k.records = [](c_codeplug& slot) { return slot.views.channels ? slot.views.channels[0].b : nullptr; };
    k.capacity = [](const c_codeplug& slot) { return slot.views.channels ? int(slot.views.channelCount) : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) { InitChannelAt(&slot, index, name); };
    k.newRecordName = "New channel";
    k.firstRecordName = "Channel 1";
    k.deleteQuestion = "Delete the channel ? ";
    k.questionIcon = MsgIcon::Question;
    k.noStopsWholeDeletion = true;
    k.listName = "channels";
    return k;
}

} // namespace

const RecordListKind& ChannelListKind() {
    static const RecordListKind kind = MakeChannelListKind();
    return kind;
}

int InsertChannel(c_codeplug& slot, int position) { return InsertRecord(ChannelListKind(), slot, position); }

int DeleteChannel(c_codeplug& slot, int number, CUserInterface* ask) {
    return DeleteRecord(ChannelListKind(), slot, number, ask);
}

int MoveChannel(c_codeplug& slot, int index, int places) {
    return MoveRecord(ChannelListKind(), slot, index, places);
}
