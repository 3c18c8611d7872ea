#pragma once
#include "editors/common/ui_channel_number_model.h"

// Rows of contact numbers (the members of a group list, or the contacts that
// can still join it): "No.", "Name" and "ID", the contact's DMR ID.
class TContactPickModel : public TChannelNumberModel {
    Q_OBJECT
public:
    explicit TContactPickModel(CCommon& common, QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    QVariant CellText(int number, int column) const override;
};
