/*
 * Builds the contacts page: a record list view over the current slot's contacts, with pop-up
 * commands for call type, rx tone and order, Import and Export buttons, and an empty panel on the
 * right. The view's Refreshed and SelectionChanged signals drive the button states and refit the
 * Name and Type columns. The batch commands write fields straight into the slot's contact records,
 * then record an undo step through the list and redraw the model. The file dialogs only pick a
 * name and remember its folder; ImportFrom and ExportTo do the work and report the result.
 */
#include "tdigital_contacts_form.h"
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/user_interface.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_column_fit.h"
#include "editors/common/ui_file_folders.h"
#include "editors/common/ui_record_list_view.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/contacts/contact_files.h"
#include "editors/contacts/ui_contact_list_model.h"
#include "editors/contacts/ui_dmr_id_delegate.h"

namespace {
// The list view's capacity; the number column is fitted to its five digits.
constexpr int kLargestContactList = 10000;
// Indexed by call type 1 to 3 to name undo steps; index 0 is not reached because
// SetCallTypeOfSelected refuses type 0.
const char* const kCallTypeNames[] = {"", "group call", "private call", "all call"};
} // namespace

TDigitalContactsForm::TDigitalContactsForm(CCommon& c, QWidget* parent) : TListEditorPage(c, parent) {
    setObjectName("TDigitalContactsForm");
    auto o = TRecordListView::Options::For("Contacts", kLargestContactList, "contact", "contacts");
    o.searchHint = "Search contacts";
    o.tenPlaceButtons = true;
    o.searchRowsAbove = 3;
    o.nameRules.backspace = true;
    // The view creates the model, but the model is also kept here so the batch commands can redraw
    // it after writing fields.
    o.makeModel = [this](QObject* p) { return model = new TContactListModel(common, p); };
    o.titleText = [](const TRecordListView::Options::TitleState& t) {
        // Without a codeplug, the title shows only the capacity.
        if (!t.usable) return QString("Contacts .. up to %1 ").arg(t.capacity);
        // The title after a selection change has one blank less, as it always had.
        QString s = QString(t.selectionChange ? "Contacts  used %1 of %2 " : "Contacts   used %1 of %2 ")
                        .arg(t.rows)
                        .arg(t.capacity);
        if (t.selected > 0) s += QString(" %1 selected ").arg(t.selected);
        return s;
    };
    o.extraMenuItems = [this](QMenu* menu, bool usable, int selected) {
        // Every batch item needs both a codeplug and at least one selected row; without them the
        // items are added disabled rather than left out.
        const bool enabled = usable && selected > 0;
        auto add = [&](const QString& text, auto slot) { menu->addAction(text, this, slot)->setEnabled(enabled); };
        menu->addSeparator();
        add("Set Selected to Group Call", [this] { SetCallTypeOfSelected(1); });
        add("Set Selected to Private Call", [this] { SetCallTypeOfSelected(2); });
        add("Set Selected to All Call", [this] { SetCallTypeOfSelected(3); });
        menu->addSeparator();
        add("Set Selected to No Rx Tone", [this] { SetRxToneOfSelected(false); });
        add("Set Selected to Rx Tone", [this] { SetRxToneOfSelected(true); });
        menu->addSeparator();
        add("Move Selected Up", [this] { list->MoveSelection(1); });
        add("Move Selected Down", [this] { list->MoveSelection(-1); });
        menu->addSeparator();
    };
    auto* view = new TRecordListView(common, ContactListKind(), o, this);
    QTableView* table = view->ListView();
    // The DMR ID column gets its own delegate, parented to the table.
    table->setItemDelegateForColumn(TContactListModel::ColumnDmrId, new TDmrIdDelegate(table));
    // A minimum section size of 1 lets the fit helpers make columns narrower than the header's
    // default minimum.
    table->horizontalHeader()->setMinimumSectionSize(1);
    // Every column in view beside the user database: as wide as the texts
    // its cells show at most, Rx Tone taking what is left. Name and Type
    // follow the contacts shown.
    FitListColumn(table, TContactListModel::ColumnNumber, QStringLiteral("10000"));
    // 16777215 is the largest 24-bit value, the widest ID that the 24-bit dmr id field can hold.
    FitListColumn(table, TContactListModel::ColumnDmrId, QStringLiteral("16777215"));
    FitListColumn(table, TContactListModel::ColumnRxTone, QStringLiteral("Yes"));
    const auto fitTexts = [table] {
        // A name holds at most 16 characters: no cap is needed.
        FitColumnToContents(table, TContactListModel::ColumnName, 0, QStringLiteral("Local Repeater 1"));
        FitColumnToContents(table, TContactListModel::ColumnType, 0, QStringLiteral("Private call"));
    };
    fitTexts();
    // The minimum width is taken after the first fit, so it includes the fitted columns.
    table->setMinimumWidth(ListTableWidth(table));
    connect(view, &TRecordListView::Refreshed, table, fitTexts);

    importBtn = MakeBitBtn(this, "ImportButton", "Import");
    exportBtn = MakeBitBtn(this, "ExportButton", "Export");
    view->AddButton(importBtn);
    view->AddButton(exportBtn);
    connect(importBtn, &QPushButton::clicked, this, &TDigitalContactsForm::ChooseImportFile);
    connect(exportBtn, &QPushButton::clicked, this, &TDigitalContactsForm::ChooseExportFile);
    // A refresh passes false and a selection change passes true; UpdateFileButtons applies a
    // different rule for each.
    connect(view, &TRecordListView::Refreshed, this, [this] { UpdateFileButtons(false); });
    connect(view, &TRecordListView::SelectionChanged, this, [this] { UpdateFileButtons(true); });

    databasePanel = new QWidget(this);
    databasePanel->setObjectName("UserDatabasePanel");
    // The layout is parented to the panel and needs no variable; the database view is later built
    // into it.
    new QVBoxLayout(databasePanel);

    Arrange(view, databasePanel);
    // Loads the current slot once while the page is built.
    ReloadFromSlot();
}

void TDigitalContactsForm::ReloadFromSlot() {
    // The selection is dropped first, since row numbers taken from another slot would point at
    // other contacts.
    list->ForgetSelection();
    list->Refresh(true);
    // The user database beside the list works without a codeplug.
    list->setEnabled(list->Usable());
}

// Unlike ReloadFromSlot, showing the page keeps the selection and only refreshes.
void TDigitalContactsForm::ShowPage() { list->Refresh(true); }

void TDigitalContactsForm::UpdateFileButtons(bool selectionChanged) {
    // A refresh offers Import whenever there is a codeplug; once the user
    // changes the selection, Import and Export both wait for a selected row.
    const bool selected = !selectionChanged || !list->SelectedRows().empty();
    // Example: after a refresh with 5 contacts and nothing selected, both buttons are enabled;
    // once the user clears a selection, both are disabled until a row is selected again.
    importBtn->setEnabled(list->Usable() && selected);
    exportBtn->setEnabled(list->Usable() && list->RowCount() > 0 && selected);
}

void TDigitalContactsForm::SetCallTypeOfSelected(int type) {
    const auto rows = list->SelectedRows();
    // Types below 1 or above 3 are refused, which keeps kCallTypeNames in range.
    if (!list->Usable() || rows.empty() || type < 1 || type > 3) return;
    c_codeplug& s = common.Current();
    // Each selected row is written directly into that contact's record; only the call type bits
    // change.
    for (int row : rows) SetField(s.views.contacts[row].b, ContactCallTypeField(), type);
    // The step's name counts the rows: two rows set to type 2 give "set 2 contacts to private
    // call".
    list->NoteChange("set " + std::to_string(rows.size()) + (rows.size() == 1 ? " contact to " : " contacts to ") +
                         kCallTypeNames[type],
                     rows);
    // The fields were written without going through the model, so every row is redrawn.
    model->RedrawAll();
}

void TDigitalContactsForm::SetRxToneOfSelected(bool on) {
    const auto rows = list->SelectedRows();
    if (!list->Usable() || rows.empty()) return;
    c_codeplug& s = common.Current();
    // Writes 1 or 0 into the single rx tone bit of each selected contact.
    for (int row : rows) SetField(s.views.contacts[row].b, ContactRxToneField(), on ? 1 : 0);
    list->NoteChange(std::string(on ? "rx tone on for " : "rx tone off for ") + std::to_string(rows.size()) +
                         (rows.size() == 1 ? " contact" : " contacts"),
                     rows);
    model->RedrawAll();
}

void TDigitalContactsForm::ImportFrom(const QString& fileName) {
    ContactImportNotes notes;
    const int n = ImportContacts(common, fileName.toStdString(), &notes);
    // The list is refreshed before the check on common.ui, so without an interface the merge still
    // shows and only the message is skipped.
    list->Refresh(true);
    if (!common.ui) return;
    // What was left out follows the result: why, then each refused line.
    const ImportTally tally = notes.Tally(std::max(n, 0));
    // The reason is added only when something was left out, and each refused line from the notes
    // follows on its own line.
    std::string left = tally.TookAll() ? std::string() : "\n\n" + tally.ReasonText();
    for (const std::string& line : notes.Lines()) left += "\n" + line;
    // A result of zero is reported as a failure, the same as a negative error code.
    if (n < 1)
        common.ui->ShowMessage("Failed to import contacts from .. \n\n" + fileName.toStdString() + left, MsgIcon::Error);
    else
        common.ui->ShowMessage(tally.Headline("Imported", "contact", "contacts") + " from .. \n\n" +
                                   fileName.toStdString() + left,
                               notes.Empty() ? MsgIcon::Information : MsgIcon::Warning);
}

void TDigitalContactsForm::ExportTo(const QString& fileName) {
    const int n = ExportContacts(common, fileName.toStdString());
    if (!common.ui) return;
    // An export that writes no contacts is reported as a failure, like the negative error codes.
    if (n < 1) common.ui->ShowMessage("Failed to export contacts too .. \n\n" + fileName.toStdString(), MsgIcon::Error);
    else common.ui->ShowMessage("Exported " + Counted(n, "contact") + " too .. \n\n" + fileName.toStdString(),
                                MsgIcon::Information);
}

namespace {
// Qt filter strings: each entry is a label followed by its pattern in parentheses, and entries are
// separated by ";;".
const char* const kFileFilters = "*.txt (*.txt);;*.csv (*.csv);;*.* (*)";
const char* const kCsvFilter = "*.csv (*.csv)";
} // namespace

// Contact files start where the last CSV file was chosen, as channel files do.
QString TDigitalContactsForm::FileFolder() const {
    return StartFolder(QString::fromStdString(common.csvFolder), QString::fromStdString(common.programDirectory));
}

void TDigitalContactsForm::ChooseImportFile() {
    // The dialog opens with the CSV filter selected and writes back the filter the user picked.
    QString filter = kCsvFilter;
    const QString name = QFileDialog::getOpenFileName(this, "Import", FileFolder(), kFileFilters, &filter);
    if (name.isEmpty()) return;
    // The folder is remembered before the import runs, so it is kept even if the import fails.
    common.csvFolder = QFileInfo(name).absolutePath().toStdString();
    ImportFrom(name);
}

void TDigitalContactsForm::ChooseExportFile() {
    QString filter = kCsvFilter;
    QString name = QFileDialog::getSaveFileName(this, "Export", FileFolder(), kFileFilters, &filter);
    if (name.isEmpty()) return;
    // The folder is stored before the extension is fixed, which does not change the folder.
    common.csvFolder = QFileInfo(name).absolutePath().toStdString();
    // The chosen type's extension is added unless the name already ends in it.
    for (const QString& ext : {QString(".txt"), QString(".csv")})
        if (filter.startsWith("*" + ext) && !name.toLower().endsWith(ext)) name += ext;
    // By here, a name "list" saved under the CSV filter has become "list.csv", while "list.CSV" is
    // kept as it is; under the *.* filter the name passes unchanged, and ExportContacts picks the
    // format from its extension.
    ExportTo(name);
}
