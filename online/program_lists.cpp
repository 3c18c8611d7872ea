/*
 * Each function builds its list once, on first call, as a local static whose folder is set to
 * ListDirectory(). Later calls return that same object, and C++ runs the initialiser only once,
 * even across threads.
 */
#include "online/program_lists.h"
#include "online/list_locations.h"

CUserLists& ProgramUserLists() {
    static CUserLists lists = [] {
        CUserLists l;
        l.directory = ListDirectory();
        return l;
    }();
    return lists;
}

CRepeaterList& ProgramRepeaterList() {
    static CRepeaterList list = [] {
        CRepeaterList l;
        l.directory = ListDirectory();
        return l;
    }();
    return list;
}

CTalkgroupList& ProgramTalkgroupList() {
    static CTalkgroupList list = [] {
        CTalkgroupList l;
        l.directory = ListDirectory();
        return l;
    }();
    return list;
}
