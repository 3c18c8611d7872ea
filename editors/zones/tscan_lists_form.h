#pragma once
#include <vector>
#include "editors/common/editor_page.h"

class QComboBox;
class TMemberPicker;
class TRecordListView;
struct FieldDesc;

// The scan lists editor: the list of scan lists, the members of the one
// selected list beside the channels that can still be added, its priority
// channels, and the transmit designated channel and timings of every
// selected list.
class TScanListsForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TScanListsForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;

    TRecordListView* List() const { return list; }
    TMemberPicker* Members() const { return picker; }

private:
    void Refresh(bool rebuild, int scrollRow = -1);
    void RebuildTxDesignatedItems();
    void ShowSelection();
    // The selected scan list, or -1 unless exactly one is selected.
    int SelectedList() const;
    std::vector<uint8_t*> SelectedRecords() const;
    QComboBox* AddSelector(const char* name, const QString& caption, const char* field, bool singleOnly);
    void Write(const FieldDesc& field, int64_t value, bool singleOnly);

    TRecordListView* list = nullptr;
    TMemberPicker* picker = nullptr;
    QWidget* selectorPanel = nullptr;
    QComboBox *priority1 = nullptr, *priority2 = nullptr, *txDesignated = nullptr;
    QComboBox *holdTime = nullptr, *sampleTime = nullptr;
};
