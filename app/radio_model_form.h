#pragma once
#include <QDialog>

class QComboBox;

// Asks which radio a new codeplug is for.
class TRadioModelForm : public QDialog {
    Q_OBJECT
public:
    explicit TRadioModelForm(QWidget* parent = nullptr);

    // Shows the chooser modally at a screen position. Returns the chosen model
    // number 1 .. 7, or 0 when it was cancelled.
    int Choose(const QPoint& position);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    QComboBox* modelComboBox;
};
