#pragma once
#include "editors/common/editor_page.h"

class TSettingsTable;

// The "GPS" tab: the 16 GPS systems with their revert channel, report
// interval and destination contact, edited in place. Radios without GPS
// (feature code 0 or 0x33) get an empty tab.
class TGPSForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TGPSForm(CCommon& common, QWidget* parent = nullptr);
    void ReloadFromSlot() override;
    void ShowPage() override;

private:
    QWidget* content = nullptr;
    TSettingsTable* list = nullptr;
};
