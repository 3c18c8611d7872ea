/*
 * Moves blocks of copied records between list editors through the system clipboard, each kind
 * under its own MIME type. A per-kind table remembers the last block this program placed. Closing
 * an editor can then clear the clipboard only while that very block is still on it.
 */
#include "ui_record_clipboard.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QPointer>
#include "codeplug/lists/record_list.h"

namespace {
QString Mime(const RecordListKind& kind) { return QString::fromStdString(kind.mimeType); }
// The last block placed per kind; the clipboard deletes it once another
// owner takes over.
QHash<QString, QPointer<QMimeData>>& Placed() {
    // QPointer turns null once the clipboard deletes the block, so a stale entry never compares
    // equal to the current clipboard data.
    static QHash<QString, QPointer<QMimeData>> placed;
    return placed;
}
}

bool ClipboardHasRecords(const RecordListKind& kind) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A kind with an empty MIME type never reports records, whatever the clipboard holds.
    return data && !kind.mimeType.empty() && data->hasFormat(Mime(kind));
}

void PutRecordsOnClipboard(const RecordListKind& kind, const std::vector<uint8_t>& block) {
    auto* data = new QMimeData;
    data->setData(Mime(kind), QByteArray(reinterpret_cast<const char*>(block.data()), qsizetype(block.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    Placed()[Mime(kind)] = data;
}

QByteArray ClipboardRecords(const RecordListKind& kind) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(Mime(kind)) : QByteArray();
}

void ReleaseClipboardRecords(const RecordListKind& kind) {
    if (ClipboardHasRecords(kind)) QGuiApplication::clipboard()->clear();
}

void ReleasePlacedClipboardRecords(const RecordListKind& kind) {
    const QPointer<QMimeData> placed = Placed().value(Mime(kind));
    if (placed && QGuiApplication::clipboard()->mimeData() == placed.data()) QGuiApplication::clipboard()->clear();
}
