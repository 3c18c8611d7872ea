#pragma once
#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class CCommon;

// The used channels of the current slot, read from the image on demand.
// Columns: an unnamed 1-pixel column, "Chan" and "Name".
class TChannelListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnPad = 0, ColumnChan, ColumnName, ColumnCount };
    TChannelListModel(CCommon& common, QObject* parent = nullptr);

    // Re-counts the used channels (the image was replaced or the list changed).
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
    // setData stored a new name in the image.
    void NameEdited(int row);

private:
    const uint8_t* Record(int row) const;
    CCommon& common;
    int rows = 0;
    QString search;
};

// The in-place name editor: at most 16 characters, typed characters filtered
// like the radio's names, Backspace refused; an empty name is not stored.
class TNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
