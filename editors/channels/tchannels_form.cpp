#include "tchannels_form.h"
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include "codeplug/channel_references.h"
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "editors/channels/channel_csv.h"
#include "editors/channels/ui_channel_field_panel.h"
#include "editors/common/ui_record_list_view.h"

TChannelsForm::TChannelsForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent) {
    setObjectName("TChannelsForm");
    TRecordListView::Options options;
    options.titleWord = "Channels";
    options.largestCapacity = 3000;
    options.singular = "channel";
    options.plural = "channels";
    options.columns.numberHeader = "Chan";
    options.columns.searchMarks = true;
    options.columns.defaultNames = false;
    options.searchHint = "Filter channel list";
    options.tenPlaceButtons = true;
    list = new TRecordListView(common, ChannelListKind(), options, this);

    importBtn = MakeBitBtn(this, "ImportBitBtn", "Import");
    exportBtn = MakeBitBtn(this, "ExportBitBtn", "Export");
    list->AddButton(importBtn);
    list->AddButton(exportBtn);
    connect(importBtn, &QPushButton::clicked, this, &TChannelsForm::ChooseImportFile);
    connect(exportBtn, &QPushButton::clicked, this, &TChannelsForm::ChooseExportFile);

    panel = new TChannelFieldPanel(common, TChannelFieldPanel::Variant::Channels, [this] {
        std::vector<uint8_t*> recs;
        c_codeplug& s = common.Current();
        if (!list->Usable()) return recs;
        for (int row : SelectedRows())
            if (row < s.views.channelCount) recs.push_back(s.views.channels[row].b);
        return recs;
    }, this);
    connect(list, &TRecordListView::Refreshed, panel, &TChannelFieldPanel::Refresh);
    connect(list, &TRecordListView::SelectionChanged, panel, &TChannelFieldPanel::ShowSelection);
    connect(list, &TRecordListView::NameEdited, panel, &TChannelFieldPanel::ShowSelection);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(list);
    splitter->addWidget(scroll);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    Refresh(true);
}

void TChannelsForm::ReloadFromSlot() {
    // Another image: the old selection means nothing in it.
    list->ForgetSelection();
    Refresh(true);
}

void TChannelsForm::ShowPage() { Refresh(true); }

void TChannelsForm::DecimalSignChanged() { panel->RedrawFrequencies(); }

std::vector<int> TChannelsForm::SelectedRows() const { return list->SelectedRows(); }
void TChannelsForm::SelectRows(const std::vector<int>& rows) { list->SelectRows(rows); }
void TChannelsForm::CopySelection() { list->CopySelection(); }
void TChannelsForm::PasteRecords() { list->PasteRecords(); }
QMenu* TChannelsForm::ShowPopupMenu(const QPoint& globalPos) { return list->ShowPopupMenu(globalPos); }

void TChannelsForm::Refresh(bool rebuild, int scrollRow) {
    const bool usable = list->Usable();
    setEnabled(usable);
    importBtn->setEnabled(usable);
    exportBtn->setEnabled(usable);
    list->Refresh(rebuild, scrollRow);
}

void TChannelsForm::ImportFrom(const QString& fileName) {
    const int n = ImportChannels(common, fileName.toStdString());
    if (n >= 1) NoteEdit(common.Current(), "import " + std::to_string(n) + " channels");
    if (common.ui) {
        if (n >= 1) common.ui->ShowMessage(QString::asprintf("Imported %d channels from .. \n\n", n).toStdString() +
                                               fileName.toStdString(), MsgIcon::Information);
        else common.ui->ShowMessage("Failed to import channels from .. \n\n" + fileName.toStdString(), MsgIcon::Error);
    }
    Refresh(true, 0);
}

void TChannelsForm::ExportTo(const QString& fileName) {
    const int n = ExportChannels(common, fileName.toStdString());
    if (!common.ui) return;
    if (n >= 1) common.ui->ShowMessage(QString::asprintf("Exported %d channels too .. \n\n", n).toStdString() +
                                           fileName.toStdString(), MsgIcon::Information);
    else common.ui->ShowMessage("Failed to export channels too .. \n\n" + fileName.toStdString(), MsgIcon::Error);
}

void TChannelsForm::ChooseImportFile() {
    const QString name = QFileDialog::getOpenFileName(this, "Import", QString::fromStdString(common.programDirectory),
                                                      "*.csv (*.csv);;*.* (*)");
    if (!name.isEmpty()) ImportFrom(name);
}

void TChannelsForm::ChooseExportFile() {
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, "Export", QString::fromStdString(common.programDirectory),
                                                "*.csv (*.csv);;*.* (*)", &filter);
    if (name.isEmpty()) return;
    if (filter.startsWith("*.csv") && !name.toLower().endsWith(".csv")) name += ".csv";
    ExportTo(name);
}
