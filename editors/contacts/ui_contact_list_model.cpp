/*
 * Presents contact records as a table model on the shared record-list base, adding DMR ID, call
 * type and Rx tone columns after the name. Cell text comes from the contact cell formatter, except
 * the name's edit value, which the base supplies. Edits take two paths: a typed DMR ID is
 * range-checked in setData, while call type and Rx tone change through Activate on a double-click.
 * Each write emits dataChanged for its cell and FieldWritten with a description of the edit.
 */
#include "ui_contact_list_model.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/contacts/contact_cells.h"
#include "codeplug/contacts/contact_fields.h"

TContactListModel::TContactListModel(CCommon& c, QObject* parent)
    : TRecordListModel(c, ContactListKind(), Options{}, parent) {}

bool TContactListModel::Matches(int row) const {
    const uint8_t* r = Record(row);
    // The search text is folded on every call and handed to ContactRowMatches; a row with no
    // record never matches.
    return r && ContactRowMatches(r, row, SearchFold(SearchText().toStdU16String()));
}

int TContactListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ContactColumnCount; }

QVariant TContactListModel::data(const QModelIndex& index, int role) const {
    // Rows past rowCount give no data even when a record pointer would still exist.
    if (index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == ColumnNumber) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const uint8_t* r = Record(index.row());
    if (!r) return {};
    // The name editor starts from the base model's edit value rather than from the formatted
    // display text.
    if (index.column() == ColumnName && role == Qt::EditRole) return TRecordListModel::data(index, role);
    return QString::fromStdU16String(ContactCellText(r, index.row(), ContactColumn(index.column())));
}

QVariant TContactListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColumnDmrId: return QStringLiteral("DMR ID");
    case ColumnType: return QStringLiteral("Type");
    case ColumnRxTone: return QStringLiteral("Rx Tone");
    default: return TRecordListModel::headerData(section, orientation, role);
    }
}

Qt::ItemFlags TContactListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TRecordListModel::flags(index);
    if (index.column() == ColumnDmrId) f |= Qt::ItemIsEditable;
    return f;
}

bool TContactListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (index.column() != ColumnDmrId) return TRecordListModel::setData(index, value, role);
    uint8_t* r = Record(index.row());
    bool ok = false;
    // Trimmed text that is empty or holds a non-digit, such as "12a", leaves ok false; "3120101"
    // passes as long as it is at most kHighestDmrId.
    const qlonglong id = value.toString().trimmed().toLongLong(&ok);
    // Anything but an ID the radio can hold leaves the old one, silently.
    if (role != Qt::EditRole || !r || index.row() >= rowCount() || !ok || id < 0 || id > kHighestDmrId) return false;
    // Storing the same ID reports success without signals, so an unchanged edit records nothing.
    if (GetField(r, ContactDmrIdField()) == id) return true;
    SetField(r, ContactDmrIdField(), id);
    Q_EMIT dataChanged(index, index);
    Q_EMIT FieldWritten(index.row(), "edit contact DMR ID");
    return true;
}

bool TContactListModel::Activate(const QModelIndex& index) {
    uint8_t* r = Record(index.row());
    if (!r || index.row() >= rowCount()) return false;
    if (index.column() == ColumnType) {
        const int64_t type = GetField(r, ContactCallTypeField());
        // The call type steps 1 to 2, 2 to 3 and 3 back to 1; any value outside 1..2, including 0
        // or 3, becomes 1.
        SetField(r, ContactCallTypeField(), type >= 1 && type <= 2 ? type + 1 : 1);
        Q_EMIT FieldWritten(index.row(), "edit contact call type");
    } else if (index.column() == ColumnRxTone) {
        // Any nonzero tone value becomes 0 and zero becomes 1.
        SetField(r, ContactRxToneField(), GetField(r, ContactRxToneField()) ? 0 : 1);
        Q_EMIT FieldWritten(index.row(), "edit contact rx tone");
    } else {
        // Other columns have nothing to step or toggle; false tells the caller nothing changed.
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

void TContactListModel::RedrawAll() {
    // A single signal covers all rows and columns; with no rows nothing is emitted, as the last
    // row index would be -1.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ContactColumnCount - 1));
}
