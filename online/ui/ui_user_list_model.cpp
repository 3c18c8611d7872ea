/*
 * Presents a borrowed vector of user entries as a seven-column Qt table, filtered through an index
 * list. Its rows can be dragged out as a list of DMR IDs. Show swaps the list and the indices
 * inside a model reset, and Entry maps a view row to its entry for every other method.
 * LongestTexts ranks a column's texts by character count and hands the ranking to TextsOfLongest,
 * so that only a few texts need measuring.
 */
#include "online/ui/ui_user_list_model.h"
#include <cstring>
#include <QMimeData>
#include <QStringList>
#include "editors/common/ui_column_fit.h"

namespace {
const char* const kColumns[] = {"", "DMR ID", "Callsign", "Name", "City", "State", "Country"};

// The text field of a column (2 .. 6), null for the others.
const char* Field(const t_database_file_entry& e, int column, size_t& size) {
    switch (column) {
    case 2: size = sizeof e.callsign; return e.callsign;
    case 3: size = sizeof e.name; return e.name;
    case 4: size = sizeof e.city; return e.city;
    case 5: size = sizeof e.state; return e.state;
    case 6: size = sizeof e.country; return e.country;
    default: size = 0; return nullptr;
    }
}
} // namespace

std::vector<QString> TUserListModel::LongestTexts(int column, size_t count) const {
    // By length in characters first (cheap), then the candidates are measured by the caller.
    std::vector<std::pair<size_t, int>> byLength;
    for (int row = 0; row < int(rows.size()); ++row) {
        size_t size = 0;
        const t_database_file_entry* e = Entry(row);
        const char* text = e ? Field(*e, column, size) : nullptr;
        // strnlen is bounded by the field's size, so the count never reads past the field. Columns
        // 0 and 1 have no text field and add nothing, so for them the result starts from an empty
        // ranking.
        if (text) byLength.emplace_back(strnlen(text, size), row);
    }
    return TextsOfLongest(*this, column, std::move(byLength), count);
}

void TUserListModel::Show(const std::vector<t_database_file_entry>* source, std::vector<int> shown) {
    beginResetModel();
    list = source;
    rows = std::move(shown);
    endResetModel();
}

const t_database_file_entry* TUserListModel::Entry(int row) const {
    if (!list || row < 0 || row >= int(rows.size()) || rows[size_t(row)] >= int(list->size())) return nullptr;
    return &(*list)[size_t(rows[size_t(row)])];
}

int TUserListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows.size()); }
int TUserListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

QVariant TUserListModel::data(const QModelIndex& index, int role) const {
    const t_database_file_entry* e = Entry(index.row());
    if (!e) return {};
    if (role == Qt::UserRole) return e->dmrId;
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 1: return QString::number(e->dmrId);
    // Latin-1 maps each byte of the 8-bit fields to exactly one character, so any stored byte
    // sequence can be shown.
    case 2: return QString::fromLatin1(EntryText(e->callsign));
    case 3: return QString::fromLatin1(EntryText(e->name));
    case 4: return QString::fromLatin1(EntryText(e->city));
    case 5: return QString::fromLatin1(EntryText(e->state));
    case 6: return QString::fromLatin1(EntryText(e->country));
    default: return QString();
    }
}

QVariant TUserListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The bounds keep the section inside kColumns' seven texts.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 7) return {};
    return QString::fromLatin1(kColumns[section]);
}

Qt::ItemFlags TUserListModel::flags(const QModelIndex& index) const {
    // Only real cells can be dragged; the invalid root index keeps the base flags alone.
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

QStringList TUserListModel::mimeTypes() const { return {QString::fromLatin1(kDragFormat)}; }

QMimeData* TUserListModel::mimeData(const QModelIndexList& indexes) const {
    QStringList ids;
    // A fully selected row brings one index per column, and taking only column 0 lists each row's
    // ID once. Example: two rows with all seven cells selected give 14 indexes and two lines.
    for (const QModelIndex& i : indexes)
        if (i.column() == 0 && Entry(i.row())) ids << QString::number(Entry(i.row())->dmrId);
    auto* data = new QMimeData;
    // The IDs are sent as newline-joined UTF-8 under kDragFormat; an empty selection still gives a
    // data object, with empty bytes.
    data->setData(QString::fromLatin1(kDragFormat), ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}
