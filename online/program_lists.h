#pragma once
#include "online/repeater_database.h"
#include "online/talkgroup_list.h"
#include "online/user_database.h"

// The program's one copy of each list (the user database here is the copy the
// radio's user database is written from). Their folder is ListDirectory()
// unless set before first use.
CUserLists& ProgramUserLists();
CRepeaterList& ProgramRepeaterList();
CTalkgroupList& ProgramTalkgroupList();
