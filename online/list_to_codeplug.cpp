/*
 * Turns list users into private-call contacts and repeaters into pairs of channels inside a
 * codeplug's records. Contacts go in one at a time through an insert hook or AppendContact, each
 * after a lookup by DMR ID. Both adders stop taking entries once the records are full, report
 * counts through ImportTally, and record one undo step with NoteEdit when anything was added.
 */
#include "online/list_to_codeplug.h"
#include <cstring>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "online/list_text.h"

namespace {
const char* const kNoFrequencyReason = "were left out: their repeater has no transmit frequency";

// Returns the first unused channel record, or -1 when all are used. It scans afresh for each
// channel, so records filled earlier in the same call count as used.
int FirstFreeChannel(c_codeplug& slot) {
    for (int i = 0; i < slot.views.channelCount; ++i)
        if (!ChannelInUse(slot.views.channels[i].b)) return i;
    return -1;
}
} // namespace

tyt_code_plug_contact_entry ContactFromUser(const t_database_file_entry& user) {
    std::string first = TrimBlanks(EntryText(user.name));
    // Only the first word of the name is kept: "Abc Def" with call sign "XX1XX" makes "XX1XX Abc".
    // An empty name leaves the call sign followed by a blank.
    if (const size_t blank = first.find(' '); blank != std::string::npos) first = TrimBlanks(first.substr(0, blank));
    return MakeContact(uint32_t(user.dmrId), kPrivateCall, EntryText(user.callsign) + " " + first);
}

int UsedContactCount(c_codeplug& slot) {
    if (slot.Empty() || !slot.views.contacts) return 0;
    int n = 0;
    while (n < slot.views.contactCount && ContactInUse(slot.views.contacts[n].b)) ++n;
    return n;
}

int FindContactById(c_codeplug& slot, int32_t dmrId) {
    if (slot.Empty() || !slot.views.contacts) return -1;
    for (int i = 0; i < slot.views.contactCount; ++i) {
        const uint8_t* c = slot.views.contacts[i].b;
        if (ContactInUse(c) && int32_t(ContactDmrId(c)) == dmrId) return i;
    }
    return -1;
}

int AppendContact(c_codeplug& slot, const tyt_code_plug_contact_entry& record) {
    if (slot.Empty() || !slot.views.contacts) return -1;
    const int at = UsedContactCount(slot);
    if (at >= slot.views.contactCount) return -2;
    slot.views.contacts[at] = record;
    return at;
}

int AddUsersToContacts(c_codeplug& slot, const std::vector<const t_database_file_entry*>& users,
                       const InsertContactHook& insert, ImportTally* tally) {
    if (slot.Empty() || !slot.views.contacts) return 0;
    ImportTally ignored;
    ImportTally& count = tally ? *tally : ignored;
    int added = 0;
    for (size_t i = 0; i < users.size(); ++i) {
        const tyt_code_plug_contact_entry record = ContactFromUser(*users[i]);
        // -1 when no contact has this ID; AppendContact ignores the position.
        const int position = FindContactById(slot, users[i]->dmrId);
        const int at = insert ? insert(position, record) : AppendContact(slot, record);
        if (at < 0) {
            // The failing user and all users after it are left out: with 10 users and a failure at
            // i = 7, 3 are counted.
            count.LeaveOut(ListFullReason("contacts"), int(users.size() - i));
            break;
        }
        ++added;
        count.Take();
    }
    if (added) NoteEdit(slot, "add " + Counted(added, "contact"));
    return added;
}

RepeaterChannelsResult AddRepeatersToChannels(c_codeplug& slot, const std::vector<const t_repeater_database_file_entry*>& repeaters) {
    RepeaterChannelsResult r;
    if (slot.Empty() || !slot.views.channels || slot.views.channelCount <= 0) {
        r.noCodeplug = true;
        return r;
    }
    const int bandA = slot.image[mm::kBandA];
    for (const t_repeater_database_file_entry* e : repeaters) {
        // Frequencies are in hertz. A repeater below 1 Hz offers both of its channels to the tally
        // as left out.
        if (e->txFrequency < 1) {
            r.tally.LeaveOut(kNoFrequencyReason, 2);
            continue;
        }
        // rx is the repeater's transmit frequency and tx is that plus the offset: 439562500 Hz
        // with -7600000 gives 431962500 Hz. A negative sum is passed as 0.
        const uint64_t rx = uint64_t(e->txFrequency);
        const int64_t tx = int64_t(e->txFrequency) + e->offset;
        const std::string call = EntryText(e->callsign);
        for (int timeSlot = 1; timeSlot <= 2; ++timeSlot) {
            // Once the records are full, the scan is skipped and each further channel is tallied
            // as left out, one at a time.
            const int at = r.noSpace ? -1 : FirstFreeChannel(slot);
            if (at < 0) {
                r.noSpace = true;
                r.tally.LeaveOut(ListFullReason("channels"));
                continue;
            }
            MakeRepeaterChannel(slot.model, bandA, &slot.views.channels[at], call + (timeSlot == 1 ? " S1" : " S2"),
                                timeSlot, e->colourCode, rx, uint64_t(tx > 0 ? tx : 0));
            ++r.added;
            r.tally.Take();
        }
    }
    if (r.added) NoteEdit(slot, "add " + Counted(r.added, "channel"));
    return r;
}
