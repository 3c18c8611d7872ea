/*
 * A Qt page that shows the repeater list in a table, filtered by a country box and a search box,
 * and lets the user download, import or delete entries or turn the selected repeaters into
 * channels. A 25 ms timer drives two waits: lockOut keeps the download buttons off for about six
 * seconds around downloads, and searchDelay refreshes the table a moment after typing stops. Table
 * rows are filtered views, so each action maps selected rows to list entries through the model's
 * EntryIndex before touching list.repeaters. After each change to the list, the country box is
 * rebuilt and the table refilled, in that order. The form works on a CRepeaterList it does not own
 * and clears that list's progress when it goes.
 */
#include "online/trepeaters_form.h"
#include <algorithm>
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
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/list_to_codeplug.h"
#include "online/program_lists.h"
#include "online/ui_list_download.h"
#include "online/ui_repeater_list_model.h"
#include "online/ui_timed_message.h"

namespace {
constexpr int kTimerMs = 25;
// 6000 / 25 = 240. Counting down from 240 to -1 and then enabling takes 242 idle ticks, about 6 s.
constexpr int kLockOutTicks = 6000 / kTimerMs;
// (25 + 500) / 25 = 21 ticks: the table is refiltered 525 ms after the last keystroke.
constexpr int kSearchTicks = (kTimerMs + 500) / kTimerMs;
// The trailing space matches the country items, which all get one appended;
// BuildRepeaterCountryList relies on this when it looks up the remembered choice.
const QString kAll = QStringLiteral("All ");

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

// Reads the keyboard state as it is now, not from an event, so it works inside click handlers.
bool CtrlHeld() { return QApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
} // namespace

TRepeatersForm::TRepeatersForm(CCommon& common, QWidget* parent, CRepeaterList* repeaterList)
    : TEditorPage(common, parent), list(repeaterList ? *repeaterList : ProgramRepeaterList()) {
    setObjectName(QStringLiteral("TRepeatersForm"));
    setWindowTitle(QStringLiteral("Digital Repeaters"));
    TitleLabel = new QLabel(QStringLiteral("DMR amateur repeater list "), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    model = new TRepeaterListModel(this);
    ListView = new QTableView(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setModel(model);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->verticalHeader()->hide();
    ListView->verticalHeader()->setDefaultSectionSize(ListView->fontMetrics().height() + 4);
    // Column 0 starts at zero width; the sectionResized handler shows the number column once the
    // user widens it to 2 px or more.
    ListView->horizontalHeader()->resizeSection(0, 0);
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter catches Delete and Enter in the table; the search box gets the same filter below
    // for Enter and Escape.
    ListView->installEventFilter(this);

    DownloadDatabaseBitBtn1 = Button(this, "DownloadDatabaseBitBtn1", QStringLiteral("Download Database"),
                                     QStringLiteral("Download the DMR repeater database (using HTTPS) "));
    DownloadDatabaseBitBtn2 = Button(this, "DownloadDatabaseBitBtn2", QStringLiteral("Download Database"),
                                     QStringLiteral("Download the DMR repeater database (using HTTP) "));
    ImportDatabaseButton = Button(this, "ImportDatabaseButton", QStringLiteral("Import"),
                                  QStringLiteral("Import the database from a downloaded .csv file"));
    DeleteBitBtn = Button(this, "DeleteBitBtn", QStringLiteral("Delete"), QStringLiteral("Delete the selected entries "));
    AddSelectedToChannelsButton = Button(this, "AddSelectedToChannelsButton", QStringLiteral("Add Selected To Channels"),
                                         QStringLiteral("Add the selected entries to your channel list "));
    auto* countryLabel = new QLabel(QStringLiteral("Country "), this);
    countryLabel->setObjectName(QStringLiteral("Label1"));
    CountryFilterComboBox = new QComboBox(this);
    CountryFilterComboBox->setObjectName(QStringLiteral("CountryFilterComboBox"));
    CountryFilterComboBox->setToolTip(QStringLiteral("Filter the above list according to listed country"));
    CountryFilterComboBox->setMaxVisibleItems(30);
    CountryFilterComboBox->addItem(kAll);
    SearchBox1 = new QLineEdit(this);
    SearchBox1->setObjectName(QStringLiteral("SearchBox1"));
    SearchBox1->setToolTip(QStringLiteral("Search the list for this text"));
    SearchBox1->setClearButtonEnabled(true);
    SearchBox1->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(TitleLabel, 1);
    auto* filter = new QHBoxLayout;
    filter->addWidget(countryLabel);
    filter->addWidget(CountryFilterComboBox, 1);
    filter->addWidget(SearchBox1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {DownloadDatabaseBitBtn1, DownloadDatabaseBitBtn2, ImportDatabaseButton, DeleteBitBtn,
                           AddSelectedToChannelsButton})
        buttons->addWidget(b);
    auto* progress = new QHBoxLayout;
    progress->addWidget(ProgressLabel, 1);
    progress->addWidget(ProgressBar1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListView, 1);
    layout->addLayout(filter);
    layout->addLayout(buttons);
    layout->addLayout(progress);

    download = new TListDownload(this);
    connect(download, &TListDownload::Finished, this, [this](const ListDownload& r) { DownloadFinished(r); });
    // Lets the download drive the label and progress bar through list.progress, which the
    // destructor resets.
    ShowListProgress(download, list.progress, ProgressLabel, ProgressBar1);

    // A country change refilters at once, while typed search text only restarts the delay that
    // Tick counts.
    connect(CountryFilterComboBox, &QComboBox::currentIndexChanged, this, [this] { RefreshRepeaterList(true); });
    connect(SearchBox1, &QLineEdit::textChanged, this, [this] { searchDelay = 0; });
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateTitleAndButtons(); });
    connect(ListView, &QTableView::doubleClicked, this, [this] {
        // A double-click asks first and adds without the summary message.
        if (!SelectedRows().empty() && TimedQuestion(this, QStringLiteral("Add the repeater to the channels list ? "), true, 3))
            AddRepeatersToChannels(false);
    });
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowPopupMenu(ListView->viewport()->mapToGlobal(p)); });
    connect(ListView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { ListView->setFocus(); });
    connect(ListView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0) model->SetNumberColumnShown(size >= 2);
    });
    connect(DownloadDatabaseBitBtn1, &QPushButton::clicked, this, [this] { StartDownload(0); });
    connect(DownloadDatabaseBitBtn2, &QPushButton::clicked, this, [this] { StartDownload(1); });
    connect(ImportDatabaseButton, &QPushButton::clicked, this, [this] {
        // Ctrl is read before the dialog opens, because it may be released while the user picks a
        // file.
        const bool debug = CtrlHeld();
        // The second filter, "*.csv", is the one chosen at first.
        QString csv = QStringLiteral("*.csv (*.csv)");
        const QString name = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(list.directory),
                                                          QStringLiteral("*.txt (*.txt);;*.csv (*.csv);;*.* (*)"), &csv);
        // A cancelled dialog gives an empty name, and nothing is imported.
        if (!name.trimmed().isEmpty()) ImportFrom(name, debug);
    });
    connect(DeleteBitBtn, &QPushButton::clicked, this, [this] { DeleteSelectedRepeaters(); });
    connect(AddSelectedToChannelsButton, &QPushButton::clicked, this, [this] { AddRepeatersToChannels(true); });

    // The download buttons also start disabled and come on once the first lockout period has
    // passed.
    lockOut = kLockOutTicks;
    SetDownloadButtonsEnabled(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });
    Timer1->start(kTimerMs);
    RefreshRepeaterList(true);
}

TRepeatersForm::~TRepeatersForm() {
    // Waits for the download to end before the form goes, then clears the progress of the list,
    // which lives on.
    download->Wait();
    list.progress = {};
}

void TRepeatersForm::ReloadFromSlot() { UpdateTitleAndButtons(); }
void TRepeatersForm::DecimalSignChanged() { RefreshRepeaterList(true); }

void TRepeatersForm::StartUpLoad() {
    // The list parses with the current decimal sign, so it is copied before every load or parse.
    list.decimalSign = common.decimalSign;
    if (list.LoadRepeaterDatabase() == 0 && !list.repeaters.empty()) BuildRepeaterCountryList();
    RefreshRepeaterList(true);
}

void TRepeatersForm::BuildRepeaterCountryList() {
    ProgressLabel->setText(QStringLiteral("Building country list .. "));
    const QString trimmed = CountryFilterComboBox->currentText().trimmed();
    // The current choice is trimmed and its trailing space put back, so it matches a rebuilt item;
    // a blank choice falls back to "All ".
    const QString remembered = trimmed.isEmpty() ? kAll : trimmed + QLatin1Char(' ');
    // Blocks currentIndexChanged so clearing and refilling the box triggers no refilter; callers
    // refresh afterwards.
    const QSignalBlocker block(CountryFilterComboBox);
    CountryFilterComboBox->clear();
    CountryFilterComboBox->addItem(kAll);
    for (const std::string& c : RepeaterCountries(list.repeaters))
        CountryFilterComboBox->addItem(QString::fromLatin1(c) + QLatin1Char(' '));
    const int at = CountryFilterComboBox->findText(remembered, Qt::MatchExactly);
    // Index 0 is "All "; a country no longer present (-1) also falls back to it.
    CountryFilterComboBox->setCurrentIndex(at > 0 ? at : 0);
    ProgressLabel->clear();
}

void TRepeatersForm::RefreshRepeaterList(bool rebuild, int topRow) {
    if (rebuild) {
        const ListFilter filter = ListFilter::From(CountryFilterComboBox->currentText().toStdString(),
                                                   SearchBox1->text().toStdString());
        // Cleared first because the row numbers of the new filter point at other entries.
        ListView->clearSelection();
        model->Show(&list.repeaters, FilterRepeaters(list.repeaters, filter), common.decimalSign);
    }
    // Only a topRow of 1 or more scrolls; 0 and the default -1 leave the position as it is.
    if (topRow >= 1) ListView->scrollTo(model->index(topRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitleAndButtons();
}

std::vector<int> TRepeatersForm::SelectedRows() const {
    std::vector<int> rows;
    // selectedRows gives one index per selected row; sorting keeps the entries in view order.
    for (const QModelIndex& i : ListView->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TRepeatersForm::UpdateTitleAndButtons() {
    const int selected = int(SelectedRows().size());
    const int rows = model->rowCount();
    QString title = QStringLiteral("DMR amateur repeater list ");
    // Example: "DMR amateur repeater list  3 of 120 selected ", or "DMR amateur repeater list 120
    // " with nothing selected.
    title += selected > 0 ? QStringLiteral(" %1 of %2 selected ").arg(selected).arg(rows) : QStringLiteral("%1 ").arg(rows);
    TitleLabel->setText(title);
    AddSelectedToChannelsButton->setEnabled(selected > 0);
    DeleteBitBtn->setEnabled(selected > 0);
}

void TRepeatersForm::UnselectAll() {
    ListView->clearSelection();
    UpdateTitleAndButtons();
}

void TRepeatersForm::AddRepeatersToChannels(bool summary) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || list.repeaters.empty()) return;
    std::vector<const t_repeater_database_file_entry*> chosen;
    for (int row : rows)
        if (const int e = model->EntryIndex(row); e >= 0) chosen.push_back(&list.repeaters[size_t(e)]);
    // The leading :: calls the free function of the same name, not this member.
    const RepeaterChannelsResult r = ::AddRepeatersToChannels(common.Current(), chosen);
    if (r.noCodeplug) {
        TimedMessage(this, QStringLiteral("No codeplug to add channels too."), TimedKind::Error, 3);
        return;
    }
    // Running out of space does not stop the summary, so both messages can appear.
    if (r.noSpace) TimedMessage(this, QStringLiteral("No more channel space available."), TimedKind::Error, 3);
    if (summary)
        TimedMessage(this, QStringLiteral("Added %1 new channels .. 2 slots per repeater").arg(r.added),
                     TimedKind::Information, 3);
    if (r.added) Q_EMIT ChannelsAdded(r.added);
}

void TRepeatersForm::DeleteSelectedRepeaters() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || list.repeaters.empty()) return;
    // The top visible row is kept so the view can scroll back to it after the refill.
    const int top = ListView->rowAt(0);
    ProgressLabel->setText(QStringLiteral("Deleting selected database entries "));
    // repaint() draws the label at once, because the work below does not return to the event loop
    // first.
    ProgressLabel->repaint();
    std::vector<int> entries;
    for (int row : rows)
        if (const int e = model->EntryIndex(row); e >= 0) entries.push_back(e);
    std::sort(entries.begin(), entries.end());
    ListView->clearSelection();
    // Detaches the model before the list changes, so the view never reads entries that are being
    // replaced.
    model->Show(nullptr, {}, common.decimalSign);
    // The list without the rows, stored before it replaces the one in memory:
    // a store that fails leaves both as they were.
    std::vector<bool> gone(list.repeaters.size(), false);
    for (int e : entries) gone[size_t(e)] = true;
    std::vector<t_repeater_database_file_entry> kept;
    kept.reserve(list.repeaters.size() - entries.size());
    for (size_t i = 0; i < list.repeaters.size(); ++i)
        if (!gone[i]) kept.push_back(list.repeaters[i]);
    ProgressLabel->clear();
    // With no entries mapped, nothing is stored, but the view is still refilled.
    if (!entries.empty()) {
        ProgressLabel->setText(QStringLiteral("Saving the database "));
        ProgressLabel->repaint();
        // On failure both the file and the list in memory stay as they were; the country list is
        // rebuilt only after a successful store.
        if (list.ReplaceRepeaters(std::move(kept)) < 0) {
            ShowFailure();
        } else {
            ProgressLabel->clear();
            BuildRepeaterCountryList();
        }
    }
    RefreshRepeaterList(true, top);
}

void TRepeatersForm::ShowFailure() {
    ProgressLabel->setText(QString::fromStdString(list.lastError));
    ProgressBar1->hide();
    TimedMessage(this, QString::fromStdString(list.lastError), TimedKind::Error, 3);
}

int TRepeatersForm::ImportFrom(const QString& fileName, bool debug) {
    list.decimalSign = common.decimalSign;
    const int result = list.ParseRepeaterFile(fileName.toStdString(), debug);
    if (result >= 0) {
        BuildRepeaterCountryList();
        RefreshRepeaterList(true, 0);
    } else if (!list.lastError.empty()) {
        ShowFailure();
    }
    return result;
}

void TRepeatersForm::SetDownloadButtonsEnabled(bool on) {
    DownloadDatabaseBitBtn1->setEnabled(on);
    DownloadDatabaseBitBtn2->setEnabled(on);
}

bool TRepeatersForm::StartDownload(int button) {
    // Only one download runs at a time; a second request returns false.
    if (download->Running()) return false;
    downloadDebug = CtrlHeld();
    lockOut = kLockOutTicks;
    SetDownloadButtonsEnabled(false);
    const ListServers& servers = ProgramListServers();
    const std::string& url = button == 0 ? servers.repeatersHttps : servers.repeatersHttp;
    // The normalised URL is only shown in the label; the URL as configured is what gets
    // downloaded.
    const std::string fetched = NormaliseListUrl(url);
    if (!fetched.empty()) ProgressLabel->setText(QStringLiteral("Downloading .. %1 ").arg(QString::fromStdString(fetched)));
    // Each download gets a new number from the incremented counter.
    return download->Start(++downloadCounter, QString::fromStdString(url), QString::fromStdString(list.directory),
                           QStringLiteral("repeater_database.csv"));
}

void TRepeatersForm::DownloadFinished(const ListDownload& result) {
    lockOut = kLockOutTicks;
    ProgressLabel->clear();
    ProgressBar1->hide();
    // With an empty or too short URL nothing was fetched; the buttons come back at once, with no
    // message.
    if (result.code == kListDownloadEmptyUrl || result.code == kListDownloadShortUrl) {
        SetDownloadButtonsEnabled(true);
        return;
    }
    // The download's own message boxes are shown before its result code is checked.
    for (const DownloadBox& box : result.download.boxes) TimedMessage(this, QString::fromStdString(box.text), TimedKind::Error, 3);
    // After a failed download the buttons return through Tick once the lockout ends.
    if (result.code != kListDownloadOk) {
        TimedMessage(this, QString::fromStdString(result.message), TimedKind::Error, 3);
        return;
    }
    list.decimalSign = common.decimalSign;
    // Debug parsing is on if Ctrl was held when the download started or is held now.
    if (list.ParseRepeaterText(result.bytes.data(), result.bytes.size(), downloadDebug || CtrlHeld()) == 0) {
        BuildRepeaterCountryList();
        RefreshRepeaterList(true, 0);
        // The copy of the download is kept only once its text was accepted.
        ListDownload accepted = result;
        if (SaveDownloadCopy(accepted) != kListDownloadOk) {
            ProgressLabel->setText(QString::fromStdString(accepted.message));
            TimedMessage(this, QString::fromStdString(accepted.message), TimedKind::Error, 3);
        }
    } else {
        ShowFailure();
    }
    // Restarting the lockout here counts the wait from the end of the parse, which may take a
    // while.
    lockOut = kLockOutTicks;
}

void TRepeatersForm::Tick() {
    // The lockout counts down only while no download runs.
    if (!download->Running()) {
        if (lockOut < 0) SetDownloadButtonsEnabled(true);
        else --lockOut;
    }
    // -1 means no search is pending; a keystroke sets it to 0 and starts the count.
    if (searchDelay >= 0 && ++searchDelay >= kSearchTicks) {
        searchDelay = -1;
        RefreshRepeaterList(true, 0);
    }
}

QMenu* TRepeatersForm::ShowPopupMenu(const QPoint& globalPos) {
    // The previous menu is freed later, not at once, because it may still be handling an event;
    // the QPointer turns null when it goes.
    if (PopupMenu1) PopupMenu1->deleteLater();
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const bool selected = !SelectedRows().empty();
    QAction* add = PopupMenu1->addAction(QStringLiteral("&Add to channels"), this, [this] { AddRepeatersToChannels(true); });
    add->setObjectName(QStringLiteral("Addtochannels1"));
    add->setEnabled(selected);
    QAction* del = PopupMenu1->addAction(QStringLiteral("&Delete"), this, [this] { DeleteSelectedRepeaters(); });
    del->setObjectName(QStringLiteral("Delete1"));
    del->setEnabled(selected);
    PopupMenu1->addSeparator();
    QAction* none = PopupMenu1->addAction(QStringLiteral("&Unselect all"), this, [this] { UnselectAll(); });
    none->setObjectName(QStringLiteral("Unselectall1"));
    none->setEnabled(selected);
    PopupMenu1->addSeparator();
    // Cancel has no handler: choosing it only closes the menu.
    PopupMenu1->addAction(QStringLiteral("&Cancel"))->setObjectName(QStringLiteral("Cancel1"));
    PopupMenu1->popup(globalPos);
    return PopupMenu1;
}

bool TRepeatersForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter refilters at once and cancels the pending delay; Escape is consumed and does
        // nothing.
        if (watched == SearchBox1 && (enter || key->key() == Qt::Key_Escape)) {
            if (enter) {
                searchDelay = -1;
                RefreshRepeaterList(true, 0);
                if (ListView->isVisible() && !SelectedRows().empty()) ListView->setFocus();
            }
            return true;
        }
        // Delete in the table removes the selected entries, and the key goes no further.
        if (watched == ListView && key->key() == Qt::Key_Delete) {
            DeleteSelectedRepeaters();
            return true;
        }
        // Enter asks before adding only when one row is selected; with more rows it passes on to
        // the base filter.
        if (watched == ListView && enter && SelectedRows().size() == 1) {
            if (TimedQuestion(this, QStringLiteral("Add the repeater to the channels list ? "), true, 3))
                AddRepeatersToChannels(false);
            return true;
        }
    }
    return TEditorPage::eventFilter(watched, event);
}
