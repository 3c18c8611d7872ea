#pragma once
#include <functional>
#include <QLineEdit>

// A line edit that takes only the characters its owner accepts: typed keys,
// pasted text (keys, context menu, middle button) and input-method text all
// pass the same test. Backspace is a key of its own: some boxes refuse it.
class TFilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    TFilteredLineEdit(std::function<bool(char32_t)> accept, bool backspacePasses, QWidget* parent = nullptr);

    // Inserts the accepted characters of the clipboard text.
    void PasteAccepted();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    QString Accepted(const QString& text) const;
    std::function<bool(char32_t)> accept;
    bool backspacePasses;
};
