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
        QString nameHeader = "Name";    // "Message" in the text message list
    };
    TRecordListModel(CCommon& common, const RecordListKind& kind, Options options, QObject* parent = nullptr);

    // Re-counts the used records (the image was replaced or the list changed).
    void Reload();
    // The search text, trimmed and lower-cased; "" marks nothing.
    void SetSearchText(const QString& text);
    const QString& SearchText() const { return search; }
    // Whether a row matches the search text (default: its name contains it).
    virtual bool Matches(int row) const;
    // A double-click on a cell that changes the record without an editor
    // (a toggle). Returns whether the cell did so; the default does nothing.
    virtual bool Activate(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    // A name typed in place was written into the image.
    void NameWritten(int row);
    // Another field of a row was written into the image; `what` names the
    // change for the undo history ("edit contact DMR ID").
    void FieldWritten(int row, const QString& what);

protected:
    // The record of a row, or null without the list.
    uint8_t* Record(int row) const;
    CCommon& common;
    const RecordListKind& kind;

private:
    Options options;
    int rows = 0;
    QString search;
};
