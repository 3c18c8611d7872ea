/*
 * Shows message boxes that close themselves while their button counts the seconds down. MakeBox
 * builds a box that stays on top and deletes itself on close. CountDown attaches a 100 ms timer
 * and an elapsed clock to that box and calls back once the time is up. TimedMessage shows its box
 * without blocking and closes it on expiry. TimedQuestion runs a local event loop until a click,
 * the box's destruction or the countdown ends it.
 */
#include "online/ui/ui_timed_message.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
QMessageBox* MakeBox(QWidget* parent, const QString& text, TimedKind kind) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(QStringLiteral("Quillmere"));
    box->setText(text);
    box->setIcon(kind == TimedKind::Error ? QMessageBox::Critical
                 : kind == TimedKind::Information ? QMessageBox::Information
                                                  : QMessageBox::Question);
    // Closing the box frees it, and with it the timer, which is the box's child, and the clock
    // deleted on destroyed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

// Updates the countdown caption every 100 ms; `expired` runs once the time is up.
void CountDown(QMessageBox* box, QPushButton* button, const QString& format, int seconds, std::function<void()> expired) {
    auto* timer = new QTimer(box);
    auto* clock = new QElapsedTimer;
    clock->start();
    button->setText(format.arg(seconds));
    QObject::connect(timer, &QTimer::timeout, box, [=] {
        const double left = seconds - clock->elapsed() / 1000.0;
        if (left <= 0) {
            timer->stop();
            expired();
            return;
        }
        // Example: with seconds 3 and 1.25 s elapsed, left is 1.75 and the caption reads 2; it
        // reads 1 until the full 3 s have passed.
        const QString caption = format.arg(int(left) + 1);
        if (button->text() != caption) button->setText(caption);
    });
    // The clock is not a QObject, so it is freed here when the box goes.
    QObject::connect(box, &QObject::destroyed, [clock] { delete clock; });
    timer->start(100);
}
} // namespace

void TimedMessage(QWidget* parent, const QString& text, TimedKind kind, int seconds) {
    QMessageBox* box = MakeBox(parent, text, kind);
    box->setObjectName(QStringLiteral("TimedMessage"));
    QPushButton* ok = box->addButton(QMessageBox::Ok);
    // With no countdown the box runs modally through exec and is never closed by a timer.
    if (seconds <= 0) {
        box->exec();
        return;
    }
    box->setModal(false);
    // The guard turns null once the user has closed and so deleted the box, so a later expiry does
    // nothing.
    QPointer<QMessageBox> guard(box);
    CountDown(box, ok, QStringLiteral(" OK %1 "), seconds, [guard] {
        if (guard) guard->close();
    });
    box->show();
}

bool TimedQuestion(QWidget* parent, const QString& text, bool defaultYes, int seconds) {
    QMessageBox* box = MakeBox(parent, text, TimedKind::Confirmation);
    box->setObjectName(QStringLiteral("TimedQuestion"));
    QPushButton* yes = box->addButton(QMessageBox::Yes);
    QPushButton* no = box->addButton(QMessageBox::No);
    box->setDefaultButton(defaultYes ? yes : no);
    if (seconds <= 0) return box->exec() == QMessageBox::Yes;
    no->setText(QStringLiteral(" no no "));
    QEventLoop loop;
    // Only a click changes answer; expiry and the box's destruction leave the default.
    bool answer = defaultYes;
    QPointer<QMessageBox> guard(box);
    QObject::connect(box, &QMessageBox::buttonClicked, &loop, [&](QAbstractButton* b) {
        answer = b == yes;
        loop.quit();
    });
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    CountDown(box, yes, QStringLiteral(" Yes %1 "), seconds, [&loop] { loop.quit(); });
    box->show();
    loop.exec();
    // The lambdas hold `loop` and `answer` by reference. Deleting the box here stops its timer and
    // drops those connections before the locals go.
    delete guard.data();   // with its countdown, before `loop` goes
    return answer;
}
