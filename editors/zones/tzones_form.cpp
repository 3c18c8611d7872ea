/*
 * Builds the zones editor page: a record list of zones and two member pickers, one per bank, each
 * reading and writing its bank of the zone at the single selected row. The bank B picker and the
 * copy button sit in one panel that is hidden unless the codeplug has two zone banks. List
 * refreshes and selection changes both go to ShowMembers, which enables and refreshes the pickers.
 */
#include "tzones_form.h"
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/zones/zone_list.h"
#include "editors/common/ui_member_picker.h"
#include "editors/common/ui_bit_button.h"
#include "editors/common/ui_record_list_view.h"

TZonesForm::TZonesForm(CCommon& c, QWidget* parent) : TListEditorPage(c, parent) {
    setObjectName("TZonesForm");
    auto* listView =
        new TRecordListView(common, ZoneListKind(), TRecordListView::Options::For("Zones", 250, "zone", "zones"), this);

    // bank is captured by value in each lambda, so picker 0 always addresses bank A and picker 1
    // bank B.
    for (int bank = 0; bank < 2; ++bank) {
        TMemberPicker::Options pickerOptions;
        pickerOptions.suffix = QString::number(bank + 1);
        pickerOptions.availableCaption = "Available Channels ";
        pickerOptions.unknownModePrefix = "???";
        pickerOptions.dragAndDrop = bank == 0;   // bank A only
        pickerOptions.memberSingular = bank == 0 ? "bank A member" : "bank B member";
        pickerOptions.memberPlural = bank == 0 ? "bank A members" : "bank B members";
        TMemberPicker::Source source;
        source.active = [this] { return SingleSelectedRow() >= 0; };
        source.read = [this, bank] { return ReadZoneBank(common.Current(), SingleSelectedRow(), bank); };
        source.write = [this, bank](const std::vector<uint16_t>& memberSlots) {
            WriteZoneBank(common.Current(), SingleSelectedRow(), bank, memberSlots);
        };
        // Falls back to 64 slots when ZoneBankCapacity gives zero or less.
        source.capacity = [this] {
            const int n = ZoneBankCapacity(common.Current());
            return n > 0 ? n : 64;
        };
        source.note = [listView](const std::string& what) { listView->NoteChange(what, listView->SelectedRows()); };
        banks[bank] = new TMemberPicker(common, pickerOptions, source, this);
    }
    copyBankBtn = MakeBitBtn(this, "CopyBankAtoBankBBitBtn", "Copy bank A to bank B ", "Copy top bank to bottom bank");
    connect(copyBankBtn, &QPushButton::clicked, this, &TZonesForm::CopyBankAToBankB);

    connect(listView, &TRecordListView::Refreshed, this, &TZonesForm::ShowMembers);
    connect(listView, &TRecordListView::SelectionChanged, this, &TZonesForm::ShowMembers);

    bankBPanel = new QWidget(this);
    auto* bl = new QVBoxLayout(bankBPanel);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(banks[1], 1);
    bl->addWidget(copyBankBtn, 0, Qt::AlignLeft);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->setObjectName("BankSplitter");
    right->addWidget(banks[0]);
    right->addWidget(bankBPanel);
    Arrange(listView, right);
    Refresh(true);
}

void TZonesForm::ShowMembers() {
    // The pickers and button are enabled for any selection; the pickers' own active check still
    // needs a single row.
    const bool anySelected = list->Usable() && !list->SelectedRows().empty();
    const bool hasBankB = ZoneBankCount(common.Current()) == 2;
    bankBPanel->setVisible(hasBankB);
    for (auto* b : banks) {
        b->setEnabled(anySelected);
        b->Refresh();
    }
    copyBankBtn->setEnabled(anySelected && hasBankB);
}

void TZonesForm::CopyBankAToBankB() {
    const int zone = SingleSelectedRow();
    // Needs exactly one selected zone and two banks; otherwise nothing changes.
    if (zone < 0 || ZoneBankCount(common.Current()) < 2) return;
    c_codeplug& s = common.Current();
    // The whole slot list of bank A is read and written to bank B. The change is noted on this
    // zone only, and only bank B is refreshed because bank A is unchanged.
    WriteZoneBank(s, zone, 1, ReadZoneBank(s, zone, 0));
    list->NoteChange("copy bank A to bank B", {zone});
    banks[1]->Refresh();
}
