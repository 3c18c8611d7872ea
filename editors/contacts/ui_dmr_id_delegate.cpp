/*
 * Supplies the in-place DMR ID editor: it accepts up to eight digits, opens with the current ID
 * selected so that typing replaces it, and passes the text on to the model, which decides whether
 * to store it.
 */
#include "ui_dmr_id_delegate.h"
#include <QLineEdit>
#include <QRegularExpressionValidator>

QWidget* TDmrIdDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("DmrIdEdit");
    edit->setMaxLength(8);
    // Only digits can be typed; whether the number fits is checked when it is stored.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,8}"), edit));
    return edit;
}

void TDmrIdDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString().trimmed());
    edit->selectAll();
}

void TDmrIdDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // The text goes over unchanged; an empty or out-of-range ID is turned down by the model's
    // setData.
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}
