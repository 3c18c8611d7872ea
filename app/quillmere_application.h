#pragma once
#include <QApplication>

// The application object. Hints stay up for kHintDuration ms. An exception
// that escapes an event handler (the main window's start-up included) is
// shown in a message box and ends the program, instead of tearing it down
// without a word.
class TQuillmereApplication : public QApplication {
    Q_OBJECT
public:
    static constexpr int kHintDuration = 20000;
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the error with the application title as caption and ends the
    // event loop with exit code 1. Only the first error is shown.
    static void Fail(const QString& text);
};
