/*
 * Lays out a list editor tab and passes reloads, place lookups and refreshes on to its
 * TRecordListView, enabling the page only while the list reports itself usable. Arrange must run
 * before anything else, since every other method dereferences list.
 */
#include "ui_list_editor_page.h"
#include <QHBoxLayout>
#include <QSplitter>
#include "codeplug/undo_history.h"
#include "editors/common/ui_record_list_view.h"

void TListEditorPage::Arrange(TRecordListView* listView, QWidget* panel) {
    list = listView;
    list->SetUndoPage(this);
    if (!panel) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
        return;
    }
    auto* splitter = new QSplitter(this);
    splitter->addWidget(list);
    splitter->addWidget(panel);
    // Stretch factor 1 on index 1 gives the panel the extra width when the page grows.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

void TListEditorPage::ReloadFromSlot() {
    // Another image: the old selection means nothing in it.
    list->ForgetSelection();
    Refresh(true);
}

void TListEditorPage::ShowPage() { Refresh(true); }

bool TListEditorPage::ShowRestored(const t_edit_place& place) {
    ReloadFromSlot();
    return list->ShowPlace(place);
}

bool TListEditorPage::ShowPlace(const t_edit_place& place) {
    // The first ShowPlace only decides whether the place is this list's; it is repeated after the
    // rebuild, because the rows may have changed.
    if (!list->ShowPlace(place)) return false;   // another list's place
    // The rows as the image is now, then the place among them.
    Refresh(true);
    return list->ShowPlace(place);
}

void TListEditorPage::Refresh(bool rebuild, int scrollRow) {
    // The page is disabled while the list is not usable, and the list is refreshed even then.
    setEnabled(list->Usable());
    list->Refresh(rebuild, scrollRow);
}

int TListEditorPage::SingleSelectedRow() const {
    const auto rows = list->SelectedRows();
    return list->Usable() && rows.size() == 1 ? rows.front() : -1;
}
