/*
 * Reuses the channel-number list model to list contacts by number, filling its three columns with
 * the contact's number, name and DMR ID and titling the third column "ID".
 */
#include "ui_contact_pick_model.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_cells.h"

TContactPickModel::TContactPickModel(CCommon& c, QObject* parent) : TChannelNumberModel(c, QString(), parent) {}

// The third column holds the DMR ID, not a channel's mode.
QVariant TContactPickModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == ColumnMode && orientation == Qt::Horizontal && role == Qt::DisplayRole) return QStringLiteral("ID");
    return TChannelNumberModel::headerData(section, orientation, role);
}

QVariant TContactPickModel::CellText(int number, int column) const {
    c_codeplug& s = common.Current();
    // Numbers are 1-based, so number 1 reads contacts[0]; number 0, a number past contactCount, or
    // a missing contact view gives an empty cell.
    if (!s.views.contacts || number < 1 || number > s.views.contactCount) return {};
    const uint8_t* r = s.views.contacts[number - 1].b;
    switch (column) {
    case ColumnNumber: return QString::fromStdU16String(ContactCellText(r, number - 1, ContactColumn::Number));
    case ColumnName: return QString::fromStdU16String(ContactCellText(r, number - 1, ContactColumn::Name));
    case ColumnMode: return QString::fromStdU16String(ContactCellText(r, number - 1, ContactColumn::DmrId));
    default: return QString();
    }
}
