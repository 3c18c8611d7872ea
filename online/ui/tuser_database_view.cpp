/*
 * Shows one of two DMR user lists, the ID database or the last-heard list, in a filtered table,
 * and copies selected users into the current slot's contacts through the insert hook given at
 * construction. The Database and Last Heard buttons act as a two-way switch: Shown() picks the
 * list by the Last Heard button's check state, and refresh, delete, clear and the title all follow
 * it. Refresh reads the filter, records the chosen country in `lists.shownCountry`, filters the
 * shown list, fits columns and updates the title and buttons. Three download buttons fetch the
 * database over HTTPS or HTTP or fetch the last-heard list; the type chosen when a download starts
 * decides how its bytes are parsed and which list is shown afterward.
 */
#include "online/ui/tuser_database_view.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_column_fit.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/program_lists.h"
#include "online/ui/ui_list_download.h"
#include "online/ui/ui_user_list_model.h"

namespace {
// Objects, timing (1 s ticks, the search two ticks after the last change) and hints.
const OnlineListLook kUserDatabaseLook{
    "DatabaseListView", "DatabaseTitleLabel", "CountryLabel", "SearchBox2", QString(), 1000,
    (1000 + 1500) / 1000, 1, QStringLiteral("Download DMR ID database (using HTTPS) "),
    QStringLiteral("Download DMR ID database (using HTTP) "),
    QStringLiteral("Import a database from a .csv file "), "Delete2BitBtn"};
} // namespace

// The base's progress object and `lists` must come from the same object, so both pick the passed
// lists or, when none are passed, the program-wide ones; the insert hook is moved in and used by
// every contact add.
TUserDatabaseView::TUserDatabaseView(CCommon& common, InsertContactHook insert, QWidget* parent, CUserLists* userLists)
    : TOnlineListView(common, parent, (userLists ? *userLists : ProgramUserLists()).progress, kUserDatabaseLook),
      lists(userLists ? *userLists : ProgramUserLists()), insertContact(std::move(insert)) {
    setObjectName(QStringLiteral("UserDatabaseView"));
    Title->setText(QStringLiteral("DMR Ham Database "));
    DatabaseSpeedButton = MakeBitBtn(this, "DatabaseSpeedButton", QStringLiteral("Database"));
    LastHeardSpeedButton = MakeBitBtn(this, "LastHeardSpeedButton", QStringLiteral("Last Heard"));
    // Both buttons are checkable, but ShowLastHeard sets both states every time, so after each
    // click exactly one of them is checked.
    for (QPushButton* b : {DatabaseSpeedButton, LastHeardSpeedButton}) b->setCheckable(true);
    DatabaseSpeedButton->setChecked(true);
    model = new TUserListModel(this);
    SetModel(model);
    // The country, last, takes the room left: long names stay readable.
    FitListColumn(List, 1, QStringLiteral("16777215"));
    FitListColumn(List, 6, QStringLiteral("United Kingdom"));
    List->horizontalHeader()->setStretchLastSection(true);

    DownloadLastHeardDatabaseBitBtn = MakeBitBtn(this, "DownloadLastHeardDatabaseBitBtn", QStringLiteral("Download Last Heard"),
                                                 QStringLiteral("Downloads a DMR radio ham last heard list "));
    AddToContactsBitBtn = MakeBitBtn(this, "AddToContactsBitBtn", QStringLiteral("Add To Contacts"),
                                     QStringLiteral("Add the selected entries to your contact list "));
    LayOut({DatabaseSpeedButton, LastHeardSpeedButton},
           {httpsDownloadButton, httpDownloadButton, DownloadLastHeardDatabaseBitBtn, ImportDatabaseButton,
            DeleteButton, AddToContactsBitBtn},
           false);
    ChainTabOrder({DatabaseSpeedButton, LastHeardSpeedButton, List, CountryFilterComboBox, SearchBox, httpsDownloadButton,
                   httpDownloadButton, DownloadLastHeardDatabaseBitBtn, ImportDatabaseButton, DeleteButton,
                   AddToContactsBitBtn});

    connect(DatabaseSpeedButton, &QPushButton::clicked, this, [this] { ShowLastHeard(false); });
    connect(LastHeardSpeedButton, &QPushButton::clicked, this, [this] { ShowLastHeard(true); });
    connect(List, &QTableView::doubleClicked, this, [this] { AddSelectedToContacts(); });
    // The last-heard button calls StartDownload(2) directly; it is also the third button handed to
    // SetDownloadButtons.
    connect(DownloadLastHeardDatabaseBitBtn, &QPushButton::clicked, this, [this] { StartDownload(2); });
    connect(ImportDatabaseButton, &QPushButton::clicked, this, [this] {
        const QString name = ChooseListFile(QStringLiteral("*.csv (*.csv);;*.txt (*.txt);;*.* (*)"), nullptr);
        if (!name.isEmpty()) ImportFrom(name);
    });
    connect(AddToContactsBitBtn, &QPushButton::clicked, this, [this] { AddSelectedToContacts(); });

    SetDownloadButtons({httpsDownloadButton, httpDownloadButton, DownloadLastHeardDatabaseBitBtn});
    Refresh();
}

// Returns a reference into `lists`, chosen by the Last Heard button's state at the moment of the
// call.
const std::vector<t_database_file_entry>& TUserDatabaseView::Shown() const {
    return LastHeardSpeedButton->isChecked() ? lists.lastHeard : lists.database;
}

void TUserDatabaseView::ReloadFromSlot() { UpdateButtons(); }

// The country list is built before Refresh so the filter box holds the loaded countries when
// Refresh reads the filter.
void TUserDatabaseView::LoadLists() {
    lists.Load();
    BuildCountryList();
    Refresh();
}

void TUserDatabaseView::BuildCountryList() {
    FillCountries(UserCountries(lists.database), QStringLiteral("Building the country list "));
}

void TUserDatabaseView::Refresh(int topRow) {
    const ListFilter filter = CurrentFilter();
    // The trimmed country text is stored only when the filter has a country; otherwise the empty
    // string is stored.
    lists.shownCountry = filter.HasCountry() ? CountryFilterComboBox->currentText().trimmed().toStdString() : std::string();
    model->Show(&Shown(), FilterUsers(Shown(), filter));
    FitColumns();
    List->clearSelection();
    if (topRow > 0) List->scrollTo(model->index(topRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitle(true);
    UpdateButtons();
}

// Call sign, name, city and state as wide as their longest texts shown (a
// very long one is cut, its hint shows it whole); the country takes the rest.
void TUserDatabaseView::FitColumns() {
    constexpr size_t kCandidates = 64;
    // Each pair is a column and its cap in characters: column 3 is never wider than 32 characters,
    // and columns 4 and 5 never wider than 30.
    const struct { int column, characters; } columns[] = {{2, 16}, {3, 32}, {4, 30}, {5, 30}};
    for (const auto& c : columns)
        FitColumnToTexts(List, c.column, model->LongestTexts(c.column, kCandidates), CharactersWidth(List, c.characters));
}

void TUserDatabaseView::SelectionChanged() {
    UpdateTitle(false);
    UpdateButtons();
}

// A refresh passes two spaces as the second argument and a selection change passes one.
void TUserDatabaseView::UpdateTitle(bool refresh) {
    SetTitle(LastHeardSpeedButton->isChecked() ? QStringLiteral("DMR Ham Last Heard ") : QStringLiteral("DMR Ham Database "),
             refresh ? QStringLiteral("  ") : QStringLiteral(" "));
}

void TUserDatabaseView::UpdateButtons() {
    c_codeplug& slot = common.Current();
    const bool selected = !SelectedRows().empty();
    const bool usable = !slot.Empty() && slot.views.contacts && slot.views.contactCount > 0;
    // Adding also needs a free contact place: with 100 of 100 contacts used, the button stays off.
    AddToContactsBitBtn->setEnabled(usable && selected && UsedContactCount(slot) < slot.views.contactCount);
    // The Delete button is only enabled while the database is shown; the menu's Delete does not
    // check this.
    DeleteButton->setEnabled(selected && DatabaseSpeedButton->isChecked());
}

void TUserDatabaseView::ContactsChanged() { UpdateButtons(); }

// Both check states are set before Refresh so that Shown() already returns the new list.
void TUserDatabaseView::ShowLastHeard(bool lastHeard) {
    DatabaseSpeedButton->setChecked(!lastHeard);
    LastHeardSpeedButton->setChecked(lastHeard);
    Refresh();
}

// Writes the title directly with the shown row count, e.g. " .. 250" for 250 rows, instead of
// going through UpdateTitle.
void TUserDatabaseView::UnselectAll() {
    List->clearSelection();
    Title->setText((LastHeardSpeedButton->isChecked() ? QStringLiteral("DMR ham last heard ")
                                                      : QStringLiteral("DMR ham database ")) +
                   QStringLiteral(" .. %1").arg(model->rowCount()));
}

void TUserDatabaseView::AddSelectedToContacts() {
    c_codeplug& slot = common.Current();
    // Only a loaded slot with a contacts view is needed here; how many users fit is counted by
    // AddUsersToContacts in `tally`.
    if (slot.Empty() || !slot.views.contacts) return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    ShowProgressText(QStringLiteral("Adding contacts .. "));
    std::vector<const t_database_file_entry*> users;
    for (int row : rows)
        if (const t_database_file_entry* e = model->Entry(row)) users.push_back(e);
    ImportTally tally;
    const int added = AddUsersToContacts(slot, users, insertContact, &tally);
    // The progress text is cleared as soon as the add ends, before the signal and any message.
    ProgressLabel->clear();
    UpdateButtons();
    if (added) Q_EMIT ContactsAdded(added);
    // Users left out are counted and the reason named.
    if (!tally.TookAll() && common.ui)
        common.ui->ShowMessage(tally.Headline("Added", "contact", "contacts") + ".\n\n" + tally.ReasonText() + ".",
                               added ? MsgIcon::Warning : MsgIcon::Error);
}

void TUserDatabaseView::DeleteSelected() {
    const std::vector<int> rows = SelectedRows();
    // The target list is fixed here, so the lambda deletes from the list that was shown when the
    // command started.
    const bool database = DatabaseSpeedButton->isChecked();
    if (rows.empty() || (database ? lists.database : lists.lastHeard).empty()) return;
    std::vector<int32_t> ids;   // one per selected row, in row order
    for (int row : rows) {
        // IDs come from column 0's user role; only values from 0 to 0xFFFFFF (the 24-bit range)
        // are kept, so rows outside it are skipped.
        const int32_t id = model->index(row, 0).data(Qt::UserRole).toInt();
        if (id >= 0 && id <= 0xFFFFFF) ids.push_back(id);
    }
    DeleteRows(database ? QStringLiteral("Deleting selected database entries ") : QStringLiteral("Deleting database entries "),
               [&] { return database ? lists.DeleteFromDatabase(ids) : lists.DeleteFromLastHeard(ids); }, lists.lastError);
}

void TUserDatabaseView::ShowNoRows() { model->Show(nullptr, {}); }

// Replaces the shown list with an empty one. On success the database case also rebuilds the
// country list; Refresh runs in every case.
void TUserDatabaseView::ClearShownList() {
    List->clearSelection();
    ShowNoRows();
    const bool database = DatabaseSpeedButton->isChecked();
    const int stored = database ? lists.ReplaceDatabase({}) : lists.ReplaceLastHeard({});
    if (stored < 0) ShowFailure(lists.lastError);
    else if (database) BuildCountryList();
    Refresh();
}

void TUserDatabaseView::ReportError(const QString& text) {
    if (common.ui) common.ui->ShowMessage(text.toStdString(), MsgIcon::Error);
}

int TUserDatabaseView::ImportFrom(const QString& fileName) {
    // After a successful parse, the list type detected in the file decides which list is shown.
    const int result = lists.ParseDatabaseFile(0, fileName.toStdString());
    if (result >= 0) {
        BuildCountryList();
        ShowLastHeard(lists.lastListType == kListLastHeard);
    } else if (!lists.lastError.empty()) {
        ShowFailure(lists.lastError);
    }
    return result;
}

bool TUserDatabaseView::StartDownload(int button) {
    if (Downloads()->Running()) return false;
    const ListServers& servers = ProgramListServers();
    // Button 0 is HTTPS and 1 is HTTP for the database; any other value fetches the last-heard
    // list, which is also saved under its own file name.
    const std::string& url = button == 0 ? servers.userDatabaseHttps : button == 1 ? servers.userDatabaseHttp : servers.lastHeard;
    downloadType = button == 2 ? kListLastHeard : kListUsers;
    return StartListDownload(url, lists.directory, button == 2 ? QStringLiteral("lastheard_0.csv") : QStringLiteral("database.csv"));
}

void TUserDatabaseView::AcceptDownload(const ListDownload& result) {
    // Only negative results count as failure; on failure the shown list is left as it was.
    if (lists.ParseDatabaseText(downloadType, result.bytes.data(), result.bytes.size()) < 0) {
        ShowFailure(lists.lastError);
        return;
    }
    BuildCountryList();
    ShowLastHeard(downloadType == kListLastHeard);
    KeepDownloadCopy(result);
}

QMenu* TUserDatabaseView::ShowPopupMenu(const QPoint& globalPos) {
    QMenu* menu = NewPopupMenu("DatabasePopupMenu");
    const bool selected = !SelectedRows().empty();
    menu->addAction(QStringLiteral("Delete"), this, [this] { DeleteSelected(); })->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select All"))->setEnabled(false);
    menu->addAction(QStringLiteral("Unselect All"), this, [this] { UnselectAll(); })->setEnabled(selected);
    menu->addSeparator();
    // Clear is offered only when the shown list has entries.
    menu->addAction(QStringLiteral("Clear"), this, [this] { ClearShownList(); })->setEnabled(!Shown().empty());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cancel"));
    menu->popup(globalPos);
    return menu;
}

// Always returns the combo box text, never an empty optional.
std::optional<QString> TUserDatabaseView::CountryFilter() const { return CountryFilterComboBox->currentText(); }

void TUserDatabaseView::SetCountryFilter(const QString& country) {
    // Offered before the lists are loaded: the saved item is added so the
    // country list built by the load can keep it.
    if (CountryFilterComboBox->findText(country, Qt::MatchExactly) < 0 && !country.trimmed().isEmpty() &&
        country != kAllCountries) {
        // Signals are blocked while the item is added, so adding it does not fire the box's change
        // handlers.
        const QSignalBlocker block(CountryFilterComboBox);
        CountryFilterComboBox->addItem(country);
    }
    const int at = CountryFilterComboBox->findText(country, Qt::MatchExactly);
    // Blank text and the all-countries text are never added, so they are selected only when the
    // box already holds them.
    if (at >= 0) CountryFilterComboBox->setCurrentIndex(at);
}
