/*
 * Maps t_app_settings to and from an INI file through CIniFile and picks where that file lives.
 * Reading starts from the caller's defaults and overwrites only what the file has. Writing builds
 * a new file from scratch, so keys left out when a setting is empty disappear from it.
 */
#include "app_settings.h"
#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include "ini_file.h"

namespace {
// Key names File0, File1, … used in both the CodePlug and the Recent sections.
QString FileKey(int slot) { return QStringLiteral("File%1").arg(slot); }
constexpr int kRecentKeys = 10;
}

t_app_settings ReadSettingsFile(const QString& path, const t_app_settings& defaults) {
    const CIniFile ini = CIniFile::Load(path);
    t_app_settings s = defaults;
    s.top = ini.Integer("MainForm", "Top", s.top);
    s.left = ini.Integer("MainForm", "Left", s.left);
    s.width = ini.Integer("MainForm", "Width", s.width);
    s.height = ini.Integer("MainForm", "Height", s.height);
    if (auto geometry = ini.Value("MainForm", "Geometry")) s.geometry = QByteArray::fromBase64(geometry->toLatin1());
    // Out-of-range values are pulled in, e.g. 7 becomes 3 and -2 becomes 0; the default is clamped
    // too when the key is absent.
    s.selected = std::clamp(ini.Integer("CodePlug", "Selected", s.selected), 0, 3);
    for (int i = 0; i < 4; ++i) s.files[i] = ini.String("CodePlug", FileKey(i), s.files[i]);
    s.codeplugPath = ini.String("FileDir", "CodeplugPath", s.codeplugPath);
    s.firmwarePath = ini.String("FileDir", "FirmwarePath", s.firmwarePath);
    s.flashPath = ini.String("FileDir", "FlashPath", s.flashPath);
    s.csvPath = ini.String("FileDir", "CsvPath", s.csvPath);
    s.listPath = ini.String("FileDir", "ListPath", s.listPath);
    // Only the first character counts: ",x" gives ',' while "x" or an empty value keeps the
    // default sign.
    const QString point = ini.String("Misc", "DecimapPoint", QString(QLatin1Char(s.decimalSign)));
    if (!point.isEmpty() && (point[0] == QLatin1Char('.') || point[0] == QLatin1Char(',')))
        s.decimalSign = point[0].toLatin1();
    s.warningBeep = ini.Boolean("Misc", "WarningBeep", s.warningBeep);
    s.style = ini.String("Misc", "Style", s.style);
    s.tab = ini.Integer("Misc", "Tab", s.tab);
    // A present but empty key gives an empty string, not an absent filter.
    if (auto country = ini.Value("Contacts", "Country")) s.country = *country;
    // Only keys already in the defaults' listUrls are read; other keys of the Lists section are
    // ignored.
    for (auto& [key, url] : s.listUrls) url = ini.String(QStringLiteral("Lists"), key, url);
    // The recent list is replaced only when File0 exists; gaps and empty values are skipped, so
    // File0 and File2 alone give two entries.
    if (ini.Value("Recent", FileKey(0))) {
        s.recentFiles.clear();
        for (int i = 0; i < kRecentKeys; ++i)
            if (auto file = ini.Value("Recent", FileKey(i)); file && !file->isEmpty()) s.recentFiles << *file;
    }
    return s;
}

// Sections appear in the order of their first Set: MainForm, Misc, CodePlug, FileDir, then
// Contacts, Lists and Recent, with later Misc keys appended after Style.
bool WriteSettingsFile(const QString& path, const t_app_settings& s) {
    CIniFile ini;
    ini.SetInteger("MainForm", "Top", s.top);
    ini.SetInteger("MainForm", "Left", s.left);
    ini.SetInteger("MainForm", "Width", s.width);
    ini.SetInteger("MainForm", "Height", s.height);
    if (!s.geometry.isEmpty()) ini.Set("MainForm", "Geometry", QString::fromLatin1(s.geometry.toBase64()));
    ini.Set("Misc", "Style", s.style);
    ini.SetInteger("CodePlug", "Selected", s.selected);
    // Empty slots write no key, so the next read keeps the default for them.
    for (int i = 0; i < 4; ++i)
        if (!s.files[i].isEmpty()) ini.Set("CodePlug", FileKey(i), s.files[i]);
    ini.Set("FileDir", "CodeplugPath", s.codeplugPath);
    ini.Set("FileDir", "FirmwarePath", s.firmwarePath);
    ini.Set("FileDir", "FlashPath", s.flashPath);
    ini.Set("FileDir", "CsvPath", s.csvPath);
    ini.Set("FileDir", "ListPath", s.listPath);
    ini.Set("Misc", "DecimapPoint", QString(QLatin1Char(s.decimalSign)));
    ini.SetBoolean("Misc", "WarningBeep", s.warningBeep);
    ini.SetInteger("Misc", "Tab", s.tab);
    if (s.country) ini.Set("Contacts", "Country", *s.country);
    for (const auto& [key, url] : s.listUrls) ini.Set(QStringLiteral("Lists"), key, url);
    // At most ten recent files are written; the rest are dropped.
    for (int i = 0; i < std::min(int(s.recentFiles.size()), kRecentKeys); ++i) ini.Set("Recent", FileKey(i), s.recentFiles[i]);
    return ini.Save(path);
}

QString SettingsPathFor(const QString& executable, const QString& configFolder) {
    const QFileInfo exe(executable);
    const QFileInfo folder(exe.absolutePath());
    // A suffixless executable keeps its whole name ("quillmere" gives "quillmere.ini"); otherwise
    // only the last suffix goes ("a.b.exe" gives "a.b.ini").
    if (folder.isDir() && folder.isWritable()) {
        const QString base = exe.suffix().isEmpty() ? exe.fileName() : exe.completeBaseName();
        return exe.absoluteDir().filePath(base + QStringLiteral(".ini"));
    }
    return QDir(configFolder).filePath(QStringLiteral("quillmere/quillmere.ini"));
}

QString DefaultSettingsPath() {
    return SettingsPathFor(QCoreApplication::applicationFilePath(),
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
