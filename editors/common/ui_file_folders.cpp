/*
 * Picks the folder a file dialog opens in: the remembered folder while it is still a directory,
 * unless it is the program's own unwritable folder; otherwise the program's folder when writable,
 * then documents, then home.
 */
#include "ui_file_folders.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool WritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

// Canonical paths are empty for paths that do not exist, so a missing program folder never matches
// the remembered folder.
bool SameFolder(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}
} // namespace

QString DefaultFileFolder(const QString& programFolder) {
    if (WritableFolder(programFolder)) return QDir::cleanPath(programFolder);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return QDir::cleanPath(documents);
    return QDir::homePath();
}

QString StartFolder(const QString& lastUsed, const QString& programFolder) {
    const bool usable = !lastUsed.isEmpty() && QFileInfo(lastUsed).isDir() &&
                        (WritableFolder(programFolder) || !SameFolder(lastUsed, programFolder));
    return usable ? lastUsed : DefaultFileFolder(programFolder);
}
