#pragma once
#include <vector>
#include "editors/common/ui_list_editor_page.h"

class QMenu;
class TChannelFieldPanel;

// The channels editor: the list of used channels and a panel that shows and
// edits all selected channels at once.
class TChannelsForm : public TListEditorPage {
    Q_OBJECT
public:
    explicit TChannelsForm(CCommon& common, QWidget* parent = nullptr);
    ~TChannelsForm() override;

    void DecimalSignChanged() override;

    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    void CopySelection();
    void PasteRecords();
    QMenu* ShowPopupMenu(const QPoint& globalPos);
    // Import and export without their file dialogs; both report the result.
    void ImportFrom(const QString& fileName);
    void ExportTo(const QString& fileName);

private:
    // The CSV dialogs start in the folder of the last CSV file chosen.
    QString CsvFolder() const;
    void RememberCsvFolder(const QString& fileName);
    void ChooseImportFile();
    void ChooseExportFile();

    TChannelFieldPanel* panel = nullptr;
};
