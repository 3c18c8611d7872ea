#pragma once
#include <functional>
#include <vector>
#include <QString>

class QMenu;
class QPoint;
class QWidget;
class TEditorPage;

// One command of a list's pop-up edit menu.
struct TEditMenuItem {
    QString text;
    bool enabled = false;
    std::function<void()> run;
};

// Pops up the edit menu of a list (objectName "PopupMenu", deleted when it
// closes, shown without blocking): the commands, what `extra` adds, Undo and
// Redo of `undoPage` (when given) and "Cancel". Without a usable list every
// command and "Cancel" are disabled.
QMenu* ShowEditMenu(QWidget* owner, const QPoint& globalPos, bool usable, const std::vector<TEditMenuItem>& items,
                    TEditorPage* undoPage, const std::function<void(QMenu*)>& extra = {});
