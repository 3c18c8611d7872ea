/*
 * Splits the version at its dots into three numbers, a missing or non-numeric part reading zero,
 * and adds the compile date and time.
 */
#include "build_info.h"
#include <QStringList>

#ifndef QM_VERSION
#define QM_VERSION "0.0.0"
#endif

t_build_info BuildInfo() {
    const QStringList parts = QStringLiteral(QM_VERSION).split(QLatin1Char('.'));
    auto part = [&](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return {part(0), part(1), part(2), QStringLiteral(__DATE__), QStringLiteral(__TIME__)};
}
