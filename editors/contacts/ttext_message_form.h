#pragma once
#include "editors/common/ui_list_editor_page.h"

// The text message editor: the 50 prepared messages of the radio with
// in-place editing of their text, Add, Insert and Delete.
class TTextMessageForm : public TListEditorPage {
    Q_OBJECT
public:
    explicit TTextMessageForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
};
