#pragma once
#include <cstdint>
#include "editors/common/editor_page.h"

struct c_codeplug;
class QLabel;
class TSettingsTable;

// The "Digi Voice Encryption" tab: the 16 basic and 8 enhanced privacy keys,
// typed in hex in place. The enhanced keys show only where the radio has them.
class TVoiceEncryptionForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TVoiceEncryptionForm(CCommon& common, QWidget* parent = nullptr);
    void ReloadFromSlot() override;
    void ShowPage() override;

private:
    void ShowState();
    TSettingsTable* MakeTable(const char* name, int keyCount, int keyBytes, uint8_t* (*key)(c_codeplug&, int),
                              const char* what);
    QLabel* enhancedTitle = nullptr;
    TSettingsTable* basicList = nullptr;
    TSettingsTable* enhancedList = nullptr;
};
