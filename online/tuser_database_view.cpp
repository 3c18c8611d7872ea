/*
 * Shows either the DMR user database or the last-heard list held in a CUserLists, filtered by
 * country and search text, and acts on the selected rows. Country, search and list-switch changes
 * go through Refresh, which rebuilds the TUserListModel in BuildView and then updates the title
 * and buttons. Downloads run in TListDownload and come back through DownloadFinished, which parses
 * the bytes into lists; an import parses a file the same way. A one-second timer drives both the
 * download-button lock-out and the delay before typed search text is applied. Deleting or clearing
 * detaches the model before a list is replaced.
 */
#include "online/tuser_database_view.h"
#include <algorithm>
#include <unordered_set>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "editors/common/ui_record_list_view.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/program_lists.h"
#include "online/ui_list_download.h"
#include "online/ui_user_list_model.h"

namespace {
// Every delay below counts ticks of Timer1, which fires every kTimerMs.
constexpr int kTimerMs = 1000;
// 6000 / 1000 gives 6 ticks. Counting down from 6 in Tick, the buttons come back on the eighth
// idle tick: six decrements reach 0, a seventh reaches -1, and the eighth sees lockOut < 0.
constexpr int kLockOutTicks = 6000 / kTimerMs;
// Integer division: (1000 + 1500) / 1000 is 2, so a search is applied on the second tick after the
// last keystroke, between one and two seconds later.
constexpr int kSearchTicks = (kTimerMs + 1500) / kTimerMs;
// The trailing space matches the country items, which BuildCountryList also ends with a space;
// findText and SetCountryFilter compare against this exact text.
const QString kAll = QStringLiteral("All ");

// Creates a push button owned by parent, named so it can be found by object name, with its text
// and tooltip; an empty hint leaves the tooltip empty.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}
} // namespace

// Binds lists to the given CUserLists, or to ProgramUserLists() when userLists is null; only a
// reference is kept, so the bound lists must outlive the view.
TUserDatabaseView::TUserDatabaseView(CCommon& common, InsertContactHook insert, QWidget* parent, CUserLists* userLists)
    : QWidget(parent), common(common), lists(userLists ? *userLists : ProgramUserLists()), insertContact(std::move(insert)) {
    setObjectName(QStringLiteral("UserDatabaseView"));
    DatabaseTitleLabel = new QLabel(QStringLiteral("DMR Ham Database "), this);
    DatabaseTitleLabel->setObjectName(QStringLiteral("DatabaseTitleLabel"));
    DatabaseSpeedButton = Button(this, "DatabaseSpeedButton", QStringLiteral("Database"), {});
    LastHeardSpeedButton = Button(this, "LastHeardSpeedButton", QStringLiteral("Last Heard"), {});
    for (QPushButton* b : {DatabaseSpeedButton, LastHeardSpeedButton}) b->setCheckable(true);
    // Database and Last Heard act as a pair: ShowLastHeard sets exactly one of them, and Shown()
    // reads only the Last Heard state.
    DatabaseSpeedButton->setChecked(true);

    model = new TUserListModel(this);
    DatabaseListView = new QTableView(this);
    DatabaseListView->setObjectName(QStringLiteral("DatabaseListView"));
    DatabaseListView->setModel(model);
    DatabaseListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DatabaseListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DatabaseListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DatabaseListView->verticalHeader()->hide();
    DatabaseListView->verticalHeader()->setDefaultSectionSize(DatabaseListView->fontMetrics().height() + 4);
    // Column 0 is narrowed to one pixel.
    DatabaseListView->horizontalHeader()->resizeSection(0, 1);
    // The country, last, takes the room left: long names stay readable.
    FitListColumn(DatabaseListView, 1, QStringLiteral("16777215"));
    FitListColumn(DatabaseListView, 6, QStringLiteral("United Kingdom"));
    DatabaseListView->horizontalHeader()->setStretchLastSection(true);
    DatabaseListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter turn the Delete key on the list into DeleteSelected.
    DatabaseListView->installEventFilter(this);

    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    auto* countryLabel = new QLabel(QStringLiteral("Country "), this);
    countryLabel->setObjectName(QStringLiteral("CountryLabel"));
    CountryFilterComboBox = new QComboBox(this);
    CountryFilterComboBox->setObjectName(QStringLiteral("CountryFilterComboBox"));
    CountryFilterComboBox->setToolTip(QStringLiteral("Filter the above list according to listed country"));
    // Index 0 is the All item; BuildCountryList puts it first again and falls back to it when a
    // lookup fails.
    CountryFilterComboBox->addItem(kAll);
    CountryFilterComboBox->setMaxVisibleItems(30);
    SearchBox2 = new QLineEdit(this);
    SearchBox2->setObjectName(QStringLiteral("SearchBox2"));
    SearchBox2->setClearButtonEnabled(true);
    // Lets eventFilter apply the search at once on Return or Enter and swallow Escape.
    SearchBox2->installEventFilter(this);

    DownloadDatabaseBitBtn1 = Button(this, "DownloadDatabaseBitBtn1", QStringLiteral("Download Database"),
                                     QStringLiteral("Download DMR ID database (using HTTPS) "));
    DownloadDatabaseBitBtn2 = Button(this, "DownloadDatabaseBitBtn2", QStringLiteral("Download Database"),
                                     QStringLiteral("Download DMR ID database (using HTTP) "));
    DownloadLastHeardDatabaseBitBtn = Button(this, "DownloadLastHeardDatabaseBitBtn", QStringLiteral("Download Last Heard"),
                                             QStringLiteral("Downloads a DMR radio ham last heard list "));
    ImportDatabaseButton = Button(this, "ImportDatabaseButton", QStringLiteral("Import"),
                                  QStringLiteral("Import a database from a .csv file "));
    Delete2BitBtn = Button(this, "Delete2BitBtn", QStringLiteral("Delete"), QStringLiteral("Delete the selected entries "));
    AddToContactsBitBtn = Button(this, "AddToContactsBitBtn", QStringLiteral("Add To Contacts"),
                                 QStringLiteral("Add the selected entries to your contact list "));

    auto* top = new QHBoxLayout;
    top->addWidget(DatabaseTitleLabel, 1);
    top->addWidget(DatabaseSpeedButton);
    top->addWidget(LastHeardSpeedButton);
    auto* filter = new QHBoxLayout;
    filter->addWidget(countryLabel);
    filter->addWidget(CountryFilterComboBox, 1);
    filter->addWidget(SearchBox2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {DownloadDatabaseBitBtn1, DownloadDatabaseBitBtn2, DownloadLastHeardDatabaseBitBtn,
                           ImportDatabaseButton, Delete2BitBtn, AddToContactsBitBtn})
        buttons->addWidget(b);
    auto* progress = new QHBoxLayout;
    progress->addWidget(ProgressLabel, 1);
    progress->addWidget(ProgressBar1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(DatabaseListView, 1);
    layout->addLayout(filter);
    layout->addLayout(buttons);
    layout->addLayout(progress);

    download = new TListDownload(this);
    connect(download, &TListDownload::Finished, this, [this](const ListDownload& r) { DownloadFinished(r); });
    // Hands the download, the progress state in lists and the two progress widgets to
    // ShowListProgress.
    ShowListProgress(download, lists.progress, ProgressLabel, ProgressBar1);

    connect(DatabaseSpeedButton, &QPushButton::clicked, this, [this] { ShowLastHeard(false); });
    connect(LastHeardSpeedButton, &QPushButton::clicked, this, [this] { ShowLastHeard(true); });
    // A country change rebuilds the view at once, unlike typed search text, which is delayed.
    connect(CountryFilterComboBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(true); });
    // Each keystroke restarts the search delay at 0; Tick refreshes once it reaches kSearchTicks,
    // so fast typing triggers one rebuild rather than one per key.
    connect(SearchBox2, &QLineEdit::textChanged, this, [this] { searchDelay = 0; });
    // Only the title and buttons follow the selection; the model is left as it is.
    connect(DatabaseListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateTitle(false);
        UpdateButtons();
    });
    connect(DatabaseListView, &QTableView::doubleClicked, this, [this] { AddSelectedToContacts(); });
    connect(DatabaseListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowPopupMenu(DatabaseListView->viewport()->mapToGlobal(p)); });
    // Clicking a header moves keyboard focus to the list, so the Delete key then reaches
    // eventFilter through the list.
    connect(DatabaseListView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { DatabaseListView->setFocus(); });
    // These numbers are the ones StartDownload maps to the HTTPS, HTTP and last-heard sources.
    connect(DownloadDatabaseBitBtn1, &QPushButton::clicked, this, [this] { StartDownload(0); });
    connect(DownloadDatabaseBitBtn2, &QPushButton::clicked, this, [this] { StartDownload(1); });
    connect(DownloadLastHeardDatabaseBitBtn, &QPushButton::clicked, this, [this] { StartDownload(2); });
    connect(ImportDatabaseButton, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(lists.directory),
                                                          QStringLiteral("*.csv (*.csv);;*.txt (*.txt);;*.* (*)"));
        // A cancelled dialog returns an empty name, which imports nothing.
        if (!name.trimmed().isEmpty()) ImportFrom(name);
    });
    connect(Delete2BitBtn, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(AddToContactsBitBtn, &QPushButton::clicked, this, [this] { AddSelectedToContacts(); });

    // The download buttons stay off for the first lock-out after creation.
    SetDownloadButtonsEnabled(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });
    Timer1->start(kTimerMs);
    // Fills the view from whatever lists holds at construction; LoadLists reloads the lists and
    // rebuilds the country list and view.
    Refresh(true);
}

TUserDatabaseView::~TUserDatabaseView() {
    // Waits for the download to end before resetting the progress state that the constructor
    // handed to ShowListProgress; lists may be the program's own and outlive this view.
    download->Wait();
    lists.progress = {};
}

const std::vector<t_database_file_entry>& TUserDatabaseView::Shown() const {
    // The Last Heard button decides the list; the Database button is not read here.
    return LastHeardSpeedButton->isChecked() ? lists.lastHeard : lists.database;
}

void TUserDatabaseView::LoadLists() {
    // The country list is built from the freshly loaded database before Refresh filters by the
    // chosen country.
    lists.Load();
    BuildCountryList();
    Refresh(true);
}

void TUserDatabaseView::BuildCountryList() {
    ProgressLabel->setText(QStringLiteral("Building the country list "));
    // Items end with a space, so the current text is trimmed and given one space back, and empty
    // text means All. Example: "Germany " is remembered; if the new database has no Germany,
    // findText fails and All is chosen.
    QString remembered = CountryFilterComboBox->currentText().trimmed();
    remembered = remembered.isEmpty() ? kAll : remembered + QLatin1Char(' ');
    // Blocks currentIndexChanged while the items are replaced, so clear and setCurrentIndex do not
    // each trigger a Refresh; every caller in this file refreshes afterwards.
    const QSignalBlocker block(CountryFilterComboBox);
    CountryFilterComboBox->clear();
    CountryFilterComboBox->addItem(kAll);
    // Countries come only from the database list, never from last heard.
    for (const std::string& c : UserCountries(lists.database))
        CountryFilterComboBox->addItem(QString::fromLatin1(c) + QLatin1Char(' '));
    const int at = CountryFilterComboBox->findText(remembered, Qt::MatchExactly);
    // A match at 0 is All itself, so both that and a miss (-1) select index 0.
    CountryFilterComboBox->setCurrentIndex(at > 0 ? at : 0);
    ProgressLabel->clear();
}

void TUserDatabaseView::BuildView() {
    // The combo text still carries its trailing space when ListFilter::From receives it.
    const ListFilter filter = ListFilter::From(CountryFilterComboBox->currentText().toStdString(),
                                               SearchBox2->text().toStdString());
    // Records the chosen country, trimmed, or an empty string when the filter names none.
    lists.shownCountry = filter.HasCountry() ? CountryFilterComboBox->currentText().trimmed().toStdString() : std::string();
    // The model receives a pointer to the whole shown list with the result of FilterUsers;
    // DeleteSelected and ClearShownList pass nullptr here before a list is replaced.
    model->Show(&Shown(), FilterUsers(Shown(), filter));
}

void TUserDatabaseView::Refresh(bool rebuild, int topRow) {
    // The selection is cleared on a rebuild because its row numbers refer to the old filtered
    // rows.
    if (rebuild) {
        BuildView();
        DatabaseListView->clearSelection();
    }
    // topRow is the row that was at the top before a rebuild, as DeleteSelected passes it; the
    // default -1 and 0 skip the scroll.
    if (topRow > 0) DatabaseListView->scrollTo(model->index(topRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitle(true);
    UpdateButtons();
}

void TUserDatabaseView::UpdateTitle(bool refresh) {
    QString title = LastHeardSpeedButton->isChecked() ? QStringLiteral("DMR Ham Last Heard ") : QStringLiteral("DMR Ham Database ");
    // A refresh puts two spaces before the count and a selection change one, e.g. "DMR Ham
    // Database  120 " after Refresh and "DMR Ham Database 3 of 120 selected " after three rows are
    // selected.
    const QString gap = refresh ? QStringLiteral("  ") : QStringLiteral(" ");
    const int selected = int(SelectedRows().size());
    const int rows = model->rowCount();
    if (selected > 0) title += gap + QStringLiteral("%1 of %2 selected ").arg(selected).arg(rows);
    else title += gap + QStringLiteral("%1 ").arg(rows);
    DatabaseTitleLabel->setText(title);
}

void TUserDatabaseView::UpdateButtons() {
    c_codeplug& slot = common.Current();
    const bool selected = !SelectedRows().empty();
    // Adding needs a loaded slot whose contact list exists and has a nonzero size.
    const bool usable = !slot.Empty() && slot.views.contacts && slot.views.contactCount > 0;
    // It also needs a selection and at least one free contact place: with 1024 places and 1024
    // used, the button stays off.
    AddToContactsBitBtn->setEnabled(usable && selected && UsedContactCount(slot) < slot.views.contactCount);
    // Delete is enabled only in database mode; the Delete key and the pop-up menu still reach
    // DeleteSelected in last-heard mode.
    Delete2BitBtn->setEnabled(selected && DatabaseSpeedButton->isChecked());
}

// Only the button states depend on the contacts, so nothing is rebuilt.
void TUserDatabaseView::ContactsChanged() { UpdateButtons(); }

std::vector<int> TUserDatabaseView::SelectedRows() const {
    std::vector<int> rows;
    // The rows are sorted ascending so callers see them in view order.
    for (const QModelIndex& i : DatabaseListView->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TUserDatabaseView::ShowLastHeard(bool lastHeard) {
    // Both buttons are set explicitly, so clicking the already checked button, which unchecks it,
    // is undone.
    DatabaseSpeedButton->setChecked(!lastHeard);
    LastHeardSpeedButton->setChecked(lastHeard);
    Refresh(true);
}

void TUserDatabaseView::UnselectAll() {
    DatabaseListView->clearSelection();
    DatabaseTitleLabel->setText((LastHeardSpeedButton->isChecked() ? QStringLiteral("DMR ham last heard ")
                                                                   : QStringLiteral("DMR ham database ")) +
                                QStringLiteral(" .. %1").arg(model->rowCount()));
}

void TUserDatabaseView::AddSelectedToContacts() {
    c_codeplug& slot = common.Current();
    // Nothing happens without a loaded slot that has a contact list.
    if (slot.Empty() || !slot.views.contacts) return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    ProgressLabel->setText(QStringLiteral("Adding contacts .. "));
    // repaint draws the label at once, since the work below runs without returning to the event
    // loop.
    ProgressLabel->repaint();
    std::vector<const t_database_file_entry*> users;
    for (int row : rows)
        if (const t_database_file_entry* e = model->Entry(row)) users.push_back(e);
    // Returns how many users were placed through insertContact; nothing is signalled when that is
    // zero.
    const int added = AddUsersToContacts(slot, users, insertContact);
    ProgressLabel->clear();
    UpdateButtons();
    if (added) Q_EMIT ContactsAdded(added);
}

void TUserDatabaseView::DeleteSelected() {
    const std::vector<int> rows = SelectedRows();
    const bool database = DatabaseSpeedButton->isChecked();
    // The Database button picks the list here, the same choice Shown() makes from the other
    // button.
    const std::vector<t_database_file_entry>& shown = database ? lists.database : lists.lastHeard;
    if (rows.empty() || shown.empty()) return;
    // The row at the top of the viewport, restored by Refresh after the rebuild; -1 when no row is
    // there.
    const int top = DatabaseListView->rowAt(0);
    ProgressLabel->setText(database ? QStringLiteral("Deleting selected database entries ")
                                    : QStringLiteral("Deleting database entries "));
    ProgressLabel->repaint();
    std::vector<int32_t> ids;   // one per selected row, in row order
    for (int row : rows) {
        // The DMR ID comes from column 0's Qt::UserRole data; IDs outside 0 to 0xFFFFFF are
        // dropped, so their rows are not deleted.
        const int32_t id = model->index(row, 0).data(Qt::UserRole).toInt();
        if (id >= 0 && id <= 0xFFFFFF) ids.push_back(id);
    }
    DatabaseListView->clearSelection();
    // Detaches the model from the list that is about to be replaced.
    model->Show(nullptr, {});
    // The list without the rows, stored before it replaces the one in memory:
    // a store that fails leaves both as they were.
    std::vector<t_database_file_entry> list = shown;
    size_t removed = 0;
    if (database) {
        // One entry per ID in the database; remove them all in one pass.
        const std::unordered_set<int32_t> gone(ids.begin(), ids.end());
        const size_t before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), [&](const t_database_file_entry& e) { return gone.count(e.dmrId) > 0; }),
                   list.end());
        removed = before - list.size();
    } else {
        // The last-heard list may name one ID in several rows: each selected
        // row removes the first entry of its ID that is still there.
        for (int32_t id : ids) {
            // Example: list IDs [5, 7, 5] with both 5 rows selected give ids [5, 5]; the first
            // pass removes index 0, the second the remaining 5, leaving [7] with removed at 2.
            auto it = std::find_if(list.begin(), list.end(), [id](const t_database_file_entry& e) { return e.dmrId == id; });
            if (it != list.end()) {
                list.erase(it);
                ++removed;
            }
        }
    }
    ProgressLabel->clear();
    // With nothing removed there is no store, and the view is only rebuilt.
    if (removed) {
        ProgressLabel->setText(QStringLiteral("Saving the database "));
        ProgressLabel->repaint();
        // A negative result is a failed store; lists.lastError then holds the reason ShowFailure
        // shows.
        const int stored = database ? lists.ReplaceDatabase(std::move(list)) : lists.ReplaceLastHeard(std::move(list));
        ProgressLabel->clear();
        if (stored < 0) ShowFailure();
        else BuildCountryList();
    }
    // Rebuilds the model on the current lists, reattaching it, and scrolls back to the former top
    // row.
    Refresh(true, top);
}

void TUserDatabaseView::ClearShownList() {
    DatabaseListView->clearSelection();
    model->Show(nullptr, {});
    const bool database = DatabaseSpeedButton->isChecked();
    const int stored = database ? lists.ReplaceDatabase({}) : lists.ReplaceLastHeard({});
    if (stored < 0) ShowFailure();
    else if (database) BuildCountryList();
    Refresh(true);
}

void TUserDatabaseView::ShowFailure() {
    ProgressLabel->setText(QString::fromStdString(lists.lastError));
    ProgressBar1->hide();
    // The error box appears only when common has a user interface attached.
    if (common.ui) common.ui->ShowMessage(lists.lastError, MsgIcon::Error);
}

int TUserDatabaseView::ImportFrom(const QString& fileName) {
    // Passes 0 as the list type; after a success lists.lastListType tells which list the file
    // filled, and the view switches to it.
    const int result = lists.ParseDatabaseFile(0, fileName.toStdString());
    if (result >= 0) {
        BuildCountryList();
        ShowLastHeard(lists.lastListType == kListLastHeard);
    } else if (!lists.lastError.empty()) {
        ShowFailure();
    }
    return result;
}

void TUserDatabaseView::SetDownloadButtonsEnabled(bool on) {
    for (QPushButton* b : {DownloadDatabaseBitBtn1, DownloadDatabaseBitBtn2, DownloadLastHeardDatabaseBitBtn}) b->setEnabled(on);
}

bool TUserDatabaseView::StartDownload(int button) {
    // One download at a time: a second request returns false and leaves the running download's
    // type and lock-out alone.
    if (download->Running()) return false;
    const ListServers& servers = ProgramListServers();
    // Button 0 is the HTTPS user list, 1 the HTTP one, and any other value the last-heard list.
    const std::string& url = button == 0 ? servers.userDatabaseHttps : button == 1 ? servers.userDatabaseHttp : servers.lastHeard;
    // Kept for DownloadFinished, which parses the bytes as this list type; since starts are
    // refused while one runs, it matches the download that finishes.
    downloadType = button == 2 ? kListLastHeard : kListUsers;
    SetDownloadButtonsEnabled(false);
    // The buttons stay off for the lock-out; DownloadFinished restarts it and Tick counts it down
    // only while no download runs.
    lockOut = kLockOutTicks;
    const std::string fetched = NormaliseListUrl(url);
    // An empty normalised URL shows no progress text; the download still starts with the raw URL.
    if (!fetched.empty()) ProgressLabel->setText(QStringLiteral("Downloading .. %1 ").arg(QString::fromStdString(fetched)));
    // Each start gets a new counter value; the raw URL, lists.directory and a file name depending
    // on the list go to TListDownload.
    return download->Start(++downloadCounter, QString::fromStdString(url), QString::fromStdString(lists.directory),
                           button == 2 ? QStringLiteral("lastheard_0.csv") : QStringLiteral("database.csv"));
}

void TUserDatabaseView::DownloadFinished(const ListDownload& result) {
    // Every finish restarts the lock-out, so the buttons return only after the idle ticks.
    lockOut = kLockOutTicks;
    ProgressLabel->clear();
    ProgressBar1->hide();
    CUserInterface* ui = common.ui;
    // These two codes re-enable the buttons at once and show no message.
    if (result.code == kListDownloadEmptyUrl || result.code == kListDownloadShortUrl) {
        SetDownloadButtonsEnabled(true);
        return;
    }
    if (ui)
        for (const DownloadBox& box : result.download.boxes) ui->ShowMessage(box.text, MsgIcon::Error);
    if (result.code != kListDownloadOk) {
        if (ui) ui->ShowMessage(result.message, MsgIcon::Error);
        return;
    }
    // Parses the received bytes into the list chosen at StartDownload; a negative result leaves
    // lastError for ShowFailure.
    const int parsed = lists.ParseDatabaseText(downloadType, result.bytes.data(), result.bytes.size());
    // The lock-out restarts after the parse, so the time the parse takes does not shorten the
    // wait.
    lockOut = kLockOutTicks;
    if (parsed < 0) {
        ShowFailure();
        return;
    }
    BuildCountryList();
    ShowLastHeard(downloadType == kListLastHeard);
    // The copy of the download is kept only once its text was accepted.
    ListDownload accepted = result;
    if (SaveDownloadCopy(accepted) != kListDownloadOk) {
        ProgressLabel->setText(QString::fromStdString(accepted.message));
        if (ui) ui->ShowMessage(accepted.message, MsgIcon::Error);
    }
}

void TUserDatabaseView::Tick() {
    // At -1 the buttons are enabled on every idle tick, which keeps them on until the next
    // lock-out.
    if (!download->Running()) {
        if (lockOut < 0) SetDownloadButtonsEnabled(true);
        else --lockOut;
    }
    // -1 means no search is pending. Example: a keystroke sets 0; the next tick makes it 1, the
    // one after 2, which reaches kSearchTicks, resets it to -1 and rebuilds.
    if (searchDelay >= 0 && ++searchDelay >= kSearchTicks) {
        searchDelay = -1;
        Refresh(true);
    }
}

QMenu* TUserDatabaseView::ShowPopupMenu(const QPoint& globalPos) {
    // deleteLater destroys the previous menu once control returns to the event loop; the QPointer
    // then clears itself.
    if (DatabasePopupMenu) DatabasePopupMenu->deleteLater();
    DatabasePopupMenu = new QMenu(this);
    DatabasePopupMenu->setObjectName(QStringLiteral("DatabasePopupMenu"));
    const bool selected = !SelectedRows().empty();
    QAction* del = DatabasePopupMenu->addAction(QStringLiteral("Delete"), this, [this] { DeleteSelected(); });
    del->setEnabled(selected);
    DatabasePopupMenu->addSeparator();
    // Select All has no action connected and stays disabled.
    DatabasePopupMenu->addAction(QStringLiteral("Select All"))->setEnabled(false);
    DatabasePopupMenu->addAction(QStringLiteral("Unselect All"), this, [this] { UnselectAll(); })->setEnabled(selected);
    DatabasePopupMenu->addSeparator();
    // Clear is offered only when the whole shown list, ignoring the filter, has entries.
    DatabasePopupMenu->addAction(QStringLiteral("Clear"), this, [this] { ClearShownList(); })->setEnabled(!Shown().empty());
    DatabasePopupMenu->addSeparator();
    // Cancel has no action connected; choosing it only closes the menu.
    DatabasePopupMenu->addAction(QStringLiteral("Cancel"));
    DatabasePopupMenu->popup(globalPos);
    return DatabasePopupMenu;
}

bool TUserDatabaseView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter applies the search at once and cancels the pending delay; the key goes
        // no further.
        if (watched == SearchBox2 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            searchDelay = -1;
            Refresh(true);
            if (DatabaseListView->isVisible() && !SelectedRows().empty()) DatabaseListView->setFocus();
            return true;
        }
        // Escape in the search box is consumed, so it goes no further.
        if (watched == SearchBox2 && key->key() == Qt::Key_Escape) return true;
        // Delete on the list deletes the selection in either list mode.
        if (watched == DatabaseListView && key->key() == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The text keeps the trailing space the items carry.
QString TUserDatabaseView::CountryFilter() const { return CountryFilterComboBox->currentText(); }

void TUserDatabaseView::SetCountryFilter(const QString& country) {
    // Offered before the lists are loaded: the saved item is added so the
    // country list built by the load can keep it.
    if (CountryFilterComboBox->findText(country, Qt::MatchExactly) < 0 && !country.trimmed().isEmpty() &&
        country != kAll) {
        // Adding fires no signal; the index change below does, and so rebuilds the view.
        const QSignalBlocker block(CountryFilterComboBox);
        CountryFilterComboBox->addItem(country);
    }
    // A blank name is never added, so it may not be found, and then the current choice stays.
    const int at = CountryFilterComboBox->findText(country, Qt::MatchExactly);
    if (at >= 0) CountryFilterComboBox->setCurrentIndex(at);
}
