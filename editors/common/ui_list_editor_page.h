#pragma once
#include "editors/common/editor_page.h"

class TRecordListView;

// An editor tab built around one record list: the list on the left, the
// kind's own panel on the right. It reloads, enables and refreshes the list
// the same way for every kind.
class TListEditorPage : public TEditorPage {
    Q_OBJECT
public:
    using TEditorPage::TEditorPage;

    void ReloadFromSlot() override;
    void ShowPage() override;
    // Selects the rows of a step made in this list again.
    bool ShowRestored(const t_edit_place& place) override;
    bool ShowPlace(const t_edit_place& place) override;
    TRecordListView* List() const { return list; }

protected:
    // Puts the list and the panel side by side (call once, from the constructor);
    // without a panel the list fills the page.
    void Arrange(TRecordListView* listView, QWidget* panel);
    void Refresh(bool rebuild, int scrollRow = -1);
    // The one selected row, or -1 (no codeplug, none or several selected).
    int SingleSelectedRow() const;

    TRecordListView* list = nullptr;
};
