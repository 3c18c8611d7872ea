#pragma once
#include <QString>

struct t_app_settings;

// The "Lists" section of the settings file and the program's list servers
// (the URL behind each download button).

// The servers as they are now, in settings-file form.
void StoreListUrls(t_app_settings& settings);
// The servers from settings read over StoreListUrls' defaults.
void ApplyListUrls(const t_app_settings& settings);
// Reads only the list URLs of a settings file into the program's servers;
// keys the file lacks keep their URL. A missing file changes nothing.
void LoadListServers(const QString& settingsPath);

// The settings file of the program installed beside `toolExecutable` (the
// command-line tool shares the main program's list servers).
QString ProgramSettingsPathBeside(const QString& toolExecutable);
