#pragma once
#include <string>
#include <vector>
#include "codeplug/records.h"
#include "online/talkgroup_list.h"

struct c_codeplug;

// A group-call contact for a talkgroup (receive tone off): the talkgroup's
// name cut to the contact name's 16 characters, "TG <id>" when it has none.
tyt_code_plug_contact_entry ContactFromTalkgroup(const t_talkgroup_entry& talkgroup);

// What adding talkgroups to a codeplug did, and what it left out and why.
struct TalkgroupAddResult {
    bool noCodeplug = false;
    int contactsMade = 0;
    int alreadyContacts = 0;   // a group-call contact with the ID was there (it is used as it is)
    int noContactSpace = 0;    // talkgroups that found no free contact
    int contactCapacity = 0;
    // RX group list (AddTalkgroupsToGroupList only).
    int groupList = 0;         // 1-based number of the list filled, 0 none
    std::string groupListName;
    bool newGroupList = false;
    bool noGroupListSpace = false;   // a new list was asked for and all lists are used
    int members = 0;           // talkgroups added as members
    int alreadyMembers = 0;
    int beyondGroupList = 0;   // talkgroups that did not fit: the list is full

    // The report, one sentence per line.
    std::vector<std::string> Lines() const;
    std::string Text() const;
};

// Adds each talkgroup as a group-call contact after the last contact; an ID
// that already is a group-call contact is passed over and counted. One undo
// step ("add 5 talkgroups to contacts").
TalkgroupAddResult AddTalkgroupsToContacts(c_codeplug& slot, const std::vector<const t_talkgroup_entry*>& talkgroups);

// Adds the talkgroups to RX group list `listIndex` (0-based), or with -1 to
// a new list named `newName` (cut to 16 characters; "Talkgroups" when
// empty). Each talkgroup's group-call contact is made first where it is
// missing; members beyond the list's 32 are left out and counted. One undo step.
TalkgroupAddResult AddTalkgroupsToGroupList(c_codeplug& slot, const std::vector<const t_talkgroup_entry*>& talkgroups,
                                            int listIndex, const std::string& newName);
