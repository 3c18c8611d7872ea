#pragma once
#include <atomic>
#include <functional>
#include <QPointer>
#include <QThread>

// The ticker of the programming window. It does no work of its own: every
// `interval` steps of about 1 ms it has the window's thread run the periodic
// callback and waits until that has run, so all device traffic stays on the
// window's thread.
class TReadWriteThread : public QThread {
public:
    using Callback = std::function<void()>;

    // The callbacks run on the thread of context; any of them may be empty.
    TReadWriteThread(QObject* context, Callback start, Callback periodic, Callback end);
    ~TReadWriteThread() override;

    std::atomic<int> interval{1};

protected:
    void run() override;

private:
    // Runs callback on the context's thread and waits for it, unless the
    // ticker is asked to stop meanwhile (the window thread may be waiting for us).
    void RunOnContextThread(const Callback& callback);

    QPointer<QObject> context_;
    Callback start_, periodic_, end_;
};
