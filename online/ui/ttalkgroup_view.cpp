/*
 * Shows the network's talkgroup list in a searchable table and copies selected talkgroups into the
 * current codeplug slot, either as group-call contacts or into an RX group list. It reuses the
 * shared online list view with a single download address, so the second download button is hidden
 * and there is no country list (BuildCountryList does nothing). Refresh filters `list.talkgroups`
 * by the search box text and hands the matches to the model; each action reads the selection back
 * as entry pointers through model->Entry. Changes to the slot are announced with CodeplugChanged,
 * and results are reported through `common.ui` whenever it is set.
 */
#include "online/ui/ttalkgroup_view.h"
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_record_list_view.h"
#include "online/list_locations.h"
#include "online/program_lists.h"
#include "online/talkgroups_to_codeplug.h"
#include "online/ui/tgroup_list_choice_dialog.h"
#include "online/ui/ui_list_download.h"
#include "online/ui/ui_talkgroup_list_model.h"

namespace {
// Objects, timing (100 ms ticks, the search half a second after the last change) and hints.
const OnlineListLook kTalkgroupLook{
    "TalkgroupListView", "TalkgroupTitleLabel", nullptr, "TalkgroupSearchBox",
    QStringLiteral("Search the talkgroups for an ID or a name"), 100, 5, 1,
    QStringLiteral("Download the talkgroup list of the network "), QString(),
    QStringLiteral("Import a talkgroup list from a .json or .csv file "), "TalkgroupDeleteBitBtn"};
const QString kTalkgroupTitle = QStringLiteral("DMR Talkgroups ");
} // namespace

// As in the other list forms, the base's progress object and `list` must come from the same list,
// so both pick the passed one or, when it is null, the program-wide talkgroup list.
TTalkgroupView::TTalkgroupView(CCommon& common, QWidget* parent, CTalkgroupList* talkgroupList)
    : TOnlineListView(common, parent, (talkgroupList ? *talkgroupList : ProgramTalkgroupList()).progress,
                      kTalkgroupLook),
      list(talkgroupList ? *talkgroupList : ProgramTalkgroupList()) {
    setObjectName(QStringLiteral("TalkgroupView"));
    Title->setText(kTalkgroupTitle);
    model = new TTalkgroupListModel(this);
    SetModel(model);
    FitListColumn(List, 1, QStringLiteral("16777215"));
    List->horizontalHeader()->setStretchLastSection(true);

    // One address: the second download button of the other lists is not used.
    httpsDownloadButton->setObjectName(QStringLiteral("DownloadTalkgroupsBitBtn"));
    httpsDownloadButton->setText(QStringLiteral("Download Talkgroups"));
    httpDownloadButton->hide();
    ImportDatabaseButton->setObjectName(QStringLiteral("ImportTalkgroupsButton"));
    // Downloads larger than kMaxTalkgroupText bytes are limited by the downloader's byte cap.
    Downloads()->options.maxBytes = int64_t(kMaxTalkgroupText);
    AddToContactsBitBtn = MakeBitBtn(this, "AddTalkgroupsToContactsBitBtn", QStringLiteral("Add To Contacts"),
                                     QStringLiteral("Add the selected talkgroups to your contacts as group calls "));
    AddToGroupListBitBtn = MakeBitBtn(this, "AddTalkgroupsToGroupListBitBtn", QStringLiteral("Add To RX Group List"),
                                      QStringLiteral("Add the selected talkgroups to an RX group list "));
    LayOut({}, {httpsDownloadButton, ImportDatabaseButton, DeleteButton, AddToContactsBitBtn, AddToGroupListBitBtn}, false);
    ChainTabOrder({List, SearchBox, httpsDownloadButton, ImportDatabaseButton, DeleteButton, AddToContactsBitBtn,
                   AddToGroupListBitBtn});

    // Double-click adds the whole selection to contacts at once, with no question first.
    connect(List, &QTableView::doubleClicked, this, [this] { AddSelectedToContacts(); });
    // Starts in the folder of the last list imported, as the other lists' Import does.
    connect(ImportDatabaseButton, &QPushButton::clicked, this, [this] {
        const QString name = ChooseListFile(QStringLiteral("*.json (*.json);;*.csv (*.csv);;*.* (*)"), nullptr);
        if (!name.isEmpty()) ImportFrom(name);
    });
    connect(AddToContactsBitBtn, &QPushButton::clicked, this, [this] { AddSelectedToContacts(); });
    connect(AddToGroupListBitBtn, &QPushButton::clicked, this, [this] { AddSelectedToGroupList(); });

    SetDownloadButtons({httpsDownloadButton});
    Refresh();
}

void TTalkgroupView::ReloadFromSlot() { UpdateTitleAndButtons(); }

// Refresh runs even when the load fails, so an empty list is shown; a non-empty Damage() text is
// then written to the progress label.
void TTalkgroupView::LoadList() {
    list.Load();
    Refresh();
    if (const std::string damage = list.Damage(); !damage.empty()) ProgressLabel->setText(QString::fromStdString(damage));
}

void TTalkgroupView::Refresh(int topRow) {
    // Only the search box text filters this list; topRow above 0 scrolls that row to the top.
    model->Show(&list.talkgroups, FilterTalkgroups(list.talkgroups, SearchBox->text().toStdString()));
    List->clearSelection();
    if (topRow > 0) List->scrollTo(model->index(topRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitleAndButtons();
}

void TTalkgroupView::SelectionChanged() { UpdateTitleAndButtons(); }

// True only for a loaded slot with a contacts view of at least one entry; both add commands need
// it.
bool TTalkgroupView::SlotHasContacts() const {
    c_codeplug& slot = common.Current();
    return !slot.Empty() && slot.views.contacts && slot.views.contactCount > 0;
}

void TTalkgroupView::UpdateTitleAndButtons() {
    SetTitle(kTalkgroupTitle, QStringLiteral(" "));
    const bool selected = !SelectedRows().empty();
    AddToContactsBitBtn->setEnabled(selected && SlotHasContacts());
    // The group list button also needs the slot's group-list view, on top of the contacts check.
    AddToGroupListBitBtn->setEnabled(selected && SlotHasContacts() && common.Current().views.groupLists);
    DeleteButton->setEnabled(selected);
}

void TTalkgroupView::UnselectAll() {
    List->clearSelection();
    UpdateTitleAndButtons();
}

// Null entries from the model are skipped, so the result can be shorter than the selection.
std::vector<const t_talkgroup_entry*> TTalkgroupView::SelectedTalkgroups() const {
    std::vector<const t_talkgroup_entry*> chosen;
    for (int row : SelectedRows())
        if (const t_talkgroup_entry* e = model->Entry(row)) chosen.push_back(e);
    return chosen;
}

void TTalkgroupView::AddSelectedToContacts() {
    const auto chosen = SelectedTalkgroups();
    // The guards repeat the button rules because double-click and the menu reach this method
    // regardless of the buttons' state.
    if (chosen.empty() || !SlotHasContacts()) return;
    const TalkgroupAddResult r = AddTalkgroupsToContacts(common.Current(), chosen);
    // CodeplugChanged is emitted only when contacts were made; the report is shown either way.
    if (r.contactsMade) Q_EMIT CodeplugChanged();
    UpdateTitleAndButtons();
    if (common.ui) common.ui->ShowMessage(r.Text(), MsgIcon::Information);
}

void TTalkgroupView::AddSelectedToGroupList() {
    const auto chosen = SelectedTalkgroups();
    if (chosen.empty() || !SlotHasContacts()) return;
    TGroupListChoiceDialog dialog(common.Current(), int(chosen.size()), this);
    // ListIndex() is -1 when a new list is wanted, and NewListName() then names it.
    if (dialog.exec() == QDialog::Accepted) AddSelectedToGroupList(dialog.ListIndex(), dialog.NewListName());
}

// The selection is read again, so if it became empty while the dialog was open nothing is added.
void TTalkgroupView::AddSelectedToGroupList(int listIndex, const QString& newName) {
    const auto chosen = SelectedTalkgroups();
    if (chosen.empty() || !SlotHasContacts()) return;
    const TalkgroupAddResult r = AddTalkgroupsToGroupList(common.Current(), chosen, listIndex, newName.toStdString());
    if (r.groupList) Q_EMIT CodeplugChanged();
    UpdateTitleAndButtons();
    // The error icon is used when no group list was filled.
    if (common.ui) common.ui->ShowMessage(r.Text(), r.groupList ? MsgIcon::Information : MsgIcon::Error);
}

void TTalkgroupView::DeleteSelected() {
    const auto chosen = SelectedTalkgroups();
    if (chosen.empty()) return;
    std::vector<int32_t> ids;
    // Talkgroups are deleted by DMR ID rather than by row or entry index.
    for (const t_talkgroup_entry* e : chosen) ids.push_back(e->dmrId);
    DeleteRows(QStringLiteral("Deleting the selected talkgroups "), [&] { return list.DeleteTalkgroups(ids); }, list.lastError);
}

void TTalkgroupView::ShowNoRows() { model->Show(nullptr, {}); }

// Errors go through `common.ui`; with no ui set they are silently dropped.
void TTalkgroupView::ReportError(const QString& text) {
    if (common.ui) common.ui->ShowMessage(text.toStdString(), MsgIcon::Error);
}

// Success is any result of 0 or more; the progress label then shows the stored-list text from
// TalkgroupStoredText.
int TTalkgroupView::ImportFrom(const QString& fileName) {
    const int result = list.ParseTalkgroupFile(fileName.toStdString());
    if (result >= 0) {
        Refresh(0);
        ProgressLabel->setText(QString::fromStdString(TalkgroupStoredText(list)));
    } else if (!list.lastError.empty()) {
        ShowFailure(list.lastError);
    }
    return result;
}

// The button index is ignored because there is one address; the file is saved as
// "talkgroups.json".
bool TTalkgroupView::StartDownload(int) {
    if (Downloads()->Running()) return false;
    return StartListDownload(ProgramListServers().talkgroups, list.directory, QStringLiteral("talkgroups.json"));
}

void TTalkgroupView::AcceptDownload(const ListDownload& result) {
    // Any nonzero parse result counts as failure, and the list text from before stays shown.
    if (list.ParseTalkgroupText(result.bytes.data(), result.bytes.size()) != 0) {
        ShowFailure(list.lastError);
        return;
    }
    Refresh(0);
    ProgressLabel->setText(QString::fromStdString(TalkgroupStoredText(list)));
    ListDownload copy = result;
    // When the text was not parsed as JSON, the kept copy is saved as "talkgroups.csv" in the
    // list's folder instead; the change is made on a copy, so `result` stays untouched.
    if (!list.lastJson) copy.copyPath = list.directory + "/talkgroups.csv";
    KeepDownloadCopy(copy);
}

QMenu* TTalkgroupView::ShowPopupMenu(const QPoint& globalPos) {
    QMenu* menu = NewPopupMenu("TalkgroupPopupMenu");
    const bool selected = !SelectedRows().empty();
    QAction* contacts = menu->addAction(QStringLiteral("&Add to contacts"), this, [this] { AddSelectedToContacts(); });
    contacts->setObjectName(QStringLiteral("AddTalkgroupsToContacts1"));
    contacts->setEnabled(selected && SlotHasContacts());
    QAction* group = menu->addAction(QStringLiteral("Add to &RX group list..."), this, [this] { AddSelectedToGroupList(); });
    group->setObjectName(QStringLiteral("AddTalkgroupsToGroupList1"));
    // Unlike the group list button, this item does not check for the slot's group-list view.
    group->setEnabled(selected && SlotHasContacts());
    QAction* del = menu->addAction(QStringLiteral("&Delete"), this, [this] { DeleteSelected(); });
    del->setObjectName(QStringLiteral("DeleteTalkgroups1"));
    del->setEnabled(selected);
    menu->addSeparator();
    QAction* none = menu->addAction(QStringLiteral("&Unselect all"), this, [this] { UnselectAll(); });
    none->setObjectName(QStringLiteral("UnselectTalkgroups1"));
    none->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Cancel"))->setObjectName(QStringLiteral("CancelTalkgroups1"));
    menu->popup(globalPos);
    return menu;
}
