#pragma once
#include <functional>
#include <string>
#include <vector>
#include <QPointer>
#include "editors/common/editor_page.h"
#include "online/list_filter.h"

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class TListDownload;
struct ListDownload;
struct ListProgress;

// What sets one online list view apart from the other: the objectNames of
// its parts and the pace of its timer.
struct OnlineListLook {
    const char* listName;           // the table
    const char* titleName;          // the title label
    const char* countryLabelName;   // the "Country " label; null: the list has no country filter
    const char* searchName;         // the search box
    QString searchHint;
    int timerMs;                    // one tick of "Timer1"
    int searchTicks;                // ticks from the last search change to the search
    int firstColumnWidth;           // the row number column
    QString downloadHttpsHint, downloadHttpHint, importHint;
    const char* deleteName;         // the delete button
};

// The base of the online list views (user database and repeater list): the
// title with its row and selection count, the list, the country filter and
// the search with its delay, the download buttons' lock-out, the pop-up menu,
// the progress label and bar, and the download running off the window thread.
class TOnlineListView : public TEditorPage {
    Q_OBJECT
public:
    TOnlineListView(CCommon& common, QWidget* parent, ListProgress& progress, const OnlineListLook& look);
    ~TOnlineListView() override;

    TListDownload* Downloads() const { return download; }
    // Builds the list again with the country filter and search as they are;
    // topRow > 0 scrolls that row to the top.
    virtual void Refresh(int topRow = -1) = 0;
    virtual void DeleteSelected() = 0;
    virtual QMenu* ShowPopupMenu(const QPoint& globalPos) = 0;
    virtual void UnselectAll() = 0;
    // Button 0 and 1 are the HTTPS and HTTP list downloads.
    virtual bool StartDownload(int button) = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The selection changed (the title and buttons follow).
    virtual void SelectionChanged() = 0;
    // A download ended with a list: parse it and keep the copy.
    virtual void AcceptDownload(const ListDownload& result) = 0;
    // A failure the user must see (a box of the view's kind).
    virtual void ReportError(const QString& text) = 0;

    // Lays out: title row (title and `topExtras`), list, filter row, `buttons`, progress row.
    void LayOut(const std::vector<QWidget*>& topExtras, const std::vector<QPushButton*>& buttons, bool margins);
    std::vector<int> SelectedRows() const;
    ListFilter CurrentFilter() const;
    // "<head>[gap]<rows> " or "<head> <selected> of <rows> selected ".
    void SetTitle(const QString& head, const QString& countGap);
    // The country items: "All " and each country with a blank after it; the
    // country chosen stays chosen when it is still there.
    void FillCountries(const std::vector<std::string>& countries, const QString& buildingText);
    void ShowProgressText(const QString& text);
    // `error` in the progress label and in a box.
    void ShowFailure(const std::string& error);
    // The download buttons are off while a download runs and for a while after.
    void SetDownloadButtons(std::vector<QPushButton*> buttons);
    void LockOutDownloads();
    bool StartListDownload(const std::string& url, const std::string& directory, const QString& copyName);
    // The ".csv" copy of an accepted download; a failure is shown.
    void KeepDownloadCopy(const ListDownload& result);
    // The open dialog of the Import button, in the folder of the last list
    // imported; that folder is remembered. Empty when cancelled.
    QString ChooseListFile(const QString& filters, QString* selectedFilter);
    // A pop-up menu that replaces the last one.
    QMenu* NewPopupMenu(const char* name);
    // Deletes the selected rows: the list is emptied first (its rows point into
    // the list that `remove` replaces), then `remove` gives the number removed
    // or a negative code, with `error` saying why.
    void DeleteRows(const QString& text, const std::function<int()>& remove, const std::string& error);
    // The model stops showing rows (before the list under it changes).
    virtual void ShowNoRows() = 0;
    virtual void BuildCountryList() = 0;
    // The country filter's first item, which shows every country.
    static const QString kAllCountries;
    // The list's model, whose selection the title and buttons follow.
    void SetModel(QAbstractItemModel* model);
    // The order the Tab key walks the view's controls in.
    void ChainTabOrder(const std::vector<QWidget*>& order);

    QTableView* List = nullptr;
    QLabel *Title = nullptr, *ProgressLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QComboBox* CountryFilterComboBox = nullptr;
    QLineEdit* SearchBox = nullptr;
    // The buttons both lists have; the views connect the import themselves.
    QPushButton *httpsDownloadButton = nullptr, *httpDownloadButton = nullptr, *ImportDatabaseButton = nullptr,
                *DeleteButton = nullptr;

private:
    void Tick();
    void DownloadFinished(const ListDownload& result);

    OnlineListLook look;
    ListProgress& progress;
    QLabel* countryLabel = nullptr;
    QPointer<QMenu> popup;
    QTimer* tickTimer = nullptr;   // paces the search delay and the download lock-out
    TListDownload* download = nullptr;
    std::vector<QPushButton*> downloadButtons;
    int lockOutTicks = 0;
    int lockOut = 0;          // timer ticks until the download buttons come back
    int searchDelay = -1;     // timer ticks since the last search change; -1 idle
    int downloadCounter = 0;
};
