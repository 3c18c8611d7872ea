#pragma once
#include "editors/common/editor_page.h"

class QGroupBox;
class QLineEdit;
class QWidget;
class TFieldBinder;
class TToggleSwitch;

// The "General" tab: the radio-wide settings block (radio name and IDs,
// boot-up text, alert tones, passwords, timers), with a second panel for the
// settings only the 832 KiB radios have. Every change is written into the
// current slot's image at once.
class TGeneralForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TGeneralForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    uint8_t* Block() const;
    void BuildControls();
    // Enter, Esc or leaving one of the two digit passwords: a password that is
    // not 8 digits long is cleared, and a non-empty one is refused with a message.
    void CheckPassword(QLineEdit* edit, bool atKey);

    TFieldBinder* binder = nullptr;
    QWidget* panel1 = nullptr;             // the 832 KiB settings
    QLineEdit* radioIdEdit = nullptr;
    QLineEdit* powerOnPassword = nullptr;
    QLineEdit* radioProgPassword = nullptr;
    TToggleSwitch* savePreamble = nullptr;
    TToggleSwitch* saveModeRx = nullptr;
};
