/*
 * Shows the repeater database (the list passed in, or the program-wide one when none is) in a
 * filtered table and turns chosen repeaters into channels of the current codeplug slot. The
 * constructor wires the buttons, double-click, Enter and header resizes to handlers. Refresh is
 * the central redraw: it filters `list.repeaters` by CurrentFilter(), hands the matching entries
 * to the model, fits columns and updates the title and button states. View rows reach database
 * entries only through model->EntryIndex, so each action on the selection first converts rows to
 * entry indexes or pointers and skips rows that map below zero. Start-up load, import and download
 * each copy the decimal sign from `common` into the list before parsing, then rebuild the country
 * list and refresh.
 */
#include "online/ui/trepeaters_form.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include "codeplug/codeplug.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_column_fit.h"
#include "online/list_filter.h"
#include "online/list_locations.h"
#include "online/area_channels.h"
#include "online/list_to_codeplug.h"
#include "online/program_lists.h"
#include "codeplug/user_interface.h"
#include "online/ui/tarea_channels_dialog.h"
#include "online/ui/ui_list_download.h"
#include "online/ui/ui_repeater_list_model.h"
#include "online/ui/ui_timed_message.h"

namespace {
// Objects, timing (25 ms ticks, the search 21 ticks after the last change) and hints.
const OnlineListLook kRepeaterLook{
    "ListView", "TitleLabel", "Label1", "SearchBox1", QStringLiteral("Search the list for this text"),
    25, (25 + 500) / 25, 0, QStringLiteral("Download the DMR repeater database (using HTTPS) "),
    QStringLiteral("Download the DMR repeater database (using HTTP) "),
    QStringLiteral("Import the database from a downloaded .csv file"), "DeleteBitBtn"};
const QString kRepeaterTitle = QStringLiteral("DMR amateur repeater list ");

// Reads the live keyboard state rather than an event's modifiers, so it also works inside click
// handlers; holding Ctrl turns on the debug flag of the import and download parsers.
bool CtrlHeld() { return QApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
} // namespace

// The base's progress object and `list` must name the same object, so both expressions pick the
// passed list or, when it is null, ProgramRepeaterList(); the base is built before `list` is
// bound, so it cannot read the member.
TRepeatersForm::TRepeatersForm(CCommon& common, QWidget* parent, CRepeaterList* repeaterList)
    : TOnlineListView(common, parent, (repeaterList ? *repeaterList : ProgramRepeaterList()).progress, kRepeaterLook),
      list(repeaterList ? *repeaterList : ProgramRepeaterList()) {
    setObjectName(QStringLiteral("TRepeatersForm"));
    setWindowTitle(QStringLiteral("Digital Repeaters"));
    Title->setText(kRepeaterTitle);
    // The model is parented to the form, so Qt deletes it along with the form.
    model = new TRepeaterListModel(this);
    SetModel(model);
    List->horizontalHeader()->setStretchLastSection(true);

    AddSelectedToChannelsButton = MakeBitBtn(this, "AddSelectedToChannelsButton", QStringLiteral("Add Selected To Channels"),
                                             QStringLiteral("Add the selected entries to your channel list "));
    ChannelsForAreaButton = MakeBitBtn(this, "ChannelsForAreaButton", QStringLiteral("Channels for this area..."),
                                       QStringLiteral("Make channels, zones and scan lists of the selected repeaters, "
                                                      "or of all shown when none is selected "));
    LayOut({}, {httpsDownloadButton, httpDownloadButton, ImportDatabaseButton, DeleteButton,
                AddSelectedToChannelsButton, ChannelsForAreaButton},
           true);
    // Top to bottom as they are laid out: the filter row sits between the list and the buttons.
    ChainTabOrder({List, CountryFilterComboBox, SearchBox, httpsDownloadButton, httpDownloadButton, ImportDatabaseButton,
                   DeleteButton, AddSelectedToChannelsButton, ChannelsForAreaButton});

    // Double-click only asks when a selection exists; the question then adds every selected row,
    // not just the clicked one.
    connect(List, &QTableView::doubleClicked, this, [this] {
        if (!SelectedRows().empty()) OfferToAdd();
    });
    // The model is told whether column 0 is at least 2 pixels wide: dragging it to 0 or 1 pixel
    // turns the number column off, and widening it again turns it back on.
    connect(List->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0) model->SetNumberColumnShown(size >= 2);
    });
    connect(ImportDatabaseButton, &QPushButton::clicked, this, [this] {
        // Ctrl is sampled when the button is clicked, before the file dialog opens, so it must be
        // held at the click.
        const bool debug = CtrlHeld();
        // The second filter, "*.csv", is the one chosen at first.
        QString csv = QStringLiteral("*.csv (*.csv)");
        // The selected filter is passed by pointer, so `csv` sets the filter that is selected when
        // the dialog opens.
        const QString name = ChooseListFile(QStringLiteral("*.txt (*.txt);;*.csv (*.csv);;*.* (*)"), &csv);
        if (!name.isEmpty()) ImportFrom(name, debug);
    });
    connect(AddSelectedToChannelsButton, &QPushButton::clicked, this, [this] { AddRepeatersToChannels(true); });
    connect(ChannelsForAreaButton, &QPushButton::clicked, this, [this] { ChannelsForArea(); });

    SetDownloadButtons({httpsDownloadButton, httpDownloadButton});
    // The first Refresh runs before any load, so the table starts empty until StartUpLoad fills
    // the list.
    Refresh();
}

void TRepeatersForm::ReloadFromSlot() { UpdateTitleAndButtons(); }
void TRepeatersForm::DecimalSignChanged() { Refresh(); }

// The decimal sign is set before loading so the parse uses the user's current setting.
void TRepeatersForm::StartUpLoad() {
    list.decimalSign = common.decimalSign;
    // The country list is rebuilt only when the load returns 0 and yields rows; Refresh runs
    // either way, so a failed or empty load still shows an empty table.
    if (list.LoadRepeaterDatabase() == 0 && !list.repeaters.empty()) BuildCountryList();
    Refresh();
}

void TRepeatersForm::BuildCountryList() {
    FillCountries(RepeaterCountries(list.repeaters), QStringLiteral("Building country list .. "));
}

// The selection is cleared first because the model's rows are replaced, so old row numbers would
// point at other entries. Only topRow of 1 or more scrolls; the default -1 and the 0 passed after
// import or download leave the scroll position alone.
void TRepeatersForm::Refresh(int topRow) {
    List->clearSelection();
    model->Show(&list.repeaters, FilterRepeaters(list.repeaters, CurrentFilter()), common.decimalSign);
    FitColumns();
    if (topRow >= 1) List->scrollTo(model->index(topRow, 0), QAbstractItemView::PositionAtTop);
    UpdateTitleAndButtons();
}

// Each column as wide as the longest text it shows (a very long one, such as
// a map link, is cut and its hint shows it whole), so that city and state
// names are not cut while the numbers' columns leave room.
void TRepeatersForm::FitColumns() {
    // Up to 64 of each column's longest texts are measured, and no column is made wider than 30
    // characters. Column 0 is skipped: its width comes from the user's resizing, which the header
    // handler watches.
    constexpr size_t kCandidates = 64;
    const int cap = CharactersWidth(List, 30);
    for (int column = 1; column < model->columnCount(); ++column)
        FitColumnToTexts(List, column, model->LongestTexts(column, kCandidates), cap);
}

void TRepeatersForm::SelectionChanged() { UpdateTitleAndButtons(); }

void TRepeatersForm::UpdateTitleAndButtons() {
    SetTitle(kRepeaterTitle, QString());
    const bool selected = !SelectedRows().empty();
    AddSelectedToChannelsButton->setEnabled(selected);
    DeleteButton->setEnabled(selected);
    // This button ignores the selection because with none selected the step takes every shown row;
    // it needs at least one row shown and a loaded current slot.
    ChannelsForAreaButton->setEnabled(model->rowCount() > 0 && !common.Current().Empty());
}

// Without a selection every shown row is taken: for 3 shown rows and none selected, rows become
// {0,1,2}. The pointers point into `list.repeaters` and are valid only until that vector changes.
std::vector<const t_repeater_database_file_entry*> TRepeatersForm::AreaRepeaters() const {
    std::vector<int> rows = SelectedRows();
    if (rows.empty())
        for (int r = 0; r < model->rowCount(); ++r) rows.push_back(r);
    std::vector<const t_repeater_database_file_entry*> chosen;
    for (int row : rows)
        if (const int e = model->EntryIndex(row); e >= 0) chosen.push_back(&list.repeaters[size_t(e)]);
    return chosen;
}

void TRepeatersForm::ChannelsForArea() {
    const auto chosen = AreaRepeaters();
    c_codeplug& slot = common.Current();
    // An empty pick returns silently before the slot check, so the error message appears only when
    // there are repeaters to add.
    if (chosen.empty()) return;
    if (slot.Empty()) {
        TimedMessage(this, QStringLiteral("No codeplug to add channels too."), TimedKind::Error, 3);
        return;
    }
    // Without a selection the step takes every repeater shown; when they share
    // no place the dialog and the report must not call them selected.
    std::string area = AreaName(chosen);
    if (SelectedRows().empty() && area == AreaName({})) area = "the repeaters shown";
    TAreaChannelsDialog dialog(slot, area, int(chosen.size()), this);
    // Cancel leaves the slot unchanged.
    if (dialog.exec() != QDialog::Accepted) return;
    const AreaReport report = AddChannelsForArea(slot, chosen, dialog.Options());
    // The signal is emitted only when at least one channel was made; the report is shown either
    // way when `common.ui` is set, with the error icon when it says there was no codeplug.
    if (report.channels) Q_EMIT ChannelsAdded(report.channels);
    if (common.ui) common.ui->ShowMessage(report.Text(), report.noCodeplug ? MsgIcon::Error : MsgIcon::Information);
}

void TRepeatersForm::UnselectAll() {
    List->clearSelection();
    UpdateTitleAndButtons();
}

void TRepeatersForm::OfferToAdd() {
    // Adds with `summary` false, so a message follows only when some repeaters were left out.
    if (TimedQuestion(this, QStringLiteral("Add the repeater to the channels list ? "), true, 3)) AddRepeatersToChannels(false);
}

void TRepeatersForm::AddRepeatersToChannels(bool summary) {
    const std::vector<int> rows = SelectedRows();
    // Nothing happens without a selection or with an empty database.
    if (rows.empty() || list.repeaters.empty()) return;
    std::vector<const t_repeater_database_file_entry*> chosen;
    for (int row : rows)
        if (const int e = model->EntryIndex(row); e >= 0) chosen.push_back(&list.repeaters[size_t(e)]);
    const RepeaterChannelsResult r = ::AddRepeatersToChannels(common.Current(), chosen);
    if (r.noCodeplug) {
        TimedMessage(this, QStringLiteral("No codeplug to add channels too."), TimedKind::Error, 3);
        return;
    }
    // What was left out is always told: how many of how many went in, and why.
    if (summary || !r.tally.TookAll()) {
        QString text = QString::fromStdString(r.tally.Headline("Added", "new channel", "new channels")) +
                       QStringLiteral(" .. 2 slots per repeater");
        if (!r.tally.TookAll()) text += QStringLiteral("\n\n") + QString::fromStdString(r.tally.ReasonText());
        // The no-space notice goes in front of the headline and any reasons.
        if (r.noSpace) text = QStringLiteral("No more channel space available.\n\n") + text;
        // Shown as an error whenever any chosen repeater was left out.
        TimedMessage(this, text, r.tally.TookAll() ? TimedKind::Information : TimedKind::Error, 3);
    }
    // The signal carries the number of channels added and is skipped when none were added.
    if (r.added) Q_EMIT ChannelsAdded(r.added);
}

// Rows are turned into database entry indexes, and rows that map below zero are dropped. The
// lambda captures `entries` by reference, so it must run before this method returns;
// `list.lastError` is handed over for the failure text.
void TRepeatersForm::DeleteSelected() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || list.repeaters.empty()) return;
    std::vector<int> entries;
    for (int row : rows)
        if (const int e = model->EntryIndex(row); e >= 0) entries.push_back(e);
    DeleteRows(QStringLiteral("Deleting selected database entries "), [&] { return list.DeleteRepeaters(entries); },
               list.lastError);
}

// A null list with no rows empties the table without touching the database.
void TRepeatersForm::ShowNoRows() { model->Show(nullptr, {}, common.decimalSign); }

void TRepeatersForm::ReportError(const QString& text) { TimedMessage(this, text, TimedKind::Error, 3); }

// A result of 0 or more counts as success; a negative result with an empty `lastError` shows
// nothing. The result is returned so callers can act on it.
int TRepeatersForm::ImportFrom(const QString& fileName, bool debug) {
    list.decimalSign = common.decimalSign;
    const int result = list.ParseRepeaterFile(fileName.toStdString(), debug);
    if (result >= 0) {
        BuildCountryList();
        Refresh(0);
    } else if (!list.lastError.empty()) {
        ShowFailure(list.lastError);
    }
    return result;
}

// Returns false without starting when a download is already running. Ctrl is stored now because
// the text is parsed later in AcceptDownload, which also accepts Ctrl held at that moment.
bool TRepeatersForm::StartDownload(int button) {
    if (Downloads()->Running()) return false;
    downloadDebug = CtrlHeld();
    const ListServers& servers = ProgramListServers();
    // Button 0 uses the HTTPS address; any other value uses the HTTP one. Both save as
    // "repeater_database.csv" in the list's folder.
    return StartListDownload(button == 0 ? servers.repeatersHttps : servers.repeatersHttp, list.directory,
                             QStringLiteral("repeater_database.csv"));
}

void TRepeatersForm::AcceptDownload(const ListDownload& result) {
    list.decimalSign = common.decimalSign;
    // Here only 0 counts as success, unlike file import, which accepts any result of 0 or more.
    // The downloaded copy is kept only after the text parsed.
    if (list.ParseRepeaterText(result.bytes.data(), result.bytes.size(), downloadDebug || CtrlHeld()) == 0) {
        BuildCountryList();
        Refresh(0);
        KeepDownloadCopy(result);
    } else {
        ShowFailure(list.lastError);
    }
}

// The items mirror the buttons: add and delete need a selection, and the area item copies the area
// button's enabled state, so both follow the same rule. Cancel has no handler and only closes the
// menu.
QMenu* TRepeatersForm::ShowPopupMenu(const QPoint& globalPos) {
    QMenu* menu = NewPopupMenu("PopupMenu1");
    const bool selected = !SelectedRows().empty();
    QAction* add = menu->addAction(QStringLiteral("&Add to channels"), this, [this] { AddRepeatersToChannels(true); });
    add->setObjectName(QStringLiteral("Addtochannels1"));
    add->setEnabled(selected);
    QAction* del = menu->addAction(QStringLiteral("&Delete"), this, [this] { DeleteSelected(); });
    del->setObjectName(QStringLiteral("Delete1"));
    del->setEnabled(selected);
    QAction* area = menu->addAction(QStringLiteral("Channels for this a&rea..."), this, [this] { ChannelsForArea(); });
    area->setObjectName(QStringLiteral("Channelsforthisarea1"));
    area->setEnabled(ChannelsForAreaButton->isEnabled());
    menu->addSeparator();
    QAction* none = menu->addAction(QStringLiteral("&Unselect all"), this, [this] { UnselectAll(); });
    none->setObjectName(QStringLiteral("Unselectall1"));
    none->setEnabled(selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Cancel"))->setObjectName(QStringLiteral("Cancel1"));
    menu->popup(globalPos);
    return menu;
}

// Return or Enter on the list with exactly one row selected asks to add it and consumes the key;
// every other key, and Enter with several rows selected, goes on to the base filter.
bool TRepeatersForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedRows().size() == 1) {
            OfferToAdd();
            return true;
        }
    }
    return TOnlineListView::eventFilter(watched, event);
}
