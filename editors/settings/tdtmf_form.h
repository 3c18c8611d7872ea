#pragma once
#include "editors/common/editor_page.h"

class TSettingsTable;

// The "DTMF" tab: the 4 DTMF systems, 32 encode entries and 8 decode entries
// of the analogue signalling block, each on its own page, edited in place.
class TDTMFForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TDTMFForm(CCommon& common, QWidget* parent = nullptr);
    void ReloadFromSlot() override;
    void ShowPage() override;

private:
    TSettingsTable* systemList = nullptr;
    TSettingsTable* encodeList = nullptr;
    TSettingsTable* decodeList = nullptr;
};
