#pragma once
#include <vector>
#include "editors/common/editor_page.h"

class QMenu;
class QPushButton;
class TChannelFieldPanel;
class TRecordListView;

// The channels editor: the list of used channels and a panel that shows and
// edits all selected channels at once.
class TChannelsForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TChannelsForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;
    void DecimalSignChanged() override;

    // The list with its commands (buttons, keys, pop-up menu).
    TRecordListView* List() const { return list; }
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    void CopySelection();
    void PasteRecords();
    QMenu* ShowPopupMenu(const QPoint& globalPos);
    // Import and export without their file dialogs; both report the result.
    void ImportFrom(const QString& fileName);
    void ExportTo(const QString& fileName);

private:
    void Refresh(bool rebuild, int scrollRow = -1);
    void ChooseImportFile();
    void ChooseExportFile();

    TRecordListView* list = nullptr;
    TChannelFieldPanel* panel = nullptr;
    QPushButton *importBtn = nullptr, *exportBtn = nullptr;
};
