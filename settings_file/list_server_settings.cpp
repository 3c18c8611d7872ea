/*
 * Moves list server URLs between the program's ListServers, addressed through the member pointers
 * ListServers::Keys lists, and the listUrls of t_app_settings. Loading reads a settings file over
 * the current URLs as defaults, so only keys the file has change a server.
 */
#include "list_server_settings.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include "app_settings.h"
#include "online/list_locations.h"

void StoreListUrls(t_app_settings& s) {
    s.listUrls.clear();
    for (const ListServers::Key& k : ListServers::Keys())
        s.listUrls.emplace_back(QString::fromLatin1(k.key), QString::fromStdString(ProgramListServers().*k.url));
}

void ApplyListUrls(const t_app_settings& s) {
    for (const auto& [key, url] : s.listUrls)
        for (const ListServers::Key& k : ListServers::Keys())
            if (key == QLatin1String(k.key)) ProgramListServers().*k.url = url.trimmed().toStdString();
}

void LoadListServers(const QString& settingsPath) {
    t_app_settings defaults;
    StoreListUrls(defaults);
    ApplyListUrls(ReadSettingsFile(settingsPath, defaults));
}

QString ProgramSettingsPathBeside(const QString& toolExecutable) {
    // A made-up executable named "quillmere" in the tool's folder makes SettingsPathFor give
    // quillmere.ini there when that folder is writable.
    const QString program = QFileInfo(toolExecutable).absoluteDir().filePath(QStringLiteral("quillmere"));
    return SettingsPathFor(program, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
