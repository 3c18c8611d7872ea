/*
 * Keeps a newest-first list of absolute paths with no duplicates, capped at kMax.
 */
#include "recent_files.h"
#include <QFileInfo>

void CRecentFiles::Note(const QString& file) {
    if (file.isEmpty()) return;
    const QString path = QFileInfo(file).absoluteFilePath();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMax) files.removeLast();
}

void CRecentFiles::Set(const QStringList& list) {
    files.clear();
    // Walked backwards so that each prepend leaves the given list's first entry first.
    for (auto it = list.crbegin(); it != list.crend(); ++it) Note(*it);
}
