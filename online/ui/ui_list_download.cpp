/*
 * Runs one list download on a QThread made for each call, and hands its progress text and its
 * result back by queued invokeMethod calls, so the Progress and Finished signals are emitted on
 * the thread that owns the TListDownload. Start refuses while a thread runs, and otherwise joins
 * and frees the thread left by the previous download. The destructor waits, so the worker's
 * captured `this` stays alive for as long as the thread can post to it. ShowListProgress ties the
 * Progress signal and the ListProgress callbacks to one label and one bar.
 */
#include "online/ui/ui_list_download.h"
#include "online/user_database.h"
#include <QProgressBar>
#include <QLabel>
#include <cstdint>
#include <algorithm>
#include <QMetaObject>

TListDownload::~TListDownload() { Wait(); }

void TListDownload::Wait() {
    if (worker) worker->wait();
}

bool TListDownload::Start(int id, const QString& url, const QString& directory, const QString& copyName) {
    if (Running()) return false;
    // The previous thread has ended but still exists; it is joined and freed before the pointer is
    // replaced.
    if (worker) {
        worker->wait();
        delete worker;
    }
    // Q_ARG can queue a ListDownload across threads only once the type is registered.
    qRegisterMetaType<ListDownload>();
    // The worker captures std::string values, not the caller's QStrings, so it reads nothing that
    // the caller can change.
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
        // Both calls are posted to the same receiver, so the empty text clears the label before
        // Finished runs.
        QMetaObject::invokeMethod(this, "Progress", Qt::QueuedConnection, Q_ARG(QString, QString()));
        QMetaObject::invokeMethod(this, "Finished", Qt::QueuedConnection, Q_ARG(ListDownload, result));
    });
    worker->start();
    return true;
}

void ShowListProgress(TListDownload* download, ListProgress& progress, QLabel* label, QProgressBar* bar) {
    QObject::connect(download, &TListDownload::Progress, label, [label](const QString& text) {
        label->setText(text);
        label->repaint();
    });
    progress.label = [label](const std::string& text) {
        label->setText(QString::fromStdString(text));
        label->repaint();
    };
    progress.bar = [bar](int64_t position, int64_t maximum) {
        // A negative maximum means the size is unknown, and the bar is hidden.
        bar->setVisible(maximum >= 0);
        if (maximum < 0) return;
        // QProgressBar takes int, so a size of 5000000000 bytes shows as a maximum of 2147483647,
        // and the position is clamped the same way.
        bar->setMaximum(int(std::min<int64_t>(maximum, INT32_MAX)));
        bar->setValue(int(std::min<int64_t>(position, INT32_MAX)));
    };
}
