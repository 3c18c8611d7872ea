#pragma once
#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing values the user did not pick: drop-down
// lists, spin boxes and sliders under `root` take the focus only by click or
// Tab, and take the wheel only while they have the focus. Otherwise the wheel
// goes on to the page, which scrolls. Calling it again on the same widgets
// does no harm, so a page guards its controls each time it is shown.
void GuardWheel(QWidget* root);

// The one filter behind GuardWheel.
class TWheelGuard : public QObject {
    Q_OBJECT
public:
    static TWheelGuard* Instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
