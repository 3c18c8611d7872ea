#pragma once
#include <QStatusBar>

class CCommon;
class QLabel;
class QTimer;

// The main window's status bar: the current slot, its model as the program
// understands it, its file name (or "not saved yet") and a "modified" mark.
// Editors write straight into the image without telling anyone, so the mark
// is also checked a few times a second.
class TMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TMainStatusBar(CCommon& common, QWidget* parent = nullptr);

    // Shows the current slot as it is now.
    void Update();

    // "MD-390, 256 KiB"; empty for model 0.
    static QString ModelText(int32_t model);

private:
    CCommon& common;
    QLabel* slotLabel;
    QLabel* modelLabel;
    QLabel* fileLabel;
    QLabel* modifiedLabel;
    QTimer* watch;
};
