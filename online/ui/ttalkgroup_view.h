#pragma once
#include <vector>
#include "online/talkgroup_list.h"
#include "online/ui/ui_online_list_view.h"

class QPushButton;
class TTalkgroupListModel;

// The talkgroups of the network with their search, download and import,
// deletion, and selected talkgroups turned into group-call contacts or an
// RX group list. A page beside the DMR user database in the contacts editor.
class TTalkgroupView : public TOnlineListView {
    Q_OBJECT
public:
    // `list` defaults to the program's talkgroup list.
    explicit TTalkgroupView(CCommon& common, QWidget* parent = nullptr, CTalkgroupList* list = nullptr);

    // The add buttons follow the current slot.
    void ReloadFromSlot() override;
    // Start-up: reads "dmr_talkgroups.dat".
    void StartUpLoad() override { LoadList(); }
    void LoadList();
    void BuildCountryList() override {}
    void Refresh(int topRow = -1) override;
    void DeleteSelected() override;
    void UnselectAll() override;
    int ImportFrom(const QString& fileName);
    bool StartDownload(int button) override;
    QMenu* ShowPopupMenu(const QPoint& globalPos) override;
    // The commands of the add buttons; the report is shown when they end.
    void AddSelectedToContacts();
    // Asks for the list (a new one or one of the slot's), then adds.
    void AddSelectedToGroupList();
    void AddSelectedToGroupList(int listIndex, const QString& newName);

Q_SIGNALS:
    // Contacts or group lists of the current slot changed (their editors should redraw).
    void CodeplugChanged();

protected:
    void SelectionChanged() override;
    void AcceptDownload(const ListDownload& result) override;
    void ReportError(const QString& text) override;
    void ShowNoRows() override;

private:
    void UpdateTitleAndButtons();
    std::vector<const t_talkgroup_entry*> SelectedTalkgroups() const;
    bool SlotHasContacts() const;

    CTalkgroupList& list;
    TTalkgroupListModel* model = nullptr;
    QPushButton *AddToContactsBitBtn = nullptr, *AddToGroupListBitBtn = nullptr;
};
