#pragma once
#include <vector>
#include <QAbstractTableModel>

class CCommon;

// A list of contacts by number (the members of a group list, or the contacts
// that can still join it). Columns: an unnamed 1-pixel column, "No.", "Name", "ID".
class TContactPickModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnPad = 0, ColumnNumber, ColumnName, ColumnId, ColumnCount };
    // `origin` marks the rows dragged out of this list ("members", "available").
    TContactPickModel(CCommon& common, QString origin, QObject* parent = nullptr);
    static constexpr const char* kDragMimeType = "application/x-quillmere-contact-rows";
    // The list a drag came from, or "" when it holds no contact rows.
    static QString DragOrigin(const QMimeData* data);

    void SetContacts(std::vector<int> numbers);
    const std::vector<int>& Contacts() const { return numbers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    CCommon& common;
    QString origin;
    std::vector<int> numbers;
};
