#include "tgroups_form.h"
#include <algorithm>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/contact_references.h"
#include "codeplug/group_list_references.h"
#include "codeplug/record_list.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/contacts/ui_contact_pick_model.h"

namespace {
constexpr int kGroupListCapacity = 250;
constexpr int kGroupCall = 1;

QTableView* MakeContactTable(QWidget* parent, const char* name, TContactPickModel* model) {
    auto* t = new QTableView(parent);
    t->setObjectName(name);
    t->setModel(model);
    SetUpListTable(t);
    return t;
}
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
    connect(view, &TRecordListView::Refreshed, this, &TGroupsForm::RefreshMembers);
    connect(view, &TRecordListView::SelectionChanged, this, &TGroupsForm::RefreshMembers);

    availableModel = new TContactPickModel(common, "available", this);
    memberModel = new TContactPickModel(common, "members", this);
    availableTitle = new QLabel("Available Contacts ", this);
    availableTitle->setObjectName("AvailableTitleLabel");
    membersTitle = new QLabel(this);
    membersTitle->setObjectName("MembersTitleLabel");
    available = MakeContactTable(this, "AvailableListView", availableModel);
    members = MakeContactTable(this, "MemberListView", memberModel);
    addMemberBtn = MakeBitBtn(this, "AddToMemberBitBtn", ">>", "Add the selected contacts to the group");
    removeMemberBtn = MakeBitBtn(this, "DeleteFromMemberBitBtn", "<<", "Remove the selected members");
    memberUpBtn = MakeBitBtn(this, "MemberMoveUpBitBtn", "Up", "Move entry up by 1 place");
    memberDownBtn = MakeBitBtn(this, "MemberMoveDownBitBtn", "Down", "Move entry down by 1 place");
    SetMoveRepeat(memberUpBtn);
    SetMoveRepeat(memberDownBtn);
    connect(addMemberBtn, &QPushButton::clicked, this, &TGroupsForm::AddMembers);
    connect(removeMemberBtn, &QPushButton::clicked, this, &TGroupsForm::RemoveMembers);
    auto shifted = [](int step) { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) ? step * 10 : step; };
    connect(memberUpBtn, &QPushButton::clicked, this, [this, shifted] { MoveSelectedMembers(shifted(1)); });
    connect(memberDownBtn, &QPushButton::clicked, this, [this, shifted] { MoveSelectedMembers(shifted(-1)); });
    connect(available, &QTableView::doubleClicked, this, &TGroupsForm::AddMembers);
    connect(members, &QTableView::doubleClicked, this, &TGroupsForm::RemoveMembers);
    connect(available->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TGroupsForm::UpdateMemberButtons);
    connect(members->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TGroupsForm::UpdateMemberButtons);
    members->installEventFilter(this);
    // Rows dragged from one list onto the other join or leave the group.
    for (QTableView* t : {available, members}) {
        t->setDragEnabled(true);
        t->setDragDropMode(QAbstractItemView::DragDrop);
        t->viewport()->setAcceptDrops(true);
        t->viewport()->installEventFilter(this);
    }

    auto* memberPane = new QWidget(this);
    auto* grid = new QGridLayout(memberPane);
    grid->addWidget(availableTitle, 0, 0);
    grid->addWidget(membersTitle, 0, 2);
    grid->addWidget(available, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(addMemberBtn);
    middle->addWidget(removeMemberBtn);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(members, 1, 2);
    auto* memberMoves = new QHBoxLayout;
    memberMoves->addWidget(memberUpBtn);
    memberMoves->addWidget(memberDownBtn);
    grid->addLayout(memberMoves, 2, 2);

    Arrange(view, memberPane);
    ReloadFromSlot();
}

void TGroupsForm::RefreshMembers() {
    setEnabled(!common.Current().Empty());
    const int list = SingleSelectedRow();
    const bool one = list >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{availableTitle, available, membersTitle, members})
        w->setEnabled(one);
    {
        const QSignalBlocker a(available->selectionModel()), m(members->selectionModel());
        if (!one) {
            availableModel->SetContacts({});
            memberModel->SetContacts({});
        } else {
            c_codeplug& s = common.Current();
            std::vector<int> in;
            const int count = GroupMemberCount(s, list);
            for (int m = 0; m < count; ++m) in.push_back(GroupMember(s, list, m));
            std::vector<bool> isMember(size_t(s.views.contactCount) + 1, false);
            for (int c : in) isMember[size_t(c)] = true;
            // Only group-call contacts can join a group list.
            std::vector<int> out;
            const int contacts = UsedCount(ContactListKind(), s);
            for (int i = 0; i < contacts; ++i)
                if (ContactCallType(s.views.contacts[i].b) == kGroupCall && !isMember[size_t(i) + 1]) out.push_back(i + 1);
            memberModel->SetContacts(std::move(in));
            availableModel->SetContacts(std::move(out));
        }
    }
    membersTitle->setText(one ? QString("Contact Members  used %1 of %2 ").arg(memberModel->rowCount()).arg(kGroupMemberSlots)
                              : QString("Contact Members .. up to %1 ").arg(kGroupMemberSlots));
    UpdateMemberButtons();
}

void TGroupsForm::UpdateMemberButtons() {
    const bool one = SingleSelectedRow() >= 0;
    const auto memberRows = SelectedRowsOf(members);
    addMemberBtn->setEnabled(one && memberModel->rowCount() < kGroupMemberSlots && !SelectedRowsOf(available).empty());
    removeMemberBtn->setEnabled(one && !memberRows.empty());
    memberUpBtn->setEnabled(one && !memberRows.empty() && memberRows.front() > 0);
    memberDownBtn->setEnabled(one && !memberRows.empty() && memberRows.back() < memberModel->rowCount() - 1);
}

std::vector<int> TGroupsForm::SelectedRowsOf(QTableView* table) const {
    std::vector<int> rows;
    for (const QModelIndex& i : table->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TGroupsForm::SelectRowsOf(QTableView* table, const std::vector<int>& rows) {
    QItemSelection selection;
    for (int r : rows)
        if (r >= 0 && r < table->model()->rowCount())
            selection.select(table->model()->index(r, 0), table->model()->index(r, TContactPickModel::ColumnCount - 1));
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TGroupsForm::AddMembers() {
    const int list = SingleSelectedRow();
    if (list < 0) return;
    if (memberModel->rowCount() >= kGroupMemberSlots) {
        addMemberBtn->setEnabled(false);
        removeMemberBtn->setEnabled(true);
        return;
    }
    int added = 0;
    for (int row : SelectedRowsOf(available))
        added += AddGroupMember(common.Current(), list, availableModel->Contacts()[size_t(row)]) ? 1 : 0;
    if (added == 0) return;
    List()->NoteChange(added == 1 ? "add a group list member" : "add " + std::to_string(added) + " group list members",
                       {list});
    RefreshMembers();
}

void TGroupsForm::RemoveMembers() {
    const int list = SingleSelectedRow();
    const auto rows = SelectedRowsOf(members);
    if (list < 0 || rows.empty()) return;
    RemoveGroupMembers(common.Current(), list, rows);
    List()->NoteChange(
        rows.size() == 1 ? "remove a group list member" : "remove " + std::to_string(rows.size()) + " group list members",
        {list});
    RefreshMembers();
}

void TGroupsForm::MoveSelectedMembers(int places) {
    const int list = SingleSelectedRow();
    std::vector<int> rows = SelectedRowsOf(members);
    if (list < 0 || rows.empty() || places == 0) return;
    if (MoveGroupMembers(common.Current(), list, rows, places) == 0) return;
    List()->NoteChange("move group list members", {list});
    RefreshMembers();
    SelectRowsOf(members, rows);
    const int focus = places > 0 ? rows.front() : rows.back();
    members->scrollTo(memberModel->index(focus, 0));
    members->setFocus();
}

bool TGroupsForm::AcceptsDrop(QTableView* target, const QMimeData* data) const {
    const QString from = TContactPickModel::DragOrigin(data);
    return (target == members && from == "available") || (target == available && from == "members");
}

bool TGroupsForm::DropRows(QTableView* target, const QMimeData* data) {
    if (!AcceptsDrop(target, data)) return false;
    if (target == members) AddMembers();
    else RemoveMembers();
    return true;
}

bool TGroupsForm::eventFilter(QObject* watched, QEvent* event) {
    const bool onMembers = watched == members->viewport(), onAvailable = watched == available->viewport();
    if ((onMembers || onAvailable) &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        QTableView* target = onMembers ? members : available;
        if (!AcceptsDrop(target, drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop) DropRows(target, drop->mimeData());
        return true;
    }
    if (watched == members && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_Up) { MoveSelectedMembers(step); return true; }
            if (key->key() == Qt::Key_Down) { MoveSelectedMembers(-step); return true; }
        }
    }
    return TEditorPage::eventFilter(watched, event);
}
