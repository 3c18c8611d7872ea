/*
 * Keeps a checkbox's text in step with its state: the on or off caption while the caption is
 * shown, and no text otherwise.
 */
#include "ui_toggle_switch.h"
#include <QSignalBlocker>

TToggleSwitch::TToggleSwitch(const QString& name, const QString& off, const QString& on, QWidget* parent)
    : QCheckBox(parent), offCaption(off), onCaption(on) {
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, [this] {
        captionShown = true;   // a user's choice always shows its caption
        UpdateCaption();
    });
    UpdateCaption();
}

void TToggleSwitch::SetState(bool on, bool shown) {
    // The blocker stops toggled from firing, because its handler would force the caption back on
    // and ignore `shown`.
    const QSignalBlocker block(this);
    setChecked(on);
    captionShown = shown;
    UpdateCaption();
}

void TToggleSwitch::UpdateCaption() {
    setText(captionShown ? (isChecked() ? onCaption : offCaption) : QString());
}
