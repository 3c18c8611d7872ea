#pragma once
#include <vector>
#include <QAbstractTableModel>
#include "online/talkgroup_list.h"

// The rows of the talkgroup list: the talkgroups that pass the search,
// formatted when drawn. Each row carries its talkgroup's ID (Qt::UserRole).
class TTalkgroupListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Shows `rows` (indices into `list`); the list must outlive the next Show.
    void Show(const std::vector<t_talkgroup_entry>* list, std::vector<int> rows);
    const t_talkgroup_entry* Entry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<t_talkgroup_entry>* list = nullptr;
    std::vector<int> rows;
};
