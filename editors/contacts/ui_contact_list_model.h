#pragma once
#include "editors/common/ui_record_list_model.h"

// The contact list: "No.", "Name", "DMR ID", "Type" and "Rx Tone" after the
// 1-pixel column. Name and DMR ID are edited in place; a double-click on
// Type steps the call type and on Rx Tone toggles the tone. The search
// looks at every cell.
class TContactListModel : public TRecordListModel {
    Q_OBJECT
public:
    enum { ColumnDmrId = ColumnName + 1, ColumnType, ColumnRxTone, ContactColumnCount };
    TContactListModel(CCommon& common, QObject* parent = nullptr);

    bool Matches(int row) const override;
    bool Activate(const QModelIndex& index) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Redraws every cell (after a change of several records).
    void RedrawAll();
};
