/*
 * Presents the program's questions and messages as modal QMessageBox dialogs and plays beeps
 * through CBeepPlayer. Each box is parented to the window set by SetParentWindow and uses
 * plain-text format, so the text is never read as markup.
 */
#include "gui_user_interface.h"
#include <QApplication>
#include <QMessageBox>
#include "beep_player.h"

namespace {
// MsgIcon::None and any unlisted value give a box without an icon.
QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The text is shown as worded, "\r\n" included: a plain-text label draws a
// carriage return as nothing more than the line break that follows it.
QString BoxText(const std::string& text) { return QString::fromStdString(text); }
} // namespace

// The caption is the application title with surrounding spaces removed.
TGuiUserInterface::TGuiUserInterface() : title(QString::fromLatin1(kApplicationTitle).trimmed()) {}

bool TGuiUserInterface::AskYesNo(const std::string& text, MsgIcon icon, bool defaultYes) {
    // exec() blocks until the user answers. Only the Yes button yields true.
    QMessageBox box(BoxIcon(icon), title, BoxText(text), QMessageBox::Yes | QMessageBox::No, parentWindow);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Esc and closing the box both count as No, whichever button is the default.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Plain messages reuse the captioned path with the application title as caption.
void TGuiUserInterface::ShowMessage(const std::string& text, MsgIcon icon) { ShowCaptionedMessage(title.toStdString(), text, icon); }

void TGuiUserInterface::ShowCaptionedMessage(const std::string& caption, const std::string& text, MsgIcon icon) {
    QMessageBox box(BoxIcon(icon), QString::fromStdString(caption), BoxText(text), QMessageBox::Ok, parentWindow);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TGuiUserInterface::Beep(int hertz, int milliseconds) { CBeepPlayer::Instance().Play(hertz, milliseconds); }

void TGuiUserInterface::WarningBeep() {
    // The warning beep is 440 Hz for 100 ms, and only while the user's preference is on.
    if (warningBeepOn) Beep(440, 100);
}
