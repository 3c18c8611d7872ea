#pragma once
#include "online/repeater_database.h"
#include "online/ui/ui_online_list_view.h"

class QPushButton;
class TRepeaterListModel;

// "Digital Repeaters": the repeater list with its country filter and search,
// downloads and import, deletion, and repeaters turned into channel pairs.
class TRepeatersForm : public TOnlineListView {
    Q_OBJECT
public:
    // `list` defaults to the program's repeater list.
    explicit TRepeatersForm(CCommon& common, QWidget* parent = nullptr, CRepeaterList* list = nullptr);

    void ReloadFromSlot() override;
    void DecimalSignChanged() override;
    void StartUpLoad() override;

    void BuildCountryList() override;
    void Refresh(int topRow = -1) override;
    // summary: the "Added %d new channels" message at the end.
    void AddRepeatersToChannels(bool summary);
    // "Channels for this area...": the selected repeaters, or all shown when
    // none is selected, become channels, zones and scan lists after the
    // dialog; the report follows.
    void ChannelsForArea();
    // The repeaters that step takes.
    std::vector<const t_repeater_database_file_entry*> AreaRepeaters() const;
    void DeleteSelected() override;
    void UnselectAll() override;
    int ImportFrom(const QString& fileName, bool debug = false);
    // Button 0 (HTTPS) or 1 (HTTP).
    bool StartDownload(int button) override;
    QMenu* ShowPopupMenu(const QPoint& globalPos) override;

Q_SIGNALS:
    // Channels were added to the current slot (the channel editor should redraw).
    void ChannelsAdded(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SelectionChanged() override;
    void AcceptDownload(const ListDownload& result) override;
    void ReportError(const QString& text) override;
    void ShowNoRows() override;

private:
    void UpdateTitleAndButtons();
    void FitColumns();
    // Asks "Add the repeater to the channels list ?" and adds it.
    void OfferToAdd();

    CRepeaterList& list;
    TRepeaterListModel* model = nullptr;
    QPushButton *AddSelectedToChannelsButton = nullptr, *ChannelsForAreaButton = nullptr;
    bool downloadDebug = false;
};
