/*
 * Adapts two callbacks into a read-only Qt table: one gives the number of rows, the other a row's
 * cell texts, fetched each time a cell is drawn. The row count is cached in shownRows and is read
 * again only by Refresh, inside a model reset, so views see the count change only across a reset.
 */
#include "ui_text_table_model.h"

TTextTableModel::TTextTableModel(QStringList h, RowCount r, RowTexts t, QObject* parent)
    : QAbstractTableModel(parent), headers(std::move(h)), rows(std::move(r)), texts(std::move(t)) {
    shownRows = rows();
}

int TTextTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows; }
int TTextTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers.size()); }

QVariant TTextTableModel::data(const QModelIndex& index, int role) const {
    // Rows past the cached count are refused, in case the source has shrunk before Refresh is
    // called.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shownRows) return {};
    const auto row = texts(index.row());
    // A row with fewer texts than there are headers shows its last cells empty.
    return size_t(index.column()) < row.size() ? QString::fromStdString(row[size_t(index.column())]) : QString();
}

QVariant TTextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= headers.size()) return {};
    return headers[section];
}

void TTextTableModel::Refresh() {
    beginResetModel();
    shownRows = rows();
    endResetModel();
}
