/*
 * Stands in for the user in tests: each yes/no question is recorded with its icon and answered
 * from the front of answers, each message is kept in call order, and beeps do nothing.
 */
#pragma once
#include <deque>
#include <string>
#include <vector>
#include "codeplug/user_interface.h"

// Answers questions from a queue (No once it runs dry) and keeps every text.
class QueuedUserInterface : public CUserInterface {
public:
    std::deque<bool> answers;
    std::vector<std::string> questions, messages;
    // questionIcons[i] is the icon of questions[i]; AskYesNo pushes both together.
    std::vector<MsgIcon> questionIcons;
    bool AskYesNo(const std::string& text, MsgIcon icon, bool) override {
        questions.push_back(text);
        questionIcons.push_back(icon);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowMessage(const std::string& text, MsgIcon) override { messages.push_back(text); }
    void Beep(int, int) override {}
    void WarningBeep() override {}
};

