#pragma once
#include <QString>

// The program's version numbers (major, minor, release) and the date and time
// it was compiled, as "Dec  9 2018" and "12:39:59".
struct t_build_info {
    int major, minor, release;
    QString date, time;
};
t_build_info BuildInfo();
