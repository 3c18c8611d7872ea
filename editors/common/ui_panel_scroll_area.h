#pragma once
#include <QScrollArea>

// A panel of controls that scrolls up and down: the area never asks for less
// width than the panel needs beside the vertical scroll bar, so a splitter
// or layout shrinks its neighbours before it hides the panel's right edge.
class TPanelScrollArea : public QScrollArea {
public:
    TPanelScrollArea(QWidget* panel, QWidget* parent);
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
