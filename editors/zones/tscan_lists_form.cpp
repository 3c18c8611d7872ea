/*
 * Builds the scan list editor page: a record list of scan lists, a member picker for the channel
 * slots of the one selected list, and a form of combo boxes for the other per-list fields. The
 * picker reads and writes members through lambdas that index the current codeplug's scan list
 * records by the single selected row. A list refresh rebuilds the transmit designated choices from
 * the used channels, then ShowSelection refills the priority boxes from the selected list's
 * members and shows the values the other fields share. Choosing an item calls Write, which sets
 * that field on the selected records and notes the change on the list.
 */
#include "tscan_lists_form.h"
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include "codeplug/channels/channel_list.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/member_list.h"
#include "codeplug/zones/scan_lists.h"
#include "editors/common/combo_items.h"
#include "editors/common/ui_member_picker.h"
#include "editors/common/ui_record_list_view.h"

TScanListsForm::TScanListsForm(CCommon& c, QWidget* parent) : TListEditorPage(c, parent) {
    setObjectName("TScanListsForm");
    auto* listView = new TRecordListView(
        common, ScanListKind(), TRecordListView::Options::For("Scan Lists", 250, "scan list", "scan lists"), this);

    TMemberPicker::Options pickerOptions;
    pickerOptions.availableCaption = "Available Channels";
    pickerOptions.unknownModePrefix = "Unknown ";
    pickerOptions.dragAndDrop = true;
    pickerOptions.memberSingular = "scan list member";
    pickerOptions.memberPlural = "scan list members";
    TMemberPicker::Source source;
    // The picker is active only while SingleSelectedRow gives a row, so read and write below can
    // index scanLists with it directly.
    source.active = [this] { return SingleSelectedRow() >= 0; };
    source.read = [this] { return ReadScanListMembers(common.Current().views.scanLists[SingleSelectedRow()].b); };
    source.write = [this](const std::vector<uint16_t>& memberSlots) {
        WriteScanListMembers(common.Current().views.scanLists[SingleSelectedRow()].b, memberSlots);
    };
    // The member capacity is one fixed constant and does not depend on the codeplug model.
    source.capacity = [] { return kScanListMemberSlots; };
    // A change is noted against every row selected in the list view, not just one.
    source.note = [listView](const std::string& what) { listView->NoteChange(what, listView->SelectedRows()); };
    picker = new TMemberPicker(common, pickerOptions, source, this);

    selectorPanel = new QWidget(this);
    new QFormLayout(selectorPanel);
    // Passing true makes the priority channels writable only with exactly one list selected,
    // because their items come from that one list's members.
    priority1 = AddSelector("PriorityChannel1ComboBox", "Priority Channel 1 ", "priority channel 1", true);
    priority2 = AddSelector("PriorityChannel2ComboBox", "Priority Channel 2 ", "priority channel 2", true);
    txDesignated = AddSelector("TxDesignatedChannelComboBox", "Tx Designated Channel ", "tx designated channel", false);
    holdTime = AddSelector("SignallingHoldTimeComboBox", "Signalling Hold Time ", "signalling hold time", false);
    sampleTime = AddSelector("PrioritySampleTimeComboBox", "Priority Sample Time ", "priority sample time", false);
    // Only the hold and sample time boxes get fixed items, taken from the field's text table; the
    // priority and transmit designated boxes are filled later, per selection or per refresh.
    for (auto [box, field] : {std::pair{holdTime, "signalling hold time"}, std::pair{sampleTime, "priority sample time"}})
        for (const auto& t : ScanListField(field).texts) AddItem(box, QString::fromStdString(t.text), t.value);

    // Channel names may have changed, so the transmit designated items are rebuilt before
    // ShowSelection selects values in them.
    connect(listView, &TRecordListView::Refreshed, this, [this] {
        RebuildTxDesignatedItems();
        ShowSelection();
    });
    connect(listView, &TRecordListView::SelectionChanged, this, &TScanListsForm::ShowSelection);
    // The priority channels are offered from the members.
    connect(picker, &TMemberPicker::MembersChanged, this, &TScanListsForm::ShowSelection);

    auto* right = new QWidget(this);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(picker, 1);
    rl->addWidget(selectorPanel);
    Arrange(listView, right);
    Refresh(true);
}

QComboBox* TScanListsForm::AddSelector(const char* name, const QString& caption, const char* fieldName,
                                       bool singleOnly) {
    auto* box = new QComboBox(selectorPanel);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    static_cast<QFormLayout*>(selectorPanel->layout())->addRow(caption, box);
    const FieldDesc* field = &ScanListField(fieldName);
    // Qt emits activated only when the user picks an item, so the programmatic refills elsewhere
    // do not write to the records.
    connect(box, &QComboBox::activated, this, [this, box, field, singleOnly](int index) {
        if (index >= 0) Write(*field, ItemValue(box, index), singleOnly);
    });
    return box;
}




// Rows at or beyond scanListCount are skipped so every pointer stays inside the scan list table;
// an unusable list gives an empty vector.
std::vector<uint8_t*> TScanListsForm::SelectedRecords() const {
    std::vector<uint8_t*> recs;
    if (!list->Usable()) return recs;
    const auto& v = common.Current().views;
    for (int row : list->SelectedRows())
        if (row < v.scanListCount) recs.push_back(v.scanLists[row].b);
    return recs;
}


// Items are added in a fixed order: "Selected", then each used channel with its 1-based number as
// the value, then "Last Active Channel". With 3 used channels the values are kScanListSelected, 1,
// 2, 3, kScanListNone.
void TScanListsForm::RebuildTxDesignatedItems() {
    const QSignalBlocker block(txDesignated);
    txDesignated->clear();
    if (!list->Usable()) return;
    c_codeplug& s = common.Current();
    AddItem(txDesignated, "Selected", kScanListSelected);
    const int used = UsedCount(ChannelListKind(), s);
    for (int i = 0; i < used; ++i)
        AddItem(txDesignated, QString::fromStdString(ChannelName(s.views.channels[i].b)),
                i + 1);
    AddItem(txDesignated, "Last Active Channel", kScanListNone);
}

void TScanListsForm::ShowSelection() {
    const auto records = SelectedRecords();
    const int single = SingleSelectedRow();
    picker->setEnabled(!records.empty());
    picker->Refresh();
    selectorPanel->setEnabled(!records.empty());

    // The priority channels offer the members of the one selected list.
    for (auto* box : {priority1, priority2}) {
        const QSignalBlocker block(box);
        box->clear();
    }
    // The priority boxes stay empty unless exactly one list is selected.
    if (single >= 0) {
        c_codeplug& s = common.Current();
        const uint8_t* rec = s.views.scanLists[single].b;
        for (auto* box : {priority1, priority2}) {
            const QSignalBlocker block(box);
            AddItem(box, "Selected", kScanListSelected);
            // Member values are 1-based channel numbers, so member 5 names channels[4].
            for (uint16_t m : ::Members(ReadScanListMembers(rec), s.views.channelCount))
                AddItem(box, QString::fromStdString(ChannelName(s.views.channels[m - 1].b, m)),
                        m);
            AddItem(box, "None", kScanListNone);
        }
        SelectValue(priority1, GetField(rec, ScanListField("priority channel 1")));
        SelectValue(priority2, GetField(rec, ScanListField("priority channel 2")));
    }
    // The other selectors show the value all selected lists share, else nothing.
    for (auto [box, name] : {std::pair{txDesignated, "tx designated channel"},
                             std::pair{holdTime, "signalling hold time"},
                             std::pair{sampleTime, "priority sample time"}}) {
        const FieldDesc& f = ScanListField(name);
        // Starts false when nothing is selected, so value stays 0 and is not shown. With hold
        // times 3 and 3 it shows 3; with 3 and 5 same becomes false.
        bool same = !records.empty();
        const int64_t value = same ? GetField(records.front(), f) : 0;
        for (const uint8_t* r : records) same = same && GetField(r, f) == value;
        SelectValue(box, value, same);
    }
}

// Writes nothing when no list is selected, or when a single-only field has several lists selected.
// Otherwise it sets every selected record and notes one change, such as "edit scan list priority
// channel 1".
void TScanListsForm::Write(const FieldDesc& field, int64_t value, bool singleOnly) {
    const auto records = SelectedRecords();
    if (records.empty() || (singleOnly && records.size() != 1)) return;
    for (uint8_t* r : records) SetField(r, field, value);
    list->NoteChange("edit scan list " + field.name, list->SelectedRows());
}
