/*
 * Builds the RX group list page: a record list of group lists beside a member picker that edits
 * the members of the one selected group list. The picker reads, writes and removes member slots of
 * that list through the Source callbacks, offers only group-call contacts as candidates, and
 * records each change as an undo step of the selected row. The view's Refreshed and
 * SelectionChanged signals both enable the picker and refresh it, so it follows both the slot and
 * the selection.
 */
#include "tgroups_form.h"
#include <QHeaderView>
#include <QTableView>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/lists/record_list.h"
#include "editors/common/ui_member_picker.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/contacts/ui_contact_pick_model.h"

namespace {
constexpr int kGroupListCapacity = 250;
} // namespace

TGroupsForm::TGroupsForm(CCommon& c, QWidget* parent) : TListEditorPage(c, parent) {
    setObjectName("TGroupsForm");
    auto o = TRecordListView::Options::For("Groups", kGroupListCapacity, "group list", "group lists");
    o.nameRules.quoteAndBar = true;
    o.titleText = [](const TRecordListView::Options::TitleState& t) {
        if (!t.usable) return QString("Groups .. up to %1. ").arg(t.capacity);
        QString s = QString("Groups  used %1 of %2 ").arg(t.rows).arg(t.capacity);
        if (t.selected > 0) s += QString(" %1 selected ").arg(t.selected);
        return s;
    };
    auto* view = new TRecordListView(common, GroupListKind(), o, this);
    view->ListView()->horizontalHeader()->setSectionsClickable(false);

    TMemberPicker::Options pickerOptions;
    pickerOptions.availableCaption = "Available Contacts ";
    pickerOptions.membersWord = "Contact";
    pickerOptions.memberSingular = "group list member";
    pickerOptions.memberPlural = "group list members";
    pickerOptions.dragAndDrop = true;
    pickerOptions.makeModel = [this](QObject* p) { return new TContactPickModel(common, p); };
    TMemberPicker::Source source;
    // The picker counts as active only when SingleSelectedRow finds a row; read, write and note
    // all use that same row.
    source.active = [this] { return SingleSelectedRow() >= 0; };
    source.read = [this] { return ReadGroupMembers(common.Current(), SingleSelectedRow()); };
    source.write = [this](const std::vector<uint16_t>& memberSlots) {
        WriteGroupMembers(common.Current(), SingleSelectedRow(), memberSlots);
    };
    // Every group list has kGroupMemberSlots member slots, whatever the contact count.
    source.capacity = [] { return kGroupMemberSlots; };
    // Member numbers can run up to the slot's contact count.
    source.numberCapacity = [this] { return int(common.Current().views.contactCount); };
    // Only group-call contacts can join a group list.
    source.candidates = [this](const std::vector<bool>& isMember) {
        c_codeplug& s = common.Current();
        std::vector<int> out;
        const int contacts = UsedCount(ContactListKind(), s);
        for (int i = 0; i < contacts; ++i)
            if (ContactCallType(s.views.contacts[i].b) == kGroupCall && !isMember[size_t(i) + 1]) out.push_back(i + 1);
        return out;
    };
    source.removeAt = [this](std::vector<uint16_t>& memberSlots, const std::vector<int>& positions) {
        // Removal is given the contact count along with the positions to take out.
        RemoveGroupMemberSlots(memberSlots, positions, common.Current().views.contactCount);
    };
    // Member changes are steps of the selected group list, selected again on undo.
    source.note = [this](const std::string& what) { List()->NoteChange(what, {SingleSelectedRow()}); };
    picker = new TMemberPicker(common, pickerOptions, source, this);

    auto showMembers = [this] {
        // The picker is disabled unless SingleSelectedRow finds a row, so an empty selection or
        // several selected rows cannot edit members.
        picker->setEnabled(SingleSelectedRow() >= 0);
        picker->Refresh();
    };
    // A refresh and a selection change both run showMembers.
    connect(view, &TRecordListView::Refreshed, this, showMembers);
    connect(view, &TRecordListView::SelectionChanged, this, showMembers);
    Arrange(view, picker);
    // Loads the current slot once while the page is built.
    ReloadFromSlot();
}
