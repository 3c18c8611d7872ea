/*
 * Runs the three callbacks on the context object's thread and never on its own: start once,
 * periodic every `interval` passes of a roughly 1 ms loop, and end after interruption is
 * requested. Each call is queued to the context and blocks until it has run, so callbacks never
 * overlap. The destructor requests interruption and joins.
 */
#include "radio/ui/read_write_thread.h"
#include <memory>
#include <QSemaphore>

TReadWriteThread::TReadWriteThread(QObject* context, Callback start, Callback periodic, Callback end)
    : context_(context), start_(std::move(start)), periodic_(std::move(periodic)), end_(std::move(end)) {}

TReadWriteThread::~TReadWriteThread() {
    requestInterruption();
    wait();
}

void TReadWriteThread::run() {
    RunOnContextThread(start_);
    int count = 0;
    while (!isInterruptionRequested()) {
        // interval is read on every pass, so a change takes effect at once; with >= a value
        // lowered below count fires on the next pass, and 1 or less fires every pass.
        if (++count >= interval.load()) {
            RunOnContextThread(periodic_);
            count = 0;
        }
        msleep(1);
    }
    RunOnContextThread(end_);
}

void TReadWriteThread::RunOnContextThread(const Callback& callback) {
    QObject* context = context_.data();
    if (!callback || !context) return;
    // The semaphore is shared with the lambda because this function can return on interruption
    // before the queued call runs; the lambda then still holds it.
    auto done = std::make_shared<QSemaphore>(0);
    // A call queued on a context that is destroyed before it runs is dropped by Qt.
    QMetaObject::invokeMethod(
        context,
        [callback, done] {
            callback();
            done->release();
        },
        Qt::QueuedConnection);
    // Waiting in 10 ms slices lets a stop request end the wait: the destructor blocks the context
    // thread in wait(), so the queued callback could never run there.
    while (!done->tryAcquire(1, 10))
        if (isInterruptionRequested()) return;
}
