#pragma once
#include <vector>
#include <QAbstractTableModel>
#include "online/user_database.h"

// The rows of the database view: the entries of one user list that pass the
// filter, formatted when drawn. Each row carries its entry's DMR ID (Qt::UserRole).
class TUserListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Shows `rows` (indices into `list`); the list must outlive the next Show.
    void Show(const std::vector<t_database_file_entry>* list, std::vector<int> rows);
    const t_database_file_entry* Entry(int row) const;
    // The longest texts the rows show in a text column (2 .. 6), at most
    // `count` of them: among them is the widest (a list may have a million rows).
    std::vector<QString> LongestTexts(int column, size_t count) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows can be dragged onto the contact list; the drag carries the DMR IDs
    // in a format of its own, so only that list takes it.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    static constexpr const char* kDragFormat = "application/x-quillmere-dmr-users";

private:
    const std::vector<t_database_file_entry>* list = nullptr;
    std::vector<int> rows;
};
