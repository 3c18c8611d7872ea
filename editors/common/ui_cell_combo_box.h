#pragma once
#include <QComboBox>

// The drop-down list put over a table cell for in-place editing. It reports
// when its list closes and when Esc is pressed on it, so that the table can
// commit or cancel the edit.
class TCellComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TCellComboBox(QWidget* parent = nullptr);
    void hidePopup() override;

Q_SIGNALS:
    void Closed();
    void Cancelled();
    void Left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
