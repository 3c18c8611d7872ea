#pragma once
#include <vector>
#include "editors/common/editor_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TSettingsTable;
struct FieldDesc;

// The "Digi Emergency Systems" tab: the emergency settings and the list of up
// to 32 emergency systems (add, delete, move, in-place editing).
class TEmergencySystemForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TEmergencySystemForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;

    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    // The commands of the buttons and keys.
    void AddSystem();
    void DeleteSelection();
    void MoveSelection(int places);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Usable() const;
    void Refresh(bool rebuild, int scrollRow = -1);
    void ShowSettings();
    void UpdateTitleAndButtons();
    void MoveButtonClicked(int step);
    QCheckBox* AddToggle(const char* name, const char* label, const FieldDesc& field);
    QComboBox* AddChoice(const char* name, const char* label, const FieldDesc& field);

    QLabel* title = nullptr;
    TSettingsTable* list = nullptr;
    QPushButton *addBtn = nullptr, *deleteBtn = nullptr, *upBtn = nullptr, *downBtn = nullptr;
    std::vector<std::pair<QCheckBox*, const FieldDesc*>> toggles;
    std::vector<std::pair<QComboBox*, const FieldDesc*>> choices;
    QWidget* settingsBox = nullptr;
};
