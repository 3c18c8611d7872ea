#include "ui_contact_pick_model.h"
#include <QMimeData>
#include "codeplug/codeplug.h"
#include "editors/contacts/contact_cells.h"

TContactPickModel::TContactPickModel(CCommon& c, QString o, QObject* parent)
    : QAbstractTableModel(parent), common(c), origin(std::move(o)) {}

QString TContactPickModel::DragOrigin(const QMimeData* data) {
    return data && data->hasFormat(kDragMimeType) ? QString::fromUtf8(data->data(kDragMimeType)) : QString();
}

Qt::ItemFlags TContactPickModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList TContactPickModel::mimeTypes() const { return {kDragMimeType}; }

// The drop acts on the selection of the list the rows came from; the data only says which list that is.
QMimeData* TContactPickModel::mimeData(const QModelIndexList&) const {
    auto* data = new QMimeData;
    data->setData(kDragMimeType, origin.toUtf8());
    return data;
}

void TContactPickModel::SetContacts(std::vector<int> n) {
    beginResetModel();
    numbers = std::move(n);
    endResetModel();
}

int TContactPickModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(numbers.size()); }
int TContactPickModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TContactPickModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || index.row() >= rowCount()) return {};
    const int number = numbers[size_t(index.row())];
    c_codeplug& s = common.Current();
    if (!s.views.contacts || number < 1 || number > s.views.contactCount) return {};
    const uint8_t* r = s.views.contacts[number - 1].b;
    switch (index.column()) {
    case ColumnNumber: return QString::fromStdU16String(ContactCellText(r, number - 1, ContactColumn::Number));
    case ColumnName: return QString::fromStdU16String(ContactCellText(r, number - 1, ContactColumn::Name));
    case ColumnId: return QString::fromStdU16String(ContactCellText(r, number - 1, ContactColumn::DmrId));
    default: return QString();
    }
}

QVariant TContactPickModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColumnNumber: return QStringLiteral("No.");
    case ColumnName: return QStringLiteral("Name");
    case ColumnId: return QStringLiteral("ID");
    default: return QString();
    }
}
