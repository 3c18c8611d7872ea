#pragma once
#include <functional>
#include <vector>
#include "codeplug/io/import_tally.h"
#include "codeplug/records.h"
#include "online/repeater_database.h"
#include "online/user_database.h"

struct c_codeplug;

// A private-call contact for a user: the DMR ID, private call with the
// receive tone off (byte 3 = 0xC2), and the name call sign + " " + the first
// word of the user's name, cut to 16 characters by the name field.
tyt_code_plug_contact_entry ContactFromUser(const t_database_file_entry& user);
// The contact list's used rows (the list is packed from record 0).
int UsedContactCount(c_codeplug& slot);
// Index of the first used contact with this DMR ID, -1 when none.
int FindContactById(c_codeplug& slot, int32_t dmrId);

// Puts a contact record into the codeplug: InsertContact of the contacts
// editor (position, record) returning the index or -2 when the list is full.
using InsertContactHook = std::function<int(int position, const tyt_code_plug_contact_entry& record)>;
// The stand-in while no contacts editor is at hand: the record goes after the
// last used contact whatever the position (nothing else needs renumbering then).
int AppendContact(c_codeplug& slot, const tyt_code_plug_contact_entry& record);

// Adds users as contacts, each in front of a contact with the same ID, else at
// the end; stops when the list is full. Returns how many were added and
// records one undo step; `tally` (when given) counts the users added and
// those that did not fit.
int AddUsersToContacts(c_codeplug& slot, const std::vector<const t_database_file_entry*>& users,
                       const InsertContactHook& insert, ImportTally* tally = nullptr);

// Adds each repeater (transmit frequency of 1 Hz or more) as two digital
// channels "CALL S1" and "CALL S2" (time slots 1 and 2), each in the first
// free channel record, so a used record is never overwritten.
struct RepeaterChannelsResult {
    int added = 0;
    bool noCodeplug = false;   // "No codeplug to add channels too."
    bool noSpace = false;      // "No more channel space available."
    // Two channels offered per repeater: those added, those that did not fit,
    // those of repeaters without a transmit frequency.
    ImportTally tally;
};
RepeaterChannelsResult AddRepeatersToChannels(c_codeplug& slot, const std::vector<const t_repeater_database_file_entry*>& repeaters);
