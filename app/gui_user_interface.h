#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include "codeplug/user_interface.h"

// The program's questions and messages as modal message boxes with the
// application title as caption, and its beeps through the sound output.
class TGuiUserInterface : public CUserInterface {
public:
    TGuiUserInterface();

    bool AskYesNo(const std::string& text, MsgIcon icon, bool defaultYes = false) override;
    void ShowMessage(const std::string& text, MsgIcon icon) override;
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MsgIcon icon) override;
    void Beep(int hertz, int milliseconds) override;
    void WarningBeep() override;

    // The window the boxes are centred on (the main window).
    void SetParentWindow(QWidget* window) { parentWindow = window; }
    const QString& ApplicationTitle() const { return title; }

    // The user's warning-beep preference.
    bool warningBeepOn = true;

private:
    QString title;
    QPointer<QWidget> parentWindow;
};

// The application title used as every message box's caption.
inline constexpr const char* kApplicationTitle = "Quillmere";
