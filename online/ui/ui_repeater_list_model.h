#pragma once
#include <vector>
#include <QAbstractTableModel>
#include "online/repeater_database.h"

// The rows of the repeater list: the repeaters that pass the filter, formatted
// when drawn. Each row carries its entry's index (Qt::UserRole).
class TRepeaterListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Show(const std::vector<t_repeater_database_file_entry>* list, std::vector<int> rows, char decimalSign);
    int EntryIndex(int row) const;
    void SetNumberColumnShown(bool shown) { numberShown = shown; }
    // The longest texts the rows show in a column (1 ..), at most `count` of
    // them: among them is the widest, to be measured by the caller.
    std::vector<QString> LongestTexts(int column, size_t count) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<t_repeater_database_file_entry>* list = nullptr;
    std::vector<int> rows;
    char decimalSign = '.';
    bool numberShown = false;
};
