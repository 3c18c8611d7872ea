/*
 * Describes the contact list to the generic record-list code: its record layout, how new records
 * are made, and the places elsewhere in the codeplug that store a contact number. Those places are
 * one-touch buttons, keypad quick contacts, RX group list members, channel contacts and GPS
 * destinations. Each place is a ReferenceHolder whose callbacks count the records naming a contact
 * number, drop those references, and renumber them after a ListChange. The kind is built once and
 * handed out by ContactListKind. InsertContact, DeleteContact and MoveContact forward to the
 * generic list operations with it.
 */
#include "contact_references.h"
#include <cstring>
#include "channel_references.h"
#include "codeplug.h"
#include "field_codecs.h"
#include "gps_system_clear.h"
#include "memory_map.h"
#include "one_touch_entry.h"
#include "record_init.h"

namespace {

// Byte offsets of the 16-bit little-endian contact number in a channel record and in a GPS system
// record.
constexpr int kChannelContactOffset = 6;
constexpr int kGpsContactOffset = 4;
// Group members start at byte 32: 32 two-byte slots, 64 bytes in all.
constexpr int kGroupMembersOffset = 32;
constexpr int kGroupMembers = 32;

// Null while the slot is empty, so every user below checks it before doing address arithmetic.
uint8_t* Buttons(c_codeplug& slot) { return slot.views.buttonSettings; }

// --- one-touch entries: a contact when the mode is digital -------------------

bool OneTouchHolds(const uint8_t* e, int number) {
    // An entry names a contact only in digital mode; its number is the 16-bit value at byte 2.
    return OneTouchMode(e) == kOneTouchModeDigital && GetLE16(e + 2) == number;
}

ReferenceHolder OneTouchHolder() {
    ReferenceHolder h;
    h.questionLabel = " side buttons ";
    // Counts entries, so two buttons calling the same contact count as 2.
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        for (int i = 0; i < kOneTouchEntryCount; ++i)
            if (const uint8_t* e = OneTouchEntry(slot, i)) n += OneTouchHolds(e, number) ? 1 : 0;
        return n;
    };
    // The whole entry is cleared, not just its number.
    h.dropUsers = [](c_codeplug& slot, int number) {
        for (int i = 0; i < kOneTouchEntryCount; ++i)
            if (const uint8_t* e = OneTouchEntry(slot, i); e && OneTouchHolds(e, number)) ClearOneTouchEntry(&slot, i);
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        // Insert and delete keep the contact number of every entry in step,
        // since a mode change brings it back into use; a move only touches
        // entries that call a contact.
        for (int i = 0; i < kOneTouchEntryCount; ++i) {
            uint8_t* e = OneTouchEntry(slot, i);
            // OneTouchEntry can return null, and such entries are skipped.
            if (!e || (change.type == ListChange::Move && OneTouchMode(e) != kOneTouchModeDigital)) continue;
            RenumberField16(e + 2, change, 0);
        }
    };
    return h;
}

// --- number-key quick contacts -------------------------------------------------

uint8_t* QuickContact(c_codeplug& slot, int key) { return Buttons(slot) + kQuickContactOffset + 2 * key; }

ReferenceHolder QuickContactHolder() {
    ReferenceHolder h;
    h.questionLabel = " key pad contacts ";
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        // Without this guard QuickContact would offset a null pointer.
        if (Buttons(slot))
            for (int k = 0; k < kQuickContactCount; ++k) n += GetLE16(QuickContact(slot, k)) == number ? 1 : 0;
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!Buttons(slot)) return;
        for (int k = 0; k < kQuickContactCount; ++k)
            if (GetLE16(QuickContact(slot, k)) == number) PutLE16(QuickContact(slot, k), 0);
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!Buttons(slot)) return;
        // Every key is renumbered for every kind of change, with no mode test.
        for (int k = 0; k < kQuickContactCount; ++k) RenumberField16(QuickContact(slot, k), change, 0);
    };
    return h;
}

// --- RX group list members ---------------------------------------------------------

uint8_t* Members(c_codeplug& slot, int list) { return slot.views.groupLists[list].b + kGroupMembersOffset; }

// Holder records visited by a renumbering: the used ones for a move, all for insert and delete.
template <typename Record>
int VisitedRecords(const ListChange& change, Record* records, int count, int nameOffset) {
    // A move only visits the leading used records, up to the first unused one. Insert and delete
    // visit the whole capacity. For example, with 250 records of which the first 10 are used, a
    // move visits 10.
    if (change.type != ListChange::Move) return count;
    int n = 0;
    while (n < count && IsRecordUsed(records[n].b + nameOffset)) ++n;
    return n;
}

ReferenceHolder GroupMemberHolder() {
    ReferenceHolder h;
    h.questionLabel = " groups ";
    // Counts lists, not members: the break stops a list that names the contact twice from counting
    // twice.
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (!slot.views.groupLists) return 0;
        for (int g = 0; g < slot.views.groupListCount; ++g)
            for (int m = 0; m < kGroupMembers; ++m)
                if (GetLE16(Members(slot, g) + 2 * m) == number) { ++n; break; }
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.groupLists) return;
        // The first occurrence goes; the members after it move up and the last slot becomes 0.
        for (int g = 0; g < slot.views.groupListCount; ++g) {
            uint8_t* slots = Members(slot, g);
            for (int m = 0; m < kGroupMembers; ++m) {
                if (GetLE16(slots + 2 * m) != number) continue;
                // Shifts the members after m up by one slot. At m = 5 that is 26 members (52
                // bytes); at m = 31 nothing moves and only the zeroing below applies.
                std::memmove(slots + 2 * m, slots + 2 * m + 2, size_t(2 * (kGroupMembers - 1 - m)));
                PutLE16(slots + 2 * (kGroupMembers - 1), 0);
                // Only the first occurrence in each list is dropped here.
                break;
            }
        }
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.groupLists) return;
        const int lists = VisitedRecords(change, slot.views.groupLists, slot.views.groupListCount, 0);
        for (int g = 0; g < lists; ++g) {
            // A member still naming a deleted contact (it was listed twice)
            // leaves no gap: the members after it move up.
            uint8_t* slots = Members(slot, g);
            // write trails m, so kept members close up in their original order.
            int write = 0;
            for (int m = 0; m < kGroupMembers; ++m) {
                const int c = GetLE16(slots + 2 * m);
                // Only values the change counts as references are mapped; anything else is copied
                // unchanged.
                const int n = change.IsReference(c) ? change.Map(c) : c;
                if (n == ListChange::kDeleted) continue;
                PutLE16(slots + 2 * write++, uint16_t(n));
            }
            // The slots freed by skipped members are zeroed up to the end of the list.
            for (; write < kGroupMembers; ++write) PutLE16(slots + 2 * write, 0);
        }
    };
    return h;
}

// --- channels: the contact of digital channels ----------------------------------------

ReferenceHolder ChannelContactHolder() {
    // This holder sets no dropUsers. The count covers only digital channels, while the renumbering
    // below touches every visited channel.
    ReferenceHolder h;
    h.questionLabel = " channels ";
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (!slot.views.channels) return 0;
        for (int i = 0; i < slot.views.channelCount; ++i) {
            const uint8_t* ch = slot.views.channels[i].b;
            n += (ChannelMode(ch) == kChannelModeDigital && GetLE16(ch + kChannelContactOffset) == number) ? 1 : 0;
        }
        return n;
    };
    // Channels holding the contact, analogue ones too, lose it in the renumbering.
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.channels) return;
        // Channels are judged used by the name at kChannelNameOffset.
        const int n = VisitedRecords(change, slot.views.channels, slot.views.channelCount, kChannelNameOffset);
        for (int i = 0; i < n; ++i) RenumberField16(slot.views.channels[i].b + kChannelContactOffset, change, 0);
    };
    return h;
}

// --- GPS systems: the destination contact -------------------------------------------

ReferenceHolder GpsContactHolder() {
    // The GPS system count is fixed and the views carry no count for it, so all systems are
    // visited whenever the view exists.
    ReferenceHolder h;
    h.questionLabel = " GPS settings ";
    h.countUsers = [](c_codeplug& slot, int number) {
        int n = 0;
        if (slot.views.gpsSystems)
            for (int i = 0; i < mm::kGpsSystemCount; ++i)
                n += GetLE16(slot.views.gpsSystems[i].b + kGpsContactOffset) == number ? 1 : 0;
        return n;
    };
    h.dropUsers = [](c_codeplug& slot, int number) {
        if (!slot.views.gpsSystems) return;
        for (int i = 0; i < mm::kGpsSystemCount; ++i)
            if (GetLE16(slot.views.gpsSystems[i].b + kGpsContactOffset) == number) ClearGpsSystem(&slot, i);
    };
    h.renumber = [](c_codeplug& slot, const ListChange& change) {
        if (!slot.views.gpsSystems) return;
        for (int i = 0; i < mm::kGpsSystemCount; ++i)
            RenumberField16(slot.views.gpsSystems[i].b + kGpsContactOffset, change, 0);
    };
    return h;
}

// The list's layout and wording, plus the five holders the generic code walks on insert, delete
// and move.
RecordListKind MakeContactListKind() {
    RecordListKind k;
    k.clipboardFormat = "tyt_code_plug_contact_entry";
    k.mimeType = "application/x-quillmere-contacts";
    k.recordSize = sizeof(tyt_code_plug_contact_entry);
    k.nameOffset = kContactNameOffset;
    k.nameUnits = kContactNameUnits;
    // Records are contiguous, recordSize apart, starting at the first contact's bytes. The pointer
    // is null when the view is absent.
    k.records = [](c_codeplug& slot) { return slot.views.contacts ? slot.views.contacts[0].b : nullptr; };
    // A capacity of 0 when there is no contacts view.
    k.capacity = [](const c_codeplug& slot) { return slot.views.contacts ? int(slot.views.contactCount) : 0; };
    k.initRecord = [](c_codeplug& slot, int index, const std::string& name) {
        // No null check: this assumes the contacts view exists and that index is below its
        // capacity.
        InitContactRecord(&slot.views.contacts[index], name);
    };
    k.newRecordName = "New contact";
    k.firstRecordName = "Contact 1";
    k.deleteQuestion = "Delete the contact ? ";
    k.noStopsWholeDeletion = true;
    k.references = {OneTouchHolder(), QuickContactHolder(), GroupMemberHolder(), ChannelContactHolder(),
                    GpsContactHolder()};
    return k;
}

} // namespace

const RecordListKind& ContactListKind() {
    // A function-local static, built on the first call and shared by every caller after that.
    static const RecordListKind kind = MakeContactListKind();
    return kind;
}

const char* ContactCallTypeText(int callType) {
    // Values 0 to 5 pick a text, so 4 gives "Displatch call". Any other value gives "Unknown".
    static const char* const kTexts[] = {"-", "Group call", "Private call", "All call", "Displatch call", "PC call"};
    return callType >= 0 && callType <= 5 ? kTexts[callType] : "Unknown";
}

int InsertContact(c_codeplug& slot, int position, const tyt_code_plug_contact_entry* record) {
    // InsertRecord gives the new index or a negative code. The given record overwrites the
    // initialised one only on success; a null record keeps the default.
    const int index = InsertRecord(ContactListKind(), slot, position);
    if (index >= 0 && record) slot.views.contacts[index] = *record;
    return index;
}

int DeleteContact(c_codeplug& slot, int number, CUserInterface* ask) {
    // Where the list exists, numbers are 1-based, so a number below 1 gives -2 without reaching
    // DeleteRecord.
    if (HasList(ContactListKind(), slot) && number < 1) return -2;
    return DeleteRecord(ContactListKind(), slot, number, ask);
}

int MoveContact(c_codeplug& slot, int index, int places) {
    // index and places pass straight to the generic move.
    return MoveRecord(ContactListKind(), slot, index, places);
}
