#pragma once
#include "editors/common/editor_page.h"

class QPushButton;
class TMemberPicker;
class TRecordListView;

// The zones editor: the zone list, and for the one selected zone the members
// of bank A (and of bank B on the models with a zone extension table) beside
// the channels that can still be added.
class TZonesForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TZonesForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;

    TRecordListView* List() const { return list; }
    TMemberPicker* Bank(int bank) const { return banks[bank]; }
    // Bank B of the selected zone becomes a copy of bank A, slot for slot.
    void CopyBankAToBankB();

private:
    void Refresh(bool rebuild, int scrollRow = -1);
    void ShowMembers();
    // The selected zone, or -1 unless exactly one is selected.
    int SelectedZone() const;

    TRecordListView* list = nullptr;
    TMemberPicker* banks[2] = {nullptr, nullptr};
    QWidget* bankBPanel = nullptr;
    QPushButton* copyBankBtn = nullptr;
};
