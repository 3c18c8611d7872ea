#pragma once
#include <array>
#include <optional>
#include <utility>
#include <vector>
#include <QByteArray>
#include <QString>
#include <QStringList>

// Everything the settings file remembers between runs.
struct t_app_settings {
    int top = 0, left = 0, width = 0, height = 0;   // main window frame position and size
    QByteArray geometry;                             // the window's saveGeometry(); empty: use the four above
    QString style;                                   // GUI theme name
    int selected = 0;                                // current slot 0 .. 3
    std::array<QString, 4> files;                    // slot file names; empty: no File key
    QString codeplugPath, firmwarePath;
    QString flashPath, csvPath;                      // last folders of flash read-outs and CSV files
    QString listPath;                                // last folder of an imported user or repeater list
    char decimalSign = '.';
    bool warningBeep = true;
    int tab = 0;                                     // active tab; checked by the main window
    std::optional<QString> country;                  // contacts editor's country filter
    // Section "Lists": the URL of each list download, by key; the keys are
    // those of the defaults passed to ReadSettingsFile.
    std::vector<std::pair<QString, QString>> listUrls;
    QStringList recentFiles;                         // section "Recent", File0 .. File9, newest first
};

// Reads the file over the given defaults (each missing or unreadable key keeps
// its default). Selected is limited to 0 .. 3; DecimapPoint is taken only when
// it starts with '.' or ','.
t_app_settings ReadSettingsFile(const QString& path, const t_app_settings& defaults);
// Rewrites the whole file in its fixed key order. Returns false when it failed;
// callers do not report that.
bool WriteSettingsFile(const QString& path, const t_app_settings& settings);

// Where the settings file lives: beside the executable with ".ini" as its
// extension when that folder is writable, else quillmere/quillmere.ini in the
// user's configuration folder.
QString DefaultSettingsPath();
// The same rule for a given executable and configuration folder.
QString SettingsPathFor(const QString& executable, const QString& configFolder);
