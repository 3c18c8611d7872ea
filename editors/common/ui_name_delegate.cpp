/*
 * Edits a name cell in a line edit that admits only characters NameCharAccepted allows, plus
 * double quote and bar when the rules ask for them. Typed keys, the paste shortcut, middle-button
 * selection paste and input-method commits all pass the same filter, while drops and the context
 * menu are turned off. The delegate loads the text trimmed with all of it selected, and stores the
 * trimmed text, skipping empty text unless storeEmpty is set.
 */
#include "ui_name_delegate.h"
#include "ui_input_method_filter.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include "codeplug/fields/field_codecs.h"

namespace {
bool Accepted(char16_t c, const TNameDelegate::Rules& rules) {
    if (rules.quoteAndBar && (c == u'"' || c == u'|')) return true;
    return NameCharAccepted(c);
}

class TNameEdit : public QLineEdit {
public:
    TNameEdit(QWidget* parent, TNameDelegate::Rules rules) : QLineEdit(parent), rules(rules) {
        setAcceptDrops(false);
        // Its Paste item would bypass the filter.
        setContextMenuPolicy(Qt::NoContextMenu);
    }
protected:
    void keyPressEvent(QKeyEvent* e) override {
        // With rules.backspace off, the Backspace key does nothing at all.
        if (e->key() == Qt::Key_Backspace && !rules.backspace) return;
        if (e->matches(QKeySequence::Paste)) {
            insert(AcceptedNameChars(QGuiApplication::clipboard()->text()));
            return;
        }
        const QString t = e->text();
        // Only a printable first character is checked; keys with empty text (cursor keys) or
        // control characters such as Enter and Tab go on to QLineEdit.
        if (!t.isEmpty() && t[0].unicode() >= 32 && !Accepted(t[0].unicode(), rules)) return;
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
        auto filtered = FilteredInputMethodEvent(*e, AcceptedNameChars(e->commitString()));
        // When nothing was taken out, the original event goes on unchanged.
        QLineEdit::inputMethodEvent(filtered ? filtered.get() : e);
    }

private:
    // Text that reaches the box other than by typing keeps only the characters a
    // typed key may enter.
    QString AcceptedNameChars(const QString& text) const {
        QString out;
        for (QChar c : text)
            if (Accepted(c.unicode(), rules)) out += c;
        return out;
    }
    TNameDelegate::Rules rules;
};
} // namespace

QWidget* TNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* edit = new TNameEdit(parent, rules);
    edit->setObjectName("NameEdit");
    // The length limit also caps text inserted by paste.
    edit->setMaxLength(rules.maxLength);
    return edit;
}

void TNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString().trimmed());
    edit->selectAll();
}

void TNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    // A name that is empty after trimming leaves the model unchanged unless storeEmpty is set.
    if (!text.isEmpty() || rules.storeEmpty) model->setData(index, text, Qt::EditRole);
}
