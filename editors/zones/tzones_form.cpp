#include "tzones_form.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/zone_list.h"
#include "editors/common/ui_member_picker.h"
#include "editors/common/ui_record_list_view.h"

TZonesForm::TZonesForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent) {
    setObjectName("TZonesForm");
    TRecordListView::Options options;
    options.titleWord = "Zones";
    options.largestCapacity = 250;
    options.singular = "zone";
    options.plural = "zones";
    list = new TRecordListView(common, ZoneListKind(), options, this);

    for (int bank = 0; bank < 2; ++bank) {
        TMemberPicker::Options pickerOptions;
        pickerOptions.suffix = QString::number(bank + 1);
        pickerOptions.availableCaption = "Available Channels ";
        pickerOptions.unknownModePrefix = "???";
        pickerOptions.memberSingular = bank == 0 ? "bank A member" : "bank B member";
        pickerOptions.memberPlural = bank == 0 ? "bank A members" : "bank B members";
        TMemberPicker::Source source;
        source.active = [this] { return SelectedZone() >= 0; };
        source.read = [this, bank] { return ReadZoneBank(common.Current(), SelectedZone(), bank); };
        source.write = [this, bank](const std::vector<uint16_t>& slots) {
            WriteZoneBank(common.Current(), SelectedZone(), bank, slots);
        };
        source.capacity = [this] {
            const int n = ZoneBankCapacity(common.Current());
            return n > 0 ? n : 64;
        };
        banks[bank] = new TMemberPicker(common, pickerOptions, source, this);
    }
    copyBankBtn = MakeBitBtn(this, "CopyBankAtoBankBBitBtn", "Copy bank A to bank B ", "Copy top bank to bottom bank");
    connect(copyBankBtn, &QPushButton::clicked, this, &TZonesForm::CopyBankAToBankB);

    connect(list, &TRecordListView::Refreshed, this, &TZonesForm::ShowMembers);
    connect(list, &TRecordListView::SelectionChanged, this, &TZonesForm::ShowMembers);

    bankBPanel = new QWidget(this);
    auto* bl = new QVBoxLayout(bankBPanel);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(banks[1], 1);
    bl->addWidget(copyBankBtn, 0, Qt::AlignLeft);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->setObjectName("BankSplitter");
    right->addWidget(banks[0]);
    right->addWidget(bankBPanel);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(list);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    Refresh(true);
}

void TZonesForm::ReloadFromSlot() {
    list->ForgetSelection();
    Refresh(true);
}

void TZonesForm::ShowPage() { Refresh(true); }

int TZonesForm::SelectedZone() const {
    const auto rows = list->SelectedRows();
    return list->Usable() && rows.size() == 1 ? rows.front() : -1;
}

void TZonesForm::Refresh(bool rebuild, int scrollRow) {
    setEnabled(list->Usable());
    list->Refresh(rebuild, scrollRow);
}

void TZonesForm::ShowMembers() {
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
    const int zone = SelectedZone();
    if (zone < 0 || ZoneBankCount(common.Current()) < 2) return;
    c_codeplug& s = common.Current();
    WriteZoneBank(s, zone, 1, ReadZoneBank(s, zone, 0));
    NoteEdit(s, "copy bank A to bank B");
    banks[1]->Refresh();
}
