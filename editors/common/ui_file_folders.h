#pragma once
#include <QString>

// Where the file dialogs start.

// The folder for a kind of file never chosen before: the program's own folder
// when it runs from a writable folder of its own (a copy unpacked somewhere),
// else the user's documents folder, else the home folder.
QString DefaultFileFolder(const QString& programFolder);

// The folder a dialog starts in: the one last used for its kind of file while
// it still exists, else DefaultFileFolder. A remembered folder that is the
// program's own read-only folder (written by an older version) counts as none.
QString StartFolder(const QString& lastUsed, const QString& programFolder);
