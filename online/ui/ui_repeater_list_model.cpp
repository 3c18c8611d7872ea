/*
 * Table model over a repeater list that it does not own: Show stores a pointer to the entries and
 * the list of entry indices to show, so row r displays entry rows[r]. Column 0 shows the entry's
 * number, and columns 1 and up show the kRepeaterColumns texts. Every lookup goes through
 * EntryIndex, which turns out-of-range rows and a null list into -1, and data then returns
 * nothing.
 */
#include "online/ui/ui_repeater_list_model.h"
#include "editors/common/ui_column_fit.h"
#include "online/list_filter.h"

// The reset makes attached views drop their old indices, which point at the previous rows.
void TRepeaterListModel::Show(const std::vector<t_repeater_database_file_entry>* source, std::vector<int> shown, char sign) {
    beginResetModel();
    list = source;
    rows = std::move(shown);
    decimalSign = sign;
    endResetModel();
}

int TRepeaterListModel::EntryIndex(int row) const {
    // With rows {4, 9} over a 5-entry list, row 0 gives 4, while row 1 and row 2 give -1.
    if (!list || row < 0 || row >= int(rows.size()) || rows[size_t(row)] >= int(list->size())) return -1;
    return rows[size_t(row)];
}

std::vector<QString> TRepeaterListModel::LongestTexts(int column, size_t count) const {
    // By length in characters first (cheap); the list has some ten thousand rows.
    std::vector<std::pair<size_t, int>> byLength;
    // Column 0 and any column past the last are left out, so no length is measured for them.
    if (list && column >= 1 && column <= int(kRepeaterColumns.size()))
        for (int row = 0; row < int(rows.size()); ++row)
            byLength.emplace_back(RepeaterColumnText((*list)[size_t(EntryIndex(row))], column - 1, decimalSign).size(), row);
    return TextsOfLongest(*this, column, std::move(byLength), count);
}

int TRepeaterListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows.size()); }
int TRepeaterListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + int(kRepeaterColumns.size());
}

QVariant TRepeaterListModel::data(const QModelIndex& index, int role) const {
    const int e = EntryIndex(index.row());
    if (e < 0) return {};
    if (role == Qt::UserRole) return e;
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        // Columns 3 to 6 and column 14 are centred; the others keep the default alignment.
        const bool centred = column >= 3 && column <= 6 ? true : column == 14;
        return centred ? QVariant(Qt::AlignCenter) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    // The number is the entry's index plus 1, not the row, so it stays the same under any filter.
    // It is blank when numberShown is off.
    if (column == 0) return numberShown ? QStringLiteral(" %1").arg(e + 1) : QString();
    return QString::fromLatin1(RepeaterColumnText((*list)[size_t(e)], column - 1, decimalSign));
}

QVariant TRepeaterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("No.");
    if (section < 1 || section > int(kRepeaterColumns.size())) return {};
    return QString::fromStdString(kRepeaterColumns[size_t(section - 1)]);
}
