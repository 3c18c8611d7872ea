#pragma once
#include <vector>
#include "online/list_to_codeplug.h"
#include "online/user_database.h"
#include "online/ui/ui_online_list_view.h"

class QPushButton;
class TUserListModel;

// The DMR user database and last-heard list with their country filter and
// search, downloads and import, deletion, and "add to contacts". It is the
// right half of the contacts editor.
class TUserDatabaseView : public TOnlineListView {
    Q_OBJECT
public:
    // `insertContact` is the contacts editor's InsertContact (position, record);
    // without it contacts are appended after the last used one. `lists`
    // defaults to the program's user lists.
    explicit TUserDatabaseView(CCommon& common, InsertContactHook insertContact = {}, QWidget* parent = nullptr,
                               CUserLists* lists = nullptr);

    // The add button follows the current slot's free contacts.
    void ReloadFromSlot() override;
    // Start-up: reads "dmr_database.dat" and "dmr_last_heard.dat".
    void StartUpLoad() override { LoadLists(); }
    void LoadLists();
    void BuildCountryList() override;
    void Refresh(int topRow = -1) override;
    // The commands of the buttons and the pop-up menu.
    void AddSelectedToContacts();
    void DeleteSelected() override;
    void ClearShownList();
    void UnselectAll() override;
    int ImportFrom(const QString& fileName);
    // Starts the download of button 0 (HTTPS user list), 1 (HTTP user list) or 2 (last heard).
    bool StartDownload(int button) override;
    void ShowLastHeard(bool lastHeard);
    QMenu* ShowPopupMenu(const QPoint& globalPos) override;
    // The contact list changed: the add button follows the free places.
    void ContactsChanged();

    std::optional<QString> CountryFilter() const override;
    void SetCountryFilter(const QString& country) override;

Q_SIGNALS:
    // Contacts were added to the current slot (the contact list should redraw).
    void ContactsAdded(int count);

protected:
    void SelectionChanged() override;
    void AcceptDownload(const ListDownload& result) override;
    void ReportError(const QString& text) override;
    void ShowNoRows() override;

private:
    void UpdateTitle(bool refresh);
    void FitColumns();
    void UpdateButtons();
    const std::vector<t_database_file_entry>& Shown() const;

    CUserLists& lists;
    InsertContactHook insertContact;
    TUserListModel* model = nullptr;
    QPushButton *DatabaseSpeedButton = nullptr, *LastHeardSpeedButton = nullptr;
    QPushButton *DownloadLastHeardDatabaseBitBtn = nullptr, *AddToContactsBitBtn = nullptr;
    int downloadType = 0;     // list type of the running download
};
