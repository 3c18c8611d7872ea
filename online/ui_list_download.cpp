/*
 * Runs one list download at a time on a worker thread. It reports back through queued calls of the
 * object's Progress and Finished slots, so those run on the object's own thread. Start refuses
 * while a download runs, and the destructor waits for the worker to end.
 */
#include "online/ui_list_download.h"
#include <QMetaObject>

TListDownload::~TListDownload() { Wait(); }

void TListDownload::Wait() {
    if (worker) worker->wait();
}

bool TListDownload::Start(int id, const QString& url, const QString& directory, const QString& copyName) {
    if (Running()) return false;
    // A finished worker is joined and deleted before a new one takes its place.
    if (worker) {
        worker->wait();
        delete worker;
    }
    // ListDownload has to be registered before it can travel as a queued argument.
    qRegisterMetaType<ListDownload>();
    // Everything the worker needs is copied into the lambda by value, so it never touches the
    // caller's QStrings or later changes to options.
    const std::string u = url.toStdString(), dir = directory.toStdString(), copy = copyName.toStdString();
    const DownloadOptions opts = options;
    worker = QThread::create([this, id, u, dir, copy, opts] {
        const QString fetched = QString::fromStdString(NormaliseListUrl(u));
        DownloadNotifications notify;
        notify.progress = [this, fetched](int, int64_t got) {
            QMetaObject::invokeMethod(this, "Progress", Qt::QueuedConnection,
                                      Q_ARG(QString, QStringLiteral("Downloading %1 .. %2 ").arg(got).arg(fetched)));
        };
        ListDownload result = DownloadList(id, u, dir, copy, notify, opts);
        // An empty text clears the progress display before the result arrives.
        QMetaObject::invokeMethod(this, "Progress", Qt::QueuedConnection, Q_ARG(QString, QString()));
        QMetaObject::invokeMethod(this, "Finished", Qt::QueuedConnection, Q_ARG(ListDownload, result));
    });
    worker->start();
    return true;
}
