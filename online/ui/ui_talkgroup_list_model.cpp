/*
 * Presents a borrowed talkgroup vector as a three-column Qt table, filtered through an index list.
 * Show swaps the list and the indices inside a model reset. Entry maps a view row to its
 * talkgroup, or to null, and data reads through it. Column 0 stays blank, column 1 shows the ID
 * and column 2 the name.
 */
#include "online/ui/ui_talkgroup_list_model.h"

void TTalkgroupListModel::Show(const std::vector<t_talkgroup_entry>* source, std::vector<int> shown) {
    beginResetModel();
    list = source;
    rows = std::move(shown);
    endResetModel();
}

const t_talkgroup_entry* TTalkgroupListModel::Entry(int row) const {
    // A row outside the view, or an index past the end of the list, gives null, so data answers an
    // empty variant instead of reading out of range.
    if (!list || row < 0 || row >= int(rows.size()) || rows[size_t(row)] >= int(list->size())) return nullptr;
    return &(*list)[size_t(rows[size_t(row)])];
}

int TTalkgroupListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows.size()); }
int TTalkgroupListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TTalkgroupListModel::data(const QModelIndex& index, int role) const {
    const t_talkgroup_entry* e = Entry(index.row());
    if (!e) return {};
    // The ID is returned for any column and ahead of the role filter, so a caller can read it from
    // whichever cell was picked.
    if (role == Qt::UserRole) return e->dmrId;
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 1: return QString::number(e->dmrId);
    case 2: return QString::fromUtf8(EntryText(e->name).c_str());
    default: return QString();
    }
}

QVariant TTalkgroupListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case 1: return QStringLiteral("ID");
    case 2: return QStringLiteral("Name");
    default: return QString();
    }
}
