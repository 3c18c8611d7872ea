#pragma once
#include <QStyledItemDelegate>

// The in-place name editor of the record lists: at most 16 characters, typed
// characters filtered like the radio's names, Backspace refused; an empty
// name is not stored.
class TNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
