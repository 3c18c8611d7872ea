#pragma once
#include <vector>
#include <QAbstractTableModel>

class CCommon;

// Rows of channel numbers of the current slot (the available channels or the
// members of a zone bank or scan list). Columns: an unnamed 1-pixel column,
// "No.", "Name" (with "no_name-" and the number for an empty name) and "ID",
// the channel's mode.
class TChannelNumberModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnPad = 0, ColumnNumber, ColumnName, ColumnMode, ColumnCount };
    // `unknownModePrefix` goes before the value of a mode without a name.
    TChannelNumberModel(CCommon& common, QString unknownModePrefix, QObject* parent = nullptr);

    void SetNumbers(std::vector<int> numbers);
    const std::vector<int>& Numbers() const { return numbers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CCommon& common;
    QString unknownModePrefix;
    std::vector<int> numbers;
};
