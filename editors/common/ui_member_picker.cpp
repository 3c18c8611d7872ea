/*
 * Shows a record's member slots beside the records that may join, and turns buttons, double
 * clicks, Ctrl+arrow keys and drags between the two tables into edits of those slots. Each edit
 * reads the slots through Source, changes them with the member-list helpers, writes them back and
 * records one undo step through Note. Refresh then rebuilds both models from the image, and
 * MembersChanged is emitted. Both tables hold plain record numbers in a TChannelNumberModel or the
 * model Options supplies. slotCount, set by Refresh, limits adding.
 */
#include "ui_member_picker.h"
#include <algorithm>
#include <QDropEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/lists/record_list.h"
#include "editors/common/ui_channel_number_model.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_column_fit.h"
#include "editors/common/ui_record_list_view.h"

namespace {
// The object name carries the picker's suffix, so two pickers on one page get distinct names.
QTableView* MakeChannelTable(QWidget* parent, const QString& name, TChannelNumberModel* model) {
    auto* t = new QTableView(parent);
    t->setObjectName(name);
    t->setModel(model);
    SetUpListTable(t);
    return t;
}

// The selection model lists rows in selection order; sorting lets callers take front() as the
// topmost row and back() as the bottommost.
std::vector<int> Rows(const QTableView* table) {
    std::vector<int> rows;
    for (const QModelIndex& i : table->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}
} // namespace

TMemberPicker::TMemberPicker(CCommon& c, Options o, Source s, QWidget* parent)
    : QWidget(parent), common(c), options(std::move(o)), source(std::move(s)) {
    const QString& n = options.suffix;
    // Each call makes a fresh model, so the two tables never share one.
    auto makeModel = [this] {
        return options.makeModel ? options.makeModel(this)
                                 : new TChannelNumberModel(common, options.unknownModePrefix, this);
    };
    availableModel = makeModel();
    memberModel = makeModel();
    available = MakeChannelTable(this, "AvailableListView" + n, availableModel);
    members = MakeChannelTable(this, "MemberListView" + n, memberModel);
    availableTitle = new QLabel(options.availableCaption, this);
    availableTitle->setObjectName("AvailableTitleLabel" + n);
    membersTitle = new QLabel(this);
    membersTitle->setObjectName("MembersTitleLabel" + n);
    addBtn = MakeBitBtn(this, qPrintable("AddToMemberBitBtn" + n), ">>", "Add to members");
    removeBtn = MakeBitBtn(this, qPrintable("DeleteFromMemberBitBtn" + n), "<<", "Remove from members");
    upBtn = MakeBitBtn(this, qPrintable("MemberMoveUpBitBtn" + n), "Up", "Move entry up by 1 place");
    downBtn = MakeBitBtn(this, qPrintable("MemberMoveDownBitBtn" + n), "Down", "Move entry down by 1 place");
    SetMoveRepeat(upBtn);
    SetMoveRepeat(downBtn);

    connect(addBtn, &QPushButton::clicked, this, &TMemberPicker::AddSelected);
    connect(removeBtn, &QPushButton::clicked, this, &TMemberPicker::RemoveSelected);
    // A positive count moves rows up, as the Up button passes 1; with Shift held the step is ten
    // places.
    auto moveClicked = [this](int step) {
        // Shift is read afresh on every click and every repeat.
        const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        MoveSelected(shift ? step * 10 : step);
    };
    connect(upBtn, &QPushButton::clicked, this, [moveClicked] { moveClicked(1); });
    connect(downBtn, &QPushButton::clicked, this, [moveClicked] { moveClicked(-1); });
    // AddSelected and RemoveSelected act on the table's current selection, not only on the clicked
    // row.
    connect(available, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) AddSelected();
    });
    connect(members, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) RemoveSelected();
    });
    // Any selection change in either table decides again which buttons are enabled.
    for (auto* t : {available, members})
        connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TMemberPicker::UpdateButtons);
    // The filter sits on the table itself, not its viewport, to catch Ctrl+Up and Ctrl+Down.
    members->installEventFilter(this);
    if (options.dragAndDrop) EnableDragAndDrop();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(availableTitle, 0, 0);
    layout->addWidget(membersTitle, 0, 2);
    layout->addWidget(available, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (auto* b : {addBtn, removeBtn, upBtn, downBtn}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(members, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
}

// The highest record number a slot may name: Source's own for lists of other records, else the
// current slot's channel count.
int TMemberPicker::NumberCapacity() const {
    return source.numberCapacity ? source.numberCapacity() : common.Current().views.channelCount;
}

std::vector<int> TMemberPicker::SelectedAvailableRows() const { return Rows(available); }
std::vector<int> TMemberPicker::SelectedMemberRows() const { return Rows(members); }

// With no active record both lists are emptied and slotCount stays 0, which keeps Add disabled.
void TMemberPicker::Refresh() {
    std::vector<int> memberNumbers, availableNumbers;
    slotCount = 0;
    if (source.active()) {
        const auto memberSlots = source.read();
        slotCount = int(memberSlots.size());
        const int capacity = NumberCapacity();
        for (uint16_t m : Members(memberSlots, capacity)) memberNumbers.push_back(m);
        // Sized capacity + 1 so that a record number from 1 to capacity is its own index.
        std::vector<bool> isMember(size_t(capacity) + 1, false);
        for (int m : memberNumbers) isMember[size_t(m)] = true;
        if (source.candidates) {
            availableNumbers = source.candidates(isMember);
        } else {
            // Default candidates are channels 1 to the used count that are not members, in number
            // order: used 5 with members 2 and 4 gives 1, 3, 5.
            const int used = UsedCount(ChannelListKind(), common.Current());
            availableNumbers.reserve(size_t(used));
            for (int ch = 1; ch <= used; ++ch)
                if (!isMember[size_t(ch)]) availableNumbers.push_back(ch);
        }
    }
    availableModel->SetNumbers(std::move(availableNumbers));
    memberModel->SetNumbers(std::move(memberNumbers));
    // Numbers and names (16 characters at most) as wide as those shown; the
    // mode takes what is left.
    for (QTableView* t : {available, members}) {
        // The number column is made at least as wide as the text "3000".
        FitColumnToContents(t, TChannelNumberModel::ColumnNumber, 0, QStringLiteral("3000"));
        FitColumnToContents(t, TChannelNumberModel::ColumnName, 0);
    }
    UpdateTitle();
    UpdateButtons();
}

void TMemberPicker::UpdateTitle() {
    // With a record shown the title counts member rows against slotCount, as in "Channel Members
    // used 3 of 16 "; otherwise it names the capacity Source reports.
    if (source.active())
        membersTitle->setText(
            QString("%1 Members  used %2 of %3 ").arg(options.membersWord).arg(memberModel->rowCount()).arg(slotCount));
    else
        membersTitle->setText(QString("%1 Members .. up to %2 ").arg(options.membersWord).arg(source.capacity()));
}

void TMemberPicker::UpdateButtons() {
    const auto memberRows = SelectedMemberRows();
    const int count = memberModel->rowCount();
    // Adding needs a selected candidate and a free slot: with 16 slots and 16 members Add stays
    // off. Up is off when the top selected row is the first, Down when the bottom one is the last.
    addBtn->setEnabled(!SelectedAvailableRows().empty() && count < slotCount);
    removeBtn->setEnabled(!memberRows.empty());
    upBtn->setEnabled(!memberRows.empty() && memberRows.front() > 0);
    downBtn->setEnabled(!memberRows.empty() && memberRows.back() < count - 1);
}

void TMemberPicker::Note(const std::string& verb, int count) {
    // With memberSingular "channel" and memberPlural "channels", adding three gives the step "add
    // 3 channels".
    const std::string what =
        verb + " " + std::to_string(count) + " " + (count == 1 ? options.memberSingular : options.memberPlural);
    // Source.note lets the owner record the step with its own place; without it NoteEdit records a
    // step on the current slot.
    if (source.note) source.note(what);
    else NoteEdit(common.Current(), what);
}

void TMemberPicker::AddSelected() {
    if (!source.active()) return;
    auto memberSlots = source.read();
    int added = 0;
    // Rows index the numbers the available model shows; only numbers AddMember reports as placed
    // are counted.
    for (int row : SelectedAvailableRows())
        added += AddMember(memberSlots, availableModel->Numbers()[size_t(row)], NumberCapacity()) ? 1 : 0;
    // When nothing could be added, nothing is written and no undo step is made.
    if (added == 0) return;
    source.write(memberSlots);
    Note("add", added);
    Refresh();
    Q_EMIT MembersChanged();
}

void TMemberPicker::RemoveSelected() {
    const auto rows = SelectedMemberRows();
    if (!source.active() || rows.empty()) return;
    auto memberSlots = source.read();
    // Source.removeAt replaces the default removal for lists of other records.
    if (source.removeAt) source.removeAt(memberSlots, rows);
    else RemoveMembersAt(memberSlots, rows, NumberCapacity());
    source.write(memberSlots);
    Note("remove", int(rows.size()));
    Refresh();
    Q_EMIT MembersChanged();
}

void TMemberPicker::MoveSelected(int places) {
    auto rows = SelectedMemberRows();
    if (!source.active() || rows.empty()) return;
    auto memberSlots = source.read();
    // A result of zero means nothing moved: no write, no undo step, no refresh.
    if (MoveMembers(memberSlots, NumberCapacity(), rows, places) == 0) return;
    source.write(memberSlots);
    Note("move", int(rows.size()));
    Refresh();
    // After Refresh rebuilt the models, the rows are selected again, and the top row (moving up)
    // or the bottom row (moving down) is scrolled into view.
    SelectMemberRows(rows);
    const int focusRow = places > 0 ? rows.front() : rows.back();
    members->scrollTo(memberModel->index(focusRow, 0));
    Q_EMIT MembersChanged();
}

// Rows outside the member list are skipped; each row is selected across all columns, and
// ClearAndSelect drops any earlier selection.
void TMemberPicker::SelectMemberRows(const std::vector<int>& rows) {
    QItemSelection selection;
    for (int r : rows)
        if (r >= 0 && r < memberModel->rowCount())
            selection.select(memberModel->index(r, 0), memberModel->index(r, TChannelNumberModel::ColumnCount - 1));
    members->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

namespace {
// One format per table tells which table a drag started from; the data under it is the picker's
// DragTag.
const QString kAvailableRows = QStringLiteral("application/x-quillmere-available-channels");
const QString kMemberRows = QStringLiteral("application/x-quillmere-member-channels");
} // namespace

// Names this picker, so that rows dragged from another editor or another
// program are not taken for ours.
QByteArray TMemberPicker::DragTag() const {
    // The tag joins the picker's address with the process id, so it matches only drags started by
    // this very picker in this process.
    return QByteArray::number(quintptr(this)) + ":" + QByteArray::number(QCoreApplication::applicationPid());
}

void TMemberPicker::EnableDragAndDrop() {
    // Each model is given its own table's format and this picker's tag.
    availableModel->EnableDrag(kAvailableRows, DragTag());
    memberModel->EnableDrag(kMemberRows, DragTag());
    for (QTableView* t : {available, members}) {
        t->setDragEnabled(true);
        t->setDragDropMode(QAbstractItemView::DragDrop);
        // Copy as the default action keeps the view from removing the dragged rows itself; the
        // drop handler below changes the slots.
        t->setDefaultDropAction(Qt::CopyAction);
        t->viewport()->setAcceptDrops(true);
        // Drag and drop events arrive at the viewport, so that is where the filter goes.
        t->viewport()->installEventFilter(this);
    }
}

bool TMemberPicker::FromOtherList(QObject* target, const QMimeData* data) const {
    if (!data) return false;
    // A drop over the members table must carry rows of the available table and the other way
    // round, so a drag within one table is refused.
    const QString format = target == members->viewport() ? kAvailableRows : kMemberRows;
    return data->hasFormat(format) && data->data(format) == DragTag();
}

bool TMemberPicker::eventFilter(QObject* watched, QEvent* event) {
    const bool overList = watched == available->viewport() || watched == members->viewport();
    // Every drag over either table is consumed here, so the view's own drag handling never runs.
    if (overList && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (FromOtherList(watched, drag->mimeData())) drag->acceptProposedAction();
        else drag->ignore();
        return true;
    }
    if (overList && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // A drop from elsewhere is consumed without any change.
        if (!FromOtherList(watched, drop->mimeData())) return true;
        drop->acceptProposedAction();
        // The drop acts on the source table's current selection: dropping on the members table
        // adds the selected available rows.
        if (watched == members->viewport()) AddSelected();
        else RemoveSelected();
        return true;
    }
    if (watched == members && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift makes the step ten places; Ctrl+Up moves up as the Up button does, and other keys
        // go on to the table.
        const int step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_Up) { MoveSelected(step); return true; }
            if (key->key() == Qt::Key_Down) { MoveSelected(-step); return true; }
        }
    }
    return QWidget::eventFilter(watched, event);
}
