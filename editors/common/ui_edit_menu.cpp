/*
 * Builds the edit menu as a non-modal pop-up that deletes itself when closed, so the returned
 * pointer is good only while the menu is open.
 */
#include "ui_edit_menu.h"
#include <QAction>
#include <QMenu>
#include "editors/common/undo_menu_items.h"

QMenu* ShowEditMenu(QWidget* owner, const QPoint& globalPos, bool usable, const std::vector<TEditMenuItem>& items,
                    TEditorPage* undoPage, const std::function<void(QMenu*)>& extra) {
    auto* menu = new QMenu(owner);
    menu->setObjectName("PopupMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const TEditMenuItem& item : items) {
        QAction* a = menu->addAction(item.text);
        // A command is enabled only when the list is usable and the item itself enables it.
        a->setEnabled(usable && item.enabled);
        // With `owner` as the receiver, a command no longer runs once the owner is destroyed.
        QObject::connect(a, &QAction::triggered, owner, item.run);
    }
    if (extra) extra(menu);
    if (undoPage) AddUndoRedoItems(menu, undoPage);
    QAction* cancel = menu->addAction("Cancel");
    cancel->setEnabled(usable);
    QObject::connect(cancel, &QAction::triggered, menu, &QMenu::close);
    menu->popup(globalPos);
    return menu;
}
