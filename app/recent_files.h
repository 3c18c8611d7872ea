#pragma once
#include <QStringList>

// The codeplug files last opened or saved, newest first, at most kMax; the
// settings file keeps them between runs.
class CRecentFiles {
public:
    static constexpr int kMax = 10;

    // Puts the file first; an earlier mention of it goes.
    void Note(const QString& file);
    void Set(const QStringList& files);
    const QStringList& Files() const { return files; }

private:
    QStringList files;
};
