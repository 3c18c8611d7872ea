/*
 * Gives both online list views their shared widgets, their layout and their timer. The timer runs
 * two counters: the lock-out that keeps the download buttons off, and the delay between the last
 * search edit and the Refresh. A download goes from StartListDownload to TListDownload on a worker
 * thread, and comes back in DownloadFinished, which reports notices and errors or passes the
 * result to the subclass's AcceptDownload. Deleting rows follows a fixed order in DeleteRows: the
 * model shows no rows before the list under it changes.
 */
#include "online/ui/ui_online_list_view.h"
#include <algorithm>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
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
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_column_fit.h"
#include "editors/common/ui_file_folders.h"
#include "online/download.h"
#include "online/ui/ui_list_download.h"
#include "online/user_database.h"

// The items carry a trailing blank, and FillCountries looks them up by exact text, so this blank
// is part of the match.
const QString TOnlineListView::kAllCountries = QStringLiteral("All ");

namespace {
// The download buttons come back this long after the last download.
constexpr int kLockOutMs = 6000;
} // namespace

TOnlineListView::TOnlineListView(CCommon& common, QWidget* parent, ListProgress& listProgress, const OnlineListLook& look)
    : TEditorPage(common, parent), look(look), progress(listProgress) {
    Title = new QLabel(this);
    Title->setObjectName(QString::fromLatin1(look.titleName));
    List = new QTableView(this);
    List->setObjectName(QString::fromLatin1(look.listName));
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setTabKeyNavigation(false);   // whole rows are chosen: Tab goes on to the next control
    List->verticalHeader()->hide();
    // A row is one line of text plus 4 pixels high.
    List->verticalHeader()->setDefaultSectionSize(List->fontMetrics().height() + 4);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter catches the Delete key in the table, and it catches Enter and Escape in the
    // search box (see eventFilter).
    List->installEventFilter(this);
    ShowFullTextOfCutCells(List);
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar->hide();
    countryLabel = new QLabel(QStringLiteral("Country "), this);
    countryLabel->setObjectName(QString::fromLatin1(look.countryLabelName ? look.countryLabelName : "CountryLabel"));
    CountryFilterComboBox = new QComboBox(this);
    CountryFilterComboBox->setObjectName(QStringLiteral("CountryFilterComboBox"));
    CountryFilterComboBox->setToolTip(QStringLiteral("Filter the above list according to listed country"));
    CountryFilterComboBox->setMaxVisibleItems(30);
    CountryFilterComboBox->addItem(kAllCountries);
    SearchBox = new QLineEdit(this);
    SearchBox->setObjectName(QString::fromLatin1(look.searchName));
    if (!look.searchHint.isEmpty()) SearchBox->setToolTip(look.searchHint);
    SearchBox->setClearButtonEnabled(true);
    SearchBox->setPlaceholderText(QStringLiteral("Search"));   // the box has no caption beside it
    SearchBox->installEventFilter(this);

    // The captions tell the two downloads apart, not only their hints.
    httpsDownloadButton =
        MakeBitBtn(this, "DownloadDatabaseBitBtn1", QStringLiteral("Download Database (HTTPS)"), look.downloadHttpsHint);
    httpDownloadButton =
        MakeBitBtn(this, "DownloadDatabaseBitBtn2", QStringLiteral("Download Database (HTTP)"), look.downloadHttpHint);
    ImportDatabaseButton = MakeBitBtn(this, "ImportDatabaseButton", QStringLiteral("Import"), look.importHint);
    DeleteButton = MakeBitBtn(this, look.deleteName, QStringLiteral("Delete"), QStringLiteral("Delete the selected entries "));
    connect(httpsDownloadButton, &QPushButton::clicked, this, [this] { StartDownload(0); });
    connect(httpDownloadButton, &QPushButton::clicked, this, [this] { StartDownload(1); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteSelected(); });

    download = new TListDownload(this);
    connect(download, &TListDownload::Finished, this, [this](const ListDownload& r) { DownloadFinished(r); });
    ShowListProgress(download, progress, ProgressLabel, progressBar);

    connect(CountryFilterComboBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    // Typing does not search at once: setting 0 starts the count that Tick turns into a Refresh,
    // and each keystroke starts it again.
    connect(SearchBox, &QLineEdit::textChanged, this, [this] { searchDelay = 0; });
    connect(List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowPopupMenu(List->viewport()->mapToGlobal(p)); });
    connect(List->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { List->setFocus(); });

    // The download buttons stay off for the first lock-out after creation.
    lockOutTicks = kLockOutMs / look.timerMs;
    lockOut = lockOutTicks;
    tickTimer = new QTimer(this);
    tickTimer->setObjectName(QStringLiteral("Timer1"));
    connect(tickTimer, &QTimer::timeout, this, [this] { Tick(); });
    tickTimer->start(look.timerMs);
}

TOnlineListView::~TOnlineListView() {
    // The worker thread must end while the view's widgets still exist. The shared ListProgress
    // callbacks capture this view's label and bar, so they are emptied before those widgets go.
    download->Wait();
    progress = {};
}

void TOnlineListView::SetModel(QAbstractItemModel* model) {
    List->setModel(model);
    // Column 0 holds the row numbers.
    List->horizontalHeader()->resizeSection(0, look.firstColumnWidth);
    // The selection model exists only once a model is set, so the connection is made here and not
    // in the constructor.
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
}

void TOnlineListView::LayOut(const std::vector<QWidget*>& topExtras, const std::vector<QPushButton*>& buttons, bool margins) {
    auto* top = new QHBoxLayout;
    top->addWidget(Title, 1);
    for (QWidget* w : topExtras) top->addWidget(w);
    auto* filter = new QHBoxLayout;
    if (look.countryLabelName) {
        filter->addWidget(countryLabel);
        filter->addWidget(CountryFilterComboBox, 1);
    } else {   // a list without countries
        countryLabel->hide();
        CountryFilterComboBox->hide();
    }
    filter->addWidget(SearchBox, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) row->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressLabel, 1);
    bottom->addWidget(progressBar);
    auto* layout = new QVBoxLayout(this);
    if (!margins) layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(List, 1);
    layout->addLayout(filter);
    layout->addLayout(row);
    layout->addLayout(bottom);
}

void TOnlineListView::ChainTabOrder(const std::vector<QWidget*>& order) {
    // Each widget is chained to the one before it; a list of fewer than two widgets changes
    // nothing.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

std::vector<int> TOnlineListView::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : List->selectionModel()->selectedRows()) rows.push_back(i.row());
    // Sorted ascending, so callers walk the rows in list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

ListFilter TOnlineListView::CurrentFilter() const {
    return ListFilter::From(CountryFilterComboBox->currentText().toStdString(), SearchBox->text().toStdString());
}

void TOnlineListView::SetTitle(const QString& head, const QString& countGap) {
    const int selected = int(SelectedRows().size());
    const int rows = List->model()->rowCount();
    // With head "Users", gap ":" and 120 rows, the title is "Users:120 "; with 3 rows selected it
    // is "Users 3 of 120 selected ".
    Title->setText(selected > 0 ? head + QStringLiteral(" %1 of %2 selected ").arg(selected).arg(rows)
                                : head + countGap + QStringLiteral("%1 ").arg(rows));
}

void TOnlineListView::FillCountries(const std::vector<std::string>& countries, const QString& buildingText) {
    ProgressLabel->setText(buildingText);
    const QString trimmed = CountryFilterComboBox->currentText().trimmed();
    // The current text is trimmed and given its single trailing blank again, so a chosen "X " is
    // found after the rebuild. An empty text falls back to "All ".
    const QString remembered = trimmed.isEmpty() ? kAllCountries : trimmed + QLatin1Char(' ');
    // The blocker keeps clear() and setCurrentIndex from emitting currentIndexChanged, which would
    // run Refresh while the box is only half filled.
    const QSignalBlocker block(CountryFilterComboBox);
    CountryFilterComboBox->clear();
    CountryFilterComboBox->addItem(kAllCountries);
    // The country bytes are read as Latin-1.
    for (const std::string& c : countries) CountryFilterComboBox->addItem(QString::fromLatin1(c) + QLatin1Char(' '));
    const int at = CountryFilterComboBox->findText(remembered, Qt::MatchExactly);
    // When the country is gone, findText gives -1 and "All " (index 0) is chosen.
    CountryFilterComboBox->setCurrentIndex(at > 0 ? at : 0);
    ProgressLabel->clear();
}

void TOnlineListView::ShowProgressText(const QString& text) {
    ProgressLabel->setText(text);
    ProgressLabel->repaint();
}

void TOnlineListView::ShowFailure(const std::string& error) {
    ProgressLabel->setText(QString::fromStdString(error));
    progressBar->hide();
    ReportError(QString::fromStdString(error));
}

void TOnlineListView::DeleteRows(const QString& text, const std::function<int()>& remove, const std::string& error) {
    // The top visible row is taken before the rows are emptied, so Refresh can scroll back to it.
    // On an empty table it is -1, which means no scrolling.
    const int top = List->rowAt(0);
    ShowProgressText(text);
    List->clearSelection();
    // Without this step the model would still read rows from the list that `remove` replaces.
    ShowNoRows();
    ProgressLabel->clear();
    const int removed = remove();
    // A negative count shows `error`. Zero removed skips the rebuild of the country list, but
    // every case refreshes.
    if (removed < 0) {
        ShowFailure(error);
    } else if (removed > 0) {
        ProgressLabel->clear();
        BuildCountryList();
    }
    Refresh(top);
}

QString TOnlineListView::ChooseListFile(const QString& filters, QString* selectedFilter) {
    const QString folder =
        StartFolder(QString::fromStdString(common.listFolder), QString::fromStdString(common.programDirectory));
    const QString name = QFileDialog::getOpenFileName(this, QString(), folder, filters, selectedFilter);
    // A cancelled dialog returns an empty name and leaves the remembered folder unchanged.
    if (name.trimmed().isEmpty()) return {};
    common.listFolder = QFileInfo(name).absolutePath().toStdString();
    return name;
}

QMenu* TOnlineListView::NewPopupMenu(const char* name) {
    // deleteLater is used because the old menu may still be handling events. The QPointer turns
    // null once it is gone.
    if (popup) popup->deleteLater();
    popup = new QMenu(this);
    popup->setObjectName(QString::fromLatin1(name));
    return popup;
}

void TOnlineListView::SetDownloadButtons(std::vector<QPushButton*> buttons) {
    downloadButtons = std::move(buttons);
    LockOutDownloads();
}

void TOnlineListView::LockOutDownloads() {
    for (QPushButton* b : downloadButtons) b->setEnabled(false);
    lockOut = lockOutTicks;
}

bool TOnlineListView::StartListDownload(const std::string& url, const std::string& directory, const QString& copyName) {
    // This check comes before the lock-out, so a refused start does not switch the buttons off.
    if (download->Running()) return false;
    LockOutDownloads();
    const std::string fetched = NormaliseListUrl(url);
    if (!fetched.empty()) ProgressLabel->setText(QStringLiteral("Downloading .. %1 ").arg(QString::fromStdString(fetched)));
    // Each download gets the next id: 1, 2, and so on.
    return download->Start(++downloadCounter, QString::fromStdString(url), QString::fromStdString(directory), copyName);
}

void TOnlineListView::DownloadFinished(const ListDownload& result) {
    // Tick does not count while a download runs, so the lock-out starts over from the end of the
    // download.
    lockOut = lockOutTicks;
    ProgressLabel->clear();
    progressBar->hide();
    // An empty or too short URL fetched nothing, so the buttons come back at once and no box is
    // shown.
    if (result.code == kListDownloadEmptyUrl || result.code == kListDownloadShortUrl) {
        for (QPushButton* b : downloadButtons) b->setEnabled(true);
        return;
    }
    // Notices are shown even when the download failed.
    for (const std::string& notice : DownloadNotices(result)) ReportError(QString::fromStdString(notice));
    if (result.code != kListDownloadOk) {
        ReportError(QString::fromStdString(result.message));
        return;
    }
    AcceptDownload(result);
    // The lock-out starts again after AcceptDownload, so the full wait follows the parsing and
    // storing as well.
    lockOut = lockOutTicks;
}

void TOnlineListView::KeepDownloadCopy(const ListDownload& result) {
    // The copy of the download is kept only once its text was accepted.
    ListDownload accepted = result;
    if (SaveDownloadCopy(accepted) != kListDownloadOk) {
        ProgressLabel->setText(QString::fromStdString(accepted.message));
        ReportError(QString::fromStdString(accepted.message));
    }
}

void TOnlineListView::Tick() {
    // The lock-out counts down only while no download runs.
    if (!download->Running()) {
        if (lockOut < 0)
            for (QPushButton* b : downloadButtons) b->setEnabled(true);
        else --lockOut;
    }
    // With searchTicks 3, an edit sets 0, the ticks count 1, 2, 3, and Refresh runs on the third
    // tick; the count then goes idle at -1.
    if (searchDelay >= 0 && ++searchDelay >= look.searchTicks) {
        searchDelay = -1;
        Refresh();
    }
}

bool TOnlineListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == SearchBox && (enter || key->key() == Qt::Key_Escape)) {
            if (enter) {
                // Enter searches at once and cancels the delayed search, so the list is not built
                // twice.
                searchDelay = -1;
                Refresh();
                if (List->isVisible() && !SelectedRows().empty()) List->setFocus();
            }
            // Escape is consumed here as well, so it never reaches TEditorPage.
            return true;
        }
        if (watched == List && key->key() == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
    }
    return TEditorPage::eventFilter(watched, event);
}
