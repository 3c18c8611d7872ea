/*
 * Shows the radio's identity fields and lets the user pick the two frequency bands. Two field
 * binders read fixed offsets in the codeplug image, one for the basic information block and one
 * for the programming stamp. Each resolves its block only while the page is usable and the image
 * is long enough. Display refreshes everything on reload and whenever the page is shown. Choosing
 * a band is the only write: BandChosen stores it through StoreBand and records the edit.
 */
#include "tbasic_form.h"
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include "codeplug/settings/basic_info.h"
#include "codeplug/codeplug.h"
#include "editors/common/combo_items.h"
#include "editors/common/field_binder.h"

namespace {
QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}
} // namespace

TBasicForm::~TBasicForm() { DestroyContents(); }

TBasicForm::TBasicForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "basic information") {
    setObjectName("TBasicForm");
    // The returned resolver runs on every access, so it follows whichever codeplug is current:
    // with offset 100 and size 20, an image of 119 bytes gives null and one of 120 bytes gives the
    // block.
    auto blockAt = [this](size_t offset, size_t size) {
        return [this, offset, size]() -> uint8_t* {
            c_codeplug& s = common.Current();
            return Usable() && s.image.size() >= offset + size ? s.image.data() + offset : nullptr;
        };
    };
    info = new TFieldBinder(common, blockAt(basic_info::kBlockOffset, BasicInfoTable().size), this);
    stamp = new TFieldBinder(common, blockAt(basic_info::kStampOffset, ProgrammingStampTable().size), this);

    modelBox = new QComboBox(this);
    modelBox->setObjectName("ModelNameComboBox");
    // The model is only shown, never chosen here.
    modelBox->setEnabled(false);
    const struct { const char* text; int model; } models[] = {
        {"DR780 (MD-380)", MODEL_MD380}, {"MD390 (MD-390)", MODEL_MD390}, {"UV380 (MD-UV380)", MODEL_UV380},
        {"UV390 (MD-UV390)", MODEL_UV390}, {"MD9600 (MD9600)", MODEL_MD9600}, {"MD2017 (2017)", MODEL_MD2017},
        {"DM1701 (DM-1701)", MODEL_DM1701}};
    for (const auto& m : models) AddItem(modelBox, m.text, m.model);

    bandA = new QComboBox(this);
    bandA->setObjectName("FrequencyRangeAComboBox");
    bandB = new QComboBox(this);
    bandB->setObjectName("FrequencyRangeBComboBox");
    for (QComboBox* box : {bandA, bandB}) {
        // Each band list has one item per band code from 0 to kBandCodeCount-1, with the code as
        // item data, so selecting a stored byte finds its item.
        for (int code = 0; code < basic_info::kBandCodeCount; ++code)
            AddItem(box, QString::fromStdString(BandItemText(code)), code);
        const int which = box == bandA ? 0 : 1;
        // activated fires only on a user choice, not when Display selects an item, so showing the
        // page never writes a band.
        connect(box, &QComboBox::activated, this, [this, which, box](int index) { BandChosen(which, box, index); });
    }

    serialEdit = ReadOnlyEdit("SerialNumberEdit", this);
    serialEdit->setToolTip("The serial number on the back of your radio");
    auto* lastProgrammed = ReadOnlyEdit("LastProgrammedDateEdit", this);
    auto* software = ReadOnlyEdit("CPSSoftwareVersionEdit", this);
    auto* hardware = ReadOnlyEdit("HardwareVersionEdit", this);
    auto* mcu = ReadOnlyEdit("MCUVersionEdit", this);
    auto* deviceId = ReadOnlyEdit("UniqueDeviceIDEdit", this);
    const FieldTable& bt = BasicInfoTable();
    // Every bound name has to exist in its table, as the result of Find is used directly.
    info->Bind(serialEdit, *bt.Find("serial number"), "");
    info->Bind(hardware, *bt.Find("hardware version"), "");
    info->Bind(mcu, *bt.Find("mcu version"), "");
    info->Bind(deviceId, *bt.Find("unique device id"), "");
    stamp->Bind(lastProgrammed, *ProgrammingStampTable().Find("last programmed"), "");
    stamp->Bind(software, *ProgrammingStampTable().Find("software version"), "");

    auto* form = new QFormLayout;
    form->addRow("Radio Model ", modelBox);
    form->addRow("Frequency Range A ", bandA);
    form->addRow("Frequency Range B ", bandB);
    form->addRow("Serial Number ", serialEdit);
    form->addRow("Last Programmed Date ", lastProgrammed);
    form->addRow("CPS Software Version ", software);
    form->addRow("Hardware Version ", hardware);
    form->addRow("MCU Version ", mcu);
    form->addRow("Unique Device ID ", deviceId);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    Display();
}

bool TBasicForm::Usable() const {
    const c_codeplug& s = common.Current();
    return !s.Empty() && s.model != MODEL_NONE && s.image.size() > basic_info::kStampOffset + 12;
}

void TBasicForm::ReloadFromSlot() { Display(); }
void TBasicForm::ShowPage() { Display(); }

void TBasicForm::Display() {
    const bool usable = Usable();
    setEnabled(usable);
    info->Show();
    stamp->Show();
    // All three lists are cleared first, so an unusable codeplug leaves none of them showing an
    // old choice.
    for (QComboBox* box : {modelBox, bandA, bandB}) SelectValue(box, -1);
    if (!usable) return;
    const c_codeplug& s = common.Current();
    SelectValue(modelBox, s.model);
    const uint8_t* b = s.image.data() + kBasicInfoOffset;
    // Band A is read from byte 1 of the basic information, band B from byte 2.
    SelectValue(bandA, b[1]);
    const bool singleBand = s.model == MODEL_MD380 || s.model == MODEL_MD390;
    bandA->setEnabled(true);
    // For the single-band models band B stays disabled and blank.
    bandB->setEnabled(!singleBand);
    if (!singleBand) SelectValue(bandB, b[2]);
    // This runs after the binders have filled the fields, since it reads the serial text they
    // wrote.
    ShowSerialNumber();
}

// The radio keeps its serial number in upper-case letters and digits only,
// and the field shows it so. Showing never writes: the stored bytes stay as
// they are until the codeplug is edited.
void TBasicForm::ShowSerialNumber() {
    const QString cleaned = QString::fromStdString(NormalisedSerial(serialEdit->text().toStdString()));
    if (cleaned != serialEdit->text()) serialEdit->setText(cleaned);
}

void TBasicForm::BandChosen(int which, QComboBox* box, int index) {
    uint8_t* block = info->Block();
    // A null block means the page is not usable; an index below 0 means nothing was chosen.
    if (!block || index < 0) return;
    // The item data holds the band code; which is 0 for band A and 1 for band B.
    StoreBand(block, which, int(box->itemData(index).toLongLong()));
    NoteEdit(common.Current(), which == 0 ? "choose frequency range A" : "choose frequency range B", PagePlace(this));
}
