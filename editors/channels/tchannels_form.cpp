#include "tchannels_form.h"
#include <algorithm>
#include <QSignalBlocker>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include "codeplug/channel_references.h"
#include "codeplug/clipboard_block.h"
#include "codeplug/codeplug.h"
#include "codeplug/record_list.h"
#include "codeplug/user_interface.h"
#include "editors/channels/channel_csv.h"
#include "editors/channels/ui_channel_field_panel.h"
#include "editors/channels/ui_channel_list_model.h"
#include "editors/channels/ui_record_clipboard.h"
#include "editors/common/undo_menu_items.h"

namespace {
// The search runs once the text has been left alone for 41 ticks of 25 ms.
constexpr int kSearchDelayMs = 41 * 25;
// Holding a move button: first repeat after 400 ms, then every 75 ms.
constexpr int kRepeatDelayMs = 400, kRepeatIntervalMs = 75;
// Without a codeplug the title names the largest channel list.
constexpr int kLargestChannelList = 3000;

// The list name this editor leaves with its undo steps.
const char* const kPlaceList = "channels";

std::string Channels(size_t n) { return std::to_string(n) + (n == 1 ? " channel" : " channels"); }

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}
} // namespace

TChannelsForm::TChannelsForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent) {
    setObjectName("TChannelsForm");
    model = new TChannelListModel(common, this);

    title = new QLabel(this);
    title->setObjectName("TitleLabel");
    searchBox = new QLineEdit(this);
    searchBox->setObjectName("SearchBox1");
    searchBox->setToolTip("Filter channel list");
    searchBox->setClearButtonEnabled(true);
    auto* searchAction = searchBox->addAction(QIcon::fromTheme("edit-find"), QLineEdit::TrailingPosition);
    searchAction->setObjectName("SearchButton");
    searchDelay = new QTimer(this);
    searchDelay->setSingleShot(true);
    searchDelay->setInterval(kSearchDelayMs);
    connect(searchDelay, &QTimer::timeout, this, &TChannelsForm::RunSearch);
    connect(searchBox, &QLineEdit::textChanged, this, [this](const QString& t) {
        model->SetSearchText(t);
        searchDelay->start();
    });
    connect(searchAction, &QAction::triggered, this, [this] { searchDelay->stop(); RunSearch(); });
    connect(searchBox, &QLineEdit::returnPressed, this, [this] { searchDelay->stop(); RunSearch(); });

    list = new QTableView(this);
    list->setObjectName("ListView");
    list->setModel(model);
    list->setItemDelegateForColumn(TChannelListModel::ColumnName, new TNameDelegate(list));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::DefaultContextMenu);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setColumnWidth(TChannelListModel::ColumnPad, 1);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) list->edit(model->index(index.row(), TChannelListModel::ColumnName));
    });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TChannelsForm::SelectionChanged);
    // Scrolling the list stores an open name edit.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        QWidget* f = QApplication::focusWidget();
        if (f && list->viewport()->isAncestorOf(f)) list->setFocus();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { panel->ShowSelection(); });

    addBtn = MakeButton(this, "AddBitBtn", "Add");
    insertBtn = MakeButton(this, "InsertBitBtn", "Insert");
    deleteBtn = MakeButton(this, "DeleteBitBtn", "Delete");
    upBtn = MakeButton(this, "MoveUpBitBtn", "Up", "Move entry up by 1 place");
    downBtn = MakeButton(this, "MoveDownBitBtn", "Down", "Move entry down by 1 place");
    up10Btn = MakeButton(this, "MoveUp10BitBtn", "Up 10", "Move entry up by 10 places");
    down10Btn = MakeButton(this, "MoveDown10BitBtn", "Down 10", "Move entry down by 10 places");
    importBtn = MakeButton(this, "ImportBitBtn", "Import");
    exportBtn = MakeButton(this, "ExportBitBtn", "Export");
    connect(addBtn, &QPushButton::clicked, this, &TChannelsForm::AddChannel);
    connect(insertBtn, &QPushButton::clicked, this, &TChannelsForm::InsertChannelAtSelection);
    connect(deleteBtn, &QPushButton::clicked, this, &TChannelsForm::DeleteSelection);
    connect(importBtn, &QPushButton::clicked, this, &TChannelsForm::ChooseImportFile);
    connect(exportBtn, &QPushButton::clicked, this, &TChannelsForm::ChooseExportFile);
    for (auto [btn, step] : {std::pair{upBtn, 1}, std::pair{downBtn, -1}, std::pair{up10Btn, 10}, std::pair{down10Btn, -10}}) {
        btn->setAutoRepeat(true);
        btn->setAutoRepeatDelay(kRepeatDelayMs);
        btn->setAutoRepeatInterval(kRepeatIntervalMs);
        const int s = step;
        connect(btn, &QPushButton::clicked, this, [this, s] { MoveButtonClicked(s); });
    }

    panel = new TChannelFieldPanel(common, TChannelFieldPanel::Variant::Channels, [this] {
        std::vector<uint8_t*> recs;
        c_codeplug& s = common.Current();
        if (!Usable()) return recs;
        for (int row : SelectedRows())
            if (row < s.views.channelCount) recs.push_back(s.views.channels[row].b);
        return recs;
    }, this);
    connect(panel, &TChannelFieldPanel::Committed, this, &TChannelsForm::FieldCommitted);
    connect(model, &TChannelListModel::NameEdited, this,
            [this](int row) { NoteChange("edit channel name", {row}); });

    auto* left = new QWidget(this);
    auto* ll = new QVBoxLayout(left);
    ll->addWidget(title);
    ll->addWidget(searchBox);
    ll->addWidget(list, 1);
    auto* row1 = new QHBoxLayout;
    for (auto* b : {addBtn, insertBtn, deleteBtn, importBtn, exportBtn}) row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    for (auto* b : {upBtn, downBtn, up10Btn, down10Btn}) row2->addWidget(b);
    ll->addLayout(row1);
    ll->addLayout(row2);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(scroll);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    Refresh(true);
}

TChannelsForm::~TChannelsForm() {
    // An open name edit must not write back into a half-destroyed form.
    model->disconnect(this);
    list->selectionModel()->disconnect(this);
    panel->disconnect(this);   // a text box losing its focus commits no field now
    // Channels this editor put on the clipboard go with it.
    if (QGuiApplication::instance()) ReleasePlacedClipboardRecords(ChannelListKind());
}

bool TChannelsForm::Usable() const {
    c_codeplug& s = common.Current();
    return !s.Empty() && s.model != 0 && s.views.channels && s.views.channelCount > 0;
}

void TChannelsForm::ReloadFromSlot() {
    // Another image: the old selection means nothing in it.
    {
        const QSignalBlocker block(list->selectionModel());
        list->clearSelection();
    }
    Refresh(true);
}

void TChannelsForm::ShowPage() { Refresh(true); }

void TChannelsForm::DecimalSignChanged() { panel->RedrawFrequencies(); }

bool TChannelsForm::ShowRestored(const t_edit_place& place) {
    ReloadFromSlot();
    if (place.list != kPlaceList || !Usable()) return false;
    std::vector<int> rows;
    for (int r : place.rows)
        if (r >= 0 && r < model->rowCount()) rows.push_back(r);
    SelectRows(rows);
    if (!rows.empty()) {
        list->scrollTo(model->index(rows.front(), 0));
        list->selectionModel()->setCurrentIndex(model->index(rows.front(), TChannelListModel::ColumnName),
                                                QItemSelectionModel::NoUpdate);
    }
    return true;
}

void TChannelsForm::NoteChange(const std::string& what, const std::vector<int>& rows) {
    NoteEdit(common.Current(), what, t_edit_place{kPlaceList, rows});
}

void TChannelsForm::FieldCommitted(const QString& caption) {
    const auto rows = SelectedRows();
    const std::string field = caption.toLower().toStdString();
    NoteChange(rows.size() == 1 ? "edit channel " + field : "edit " + field + " of " + Channels(rows.size()), rows);
}

std::vector<int> TChannelsForm::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TChannelsForm::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    const int last = model->columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        if (rows[i] >= 0 && rows[j] < model->rowCount())
            selection.select(model->index(rows[i], 0), model->index(rows[j], last));
        i = j + 1;
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TChannelsForm::Refresh(bool rebuild, int scrollRow) {
    const bool usable = Usable();
    if (rebuild) {
        const std::vector<int> keep = SelectedRows();
        const QSignalBlocker block(list->selectionModel());
        model->Reload();
        std::vector<int> valid;
        for (int r : keep) if (r < model->rowCount()) valid.push_back(r);
        SelectRows(valid);
    }
    setEnabled(usable);
    panel->Refresh();
    if (scrollRow >= 0 && scrollRow < model->rowCount())
        list->scrollTo(model->index(scrollRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitle();
    UpdateButtons();
}

void TChannelsForm::UpdateTitle() {
    c_codeplug& s = common.Current();
    if (!Usable()) {
        const int capacity = s.views.channelCount > 0 ? s.views.channelCount : kLargestChannelList;
        title->setText(QString("Channels .. up to %1 ").arg(capacity));
        return;
    }
    QString t = QString("Channels  used %1 of %2 ").arg(model->rowCount()).arg(s.views.channelCount);
    const int selected = int(list->selectionModel()->selectedRows().size());
    if (selected > 0) t += QString(" %1 selected ").arg(selected);
    title->setText(t);
}

void TChannelsForm::UpdateButtons() {
    const bool usable = Usable();
    const auto rows = SelectedRows();
    const int count = model->rowCount();
    const bool full = usable && count >= common.Current().views.channelCount;
    addBtn->setEnabled(usable && !full);
    insertBtn->setEnabled(usable && !full);
    deleteBtn->setEnabled(usable && !rows.empty());
    const bool canUp = usable && !rows.empty() && rows.front() > 0;
    const bool canDown = usable && !rows.empty() && rows.back() < count - 1;
    upBtn->setEnabled(canUp);
    up10Btn->setEnabled(canUp);
    downBtn->setEnabled(canDown);
    down10Btn->setEnabled(canDown);
    importBtn->setEnabled(usable);
    exportBtn->setEnabled(usable);
}

void TChannelsForm::SelectionChanged() {
    panel->ShowSelection();
    UpdateTitle();
    UpdateButtons();
}

void TChannelsForm::AddChannel() {
    if (!Usable()) return;
    const int index = InsertChannel(common.Current(), -1);
    if (index < 0) {
        UpdateButtons();
        return;
    }
    NoteChange("add channel", {index});
    list->clearSelection();
    Refresh(true, index);
    SelectRows({index});
    list->setCurrentIndex(model->index(index, TChannelListModel::ColumnName));
    list->setFocus();
}

void TChannelsForm::InsertChannelAtSelection() {
    if (!Usable()) return;
    const auto rows = SelectedRows();
    int position = rows.empty() ? list->rowAt(0) : rows.front();
    const int index = InsertChannel(common.Current(), position);
    if (index < 0) {
        UpdateButtons();
        return;
    }
    NoteChange("insert channel", {index});
    list->clearSelection();
    Refresh(true, -1);
    SelectRows({index});
    list->selectionModel()->setCurrentIndex(model->index(index, TChannelListModel::ColumnName),
                                            QItemSelectionModel::NoUpdate);
    list->scrollTo(model->index(index, 0));
    list->setFocus();
}

void TChannelsForm::DeleteSelection() {
    const auto rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    const int top = std::max(list->rowAt(0), 0);
    const int lastSelected = rows.back();
    const int deleted = ::DeleteSelection(ChannelListKind(), common.Current(), rows, common.ui);
    if (deleted == 0) return;
    NoteChange("delete " + Channels(size_t(deleted)), rows);
    list->clearSelection();
    Refresh(true, top);
    const int row = std::min(lastSelected, model->rowCount() - 1);
    if (row >= 0) {
        SelectRows({row});
        list->setCurrentIndex(model->index(row, TChannelListModel::ColumnName));
    }
    list->setFocus();
}

void TChannelsForm::MoveSelection(int places) {
    std::vector<int> rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    const std::vector<int> before = rows;
    if (::MoveSelection(ChannelListKind(), common.Current(), rows, places) == 0) return;
    NoteChange("move " + Channels(rows.size()), before);
    {
        const QSignalBlocker block(list->selectionModel());
        SelectRows(rows);
    }
    model->Reload();   // texts of the moved rows
    {
        const QSignalBlocker block(list->selectionModel());
        SelectRows(rows);
    }
    SelectionChanged();
    const int focusRow = places > 0 ? rows.front() : rows.back();
    list->scrollTo(model->index(focusRow, 0));
    list->selectionModel()->setCurrentIndex(model->index(focusRow, 0), QItemSelectionModel::NoUpdate);
}

void TChannelsForm::MoveButtonClicked(int step) {
    // Shift is read afresh on every click and every repeat.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    MoveSelection(shift ? step * 10 : step);
}

void TChannelsForm::ReleaseClipboardRecords() { ::ReleaseClipboardRecords(ChannelListKind()); }

void TChannelsForm::CopySelection() {
    ReleaseClipboardRecords();
    const auto rows = SelectedRows();
    if (!Usable() || rows.empty()) return;
    const auto block = BuildClipboardBlock(ChannelListKind(), common.Current(), rows);
    if (block.empty()) {
        if (common.ui) common.ui->ShowMessage("Error: could not obtain clipboard memory. ", MsgIcon::Error);
        return;
    }
    PutRecordsOnClipboard(ChannelListKind(), block);
}

void TChannelsForm::PasteRecords() {
    if (!Usable() || !ClipboardHasRecords(ChannelListKind())) return;
    const QByteArray data = ClipboardRecords(ChannelListKind());
    if (data.isEmpty()) {
        if (common.ui) common.ui->ShowMessage("Error: could not get the clipboard data. ", MsgIcon::Error);
        ReleaseClipboardRecords();
        return;
    }
    int pasted = 0;
    const int first = PasteClipboardBlock(ChannelListKind(), common.Current(),
                                          reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                                          common.ui, &pasted);
    if (first == kPasteIncorrectFormat) ReleaseClipboardRecords();
    if (first < 0) return;
    std::vector<int> pastedRows;
    for (int i = 0; i < pasted; ++i) pastedRows.push_back(first + i);
    NoteChange("paste " + Channels(size_t(pasted)), pastedRows);
    list->clearSelection();
    Refresh(true, first);
}

void TChannelsForm::SelectAll() {
    {
        const QSignalBlocker block(list->selectionModel());
        list->selectAll();
    }
    list->viewport()->update();
    SelectionChanged();
}

void TChannelsForm::UnselectAll() {
    {
        const QSignalBlocker block(list->selectionModel());
        list->clearSelection();
    }
    list->viewport()->update();
    SelectionChanged();
}

void TChannelsForm::RunSearch() {
    const QString text = model->SearchText();
    std::vector<int> rows;
    if (!text.isEmpty())
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->Matches(r)) rows.push_back(r);
    SelectRows(rows);
    if (!rows.empty()) {
        const int first = rows.front();
        const int top = list->rowAt(0), bottom = list->rowAt(list->viewport()->height() - 1);
        const bool visible = top >= 0 && first >= top && (bottom < 0 || first <= bottom);
        if (!visible) list->scrollTo(model->index(first, 0), QAbstractItemView::PositionAtTop);
    }
}

void TChannelsForm::ImportFrom(const QString& fileName) {
    const int n = ImportChannels(common, fileName.toStdString());
    NoteChange("import of " + QFileInfo(fileName).fileName().toStdString(), {});
    if (common.ui) {
        if (n >= 1) common.ui->ShowMessage(QString::asprintf("Imported %d channels from .. \n\n", n).toStdString() +
                                               fileName.toStdString(), MsgIcon::Information);
        else common.ui->ShowMessage("Failed to import channels from .. \n\n" + fileName.toStdString(), MsgIcon::Error);
    }
    Refresh(true, 0);
}

void TChannelsForm::ExportTo(const QString& fileName) {
    const int n = ExportChannels(common, fileName.toStdString());
    if (!common.ui) return;
    if (n >= 1) common.ui->ShowMessage(QString::asprintf("Exported %d channels too .. \n\n", n).toStdString() +
                                           fileName.toStdString(), MsgIcon::Information);
    else common.ui->ShowMessage("Failed to export channels too .. \n\n" + fileName.toStdString(), MsgIcon::Error);
}

void TChannelsForm::ChooseImportFile() {
    const QString name = QFileDialog::getOpenFileName(this, "Import", QString::fromStdString(common.programDirectory),
                                                      "*.csv (*.csv);;*.* (*)");
    if (!name.isEmpty()) ImportFrom(name);
}

void TChannelsForm::ChooseExportFile() {
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, "Export", QString::fromStdString(common.programDirectory),
                                                "*.csv (*.csv);;*.* (*)", &filter);
    if (name.isEmpty()) return;
    if (filter.startsWith("*.csv") && !name.toLower().endsWith(".csv")) name += ".csv";
    ExportTo(name);
}

QMenu* TChannelsForm::ShowPopupMenu(const QPoint& globalPos) {
    if (popup) popup->deleteLater();
    popup = new QMenu(this);
    popup->setObjectName("PopupMenu");
    popup->setAttribute(Qt::WA_DeleteOnClose);
    const bool usable = Usable();
    const int selected = int(SelectedRows().size());
    const bool full = usable && model->rowCount() >= common.Current().views.channelCount;
    auto add = [&](const QString& text, bool enabled, auto slot) {
        QAction* a = popup->addAction(text, this, slot);
        a->setEnabled(usable && enabled);
        return a;
    };
    add("Copy", selected > 0, &TChannelsForm::CopySelection);
    add("Paste", ClipboardHasRecords(ChannelListKind()) && !full, &TChannelsForm::PasteRecords);
    add("Add", !full, &TChannelsForm::AddChannel);
    add("Insert", !full, &TChannelsForm::InsertChannelAtSelection);
    add("Delete", selected > 0, &TChannelsForm::DeleteSelection);
    add("Select All", selected < model->rowCount(), &TChannelsForm::SelectAll);
    add("Unselect All", selected > 0, &TChannelsForm::UnselectAll);
    AddUndoRedoItems(popup, this);
    QAction* cancel = popup->addAction("Cancel");
    cancel->setEnabled(usable);
    connect(cancel, &QAction::triggered, popup, &QMenu::close);
    popup->popup(globalPos);
    return popup;
}

bool TChannelsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const int step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (SelectedRows().size() == 1) {
                list->edit(model->index(SelectedRows().front(), TChannelListModel::ColumnName));
                return true;
            }
            break;
        case Qt::Key_Delete:
            DeleteSelection();
            return true;
        case Qt::Key_Up:
            if (ctrl) { MoveSelection(step); return true; }
            break;
        case Qt::Key_Down:
            if (ctrl) { MoveSelection(-step); return true; }
            break;
        default:
            break;
        }
    }
    if (watched == list->viewport() && event->type() == QEvent::ContextMenu) {
        ShowPopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return TEditorPage::eventFilter(watched, event);
}
