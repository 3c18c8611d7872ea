/*
 * Answers every question with the fixed answer, counts questions, messages and beeps, keeps the
 * last text and icon, and passes the text to echo when it is set.
 */
#include "user_interface.h"

bool CScriptedUserInterface::AskYesNo(const std::string& text, MsgIcon, bool) {
    ++questions;
    lastQuestion = text;
    if (echo) echo(text + (answer ? "\n[answered Yes]" : "\n[answered No]"));
    return answer;
}

void CScriptedUserInterface::ShowMessage(const std::string& text, MsgIcon icon) {
    ++messages;
    lastMessage = text;
    lastMessageIcon = icon;
    if (echo) echo(text);
}

void CScriptedUserInterface::Beep(int, int) { ++beeps; }

void CScriptedUserInterface::WarningBeep() { ++beeps; }
