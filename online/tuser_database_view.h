#pragma once
#include <vector>
#include <QPointer>
#include <QWidget>
#include "online/list_to_codeplug.h"
#include "online/user_database.h"

class CCommon;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class TListDownload;
class TUserListModel;

// The DMR user database and last-heard list with their country filter and
// search, downloads and import, deletion, and "add to contacts". It is the
// right half of the contacts editor.
class TUserDatabaseView : public QWidget {
    Q_OBJECT
public:
    // `insertContact` is the contacts editor's InsertContact (position, record);
    // without it contacts are appended after the last used one. `lists`
    // defaults to the program's user lists.
    explicit TUserDatabaseView(CCommon& common, InsertContactHook insertContact = {}, QWidget* parent = nullptr,
                               CUserLists* lists = nullptr);
    ~TUserDatabaseView() override;

    // Start-up: reads "dmr_database.dat" and "dmr_last_heard.dat".
    void LoadLists();
    void BuildCountryList();
    void Refresh(bool rebuild, int topRow = -1);
    // The commands of the buttons and the pop-up menu.
    void AddSelectedToContacts();
    void DeleteSelected();
    void ClearShownList();
    void UnselectAll();
    int ImportFrom(const QString& fileName);
    // Starts the download of button 0 (HTTPS user list), 1 (HTTP user list) or 2 (last heard).
    bool StartDownload(int button);
    TListDownload* Downloads() const { return download; }
    void ShowLastHeard(bool lastHeard);
    QMenu* ShowPopupMenu(const QPoint& globalPos);
    // The contact list changed: the add button follows the free places.
    void ContactsChanged();

    QString CountryFilter() const;
    void SetCountryFilter(const QString& country);

Q_SIGNALS:
    // Contacts were added to the current slot (the contact list should redraw).
    void ContactsAdded(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildView();
    void UpdateTitle(bool refresh);
    void UpdateButtons();
    void Tick();
    void DownloadFinished(const struct ListDownload& result);
    // lists.lastError in the progress label and in an error box.
    void ShowFailure();
    void SetDownloadButtonsEnabled(bool on);
    std::vector<int> SelectedRows() const;
    const std::vector<t_database_file_entry>& Shown() const;

    CCommon& common;
    CUserLists& lists;
    InsertContactHook insertContact;
    TUserListModel* model = nullptr;
    QTableView* DatabaseListView = nullptr;
    QLabel *DatabaseTitleLabel = nullptr, *ProgressLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton *DatabaseSpeedButton = nullptr, *LastHeardSpeedButton = nullptr;
    QComboBox* CountryFilterComboBox = nullptr;
    QLineEdit* SearchBox2 = nullptr;
    QPushButton *DownloadDatabaseBitBtn1 = nullptr, *DownloadDatabaseBitBtn2 = nullptr,
                *DownloadLastHeardDatabaseBitBtn = nullptr, *ImportDatabaseButton = nullptr, *Delete2BitBtn = nullptr,
                *AddToContactsBitBtn = nullptr;
    QPointer<QMenu> DatabasePopupMenu;
    QTimer* Timer1 = nullptr;
    TListDownload* download = nullptr;
    int lockOut = 6;          // timer ticks until the download buttons come back
    int searchDelay = -1;     // timer ticks since the last search change; -1 idle
    int downloadCounter = 0;
    int downloadType = 0;     // list type of the running download
};
