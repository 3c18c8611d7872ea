#pragma once
#include <vector>
#include <QAbstractTableModel>

class CCommon;

// A list of contacts by number (the members of a group list, or the contacts
// that can still join it). Columns: an unnamed 1-pixel column, "No.", "Name", "ID".
class TContactPickModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnPad = 0, ColumnNumber, ColumnName, ColumnId, ColumnCount };
    TContactPickModel(CCommon& common, QObject* parent = nullptr);

    void SetContacts(std::vector<int> numbers);
    const std::vector<int>& Contacts() const { return numbers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CCommon& common;
    std::vector<int> numbers;
};
