#pragma once
#include <QStyledItemDelegate>

// The in-place name editor of the record lists: at most 16 characters, typed
// characters filtered like the radio's names, Backspace refused; an empty
// name is not stored.
class TNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // How one list's names are typed; the default is the radio's name rule.
    struct Rules {
        int maxLength = 16;
        bool backspace = false;      // Backspace deletes (refused by the name rule)
        bool quoteAndBar = false;    // '"' and '|' may be typed
        bool storeEmpty = false;     // an empty text reaches the model (which names it)
    };
    explicit TNameDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    TNameDelegate(Rules rules, QObject* parent) : QStyledItemDelegate(parent), rules(rules) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Rules rules;
};
