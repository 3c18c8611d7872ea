#pragma once
#include <filesystem>
#include <string>
#include <QFileInfo>
#include "settings_file/list_server_settings.h"
#include "cli_command.h"

// The download commands use the list servers of the program's settings file
// (its "Lists" section), or of the file given with --settings. Returns false,
// having said why, when a file named with --settings cannot be read.
inline bool UseConfiguredListServers(const std::string& settingsOption) {
    QString path = QString::fromStdString(settingsOption);
    if (path.isEmpty()) {
        std::error_code ec;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        path = ProgramSettingsPathBeside(QString::fromStdString(self));
    } else if (!QFileInfo(path).isFile()) {
        CliError("Could not read the settings file " + settingsOption);
        return false;
    }
    LoadListServers(path);
    return true;
}
