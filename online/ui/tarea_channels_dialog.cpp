/*
 * Collects how the repeaters of one area should become channels and zones: the zone grouping,
 * channels per repeater, the transmit contact, the RX group list and whether each zone gets a scan
 * list. The constructor fills the reference choices from the slot's contact and group lists and
 * shows the zone capacity; Options then reads each control's item data into an AreaOptions
 * together with the area name.
 */
#include "online/ui/tarea_channels_dialog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/zones/zone_list.h"

namespace {
// "None", then each used record of the list as "number  name", carrying its number.
void FillReferences(QComboBox* box, c_codeplug& slot, const RecordListKind& kind, bool withId) {
    // Data 0 means no record; each record carries its 1-based number, so record i is stored as i +
    // 1.
    box->addItem(QStringLiteral("None"), 0);
    // A slot without this list offers only None.
    if (!HasList(kind, slot)) return;
    for (int i = 0, n = UsedCount(kind, slot); i < n; ++i) {
        const uint8_t* r = RecordAt(kind, slot, i);
        QString text = QStringLiteral("%1  %2").arg(i + 1).arg(
            QString::fromStdString(ReadNameField(r + kind.nameOffset, kind.nameUnits, i + 1)));
        // Only the contact choice shows DMR IDs; the group list passes false.
        if (withId) text += QStringLiteral("  (%1)").arg(ContactDmrId(r));
        box->addItem(text, i + 1);
    }
}
} // namespace

TAreaChannelsDialog::TAreaChannelsDialog(c_codeplug& slot, const std::string& areaName, int repeaters, QWidget* parent)
    : QDialog(parent), area(areaName) {
    setObjectName(QStringLiteral("AreaChannelsDialog"));
    setWindowTitle(QStringLiteral("Channels for this area"));
    // Example: area Ohio with 1 repeater reads "Channels for Ohio: 1 repeater."
    auto* text = new QLabel(QStringLiteral("Channels for %1: %2 %3.\nZones hold up to %4 channels in this codeplug.")
                                .arg(QString::fromStdString(area))
                                .arg(repeaters)
                                .arg(repeaters == 1 ? QStringLiteral("repeater") : QStringLiteral("repeaters"))
                                .arg(ZoneBankCapacity(slot)),
                            this);
    text->setObjectName(QStringLiteral("AreaLabel"));
    ZoneByComboBox = new QComboBox(this);
    ZoneByComboBox->setObjectName(QStringLiteral("ZoneByComboBox"));
    // Item data holds the AreaZoneBy value that Options casts back.
    ZoneByComboBox->addItem(QStringLiteral("One zone per city"), int(AreaZoneBy::City));
    ZoneByComboBox->addItem(QStringLiteral("One zone per state"), int(AreaZoneBy::State));
    ZoneByComboBox->addItem(QStringLiteral("One zone for all"), int(AreaZoneBy::One));
    ChannelsPerRepeaterComboBox = new QComboBox(this);
    ChannelsPerRepeaterComboBox->setObjectName(QStringLiteral("ChannelsPerRepeaterComboBox"));
    // true means one channel per linked time slot and false a single channel; Options reads it as
    // channelPerSlot.
    ChannelsPerRepeaterComboBox->addItem(QStringLiteral("One per linked time slot"), true);
    ChannelsPerRepeaterComboBox->addItem(QStringLiteral("One"), false);
    ContactComboBox = new QComboBox(this);
    ContactComboBox->setObjectName(QStringLiteral("ContactComboBox"));
    FillReferences(ContactComboBox, slot, ContactListKind(), true);
    GroupListComboBox = new QComboBox(this);
    GroupListComboBox->setObjectName(QStringLiteral("GroupListComboBox"));
    FillReferences(GroupListComboBox, slot, GroupListKind(), false);
    ScanListsCheckBox = new QCheckBox(QStringLiteral("A scan list per zone"), this);
    ScanListsCheckBox->setObjectName(QStringLiteral("ScanListsCheckBox"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Zones "), ZoneByComboBox);
    form->addRow(QStringLiteral("Channels per repeater "), ChannelsPerRepeaterComboBox);
    form->addRow(QStringLiteral("Transmit contact "), ContactComboBox);
    form->addRow(QStringLiteral("RX group list "), GroupListComboBox);
    form->addRow(QString(), ScanListsCheckBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

AreaOptions TAreaChannelsDialog::Options() const {
    AreaOptions o;
    // Reads item data, not indexes, so the order of items does not matter; contact and groupList
    // are 0 for None or a 1-based record number.
    o.zoneBy = AreaZoneBy(ZoneByComboBox->currentData().toInt());
    o.channelPerSlot = ChannelsPerRepeaterComboBox->currentData().toBool();
    o.contact = ContactComboBox->currentData().toInt();
    o.groupList = GroupListComboBox->currentData().toInt();
    o.scanLists = ScanListsCheckBox->isChecked();
    o.areaName = area;
    return o;
}
