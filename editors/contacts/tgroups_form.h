#pragma once
#include "editors/common/ui_list_editor_page.h"

class TMemberPicker;

// The RX group list editor: the group lists on the left; for the one
// selected list its member contacts beside the group-call contacts that can
// still join it.
class TGroupsForm : public TListEditorPage {
    Q_OBJECT
public:
    explicit TGroupsForm(CCommon& common, QWidget* parent = nullptr);
    TMemberPicker* Members() const { return picker; }

private:
    TMemberPicker* picker = nullptr;
};
