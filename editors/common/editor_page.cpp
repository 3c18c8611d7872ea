/*
 * Gives each editor page its shared behaviour: reloading from the slot when shown, guarding
 * controls on every Show event, deleting its direct children early, and undo. RequestUndo hands
 * the request to whoever listens to its signals. If nobody listens, it undoes or redoes in the
 * current slot itself and then shows the applied place. PagePlace walks up the parent chain to the
 * nearest page that has a place name.
 */
#include "editor_page.h"
#include <QEvent>
#include <QMetaMethod>
#include "ui_wheel_guard.h"
#include "codeplug/codeplug.h"

TEditorPage::TEditorPage(CCommon& common, QWidget* parent, std::string placeName)
    : QWidget(parent), common(common), placeName(std::move(placeName)) {}

void TEditorPage::ShowPage() { ReloadFromSlot(); }

bool TEditorPage::event(QEvent* e) {
    if (e->type() == QEvent::Show) GuardWheel(this);
    return QWidget::event(e);
}

void TEditorPage::DestroyContents() {
    const auto children = findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    for (QObject* child : children) delete child;
}

bool TEditorPage::ShowRestored(const t_edit_place& place) {
    ReloadFromSlot();
    return !placeName.empty() && place.list == placeName;
}

t_edit_place PagePlace(const QObject* inside) {
    for (const QObject* o = inside; o; o = o->parent())
        if (const auto* page = qobject_cast<const TEditorPage*>(o); page && !page->PlaceName().empty())
            return {page->PlaceName(), {}};
    return {};
}

void TEditorPage::RequestUndo(bool redo) {
    if (redo ? isSignalConnected(QMetaMethod::fromSignal(&TEditorPage::RedoRequested))
             : isSignalConnected(QMetaMethod::fromSignal(&TEditorPage::UndoRequested))) {
        if (redo) Q_EMIT RedoRequested();
        else Q_EMIT UndoRequested();
        return;
    }
    c_codeplug& slot = common.Current();
    // The page is redrawn only when the undo or redo actually changed something.
    if (redo ? RedoEdit(slot) : UndoEdit(slot)) ShowRestored(slot.history.AppliedPlace());
}
