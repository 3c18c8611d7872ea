#pragma once
#include <QAbstractTableModel>
#include <QString>

class CCommon;
struct RecordListKind;

// The used records of one list of the current slot, read from the image on
// demand. Columns: an unnamed 1-pixel column, the number and "Name".
class TRecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnPad = 0, ColumnNumber, ColumnName, ColumnCount };
    struct Options {
        QString numberHeader = "No.";   // "Chan" in the channel list
        // The number as " %5d", with "*" in front for rows matching the search.
        bool searchMarks = false;
        // An empty name shows as "no_name-" and the record number.
        bool defaultNames = true;
    };
    TRecordListModel(CCommon& common, const RecordListKind& kind, Options options, QObject* parent = nullptr);

    // Re-counts the used records (the image was replaced or the list changed).
    void Reload();
    // The search text, trimmed and lower-cased; "" marks nothing.
    void SetSearchText(const QString& text);
    const QString& SearchText() const { return search; }
    bool Matches(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    // A name typed in place was written into the image.
    void NameWritten(int row);

private:
    uint8_t* Record(int row) const;
    CCommon& common;
    const RecordListKind& kind;
    Options options;
    int rows = 0;
    QString search;
};
