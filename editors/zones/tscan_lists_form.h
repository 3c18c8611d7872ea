#pragma once
#include <vector>
#include "editors/common/ui_list_editor_page.h"

class QComboBox;
class TMemberPicker;
struct FieldDesc;

// The scan lists editor: the list of scan lists, the members of the one
// selected list beside the channels that can still be added, its priority
// channels, and the transmit designated channel and timings of every
// selected list.
class TScanListsForm : public TListEditorPage {
    Q_OBJECT
public:
    explicit TScanListsForm(CCommon& common, QWidget* parent = nullptr);

    TMemberPicker* Members() const { return picker; }

private:
    void RebuildTxDesignatedItems();
    void ShowSelection();
    std::vector<uint8_t*> SelectedRecords() const;
    QComboBox* AddSelector(const char* name, const QString& caption, const char* field, bool singleOnly);
    void Write(const FieldDesc& field, int64_t value, bool singleOnly);

    TMemberPicker* picker = nullptr;
    QWidget* selectorPanel = nullptr;
    QComboBox *priority1 = nullptr, *priority2 = nullptr, *txDesignated = nullptr;
    QComboBox *holdTime = nullptr, *sampleTime = nullptr;
};
