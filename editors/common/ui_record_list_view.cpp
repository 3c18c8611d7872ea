/*
 * Builds the list half of a record editor: a title, an optional delayed search box, a table of
 * used records, the add, insert, delete and move buttons, and keys and a pop-up menu that reach
 * the same commands. Each command edits the current image through the record-list engine, notes
 * one undo step through Note or NoteChange, then reloads the model and restores a selection. The
 * title and button states are recomputed from Usable, the row count and the selection after every
 * refresh and selection change. The destructor cuts the model and selection links and withdraws
 * the clipboard block this program placed.
 */
#include "ui_record_list_view.h"
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include "codeplug/lists/clipboard_block.h"
#include "codeplug/codeplug.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/user_interface.h"
#include "editors/common/ui_edit_menu.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_column_fit.h"
#include "editors/common/ui_name_delegate.h"
#include "editors/common/ui_record_clipboard.h"

namespace {
// The search runs once the text has been left alone for 41 ticks of 25 ms.
constexpr int kSearchDelayMs = 41 * 25;
// Holding a move button: first repeat after 400 ms, then every 75 ms.
constexpr int kRepeatDelayMs = 400, kRepeatIntervalMs = 75;
} // namespace

void SetUpListTable(QTableView* table) {
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // Row height follows the font plus 6 pixels, so rows keep their spacing at any font size.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    // Column 0 is the model's pad column.
    table->setColumnWidth(0, 1);
    ShowFullTextOfCutCells(table);
}

void FitListColumn(QTableView* table, int column, const QString& widest) {
    // Example: if the widest text needs 40 pixels and the caption 55, the column becomes 55 pixels
    // wide.
    table->setColumnWidth(column, std::max(CellWidthFor(table, widest), table->horizontalHeader()->sectionSizeHint(column)));
}

int ListTableWidth(const QTableView* table) {
    int width = 0;
    for (int c = 0; c < table->model()->columnCount(); ++c) width += table->horizontalHeader()->sectionSize(c);
    // Both frame sides and the scroll bar's hinted width are added, so the sum still fits once the
    // rows overflow and the bar appears.
    return width + table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
}

void SetMoveRepeat(QPushButton* button) {
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
}

TRecordListView::TRecordListView(CCommon& c, const RecordListKind& k, Options o, QWidget* parent)
    : QWidget(parent), common(c), kind(k), options(std::move(o)) {
    // A model from makeModel replaces the plain one; either way the view is its parent.
    model = options.makeModel ? options.makeModel(this) : new TRecordListModel(common, kind, options.columns, this);

    title = new QLabel(this);
    title->setObjectName("TitleLabel");

    list = new QTableView(this);
    list->setObjectName("ListView");
    list->setModel(model);
    list->setItemDelegateForColumn(TRecordListModel::ColumnName, new TNameDelegate(options.nameRules, list));
    SetUpListTable(list);
    list->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Keys arrive at the table, while double-clicks and context menus arrive at its viewport, so
    // both are filtered.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A custom model may take the double-click through Activate (the plain one never does);
        // otherwise the clicked cell opens when editable, else that row's name.
        if (!index.isValid() || model->Activate(index)) return;
        list->edit((model->flags(index) & Qt::ItemIsEditable) ? index
                                                               : model->index(index.row(), TRecordListModel::ColumnName));
    });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TRecordListView::OnSelectionChanged);
    // Scrolling the list stores an open name edit.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        QWidget* f = QApplication::focusWidget();
        // Taking focus back from an editor inside the viewport makes the delegate commit it,
        // instead of leaving it over a row that has scrolled away.
        if (f && list->viewport()->isAncestorOf(f)) list->setFocus();
    });
    connect(model, &TRecordListModel::NameWritten, this, [this](int row) {
        // The name change becomes its own undo step at that row before listeners hear of it.
        NoteChange("edit " + options.singular + " name", {row});
        Q_EMIT NameEdited(row);
    });
    connect(model, &TRecordListModel::FieldWritten, this, [this](int row, const QString& what) {
        NoteChange(what.toStdString(), {row});
        Q_EMIT NameEdited(row);
    });

    addBtn = MakeBitBtn(this, "AddBitBtn", "Add");
    insertBtn = MakeBitBtn(this, "InsertBitBtn", "Insert");
    deleteBtn = MakeBitBtn(this, "DeleteBitBtn", "Delete");
    upBtn = MakeBitBtn(this, "MoveUpBitBtn", "Up", "Move entry up by 1 place");
    downBtn = MakeBitBtn(this, "MoveDownBitBtn", "Down", "Move entry down by 1 place");
    connect(addBtn, &QPushButton::clicked, this, &TRecordListView::AddRecord);
    connect(insertBtn, &QPushButton::clicked, this, &TRecordListView::InsertAtSelection);
    connect(deleteBtn, &QPushButton::clicked, this, &TRecordListView::DeleteSelection);
    // Steps count places upward: positive moves toward row 0, which is also what MoveSelection's
    // choice of focus row assumes.
    std::vector<std::pair<QPushButton*, int>> moves{{upBtn, 1}, {downBtn, -1}};
    if (!options.moveButtons) {
        moves.clear();
        // The hidden buttons still exist, so UpdateButtons can set them freely; only the ten-place
        // buttons may be null.
        upBtn->hide();
        downBtn->hide();
    }
    if (options.tenPlaceButtons && options.moveButtons) {
        up10Btn = MakeBitBtn(this, "MoveUp10BitBtn", "Up 10", "Move entry up by 10 places");
        down10Btn = MakeBitBtn(this, "MoveDown10BitBtn", "Down 10", "Move entry down by 10 places");
        moves.insert(moves.end(), {{up10Btn, 10}, {down10Btn, -10}});
    }
    for (auto [btn, step] : moves) {
        SetMoveRepeat(btn);
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy
        // into s.
        const int s = step;
        connect(btn, &QPushButton::clicked, this, [this, s] { MoveButtonClicked(s); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    if (!options.searchHint.isEmpty()) {
        searchBox = new QLineEdit(this);
        searchBox->setObjectName("SearchBox1");
        searchBox->setToolTip(options.searchHint);
        searchBox->setClearButtonEnabled(true);
        auto* searchAction = searchBox->addAction(QIcon::fromTheme("edit-find"), QLineEdit::TrailingPosition);
        searchAction->setObjectName("SearchButton");
        searchDelay = new QTimer(this);
        searchDelay->setSingleShot(true);
        searchDelay->setInterval(kSearchDelayMs);
        connect(searchDelay, &QTimer::timeout, this, &TRecordListView::RunSearch);
        // Each keystroke updates the marks at once but restarts the single-shot timer, so
        // selecting and scrolling wait until typing pauses for 41 × 25 = 1025 ms.
        connect(searchBox, &QLineEdit::textChanged, this, [this](const QString& t) {
            model->SetSearchText(t);
            searchDelay->start();
        });
        // The search button and Enter skip the wait and search at once.
        connect(searchAction, &QAction::triggered, this, [this] { searchDelay->stop(); RunSearch(); });
        connect(searchBox, &QLineEdit::returnPressed, this, [this] { searchDelay->stop(); RunSearch(); });
        layout->addWidget(searchBox);
    }
    layout->addWidget(list, 1);
    firstRow = new QHBoxLayout;
    for (auto* b : {addBtn, insertBtn, deleteBtn}) firstRow->addWidget(b);
    auto* secondRow = new QHBoxLayout;
    // The second row holds only move buttons, in the order up, down, up 10, down 10; with
    // moveButtons off it stays empty.
    for (auto [btn, step] : moves) secondRow->addWidget(btn);
    layout->addLayout(firstRow);
    layout->addLayout(secondRow);
}

TRecordListView::~TRecordListView() {
    // An open name edit must not write back into a half-destroyed view.
    model->disconnect(this);
    // The selection model too, so rows cleared during teardown do not reach OnSelectionChanged.
    list->selectionModel()->disconnect(this);
    // Records this editor put on the clipboard go with it.
    if (QGuiApplication::instance()) ReleasePlacedClipboardRecords(kind);
}

void TRecordListView::AddButton(QPushButton* button) { firstRow->addWidget(button); }

void TRecordListView::EditName(int row) {
    // Out-of-range rows, -1 included, do nothing.
    if (row < 0 || row >= model->rowCount()) return;
    const QModelIndex index = model->index(row, TRecordListModel::ColumnName);
    list->scrollTo(index);
    list->setCurrentIndex(index);
    list->edit(index);
}

bool TRecordListView::Usable() const { return HasList(kind, common.Current()); }

int TRecordListView::RowCount() const { return model->rowCount(); }

std::vector<int> TRecordListView::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TRecordListView::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    const int last = model->columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        if (rows[i] >= 0 && rows[j] < model->rowCount())
            selection.select(model->index(rows[i], 0), model->index(rows[j], last));
        i = j + 1;
    }
    // ClearAndSelect replaces the previous selection, so an empty vector unselects everything.
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TRecordListView::ForgetSelection() {
    const QSignalBlocker block(list->selectionModel());
    list->clearSelection();
}

void TRecordListView::Refresh(bool rebuild, int scrollRow) {
    if (rebuild) {
        const std::vector<int> keep = SelectedRows();
        // Blocked while the model resets, so the passing empty selection does not reach
        // OnSelectionChanged; the title and buttons are redrawn below instead.
        const QSignalBlocker block(list->selectionModel());
        model->Reload();
        std::vector<int> valid;
        // Rows beyond the new count are dropped; e.g. {3,9} with 8 rows left keeps only 3.
        for (int r : keep) if (r < model->rowCount()) valid.push_back(r);
        SelectRows(valid);
    }
    Q_EMIT Refreshed();
    if (scrollRow >= 0 && scrollRow < model->rowCount())
        list->scrollTo(model->index(scrollRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitle();
    UpdateButtons();
}

void TRecordListView::UpdateTitle(bool selectionChange) {
    c_codeplug& s = common.Current();
    const bool usable = Usable();
    // A capacity of 0 or less falls back to options.largestCapacity.
    const int capacity = kind.capacity(s) > 0 ? kind.capacity(s) : options.largestCapacity;
    const int selected = int(list->selectionModel()->selectedRows().size());
    if (options.titleText) {
        title->setText(options.titleText({usable, model->rowCount(), capacity, selected, selectionChange}));
        return;
    }
    if (!usable) {
        // Example with titleWord "Zones" and 250: "Zones .. up to 250 ".
        title->setText(QString("%1 .. up to %2 ").arg(options.titleWord).arg(capacity));
        return;
    }
    QString t = QString("%1  used %2 of %3 ").arg(options.titleWord).arg(model->rowCount()).arg(capacity);
    // Example: "Zones  used 12 of 250  3 selected ".
    if (selected > 0) t += QString(" %1 selected ").arg(selected);
    title->setText(t);
}

void TRecordListView::UpdateButtons() {
    const bool usable = Usable();
    const auto rows = SelectedRows();
    const int count = model->rowCount();
    // Full counts only when usable, so an unusable list disables Add and Insert through usable
    // alone.
    const bool full = usable && count >= kind.capacity(common.Current());
    addBtn->setEnabled(usable && !full);
    insertBtn->setEnabled(usable && !full);
    deleteBtn->setEnabled(usable && !rows.empty());
    // Up needs a row above the topmost selected row, down one below the lowest; the rows come
    // sorted, so front and back are those edges.
    const bool canUp = usable && !rows.empty() && rows.front() > 0;
    const bool canDown = usable && !rows.empty() && rows.back() < count - 1;
    for (auto* b : {upBtn, up10Btn}) if (b) b->setEnabled(canUp);
    for (auto* b : {downBtn, down10Btn}) if (b) b->setEnabled(canDown);
}

void TRecordListView::OnSelectionChanged() {
    UpdateTitle(true);
    UpdateButtons();
    Q_EMIT SelectionChanged();
}

void TRecordListView::Note(const std::string& verb, int count, const std::vector<int>& rows) {
    // "add zone", "delete 1 zone", "move 3 zones": a count of 0 names none.
    const std::string noun = count > 1 ? options.plural : options.singular;
    NoteChange(verb + (count > 0 ? " " + std::to_string(count) : std::string()) + " " + noun, rows);
}

void TRecordListView::NoteChange(const std::string& what, const std::vector<int>& rows) {
    // The plural in the place is what ShowPlace compares to recognise its own list; the rows are
    // what an undo selects again.
    NoteEdit(common.Current(), what, t_edit_place{options.plural, rows});
}

void TRecordListView::NoteFieldEdit(const QString& fieldCaption) {
    const auto rows = SelectedRows();
    const std::string field = fieldCaption.toLower().toStdString();
    // With nothing selected the plural form is used, naming 0 records.
    NoteChange(rows.size() == 1 ? "edit " + options.singular + " " + field
                                : "edit " + field + " of " + std::to_string(rows.size()) + " " + options.plural,
               rows);
}

bool TRecordListView::ShowPlace(const t_edit_place& place) {
    // A place in another list, or a slot without this list, is left to other views.
    if (place.list != options.plural || !Usable()) return false;
    std::vector<int> rows;
    for (int r : place.rows)
        if (r >= 0 && r < model->rowCount()) rows.push_back(r);
    SelectRows(rows);
    if (!rows.empty()) {
        list->scrollTo(model->index(rows.front(), 0));
        // NoUpdate moves the current cell to the name without disturbing the selection just made.
        list->selectionModel()->setCurrentIndex(model->index(rows.front(), TRecordListModel::ColumnName),
                                                QItemSelectionModel::NoUpdate);
    }
    return true;
}

void TRecordListView::SelectAndFocus(int row) {
    SelectRows({row});
    list->selectionModel()->setCurrentIndex(model->index(row, TRecordListModel::ColumnName),
                                            QItemSelectionModel::NoUpdate);
    list->scrollTo(model->index(row, 0));
    list->setFocus();
}

void TRecordListView::AddRecord() {
    if (!Usable()) return;
    // -1 appends; a negative result means nothing was added, so only the buttons are redrawn.
    const int index = InsertRecord(kind, common.Current(), -1);
    if (index < 0) {
        UpdateButtons();
        return;
    }
    // A count of 0 makes the step read "add <singular>".
    Note("add", 0, {index});
    // Clearing first keeps Refresh from restoring the old selection around the new row.
    list->clearSelection();
    Refresh(true, index);
    SelectAndFocus(index);
}

void TRecordListView::InsertAtSelection() {
    if (!Usable()) return;
    const auto rows = SelectedRows();
    // With no selection the position is the topmost visible row, which rowAt gives as -1 for an
    // empty table.
    const int position = rows.empty() ? list->rowAt(0) : rows.front();
    const int index = InsertRecord(kind, common.Current(), position);
    if (index < 0) {
        UpdateButtons();
        return;
    }
    Note("insert", 0, {index});
    list->clearSelection();
    // No scroll target: SelectAndFocus brings the inserted row into view.
    Refresh(true, -1);
    SelectAndFocus(index);
}

void TRecordListView::DeleteSelection() {
    const auto rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    // The first visible row is kept so the view holds its scroll position after rows vanish.
    const int top = std::max(list->rowAt(0), 0);
    const int lastSelected = rows.back();
    const int deleted = ::DeleteSelection(kind, common.Current(), rows, common.ui);
    // 0 means nothing was removed; then no step is noted and nothing is refreshed.
    if (deleted == 0) return;
    Note("delete", deleted, rows);
    list->clearSelection();
    Refresh(true, top);
    // Selection lands on the row now at the last selected index, clamped to the new last row; e.g.
    // deleting rows 2–4 of 10 selects row 4, which now holds old row 7.
    const int row = std::min(lastSelected, model->rowCount() - 1);
    if (row >= 0) {
        SelectRows({row});
        list->setCurrentIndex(model->index(row, TRecordListModel::ColumnName));
    }
    list->setFocus();
}

void TRecordListView::MoveSelection(int places) {
    std::vector<int> rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    const std::vector<int> before = rows;   // where an undo puts them back
    // rows is read afterwards as the moved rows' new positions; a result of 0 leaves everything as
    // it was.
    if (::MoveSelection(kind, common.Current(), rows, places) == 0) return;
    Note("move", int(rows.size()), before);
    {
        const QSignalBlocker block(list->selectionModel());
        model->Reload();   // texts of the moved rows
        SelectRows(rows);
    }
    // Called by hand once signals are unblocked, so the title, buttons and listeners update once
    // per move.
    OnSelectionChanged();
    // The leading edge of the moved block gets focus: the top row when moving up (positive
    // places), the bottom row when moving down.
    const int focusRow = places > 0 ? rows.front() : rows.back();
    list->scrollTo(model->index(focusRow, 0));
    list->selectionModel()->setCurrentIndex(model->index(focusRow, 0), QItemSelectionModel::NoUpdate);
}

void TRecordListView::MoveButtonClicked(int step) {
    // Shift is read afresh on every click and every repeat.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    MoveSelection(shift ? step * 10 : step);
}

void TRecordListView::ReleaseClipboardRecords() { ::ReleaseClipboardRecords(kind); }

void TRecordListView::CopySelection() {
    // Releasing first means a failed copy leaves no older records of this kind to paste.
    ReleaseClipboardRecords();
    const auto rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    const auto block = BuildClipboardBlock(kind, common.Current(), rows);
    if (block.empty()) {
        // An empty block is reported as a memory failure.
        if (common.ui) common.ui->ShowMessage("Error: could not obtain clipboard memory. ", MsgIcon::Error);
        return;
    }
    PutRecordsOnClipboard(kind, block);
}

void TRecordListView::PasteRecords() {
    if (!Usable() || !ClipboardHasRecords(kind)) return;
    const QByteArray data = ClipboardRecords(kind);
    if (data.isEmpty()) {
        if (common.ui) common.ui->ShowMessage("Error: could not get the clipboard data. ", MsgIcon::Error);
        // Unreadable data is taken off the clipboard, so Paste is no longer offered.
        ReleaseClipboardRecords();
        return;
    }
    int pasted = 0;
    ImportTally tally;
    const int first = PasteClipboardBlock(kind, common.Current(), reinterpret_cast<const uint8_t*>(data.constData()),
                                          size_t(data.size()), common.ui, &pasted, &tally);
    // Only a block in the wrong format is withdrawn; other negative results leave the clipboard as
    // it is.
    if (first == kPasteIncorrectFormat) ReleaseClipboardRecords();
    if (first < 0) return;
    std::vector<int> pastedRows;
    for (int i = 0; i < pasted; ++i) pastedRows.push_back(first + i);
    Note("paste", pasted, pastedRows);
    list->clearSelection();
    // The pasted records are taken as consecutive rows from first, and the first of them is
    // scrolled to the top.
    Refresh(true, first);
    // Records left out are counted and the reason named.
    if (!tally.TookAll() && common.ui)
        common.ui->ShowMessage(tally.Headline("Pasted", options.singular, options.plural) + ".\n\n" +
                                   tally.ReasonText() + ".",
                               MsgIcon::Warning);
}

void TRecordListView::SelectAll() {
    {
        // With signals blocked, the view no longer repaints from the selection change itself, so
        // the viewport is updated by hand and OnSelectionChanged runs once.
        const QSignalBlocker block(list->selectionModel());
        list->selectAll();
    }
    list->viewport()->update();
    OnSelectionChanged();
}

void TRecordListView::UnselectAll() {
    {
        const QSignalBlocker block(list->selectionModel());
        list->clearSelection();
    }
    list->viewport()->update();
    OnSelectionChanged();
}

void TRecordListView::RunSearch() {
    const QString text = model->SearchText();
    std::vector<int> rows;
    if (!text.isEmpty())
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->Matches(r)) rows.push_back(r);
    SelectRows(rows);
    if (!rows.empty()) {
        const int first = rows.front();
        const int top = list->rowAt(0), bottom = list->rowAt(list->viewport()->height() - 1);
        // rowAt gives -1 past the last row, so a bottom of -1 means the rows end inside the
        // viewport and every row from top down is visible.
        const bool visible = top >= 0 && first >= top && (bottom < 0 || first <= bottom);
        if (options.searchRowsAbove >= 0)
            list->scrollTo(model->index(std::max(first - options.searchRowsAbove, 0), 0), QAbstractItemView::PositionAtTop);
        else if (!visible)
            list->scrollTo(model->index(first, 0), QAbstractItemView::PositionAtTop);
    }
}

QMenu* TRecordListView::ShowPopupMenu(const QPoint& globalPos) {
    // Only one pop-up is kept; the old one is deleted once control returns to the event loop.
    if (popup) popup->deleteLater();
    const bool usable = Usable();
    const int selected = int(SelectedRows().size());
    const bool full = usable && model->rowCount() >= kind.capacity(common.Current());
    auto run = [this](void (TRecordListView::*command)()) { return [this, command] { (this->*command)(); }; };
    std::vector<TEditMenuItem> items;
    if (HasClipboard()) {
        items.push_back({"Copy", selected > 0, run(&TRecordListView::CopySelection)});
        // Paste needs records of this kind on the clipboard and room in the list.
        items.push_back({"Paste", ClipboardHasRecords(kind) && !full, run(&TRecordListView::PasteRecords)});
    }
    items.push_back({"Add", !full, run(&TRecordListView::AddRecord)});
    items.push_back({"Insert", !full, run(&TRecordListView::InsertAtSelection)});
    items.push_back({"Delete", selected > 0, run(&TRecordListView::DeleteSelection)});
    items.push_back({"Select All", selected < model->rowCount(), run(&TRecordListView::SelectAll)});
    items.push_back({"Unselect All", selected > 0, run(&TRecordListView::UnselectAll)});
    std::function<void(QMenu*)> extra;
    // The kind's own items see the same usable flag and selection count as the standard ones.
    if (options.extraMenuItems) extra = [&](QMenu* menu) { options.extraMenuItems(menu, usable, selected); };
    popup = ShowEditMenu(this, globalPos, usable, items, undoPage, extra);
    return popup;
}

bool TRecordListView::HasClipboard() const { return !kind.clipboardFormat.empty(); }

// Keys an open name edit passed on to its list (Enter among them) are not the
// list's own.
bool TRecordListView::KeyFromNameEdit() const {
    const QWidget* focus = QApplication::focusWidget();
    // The table itself does not count, only a widget inside it such as an open editor.
    return focus && focus != list && list->isAncestorOf(focus);
}

bool TRecordListView::eventFilter(QObject* watched, QEvent* event) {
    // Keys coming from an open name editor fall through to the default handling.
    if (watched == list && event->type() == QEvent::KeyPress && !KeyFromNameEdit()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Shift multiplies moves by 10, as on the buttons.
        const int step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter opens the name only when exactly one row is selected; otherwise the table
            // handles the key as usual.
            if (SelectedRows().size() == 1) {
                list->edit(model->index(SelectedRows().front(), TRecordListModel::ColumnName));
                return true;
            }
            break;
        case Qt::Key_Delete:
            // Delete is consumed even with nothing selected, where DeleteSelection does nothing.
            DeleteSelection();
            return true;
        case Qt::Key_C:
        case Qt::Key_V:
            // Ctrl+C and Ctrl+V copy and paste records, never a cell's text.
            if (ctrl && HasClipboard()) {
                if (key->key() == Qt::Key_C) CopySelection();
                else PasteRecords();
                return true;
            }
            break;
        case Qt::Key_Up:
            // Ctrl+Up moves by positive places, like the Up button; without moveButtons the key
            // keeps its usual table meaning.
            if (ctrl && options.moveButtons) { MoveSelection(step); return true; }
            break;
        case Qt::Key_Down:
            if (ctrl && options.moveButtons) { MoveSelection(-step); return true; }
            break;
        default:
            break;
        }
    }
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick && options.addOnEmptyDoubleClick &&
        !list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) {
        const int before = model->rowCount();
        AddRecord();
        if (model->rowCount() > before) EditName(model->rowCount() - 1);
        return true;
    }
    if (watched == list->viewport() && event->type() == QEvent::ContextMenu) {
        // The event is consumed, so the table's own context handling does not run as well.
        ShowPopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
