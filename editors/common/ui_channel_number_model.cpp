/*
 * Serves the channel numbers held in `numbers` as table rows, reading each cell's text from the
 * current slot's channel records at the moment the view asks for it, so the cells follow edits of
 * the channels without a reset. SetNumbers swaps the whole list under a model reset. Once
 * EnableDrag has given a format, rows can be dragged, carrying only a fixed tag.
 */
#include "ui_channel_number_model.h"
#include <QMimeData>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"

TChannelNumberModel::TChannelNumberModel(CCommon& c, QString prefix, QObject* parent)
    : QAbstractTableModel(parent), common(c), unknownModePrefix(std::move(prefix)) {}

void TChannelNumberModel::SetNumbers(std::vector<int> n) {
    // A reset rather than row inserts and removals, since the new list may share nothing with the
    // old one.
    beginResetModel();
    numbers = std::move(n);
    endResetModel();
}

int TChannelNumberModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(numbers.size()); }
int TChannelNumberModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TChannelNumberModel::data(const QModelIndex& index, int role) const {
    // Only the display role has content; an index past the list yields an empty variant.
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= int(numbers.size())) return {};
    return CellText(numbers[size_t(index.row())], index.column());
}

QVariant TChannelNumberModel::CellText(int number, int column) const {
    const auto& v = common.Current().views;
    // Numbers are 1-based: number 1 reads channels[0]. A number outside 1..channelCount, or a slot
    // without channel records, leaves every column of that row blank.
    if (!v.channels || number < 1 || number > v.channelCount) return {};
    const uint8_t* rec = v.channels[number - 1].b;
    switch (column) {
    case ColumnNumber: return QString::number(number);
    case ColumnName: return QString::fromStdString(ChannelName(rec, number));
    case ColumnMode:
        // Modes 0 to 2 have names; any other value shows the prefix followed by the number, e.g.
        // mode 5 shows the prefix and then 5.
        switch (ChannelMode(rec)) {
        case 0: return QStringLiteral("Auto");
        case 1: return QStringLiteral("Analogue");
        case 2: return QStringLiteral("Digital");
        default: return unknownModePrefix + QString::number(ChannelMode(rec));
        }
    // The padding column falls here and stays empty.
    default: return QString();
    }
}

QVariant TChannelNumberModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColumnNumber: return QStringLiteral("No.");
    case ColumnName: return QStringLiteral("Name");
    case ColumnMode: return QStringLiteral("Mode");
    default: return QString();
    }
}

void TChannelNumberModel::EnableDrag(const QString& format, const QByteArray& tag) {
    dragFormat = format;
    dragTag = tag;
}

Qt::ItemFlags TChannelNumberModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Rows drag only after EnableDrag set a non-empty format, and only for valid indexes.
    if (!dragFormat.isEmpty() && index.isValid()) f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList TChannelNumberModel::mimeTypes() const { return {dragFormat}; }

QMimeData* TChannelNumberModel::mimeData(const QModelIndexList&) const {
    // The rows themselves stay selected in the list; the drop side reads them there.
    auto* data = new QMimeData;
    // The same tag for any set of rows, so the payload tells the drop side only where the drag
    // came from.
    data->setData(dragFormat, dragTag);
    return data;
}
