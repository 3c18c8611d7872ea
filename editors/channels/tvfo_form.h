#pragma once
#include "editors/common/editor_page.h"

class TChannelFieldPanel;
class TToggleSwitch;

// The VFO editor of the 832 KiB models: the field controls of a channel for
// VFO A or VFO B, plus the frequency step.
class TVFOForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TVFOForm(CCommon& common, QWidget* parent = nullptr);
    ~TVFOForm() override;

    void ReloadFromSlot() override;
    void DecimalSignChanged() override;
    bool ShowRestored(const t_edit_place& place) override;
    // 0 for VFO A, 1 for VFO B.
    int ShownVfo() const;

private:
    bool Usable() const;
    TToggleSwitch* vfoSwitch = nullptr;
    TChannelFieldPanel* panel = nullptr;
};
