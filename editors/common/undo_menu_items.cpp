/*
 * Builds the Undo and Redo menu items from the current slot's history, each captioned with the
 * name of the step it would take.
 */
#include "undo_menu_items.h"
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include "codeplug/codeplug.h"
#include "editor_page.h"

QString UndoCommandCaption(const c_codeplug& slot, bool redo) {
    const std::string name = redo ? slot.history.RedoName() : slot.history.UndoName();
    QString caption = redo ? QStringLiteral("Redo") : QStringLiteral("Undo");
    if (!name.empty()) caption += QLatin1Char(' ') + QString::fromStdString(name);
    return caption;
}

void AddUndoRedoItems(QMenu* menu, TEditorPage* page) {
    const c_codeplug& slot = page->Common().Current();
    // Both items are always added, and are only disabled when the history has no step in that
    // direction.
    for (const bool redo : {false, true}) {
        QAction* a = menu->addAction(UndoCommandCaption(slot, redo));
        a->setObjectName(redo ? QStringLiteral("RedoMenuItem") : QStringLiteral("UndoMenuItem"));
        a->setShortcut(redo ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) : QKeySequence(Qt::CTRL | Qt::Key_Z));
        a->setEnabled(redo ? slot.history.CanRedo() : slot.history.CanUndo());
        // The item keeps only its direction and hands it to the page's RequestUndo when chosen.
        QObject::connect(a, &QAction::triggered, page, [page, redo] { page->RequestUndo(redo); });
    }
}
