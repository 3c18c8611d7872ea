/*
 * Implements a QLineEdit that puts incoming characters through the accept test given at
 * construction. Typed keys are tested one at a time; clipboard text from the paste key, the
 * context menu's Paste item and the middle-button selection, and input-method commit strings go
 * through Accepted, which keeps only the characters that pass. Dropping text onto the box is
 * turned off.
 */
#include "ui_filtered_line_edit.h"
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include "editors/common/ui_input_method_filter.h"

TFilteredLineEdit::TFilteredLineEdit(std::function<bool(char32_t)> a, bool backspace, QWidget* parent)
    : QLineEdit(parent), accept(std::move(a)), backspacePasses(backspace) {
    setAcceptDrops(false);
}

QString TFilteredLineEdit::Accepted(const QString& text) const {
    QString out;
    // Each UTF-16 unit is tested alone, so a character outside the BMP arrives as two surrogates
    // and both must pass.
    for (QChar c : text)
        if (accept(c.unicode())) out += c;
    return out;
}

void TFilteredLineEdit::PasteAccepted() { insert(Accepted(QGuiApplication::clipboard()->text())); }

void TFilteredLineEdit::keyPressEvent(QKeyEvent* e) {
    // A refused Backspace is swallowed entirely, not handed to QLineEdit.
    if (e->key() == Qt::Key_Backspace && !backspacePasses) return;
    if (e->matches(QKeySequence::Paste)) {
        PasteAccepted();
        return;
    }
    const QString t = e->text();
    // Only printable text is tested: keys with no text, such as arrows or Delete, and control
    // characters below 32 or DEL go to QLineEdit untested.
    if (!t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127 && !accept(t[0].unicode())) return;
    QLineEdit::keyPressEvent(e);
}

void TFilteredLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The X11 selection paste of the middle button.
    if (e->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) insert(Accepted(clipboard->text(QClipboard::Selection)));
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TFilteredLineEdit::inputMethodEvent(QInputMethodEvent* e) {
    // When FilteredInputMethodEvent gives no event, the original one is used.
    auto filtered = FilteredInputMethodEvent(*e, Accepted(e->commitString()));
    QLineEdit::inputMethodEvent(filtered ? filtered.get() : e);
}

void TFilteredLineEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard Paste item inserts the clipboard as it is: it pastes through the filter instead.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        // A prefix match, since the item's text can carry a shortcut text after the name.
        if (!action->text().startsWith(pasteText)) continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, &TFilteredLineEdit::PasteAccepted);
    }
    menu->popup(e->globalPos());
}
