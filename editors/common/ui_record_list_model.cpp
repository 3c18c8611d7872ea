/*
 * Presents the used records of one list as table rows, reading each record's number and name from
 * the current image whenever a cell is asked for, so only the row count and the search text are
 * kept. Reload recounts the rows after the image changes. SetSearchText stores the lower-cased
 * search and repaints the number column so its search marks follow. setData writes an edited name
 * back into the image and emits NameWritten so the view can note one undo step.
 */
#include "ui_record_list_model.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_list.h"

TRecordListModel::TRecordListModel(CCommon& c, const RecordListKind& k, Options o, QObject* parent)
    : QAbstractTableModel(parent), common(c), kind(k), options(std::move(o)) {}

void TRecordListModel::Reload() {
    beginResetModel();
    rows = UsedCount(kind, common.Current());
    endResetModel();
}

void TRecordListModel::SetSearchText(const QString& text) {
    search = text.trimmed().toLower();
    // Only the number column carries the '*' mark, so only it is repainted; with no rows there is
    // no valid range to repaint.
    if (rows > 0) Q_EMIT dataChanged(index(0, ColumnNumber), index(rows - 1, ColumnNumber));
}

uint8_t* TRecordListModel::Record(int row) const {
    c_codeplug& s = common.Current();
    // The bound is the list's capacity, not the used count, so callers that need a used row
    // compare against rows themselves.
    if (!HasList(kind, s) || row < 0 || row >= kind.capacity(s)) return nullptr;
    return RecordAt(kind, s, row);
}

bool TRecordListModel::Matches(int row) const {
    const uint8_t* r = Record(row);
    if (!r || search.isEmpty()) return false;
    const QString name =
        QString::fromStdString(ReadNameField(r + kind.nameOffset, kind.nameUnits, -1)).trimmed().toLower();
    return name.contains(search);
}

bool TRecordListModel::Activate(const QModelIndex&) { return false; }

int TRecordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows; }
int TRecordListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TRecordListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const uint8_t* r = Record(index.row());
    if (!r || index.row() >= rows) return {};
    const int number = index.row() + 1;
    switch (index.column()) {
    case ColumnNumber:
        // Example: row 4 matching gives "*    5"; the fixed width keeps marked and unmarked
        // numbers aligned.
        if (options.searchMarks) return QString::asprintf("%c%5d", Matches(index.row()) ? '*' : ' ', number);
        return QString::number(number);
    case ColumnName:
        return QString::fromStdString(
            ReadNameField(r + kind.nameOffset, kind.nameUnits, options.defaultNames ? number : -1));
    default: return QString();
    }
}

QVariant TRecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColumnNumber: return options.numberHeader;
    case ColumnName: return options.nameHeader;
    default: return QString();
    }
}

Qt::ItemFlags TRecordListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ColumnName) f |= Qt::ItemIsEditable;
    return f;
}

bool TRecordListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != ColumnName || index.row() >= rows) return false;
    uint8_t* r = Record(index.row());
    const std::string name = TrimName(value.toString().toStdString());
    if (!r || name.empty()) return false;   // an empty name keeps the old one
    // The name as shown, given back unchanged, keeps its bytes as they are.
    if (name == ReadNameField(r + kind.nameOffset, kind.nameUnits, -1)) return true;
    WriteNameField(r + kind.nameOffset, kind.nameUnits, name);
    // The whole row is repainted, since the number column's search mark depends on the name too.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    Q_EMIT NameWritten(index.row());
    return true;
}
