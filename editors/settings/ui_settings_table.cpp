/*
 * Implements in-place editing tables in three parts: the model maps rows and TSettingsColumn
 * entries onto Qt cells, the delegate creates a drop-down list or filtered text box for a cell,
 * and the view turns double-click, Enter and scrolling into opening or storing editors. Model
 * column 0 is a 1-pixel spacer, column 1 numbers rows from 1, and the configured columns start at
 * kFirstColumn. The row count is cached by Reload, while the column callbacks are asked each time
 * a cell is drawn or stored. Opening an editor records the slot and image buffer, and setData
 * refuses to store once either has changed.
 */
#include "ui_settings_table.h"
#include "editors/common/editor_page.h"
#include <algorithm>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include "codeplug/codeplug.h"
#include "editors/settings/ui_filtered_line_edit.h"

TSettingsTableModel::TSettingsTableModel(CCommon& c, std::vector<TSettingsColumn> cols, std::function<int()> r,
                                         QObject* parent)
    : QAbstractTableModel(parent), common(c), columns(std::move(cols)), countRows(std::move(r)) {}

void TSettingsTableModel::Reload() {
    beginResetModel();
    // A negative count becomes 0 rows.
    rows = std::max(countRows(), 0);
    endResetModel();
}

const TSettingsColumn* TSettingsTableModel::Column(int modelColumn) const {
    const int i = modelColumn - kFirstColumn;
    // Spacer and number columns give null, as do columns past the end: with three columns, model
    // column 4 is columns[2] and 5 is null.
    return i >= 0 && i < int(columns.size()) ? &columns[size_t(i)] : nullptr;
}

int TSettingsTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows; }

int TSettingsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFirstColumn + int(columns.size());
}

QVariant TSettingsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows) return {};
    if (role == Qt::TextAlignmentRole && index.column() == 1) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // Row 0 is shown as 1.
    if (index.column() == 1) return QString::number(index.row() + 1);
    const TSettingsColumn* c = Column(index.column());
    return c && c->text ? c->text(index.row()) : QString();
}

QVariant TSettingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 1) return numberCaption;
    const TSettingsColumn* c = Column(section);
    return c ? c->caption : QString();
}

Qt::ItemFlags TSettingsTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const TSettingsColumn* c = Column(index.column());
    // Flip columns are left uneditable: EditCell changes them through Flip without opening an
    // editor.
    if (c && (c->editor == TSettingsColumn::Editor::DropDown || c->editor == TSettingsColumn::Editor::Text))
        f |= Qt::ItemIsEditable;
    return f;
}

void TSettingsTableModel::EditorOpened() {
    // The buffer address as well as the slot index catches an image replaced within the same slot,
    // as long as its new buffer lies elsewhere.
    editSlot = common.currentSlot;
    editImage = common.Current().image.data();
}

bool TSettingsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const TSettingsColumn* c = Column(index.column());
    if (role != Qt::EditRole || !c || index.row() >= rows || common.Current().Empty()) return false;
    // Returning false drops the edited value; nothing is written.
    if (editSlot != common.currentSlot || editImage != common.Current().image.data()) return false;
    if (c->editor == TSettingsColumn::Editor::DropDown && c->storeValue) c->storeValue(index.row(), value.toLongLong());
    else if (c->editor == TSettingsColumn::Editor::Text && c->storeText) c->storeText(index.row(), value.toString().trimmed());
    else return false;
    Stored(index, *c);
    return true;
}

void TSettingsTableModel::Flip(const QModelIndex& index) {
    const TSettingsColumn* c = Column(index.column());
    if (!c || c->editor != TSettingsColumn::Editor::Flip || index.row() >= rows || common.Current().Empty()) return;
    // No current value counts as 0 and becomes 1; any nonzero value becomes 0.
    c->storeValue(index.row(), c->current(index.row()).value_or(0) ? 0 : 1);
    Stored(index, *c);
}

void TSettingsTableModel::Stored(const QModelIndex& index, const TSettingsColumn& c) {
    NoteEdit(common.Current(), c.what, PagePlace(this));
    // The whole row is repainted, from the spacer to the last column, since one store may change
    // what other cells show.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
}

namespace {
const TSettingsColumn* ColumnOf(const QModelIndex& index) {
    auto* m = qobject_cast<const TSettingsTableModel*>(index.model());
    return m ? m->Column(index.column()) : nullptr;
}

// The drop-down list opens as wide as its widest item.
class TWideComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        int widest = 0;
        for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i) + ' '));
        // Room for the scroll bar is added only when the list has more items than it shows at
        // once.
        if (count() > maxVisibleItems()) widest += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The list is never narrower than the box itself.
        view()->setMinimumWidth(std::max(widest + 2 * view()->frameWidth(), width()));
        QComboBox::showPopup();
    }
};
} // namespace

QWidget* TSettingsTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const TSettingsColumn* c = ColumnOf(index);
    if (!c) return nullptr;
    // createEditor is const, so the model's record of the open editor is made through a cast.
    const_cast<TSettingsTableModel*>(static_cast<const TSettingsTableModel*>(index.model()))->EditorOpened();
    if (c->editor == TSettingsColumn::Editor::DropDown) {
        auto* box = new TWideComboBox(parent);
        box->setObjectName("listViewComboBox");
        for (const auto& item : c->items(index.row())) box->addItem(QString::fromStdString(item.text), qlonglong(item.value));
        // Choosing an item stores it and closes the list.
        connect(box, &QComboBox::activated, this, [this, box] {
            auto* self = const_cast<TSettingsTableDelegate*>(this);
            Q_EMIT self->commitData(box);
            Q_EMIT self->closeEditor(box, QAbstractItemDelegate::NoHint);
        });
        return box;
    }
    if (c->editor == TSettingsColumn::Editor::Text) {
        // A column without an accept test takes every character.
        auto* edit = new TFilteredLineEdit(c->accept ? c->accept : [](char32_t) { return true; }, c->backspacePasses, parent);
        edit->setObjectName("listViewEdit");
        if (c->maxLength > 0) edit->setMaxLength(c->maxLength);
        return edit;
    }
    return nullptr;
}

void TSettingsTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const TSettingsColumn* c = ColumnOf(index);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const auto value = c && c->current ? c->current(index.row()) : std::nullopt;
        // A value no item carries gives index -1, nothing selected, and setModelData then stores
        // nothing.
        box->setCurrentIndex(value ? box->findData(qlonglong(*value)) : -1);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString().trimmed());
        // All text is selected, so the first typed character replaces the key instead of adding to
        // it.
        edit->selectAll();
    }
}

void TSettingsTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->currentIndex() >= 0) model->setData(index, box->currentData(), Qt::EditRole);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
    }
}

void TSettingsTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

TSettingsTable::TSettingsTable(CCommon& common, const QString& name, std::vector<TSettingsColumn> columns,
                               std::function<int()> rows, QWidget* parent)
    : QTableView(parent) {
    setObjectName(name);
    tableModel = new TSettingsTableModel(common, std::move(columns), std::move(rows), this);
    setModel(tableModel);
    setItemDelegate(new TSettingsTableDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No built-in trigger opens an editor: they open only through EditCell, which stores any open
    // one first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    verticalHeader()->hide();
    // Rows as tall as the in-place editors.
    verticalHeader()->setDefaultSectionSize(QComboBox().sizeHint().height());
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setMinimumSectionSize(1);
    // Column 0 is the 1-pixel spacer; column 1 holds the row numbers.
    setColumnWidth(0, 1);
    setColumnWidth(1, 40);
    // Every caption readable in full: a column is at least as wide as its header.
    for (int c = TSettingsTableModel::kFirstColumn; c < tableModel->columnCount(); ++c)
        setColumnWidth(c, std::max(horizontalHeader()->defaultSectionSize(), horizontalHeader()->sectionSizeHint(c)));
    // ... and as wide as the texts its cells show. A column only grows, so a
    // width the user chose stays; the last one takes the room left anyway.
    auto fitCells = [this] {
        // The last column is skipped because it stretches to fill the rest of the width.
        for (int c = TSettingsTableModel::kFirstColumn; c + 1 < tableModel->columnCount(); ++c)
            if (sizeHintForColumn(c) > columnWidth(c)) setColumnWidth(c, sizeHintForColumn(c));
    };
    connect(tableModel, &QAbstractItemModel::modelReset, this, fitCells);
    connect(tableModel, &QAbstractItemModel::dataChanged, this, fitCells);
    connect(this, &QTableView::doubleClicked, this, &TSettingsTable::CellDoubleClicked);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TSettingsTable::CommitEdit);
    tableModel->Reload();
}

std::vector<int> TSettingsTable::SelectedRows() const {
    std::vector<int> r;
    for (const QModelIndex& i : selectionModel()->selectedRows()) r.push_back(i.row());
    std::sort(r.begin(), r.end());
    return r;
}

QWidget* TSettingsTable::OpenEditor() const {
    // An editor can only be open while the view is in its editing state.
    if (state() != QAbstractItemView::EditingState) return nullptr;
    if (QWidget* editor = indexWidget(currentIndex())) return editor;
    // The editor is not at the current index: find the open one.
    for (QWidget* w : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (w->objectName() == "listViewEdit" || w->objectName() == "listViewComboBox")) return w;
    return nullptr;
}

void TSettingsTable::CommitEdit() {
    if (QWidget* editor = OpenEditor()) {
        // Stored before closing, because closing alone does not write the editor's value.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TSettingsTable::CancelEdit() {
    // Closed with RevertModelCache and no commitData, so the typed or chosen value is thrown away.
    if (QWidget* editor = OpenEditor()) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TSettingsTable::EditCell(int row, int modelColumn) {
    // Storing the open editor first writes it into its own cell before another one opens.
    CommitEdit();
    const QModelIndex index = tableModel->index(row, modelColumn);
    const TSettingsColumn* c = tableModel->Column(modelColumn);
    if (!index.isValid() || !c) return;
    if (c->editor == TSettingsColumn::Editor::Flip) {
        tableModel->Flip(index);
        return;
    }
    if (!(tableModel->flags(index) & Qt::ItemIsEditable)) return;
    scrollTo(index);
    // Moves the current index without touching the selection, so the selected rows stay as they
    // were.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    edit(index);
    // The editor gets focus, so typing goes into it straight away.
    if (QWidget* editor = indexWidget(index)) editor->setFocus();
}

void TSettingsTable::CellDoubleClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    // With editColumn at -1 the double-clicked column is edited; otherwise editColumn is edited
    // whichever cell was hit.
    EditCell(index.row(), editColumn >= 0 ? editColumn : index.column());
}

void TSettingsTable::keyPressEvent(QKeyEvent* e) {
    if (enterEdits && editColumn >= 0 && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        const auto rows = SelectedRows();
        // With no row or several rows selected, Enter keeps its default handling.
        if (rows.size() == 1) {
            EditCell(rows.front(), editColumn);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}
