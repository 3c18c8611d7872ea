/*
 * Edits the emergency settings block and the list of emergency systems in the current codeplug. A
 * TSettingsTable shows one row per used system, and the column lambdas built by Columns() read and
 * write record fields in place. A TFieldBinder ties three toggles and three combo boxes to the
 * settings block. Each command runs CommitEdit, then a codeplug operation, then NoteEdit for undo,
 * then a model reload that restores the selection while selection signals are blocked, then
 * UpdateTitleAndButtons. Usable() decides whether the page is enabled and gates every command.
 */
#include "temergency_system_form.h"
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/settings/emergency_system_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_list.h"
#include "editors/common/ui_edit_menu.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/field_binder.h"
#include "editors/common/ui_toggle_switch.h"
#include "codeplug/settings/emergency_fields.h"
#include "editors/settings/ui_settings_table.h"

namespace {
// Holding a move button: first repeat after 400 ms, then every 75 ms.
constexpr int kRepeatDelayMs = 400, kRepeatIntervalMs = 75;
// Without a codeplug the settings lists show these items.
constexpr int kIdleDuration = 0, kIdleWakeup = 1, kIdleLimit = 2;

// Builds one table column per entry of shown, in that order. Name fields get a text editor and
// every other field gets a drop-down. The lambdas hold references to common and to the FieldDesc
// returned by EmergencySystemField, so both must outlive the table.
std::vector<TSettingsColumn> Columns(CCommon& common) {
    const std::vector<std::pair<EmergencyColumn, QString>> shown{
        {EmergencyColumn::Name, "Name"},
        {EmergencyColumn::AlarmType, "Alarm Type"},
        {EmergencyColumn::AlarmMode, "Alarm Mode"},
        {EmergencyColumn::RevertChannel, "Revert Channel"},
        {EmergencyColumn::ImpoliteRetries, "Impolite Replies"},
        {EmergencyColumn::PoliteRetries, "Polite Retries"},
        {EmergencyColumn::HotMicDuration, "Hot Mic Duration"},
    };
    std::vector<TSettingsColumn> columns;
    for (const auto& entry : shown) {
        const EmergencyColumn column = entry.first;   // a plain copy: lambdas below capture it
        const QString& caption = entry.second;
        const FieldDesc& f = EmergencySystemField(column);
        TSettingsColumn c;
        c.caption = caption;
        c.what = "edit emergency system " + f.name;
        c.text = [&common, &f](int row) { return QString::fromStdString(EmergencySystemText(common.Current(), row, f)); };
        if (f.codec == FieldCodec::Name) {
            c.editor = TSettingsColumn::Editor::Text;
            // A name holds 16-bit units, so a 256-bit field allows 16 characters.
            c.maxLength = f.bitCount / 16;
            // Only characters in the 16-bit range can reach NameCharAccepted, because wider ones
            // would be cut by the char16_t cast.
            c.accept = [](char32_t ch) { return ch <= 0xFFFF && NameCharAccepted(char16_t(ch)); };
            c.backspacePasses = true;
            c.storeText = [&common, &f](int row, const QString& text) {
                uint8_t* r = EmergencySystemRecord(common.Current(), row);
                const std::string name = TrimName(text.toStdString());
                if (r && !name.empty()) SetFieldName(r, f, name);   // an empty name keeps the old one
            };
            columns.push_back(std::move(c));
            continue;
        }
        c.editor = TSettingsColumn::Editor::DropDown;
        // The drop-down items come from the current codeplug on each call and do not depend on the
        // row.
        c.items = [&common, &f](int) { return EmergencySystemItems(common.Current(), f); };
        // The lambda returns nullopt when the row has no record, which leaves the drop-down
        // without a current item.
        c.current = [&common, &f, column](int row) -> std::optional<int64_t> {
            c_codeplug& s = common.Current();
            const uint8_t* r = EmergencySystemRecord(s, row);
            if (!r) return std::nullopt;
            const int64_t v = GetField(r, f);
            // A revert channel outside the list opens on "None".
            if (column == EmergencyColumn::RevertChannel && (v == 0 || v > s.views.channelCount)) return 0;
            return v;
        };
        c.storeValue = [&common, &f](int row, int64_t v) {
            if (uint8_t* r = EmergencySystemRecord(common.Current(), row)) SetField(r, f, v);
        };
        columns.push_back(std::move(c));
    }
    return columns;
}
} // namespace

TEmergencySystemForm::TEmergencySystemForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "emergency systems") {
    setObjectName("TEmergencySystemForm");
    title = new QLabel(this);
    title->setObjectName("TitleLabel");
    CCommon& cm = common;
    // The row count comes from UsedCount on each call, so the table follows additions and
    // deletions after a reload.
    list = new TSettingsTable(common, "ListView", Columns(common),
                              [&cm] { return UsedCount(EmergencySystemListKind(), cm.Current()); }, this);
    // The event filter lets eventFilter intercept Delete and Ctrl+Up/Down before the table handles
    // them.
    list->installEventFilter(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu position arrives in viewport coordinates and is mapped to screen coordinates for
    // ShowPopupMenu.
    connect(list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowPopupMenu(list->viewport()->mapToGlobal(pos)); });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TEmergencySystemForm::UpdateTitleAndButtons);

    addBtn = MakeBitBtn(this, "AddBitBtn", "Add");
    deleteBtn = MakeBitBtn(this, "DeleteBitBtn", "Delete");
    upBtn = MakeBitBtn(this, "MoveUpBitBtn", "Up", "Move entry up (Shift: by 10 places)");
    downBtn = MakeBitBtn(this, "MoveDownBitBtn", "Down", "Move entry down (Shift: by 10 places)");
    connect(addBtn, &QPushButton::clicked, this, &TEmergencySystemForm::AddSystem);
    connect(deleteBtn, &QPushButton::clicked, this, &TEmergencySystemForm::DeleteSelection);
    // Up moves by +1 and Down by −1. MoveSelection treats a positive count as a move toward the
    // top.
    for (auto [btn, step] : {std::pair{upBtn, 1}, std::pair{downBtn, -1}}) {
        btn->setAutoRepeat(true);
        btn->setAutoRepeatDelay(kRepeatDelayMs);
        btn->setAutoRepeatInterval(kRepeatIntervalMs);
        // The step is copied into s so the lambda captures a plain variable rather than a
        // structured binding.
        const int s = step;
        connect(btn, &QPushButton::clicked, this, [this, s] { MoveButtonClicked(s); });
    }

    // The binder gets no block while Usable() is false.
    binder = new TFieldBinder(common, [this]() -> uint8_t* {
        return Usable() ? EmergencySettingsBlock(common.Current()) : nullptr;
    }, this);
    settingsBox = new QWidget(this);
    auto* form = new QFormLayout(settingsBox);
    form->setObjectName("SettingsLayout");
    const auto& sf = EmergencySettingsFields().fields;
    // The indexes into sf fix which stored setting each control edits. AddChoice must be called in
    // the order duration, wakeup, limit, to match the idle indexes in ShowSettings.
    AddToggle("RadioDisableDecodeToggleSwitch", "Radio Disable Decode ", sf[0]);
    AddToggle("RemoteMonitorDecodeToggleSwitch", "Remote Monitor Decode ", sf[1]);
    AddToggle("EmergencyRemoteMonitorDecodeToggleSwitch", "Emergency Remote Monitor Decode ", sf[2]);
    AddChoice("RemoteMonitorDurationComboBox", "Remote Monitor Duration ", sf[3]);
    AddChoice("RemoteSyncWakeupComboBox", "Remote Sync Wakeup Tx Timeout ", sf[4]);
    AddChoice("TxWakeupMessageLimitComboBox", "Tx Wakeup Message Limit ", sf[5]);

    auto* buttons = new QHBoxLayout;
    for (auto* b : {addBtn, deleteBtn, upBtn, downBtn}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    layout->addWidget(settingsBox);
    // The page is loaded only after every widget exists, because Refresh touches the list, the
    // buttons and the binder.
    ReloadFromSlot();
}

void TEmergencySystemForm::AddToggle(const char* name, const char* label, const FieldDesc& field) {
    auto* box = new TToggleSwitch(name, {}, {}, settingsBox);
    // The cast relies on settingsBox already holding the QFormLayout created in the constructor.
    static_cast<QFormLayout*>(settingsBox->layout())->addRow(label, box);
    binder->Bind(box, field, "edit emergency " + field.name);
}

void TEmergencySystemForm::AddChoice(const char* name, const char* label, const FieldDesc& field) {
    auto* box = new QComboBox(settingsBox);
    box->setObjectName(name);
    static_cast<QFormLayout*>(settingsBox->layout())->addRow(label, box);
    binder->Bind(box, field, "edit emergency " + field.name);
    // choices keeps the insertion order that ShowSettings pairs with its idle indexes.
    choices.push_back(box);
}

bool TEmergencySystemForm::Usable() const {
    c_codeplug& s = common.Current();
    // The page is usable only when a codeplug is loaded, its model is nonzero and it has an
    // emergency-systems view.
    return !s.Empty() && s.model != 0 && s.views.emergencySystems;
}

void TEmergencySystemForm::ReloadFromSlot() {
    // A pending cell edit is dropped, not committed, because the slot it belonged to has been
    // replaced.
    list->CancelEdit();
    setUpdatesEnabled(false);
    {
        // Selection signals are blocked here, so clearing the selection does not trigger
        // UpdateTitleAndButtons before Refresh runs.
        const QSignalBlocker block(list->selectionModel());
        list->clearSelection();
    }
    Refresh(true);
    setUpdatesEnabled(true);
}

void TEmergencySystemForm::ShowPage() {
    // Another tab may have deleted systems (a channel deletion does): the
    // row count is taken afresh, the selection kept where it still exists.
    Refresh(true);
    update();
}

std::vector<int> TEmergencySystemForm::SelectedRows() const { return list->SelectedRows(); }

// Rows outside the model are skipped. Each row is selected across all columns, and ClearAndSelect
// replaces the old selection, so an empty vector clears it.
void TEmergencySystemForm::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    const int last = list->model()->columnCount() - 1;
    for (int r : rows)
        if (r >= 0 && r < list->model()->rowCount())
            selection.select(list->model()->index(r, 0), list->model()->index(r, last));
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The edit is committed first so the reload reads the stored value. A rebuild, or an unusable
// codeplug, reloads the model and reselects the surviving rows with signals blocked; otherwise
// only the viewport is repainted. A valid scrollRow is put at the top of the view.
void TEmergencySystemForm::Refresh(bool rebuild, int scrollRow) {
    list->CommitEdit();
    const bool usable = Usable();
    setEnabled(usable);
    if (rebuild || !usable) {
        const std::vector<int> keep = SelectedRows();
        const QSignalBlocker block(list->selectionModel());
        list->Model()->Reload();
        SelectRows(keep);
    } else {
        list->viewport()->update();
    }
    ShowSettings();
    if (scrollRow >= 0 && scrollRow < list->model()->rowCount())
        list->scrollTo(list->model()->index(scrollRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitleAndButtons();
    // Focus moves to the list only after a rebuild that left rows selected and only while the list
    // is visible.
    if (rebuild && list->isVisible() && !SelectedRows().empty()) list->setFocus();
}

bool TEmergencySystemForm::ShowRestored(const t_edit_place& place) {
    // When the base page declines the place, nothing is selected.
    if (!TEditorPage::ShowRestored(place)) return false;
    SelectRows(place.rows);
    if (!place.rows.empty()) list->scrollTo(list->model()->index(place.rows.front(), 0));
    return true;
}

void TEmergencySystemForm::ShowSettings() {
    // A stored value no item carries leaves its list without a selection.
    binder->Show();
    if (Usable()) return;
    // These indexes apply only without a usable codeplug, and are set with signals blocked so no
    // change signal is emitted.
    const int idle[] = {kIdleDuration, kIdleWakeup, kIdleLimit};
    for (size_t i = 0; i < choices.size(); ++i) {
        const QSignalBlocker b(choices[i]);
        choices[i]->setCurrentIndex(idle[i]);
    }
}

// For example, with 5 rows and rows 0 and 2 selected, the title reads "used 5 of …  2 selected".
// Up is disabled because the first selected row is 0, and Down is enabled because 2 < 4.
void TEmergencySystemForm::UpdateTitleAndButtons() {
    const bool usable = Usable();
    const int rows = list->model()->rowCount();
    const auto selected = SelectedRows();
    if (!usable) {
        title->setText(QString("Emergency Systems .. up to %1 ").arg(mm::kEmergencySystemCount));
    } else {
        QString t = QString("Emergency Systems   used %1 of %2 ").arg(rows).arg(mm::kEmergencySystemCount);
        if (!selected.empty()) t += QString("  %1 selected ").arg(selected.size());
        title->setText(t);
    }
    addBtn->setEnabled(usable && rows < mm::kEmergencySystemCount);
    deleteBtn->setEnabled(usable && !selected.empty());
    upBtn->setEnabled(usable && !selected.empty() && selected.front() > 0);
    downBtn->setEnabled(usable && !selected.empty() && selected.back() < rows - 1);
}

void TEmergencySystemForm::AddSystem() {
    if (!Usable()) return;
    c_codeplug& s = common.Current();
    const RecordListKind& kind = EmergencySystemListKind();
    const int used = UsedCount(kind, s);
    // A full list only disables Add and makes no change.
    if (used >= mm::kEmergencySystemCount) {
        addBtn->setEnabled(false);
        return;
    }
    list->CommitEdit();
    // The new record is written at index used, which is the end of the list. That index then gets
    // scrolled to, selected and made current.
    kind.initRecord(s, used, kind.newRecordName);
    NoteEdit(s, "add emergency system", PagePlace(this));
    {
        const QSignalBlocker block(list->selectionModel());
        list->clearSelection();
    }
    Refresh(true, used);
    SelectRows({used});
    // NoUpdate moves the current cell to column 2 without changing the selection just made.
    list->selectionModel()->setCurrentIndex(list->model()->index(used, 2), QItemSelectionModel::NoUpdate);
    list->setFocus();
}

void TEmergencySystemForm::DeleteSelection() {
    const auto rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    list->CommitEdit();
    // The first visible row, the last selected row and the focus state are read before the
    // deletion changes the rows.
    const int top = std::max(list->rowAt(0), 0);
    const int lastSelected = rows.back();
    const bool hadFocus = list->hasFocus();
    c_codeplug& s = common.Current();
    // The deletion itself and any confirmation are left to the shared DeleteSelection, which
    // returns how many records went.
    const int deleted = ::DeleteSelection(EmergencySystemListKind(), s, rows, common.ui);
    if (deleted > 0) {
        // An undo selects the systems it restores.
        NoteEdit(s, deleted == 1 ? "delete emergency system" : "delete " + std::to_string(deleted) + " emergency systems",
                 t_edit_place{PlaceName(), rows});
        {
            const QSignalBlocker block(list->selectionModel());
            list->clearSelection();
        }
        Refresh(true, top);
        // The selection lands on the old last selected index, clamped to the new end. With 6 rows,
        // deleting rows 3 and 5 leaves 4 rows and selects row 3. Deleting every row gives −1, and
        // nothing is selected.
        const int row = std::min(lastSelected, list->model()->rowCount() - 1);
        if (row >= 0) {
            SelectRows({row});
            list->selectionModel()->setCurrentIndex(list->model()->index(row, 2), QItemSelectionModel::NoUpdate);
        }
        if (hadFocus) list->setFocus();
    }
    list->setFocus();
}

void TEmergencySystemForm::MoveSelection(int places) {
    std::vector<int> rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    list->CommitEdit();
    c_codeplug& s = common.Current();
    // When nothing moved, for example when the selection is already at the edge, no undo step is
    // noted.
    if (::MoveSelection(EmergencySystemListKind(), s, rows, places) == 0) return;
    NoteEdit(s, "move emergency systems", PagePlace(this));
    {
        const QSignalBlocker block(list->selectionModel());
        list->Model()->Reload();
        // The selection is restored inside the same blocker, so UpdateTitleAndButtons is called
        // explicitly afterwards.
        SelectRows(rows);
    }
    UpdateTitleAndButtons();
    // Moving up shows the first selected row and moving down shows the last, so the leading edge
    // of the block stays in view.
    const int focusRow = places > 0 ? rows.front() : rows.back();
    list->scrollTo(list->model()->index(focusRow, 0));
    list->selectionModel()->setCurrentIndex(list->model()->index(focusRow, 2), QItemSelectionModel::NoUpdate);
    list->setFocus();
}

QMenu* TEmergencySystemForm::ShowPopupMenu(const QPoint& globalPos) {
    const int rows = list->model()->rowCount();
    const int selected = int(SelectedRows().size());
    // The usable flag goes to ShowEditMenu along with each item's own enabled condition. Add needs
    // free space, Delete and Unselect All need a selection, and Select All needs some unselected
    // row.
    return ShowEditMenu(this, globalPos, Usable(),
                        {{"Add", rows < mm::kEmergencySystemCount, [this] { AddSystem(); }},
                         {"Delete", selected > 0, [this] { DeleteSelection(); }},
                         {"Select All", selected < rows, [this] { list->selectAll(); }},
                         {"Unselect All", selected > 0, [this] { list->clearSelection(); }}},
                        this);
}

void TEmergencySystemForm::MoveButtonClicked(int step) {
    // Shift is read afresh on every click and every repeat.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    MoveSelection(shift ? step * 10 : step);
}

bool TEmergencySystemForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Ctrl+Up and Ctrl+Down move by one place, or by ten with Shift held. Delete ignores the
        // modifiers.
        const int step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        if (key->key() == Qt::Key_Delete) {
            DeleteSelection();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_Up) {
            MoveSelection(step);
            return true;
        }
        if (ctrl && key->key() == Qt::Key_Down) {
            MoveSelection(-step);
            return true;
        }
    }
    // Other events, and key presses on other widgets, go to the base page.
    return TEditorPage::eventFilter(watched, event);
}
