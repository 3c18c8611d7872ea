#pragma once
#include <vector>
#include "editors/common/editor_page.h"

class QComboBox;
class TFieldBinder;
class QLabel;
class QMenu;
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
    bool ShowRestored(const t_edit_place& place) override;

    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    // The commands of the buttons and keys.
    void AddSystem();
    void DeleteSelection();
    void MoveSelection(int places);
    // The list's edit menu (objectName "PopupMenu"), shown without blocking.
    QMenu* ShowPopupMenu(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Usable() const;
    void Refresh(bool rebuild, int scrollRow = -1);
    void ShowSettings();
    void UpdateTitleAndButtons();
    void MoveButtonClicked(int step);
    void AddToggle(const char* name, const char* label, const FieldDesc& field);
    void AddChoice(const char* name, const char* label, const FieldDesc& field);

    QLabel* title = nullptr;
    TSettingsTable* list = nullptr;
    QPushButton *addBtn = nullptr, *deleteBtn = nullptr, *upBtn = nullptr, *downBtn = nullptr;
    TFieldBinder* binder = nullptr;
    std::vector<QComboBox*> choices;
    QWidget* settingsBox = nullptr;
};
