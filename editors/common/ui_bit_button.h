#pragma once
#include <QString>

class QPushButton;
class QWidget;

// A command button of an editor: its objectName, caption and tool tip (none when empty).
QPushButton* MakeBitBtn(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
