#pragma once
#include <QString>

class QWidget;

// Message boxes of the repeater list that close themselves: the button counts
// the seconds down (" OK 3 ", " Yes 3 "). A message does not block; a
// question waits (the program keeps running) and returns the default answer
// when the time runs out. objectName "TimedMessage" / "TimedQuestion".
enum class TimedKind { Error, Information, Confirmation };
void TimedMessage(QWidget* parent, const QString& text, TimedKind kind, int seconds);
bool TimedQuestion(QWidget* parent, const QString& text, bool defaultYes, int seconds);
