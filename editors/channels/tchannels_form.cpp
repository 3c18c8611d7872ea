/*
 * Shows the channel list and a field panel that edits every selected channel at once. The panel
 * never reads rows itself. A callback maps the list's selected rows to channel record bytes, and
 * the list's refresh, selection and rename signals make the panel redraw. The panel's commits go
 * back to the list through NoteFieldEdit. The Import and Export buttons open file dialogs,
 * remember the folder, run the CSV import or export over the whole codeplug, and report the result
 * in a message box when a user interface is attached.
 */
#include "tchannels_form.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSplitter>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/user_interface.h"
#include "codeplug/io/import_notes.h"
#include "codeplug/channels/channel_csv.h"
#include "editors/channels/channel_field_panel.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_file_folders.h"
#include "editors/common/ui_record_list_view.h"
#include "editors/common/ui_panel_scroll_area.h"

TChannelsForm::TChannelsForm(CCommon& c, QWidget* parent) : TListEditorPage(c, parent) {
    setObjectName("TChannelsForm");
    auto options = TRecordListView::Options::For("Channels", 3000, "channel", "channels");
    options.columns = {"Chan", true, false};   // " %5d" numbers marked by the search, no default names
    options.searchHint = "Filter channel list";
    options.tenPlaceButtons = true;
    auto* listView = new TRecordListView(common, ChannelListKind(), options, this);

    auto* importBtn = MakeBitBtn(this, "ImportBitBtn", "Import");
    auto* exportBtn = MakeBitBtn(this, "ExportBitBtn", "Export");
    listView->AddButton(importBtn);
    listView->AddButton(exportBtn);
    connect(importBtn, &QPushButton::clicked, this, &TChannelsForm::ChooseImportFile);
    connect(exportBtn, &QPushButton::clicked, this, &TChannelsForm::ChooseExportFile);

    // The panel pulls its records from this source each time it needs them. It returns nothing
    // while the list is absent or unusable, so the panel clears itself. Selected rows at or past
    // channelCount are dropped, so a stale selection cannot reach past the used channels.
    panel = new TChannelFieldPanel(common, TChannelFieldPanel::Variant::Channels, [this] {
        std::vector<uint8_t*> recs;
        c_codeplug& s = common.Current();
        if (!list || !list->Usable()) return recs;
        for (int row : SelectedRows())
            if (row < s.views.channelCount) recs.push_back(s.views.channels[row].b);
        return recs;
    }, this);
    // Any refresh, selection change or rename in the list redraws the panel, and each committed
    // panel field is passed back to the list as an edit note.
    connect(listView, &TRecordListView::Refreshed, panel, &TChannelFieldPanel::Refresh);
    connect(listView, &TRecordListView::SelectionChanged, panel, &TChannelFieldPanel::ShowSelection);
    connect(listView, &TRecordListView::NameEdited, panel, &TChannelFieldPanel::ShowSelection);
    connect(panel, &TChannelFieldPanel::Committed, listView, &TRecordListView::NoteFieldEdit);

    auto* scroll = new TPanelScrollArea(panel, this);
    Arrange(listView, scroll);
    // Dragging the splitter widens the list only as far as the panel still fits.
    if (auto* splitter = qobject_cast<QSplitter*>(scroll->parentWidget()))
        splitter->setCollapsible(splitter->indexOf(scroll), false);
    Refresh(true);
}

// The panel goes while this form is whole: a box losing its focus as the
// window closes then finds no half-destroyed form behind the panel.
TChannelsForm::~TChannelsForm() { delete panel; }

// Frequencies are the only text drawn with the decimal sign, so the panel redraws them.
void TChannelsForm::DecimalSignChanged() { panel->RedrawFrequencies(); }

// These forward to the list view, which must already exist when they are called.
std::vector<int> TChannelsForm::SelectedRows() const { return list->SelectedRows(); }
void TChannelsForm::SelectRows(const std::vector<int>& rows) { list->SelectRows(rows); }
void TChannelsForm::CopySelection() { list->CopySelection(); }
void TChannelsForm::PasteRecords() { list->PasteRecords(); }
QMenu* TChannelsForm::ShowPopupMenu(const QPoint& globalPos) { return list->ShowPopupMenu(globalPos); }

void TChannelsForm::ImportFrom(const QString& fileName) {
    ImportNoteList notes;
    ImportTally tally;
    // A count below 1 means no channel was taken. The tally records why channels were left out,
    // and the notes list each name the import changed.
    const int n = ImportChannels(common, fileName.toStdString(), &notes, &tally);
    // An undo step is noted only when at least one channel went in, and it is named after the file
    // name without its folder.
    if (n >= 1) list->NoteChange("import of " + QFileInfo(fileName).fileName().toStdString(), {});
    if (common.ui) {
        // How many of the file's channels went in, why the others did not,
        // then the names the import changed, one note a line.
        const std::string left = tally.TookAll() ? std::string() : "\n\n" + tally.ReasonText();
        std::string changed;
        // The first changed-name line gets a blank line before it, and each later line starts on a
        // new line.
        for (const std::string& line : notes.Lines()) changed += (changed.empty() ? "\n\n" : "\n") + line;
        // The Warning icon appears as soon as a channel was refused or a name had to change, even
        // when most of the file went in.
        const bool clean = tally.TookAll() && notes.count == 0;
        if (n >= 1)
            common.ui->ShowMessage(tally.Headline("Imported", "channel", "channels") + " from .. \n\n" +
                                       fileName.toStdString() + left + changed,
                                   clean ? MsgIcon::Information : MsgIcon::Warning);
        else common.ui->ShowMessage("Failed to import channels from .. \n\n" + fileName.toStdString() + left, MsgIcon::Error);
    }
    // The list is refreshed after a failed import too, so it always shows the codeplug as it is
    // now.
    Refresh(true, 0);
}

void TChannelsForm::ExportTo(const QString& fileName) {
    const int n = ExportChannels(common, fileName.toStdString());
    // Without a user interface the export runs silently and only its count is used.
    if (!common.ui) return;
    if (n >= 1) common.ui->ShowMessage("Exported " + Counted(n, "channel") + " too .. \n\n" + fileName.toStdString(),
                                       MsgIcon::Information);
    else common.ui->ShowMessage("Failed to export channels too .. \n\n" + fileName.toStdString(), MsgIcon::Error);
}

QString TChannelsForm::CsvFolder() const {
    // Import and export share this folder, so a file exported here is offered first on the next
    // import.
    return StartFolder(QString::fromStdString(common.csvFolder), QString::fromStdString(common.programDirectory));
}

void TChannelsForm::RememberCsvFolder(const QString& fileName) {
    common.csvFolder = QFileInfo(fileName).absolutePath().toStdString();
}

void TChannelsForm::ChooseImportFile() {
    const QString name = QFileDialog::getOpenFileName(this, "Import", CsvFolder(), "*.csv (*.csv);;*.* (*)");
    if (name.isEmpty()) return;
    // The folder is remembered before the import runs, so it is kept even when the import fails.
    RememberCsvFolder(name);
    ImportFrom(name);
}

void TChannelsForm::ChooseExportFile() {
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, "Export", CsvFolder(), "*.csv (*.csv);;*.* (*)", &filter);
    if (name.isEmpty()) return;
    RememberCsvFolder(name);
    // A name gets ".csv" only when the CSV filter was chosen, and the suffix check ignores case:
    // "list" becomes "list.csv", while "LIST.CSV" and, under "*.*", "list" stay unchanged.
    if (filter.startsWith("*.csv") && !name.toLower().endsWith(".csv")) name += ".csv";
    ExportTo(name);
}
