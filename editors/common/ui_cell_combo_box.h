#pragma once
#include <QComboBox>

// The drop-down list put over a table cell for in-place editing. Only an item
// the user chooses (the activated signal) is an edit: the list closing without
// a choice (Esc, a click elsewhere), Esc on the closed box and the focus
// leaving it all report Cancelled, so the table writes nothing.
class TCellComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCellComboBox(QWidget* parent = nullptr);
    // The cell opens its list from a double-click whose last button release
    // arrives after the list is up: a release that no press in the list began
    // is not a choice and is dropped.
    void showPopup() override;

Q_SIGNALS:
    void Cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool pressedInList = false;
    bool chosen = false;
};
