#pragma once
#include <QString>
#include <QStringList>

// The looks the program offers: Qt's own widget styles by their names plus a
// dark variant of Fusion.
namespace ThemeManager {
inline const QString kDarkTheme = QStringLiteral("Fusion Dark");

// All theme names, sorted alphabetically.
QStringList ThemeNames();
// The name of the look in use.
QString ActiveThemeName();
// Switches the whole application to the theme. False (and no change) for an
// unknown name.
bool ApplyTheme(const QString& name);
// Wraps the look Qt picked at start in the program's style (hint timings)
// and records its name.
void InitialiseDefaultTheme();
}
