#pragma once
#include <functional>
#include <string>
#include <vector>
#include <QAbstractTableModel>
#include <QStringList>

// A read-only table whose cells are computed from the current slot's image
// each time they are drawn: the model keeps nothing but its row count and
// the function that yields a row's texts.
class TTextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowTexts = std::function<std::vector<std::string>(int row)>;
    using RowCount = std::function<int()>;

    TTextTableModel(QStringList headers, RowCount rows, RowTexts texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The image changed (or another slot is shown): redraw every row.
    void Refresh();

private:
    QStringList headers;
    RowCount rows;
    RowTexts texts;
    int shownRows = 0;
};
