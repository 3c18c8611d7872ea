#include "ui_name_delegate.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include "codeplug/field_codecs.h"

namespace {
// Text that reaches the box other than by typing keeps only the characters a
// typed key may enter.
QString AcceptedNameChars(const QString& text) {
    QString out;
    for (QChar c : text)
        if (NameCharAccepted(c.unicode())) out += c;
    return out;
}

class TNameEdit : public QLineEdit {
public:
    explicit TNameEdit(QWidget* parent) : QLineEdit(parent) {
        setAcceptDrops(false);
        // Its Paste item would bypass the filter.
        setContextMenuPolicy(Qt::NoContextMenu);
    }
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Backspace) return;
        if (e->matches(QKeySequence::Paste)) {
            insert(AcceptedNameChars(QGuiApplication::clipboard()->text()));
            return;
        }
        const QString t = e->text();
        if (!t.isEmpty() && t[0].unicode() >= 32 && !NameCharAccepted(t[0].unicode())) return;
        QLineEdit::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The X11 selection paste of the middle button.
        if (e->button() == Qt::MiddleButton) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (clipboard->supportsSelection()) insert(AcceptedNameChars(clipboard->text(QClipboard::Selection)));
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        const QString commit = AcceptedNameChars(e->commitString());
        if (commit == e->commitString()) {
            QLineEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(commit, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
    }
};
} // namespace

QWidget* TNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* edit = new TNameEdit(parent);
    edit->setObjectName("NameEdit");
    edit->setMaxLength(16);
    return edit;
}

void TNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString().trimmed());
    edit->selectAll();
}

void TNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    if (!text.isEmpty()) model->setData(index, text, Qt::EditRole);
}
