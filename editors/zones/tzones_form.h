#pragma once
#include "editors/common/ui_list_editor_page.h"

class QPushButton;
class TMemberPicker;

// The zones editor: the zone list, and for the one selected zone the members
// of bank A (and of bank B on the models with a zone extension table) beside
// the channels that can still be added.
class TZonesForm : public TListEditorPage {
    Q_OBJECT
public:
    explicit TZonesForm(CCommon& common, QWidget* parent = nullptr);

    TMemberPicker* Bank(int bank) const { return banks[bank]; }
    // Bank B of the selected zone becomes a copy of bank A, slot for slot.
    void CopyBankAToBankB();

private:
    void ShowMembers();
    TMemberPicker* banks[2] = {nullptr, nullptr};
    QWidget* bankBPanel = nullptr;
    QPushButton* copyBankBtn = nullptr;
};
