#pragma once
#include "editors/common/editor_page.h"

class TRecordListView;

// The text message editor: the 50 prepared messages of the radio with
// in-place editing of their text, Add, Insert and Delete.
class TTextMessageForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TTextMessageForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;
    TRecordListView* List() const { return view; }

private:
    TRecordListView* view = nullptr;
};
