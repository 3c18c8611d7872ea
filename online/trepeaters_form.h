#pragma once
#include <vector>
#include <QPointer>
#include "editors/common/editor_page.h"
#include "online/repeater_database.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class TListDownload;
class TRepeaterListModel;
struct ListDownload;

// "Digital Repeaters": the repeater list with its country filter and search,
// downloads and import, deletion, and repeaters turned into channel pairs.
class TRepeatersForm : public TEditorPage {
    Q_OBJECT
public:
    // `list` defaults to the program's repeater list.
    explicit TRepeatersForm(CCommon& common, QWidget* parent = nullptr, CRepeaterList* list = nullptr);
    ~TRepeatersForm() override;

    void ReloadFromSlot() override;
    void DecimalSignChanged() override;
    void StartUpLoad() override;

    void BuildRepeaterCountryList();
    void RefreshRepeaterList(bool rebuild, int topRow = -1);
    // summary: the "Added %d new channels" message at the end.
    void AddRepeatersToChannels(bool summary);
    void DeleteSelectedRepeaters();
    void UnselectAll();
    int ImportFrom(const QString& fileName, bool debug = false);
    // Button 0 (HTTPS) or 1 (HTTP).
    bool StartDownload(int button);
    TListDownload* Downloads() const { return download; }
    QMenu* ShowPopupMenu(const QPoint& globalPos);

Q_SIGNALS:
    // Channels were added to the current slot (the channel editor should redraw).
    void ChannelsAdded(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTitleAndButtons();
    void Tick();
    void DownloadFinished(const ListDownload& result);
    // list.lastError in the progress label and in a self-closing error box.
    void ShowFailure();
    void SetDownloadButtonsEnabled(bool on);
    std::vector<int> SelectedRows() const;

    CRepeaterList& list;
    TRepeaterListModel* model = nullptr;
    QTableView* ListView = nullptr;
    QLabel *TitleLabel = nullptr, *ProgressLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton *DownloadDatabaseBitBtn1 = nullptr, *DownloadDatabaseBitBtn2 = nullptr, *ImportDatabaseButton = nullptr,
                *DeleteBitBtn = nullptr, *AddSelectedToChannelsButton = nullptr;
    QComboBox* CountryFilterComboBox = nullptr;
    QLineEdit* SearchBox1 = nullptr;
    QPointer<QMenu> PopupMenu1;
    QTimer* Timer1 = nullptr;
    TListDownload* download = nullptr;
    int lockOut = 0;
    int searchDelay = -1;
    int downloadCounter = 0;
    bool downloadDebug = false;
};
