#pragma once
#include <QObject>
#include <QString>
#include <QThread>
#include "online/download.h"

// Runs one list download on a worker thread so the window keeps painting;
// the progress text and the result arrive on the user-interface thread.
class TListDownload : public QObject {
    Q_OBJECT
public:
    explicit TListDownload(QObject* parent = nullptr) : QObject(parent) {}
    ~TListDownload() override;

    bool Running() const { return worker && worker->isRunning(); }
    // Starts a download; false while one runs.
    bool Start(int id, const QString& url, const QString& directory, const QString& copyName);
    // Blocks until the running download has ended (tests, closing).
    void Wait();
    DownloadOptions options;   // tests trust their own certificate here

Q_SIGNALS:
    // "Downloading %d .. %s " while bytes arrive; empty when the download ends.
    void Progress(const QString& text);
    void Finished(const ListDownload& result);

private:
    QThread* worker = nullptr;
};
Q_DECLARE_METATYPE(ListDownload)

class QLabel;
class QProgressBar;
struct ListProgress;

// Shows what a download and the parsing and storing of its list report in a
// view's progress label and bar (the bar only while a size is known).
void ShowListProgress(TListDownload* download, ListProgress& progress, QLabel* label, QProgressBar* bar);
