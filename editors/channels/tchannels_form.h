#pragma once
#include <vector>
#include <QPointer>
#include "editors/common/editor_page.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class TChannelFieldPanel;
class TChannelListModel;

// The channels editor: the list of used channels and a panel that shows and
// edits all selected channels at once.
class TChannelsForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TChannelsForm(CCommon& common, QWidget* parent = nullptr);
    ~TChannelsForm() override;

    void ReloadFromSlot() override;
    void ShowPage() override;
    void DecimalSignChanged() override;
    bool ShowRestored(const t_edit_place& place) override;

    // Selected rows, ascending.
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);

    // The commands of the buttons, the keys and the pop-up menu.
    void AddChannel();
    void InsertChannelAtSelection();
    void DeleteSelection();
    void MoveSelection(int places);
    void CopySelection();
    void PasteRecords();
    void SelectAll();
    void UnselectAll();
    // Takes channel records off the clipboard (before a copy, after a failed
    // paste, when the editor closes).
    void ReleaseClipboardRecords();
    void RunSearch();
    // Import and export without their file dialogs; both report the result.
    void ImportFrom(const QString& fileName);
    void ExportTo(const QString& fileName);
    // The pop-up menu with its items enabled for the current state (shown
    // without blocking; objectName "PopupMenu").
    QMenu* ShowPopupMenu(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Usable() const;
    void Refresh(bool rebuild, int scrollRow = -1);
    void UpdateTitle();
    void UpdateButtons();
    void SelectionChanged();
    void MoveButtonClicked(int step);
    void ChooseImportFile();
    void ChooseExportFile();
    // One undo step for a change of the channel list, with the rows to select
    // again when it is undone.
    void NoteChange(const std::string& what, const std::vector<int>& rows);
    void FieldCommitted(const QString& caption);

    TChannelListModel* model = nullptr;
    QTableView* list = nullptr;
    TChannelFieldPanel* panel = nullptr;
    QLabel* title = nullptr;
    QLineEdit* searchBox = nullptr;
    QTimer* searchDelay = nullptr;
    QPushButton *addBtn = nullptr, *insertBtn = nullptr, *deleteBtn = nullptr;
    QPushButton *upBtn = nullptr, *downBtn = nullptr, *up10Btn = nullptr, *down10Btn = nullptr;
    QPushButton *importBtn = nullptr, *exportBtn = nullptr;
    QPointer<QMenu> popup;
};
