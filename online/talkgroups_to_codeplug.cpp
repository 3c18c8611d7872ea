/*
 * Turns talkgroups into group-call contacts of a codeplug slot and, if asked, into members of an
 * RX group list, and reports what was done. ContactPlaces indexes the slot's existing group-call
 * contacts by DMR ID and hands out contact numbers, appending new contacts after the used ones.
 * Both add functions use it, so an ID that already has a group-call contact is reused and gets no
 * second one. Each add records its edit through NoteEdit. The counts land in a TalkgroupAddResult,
 * which Lines and Text turn into report sentences.
 */
#include "online/talkgroups_to_codeplug.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/lists/record_init.h"
#include "online/list_text.h"

namespace {
constexpr const char* kDefaultGroupListName = "Talkgroups";


// The contacts of a slot as the adding steps need them: the group-call
// contact of each ID, and where the next new contact goes.
struct ContactPlaces {
    c_codeplug& slot;
    // Numbers are 1-based because group-list members name contacts by number; 0 is kept free to
    // mean "no contact".
    std::unordered_map<int32_t, int> groupCallById;   // ID -> 1-based contact number
    int next = 0;

    // New contacts go right after the used count. The loop runs backwards, so when an ID has
    // several group-call contacts the map keeps the lowest-numbered one.
    explicit ContactPlaces(c_codeplug& s) : slot(s), next(UsedCount(ContactListKind(), s)) {
        for (int i = next - 1; i >= 0; --i) {
            const uint8_t* c = slot.views.contacts[i].b;
            if (ContactCallType(c) == kGroupCall) groupCallById[int32_t(ContactDmrId(c))] = i + 1;
        }
    }
    // The contact number of the talkgroup's group call: the one there, or a
    // new contact after the last one. 0 when the list is full.
    int NumberFor(const t_talkgroup_entry& tg, TalkgroupAddResult& r) {
        // An ID already mapped is not added again. This also covers a talkgroup given twice in the
        // same batch.
        if (const auto it = groupCallById.find(tg.dmrId); it != groupCallById.end()) {
            ++r.alreadyContacts;
            return it->second;
        }
        // The contact list is full once `next` reaches the view's contactCount.
        if (next >= slot.views.contactCount) {
            ++r.noContactSpace;
            return 0;
        }
        slot.views.contacts[next] = ContactFromTalkgroup(tg);
        ++r.contactsMade;
        // Registers the new contact so later talkgroups with the same ID reuse it. Example: with
        // next 10, the contact goes to index 10, next becomes 11, and 11 is returned.
        groupCallById[tg.dmrId] = ++next;
        return next;
    }
};

// A slot counts as having contacts only if it is loaded, has a contact view, and that view has at
// least one place.
bool HasContacts(c_codeplug& slot) { return !slot.Empty() && slot.views.contacts && slot.views.contactCount > 0; }
} // namespace

tyt_code_plug_contact_entry ContactFromTalkgroup(const t_talkgroup_entry& talkgroup) {
    std::string name = TrimName(EntryText(talkgroup.name));
    // A name that is empty after trimming becomes, for ID 91, "TG 91".
    if (name.empty()) name = "TG " + std::to_string(talkgroup.dmrId);
    return MakeContact(uint32_t(talkgroup.dmrId), kGroupCall, name);
}

TalkgroupAddResult AddTalkgroupsToContacts(c_codeplug& slot, const std::vector<const t_talkgroup_entry*>& talkgroups) {
    TalkgroupAddResult r;
    if (!HasContacts(slot)) {
        r.noCodeplug = true;
        return r;
    }
    r.contactCapacity = slot.views.contactCount;
    ContactPlaces places(slot);
    for (const t_talkgroup_entry* tg : talkgroups) places.NumberFor(*tg, r);
    // The edit is noted only when a contact was made, so a batch of known IDs leaves no undo step.
    if (r.contactsMade)
        NoteEdit(slot, "add " + Counted(r.contactsMade, "talkgroup", "talkgroups") + " to contacts", {"contacts", {}});
    return r;
}

TalkgroupAddResult AddTalkgroupsToGroupList(c_codeplug& slot, const std::vector<const t_talkgroup_entry*>& talkgroups,
                                            int listIndex, const std::string& newName) {
    TalkgroupAddResult r;
    // listIndex -1 asks for a new list. An index past the list count, or one naming an unused
    // list, is refused as if there were no codeplug.
    if (!HasContacts(slot) || !HasList(GroupListKind(), slot) || listIndex >= slot.views.groupListCount ||
        (listIndex >= 0 && !IsUsedAt(GroupListKind(), slot, listIndex))) {
        r.noCodeplug = true;
        return r;
    }
    r.contactCapacity = slot.views.contactCount;
    int list = listIndex;
    if (list < 0) {
        // A new list takes the place just after the used ones; if that place equals
        // groupListCount, every list is in use.
        list = UsedCount(GroupListKind(), slot);
        if (list >= slot.views.groupListCount) {
            r.noGroupListSpace = true;
            return r;
        }
        const std::string name = TrimName(newName);
        InitGroupRecord(&slot.views.groupLists[list], name.empty() ? kDefaultGroupListName : name);
        r.newGroupList = true;
    }
    r.groupList = list + 1;
    // The name is read back from the record, so the report shows the name as stored (cut to the
    // 16-character field).
    r.groupListName = ReadNameField(slot.views.groupLists[list].b, 16, list + 1);

    ContactPlaces places(slot);
    // Members are edited in this copy and written back once at the end.
    std::vector<uint16_t> members = ReadGroupMembers(slot, list);
    const int capacity = slot.views.contactCount;
    for (const t_talkgroup_entry* tg : talkgroups) {
        // Recounted each turn because AddMember grows the list; members.size() is the list's fixed
        // number of places.
        const int count = MemberCount(members, capacity);
        // Looks the ID up with count() first so operator[] never inserts an ID that has no
        // contact.
        const int existing = places.groupCallById.count(tg->dmrId) ? places.groupCallById[tg->dmrId] : 0;
        if (existing && std::find(members.begin(), members.begin() + count, uint16_t(existing)) != members.begin() + count) {
            ++r.alreadyMembers;
            continue;
        }
        // Contacts are made only for talkgroups that get into the list.
        if (count >= int(members.size())) {
            ++r.beyondGroupList;
            continue;
        }
        const int number = places.NumberFor(*tg, r);
        // 0 means no contact space; NumberFor has already counted it.
        if (number == 0) continue;
        AddMember(members, number, capacity);
        ++r.members;
    }
    // Written and noted even when no member was added, so a newly made list still gets its undo
    // step.
    WriteGroupMembers(slot, list, members);
    NoteEdit(slot, "add " + Counted(r.members, "talkgroup", "talkgroups") + " to RX group list " + r.groupListName,
             {"group lists", {list}});
    return r;
}

std::vector<std::string> TalkgroupAddResult::Lines() const {
    std::vector<std::string> lines;
    if (noCodeplug) return {"No codeplug to add talkgroups to."};
    if (noGroupListSpace) return {"No RX group list space left: all lists are used."};
    const std::string contacts = Counted(contactsMade, "contact", "contacts");
    // groupList is non-zero only on the group-list path; the other branch reports the
    // contacts-only add.
    if (groupList) {
        // Example: 'Made the RX group list "Talkgroups" and added 5 talkgroups (3 contacts made).'
        lines.push_back((newGroupList ? "Made the RX group list \"" + groupListName + "\" and added "
                                      : "Added ") +
                        Counted(members, "talkgroup", "talkgroups") +
                        (newGroupList ? std::string() : " to the RX group list \"" + groupListName + "\"") + " (" +
                        contacts + " made).");
        if (alreadyMembers) lines.push_back(Counted(alreadyMembers, "talkgroup was", "talkgroups were") + " already in the list.");
        if (beyondGroupList)
            lines.push_back(Counted(beyondGroupList, "talkgroup", "talkgroups") + " did not fit: an RX group list holds " +
                            std::to_string(kGroupMemberSlots) + " members.");
    } else {
        lines.push_back("Added " + contacts + ".");
        if (alreadyContacts)
            lines.push_back(Counted(alreadyContacts, "talkgroup was", "talkgroups were") + " already among the contacts.");
    }
    // This line is added on both paths, since both can run out of contact space.
    if (noContactSpace)
        lines.push_back(Counted(noContactSpace, "talkgroup", "talkgroups") + " found no contact space: the list holds " +
                        std::to_string(contactCapacity) + " contacts.");
    return lines;
}

std::string TalkgroupAddResult::Text() const {
    std::string text;
    // Joins the lines with "\n" between them and no trailing newline.
    for (const std::string& line : Lines()) text += (text.empty() ? "" : "\n") + line;
    return text;
}
