#pragma once
#include <string>


enum class MsgIcon { None, Error, Warning, Information, Question };

// The one channel through which core operations talk to the user. The GUI
// implements it with modal message boxes; tests and the CLI script the answers.
class CUserInterface {
public:
    virtual ~CUserInterface() = default;
    // A modal Yes/No question. Returns true only for Yes. No is the default
    // button unless defaultYes is set.
    virtual bool AskYesNo(const std::string& text, MsgIcon icon, bool defaultYes = false) = 0;
    // A modal message with an OK button.
    virtual void ShowMessage(const std::string& text, MsgIcon icon) = 0;
    // The same under a caption of its own ("Error") instead of the application title.
    virtual void ShowCaptionedMessage(const std::string& caption, const std::string& text, MsgIcon icon) {
        ShowMessage(text, icon);
    }
    // A tone of the given pitch and length (blocking for its duration at most).
    virtual void Beep(int hertz, int milliseconds) = 0;
    // The 440 Hz / 100 ms warning beep given before document questions, only
    // when the user has switched it on.
    virtual void WarningBeep() = 0;
};

// Answers every question with a fixed answer and collects the messages:
// used by the command line tool and by tests.
class CScriptedUserInterface : public CUserInterface {
public:
    explicit CScriptedUserInterface(bool answerYes = false) : answer(answerYes) {}
    bool AskYesNo(const std::string& text, MsgIcon icon, bool defaultYes = false) override;
    void ShowMessage(const std::string& text, MsgIcon icon) override;
    void Beep(int hertz, int milliseconds) override;
    void WarningBeep() override;

    bool answer;
    int questions = 0, messages = 0, beeps = 0;
    std::string lastQuestion, lastMessage;
    MsgIcon lastMessageIcon = MsgIcon::None;
    // When set, every question and message is also printed here (the CLI uses stderr).
    void (*echo)(const std::string&) = nullptr;
};

