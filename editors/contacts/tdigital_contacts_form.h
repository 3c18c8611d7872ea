#pragma once
#include "editors/common/ui_list_editor_page.h"

class QPushButton;
class TContactListModel;

// The digital contacts editor. The contact list with its commands fills the
// left; the right is the place of the DMR user database view
// (`UserDatabasePanel`, an empty container until that view is built into it).
class TDigitalContactsForm : public TListEditorPage {
    Q_OBJECT
public:
    explicit TDigitalContactsForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;

    QWidget* UserDatabasePanel() const { return databasePanel; }

    // The pop-up menu's commands for the selected contacts.
    void SetCallTypeOfSelected(int type);
    void SetRxToneOfSelected(bool on);
    // Import and export without their file dialogs; both report the result.
    void ImportFrom(const QString& fileName);
    void ExportTo(const QString& fileName);

private:
    void UpdateFileButtons(bool selectionChanged);
    QString FileFolder() const;
    void ChooseImportFile();
    void ChooseExportFile();

    TContactListModel* model = nullptr;
    QPushButton *importBtn = nullptr, *exportBtn = nullptr;
    QWidget* databasePanel = nullptr;
};
