#pragma once
#include <QCheckBox>

// An on/off switch with a caption for each state. The caption can be hidden
// (a mixed value over several channels shows "off" without a caption).
class TToggleSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit TToggleSwitch(const QString& objectName, const QString& offCaption = {}, const QString& onCaption = {},
                           QWidget* parent = nullptr);
    // Sets the state without emitting toggled().
    void SetState(bool on, bool captionShown = true);
    bool CaptionShown() const { return captionShown; }
    const QString& OffCaption() const { return offCaption; }
    const QString& OnCaption() const { return onCaption; }

protected:
    // The whole switch is clickable, also while it shows no caption.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void UpdateCaption();
    QString offCaption, onCaption;
    bool captionShown = true;
};
