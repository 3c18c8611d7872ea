/*
 * Asks which model, band and target slot a codeplug conversion should use. Choose fills the dialog
 * from the source slot and from the band holding most of its channels, runs it modally and returns
 * the choice, or nothing when cancelled. The band box is enabled only for single-band target
 * models, and ModelChanged keeps it in step with the model box. The target is the first free slot
 * when there is one, otherwise a slot the user picks to replace.
 */
#include "convert_model_form.h"
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/conversion/band_choice.h"
#include "codeplug/conversion/conversion_report.h"
#include "codeplug/conversion/model_conversion.h"

namespace {
// One line per slot for the replace box, such as "2: <model name>, not saved yet"; the slot is
// dereferenced, so it must exist.
QString SlotText(CCommon& common, int slot) {
    const c_codeplug& s = *common.Slot(slot);
    const QString file = s.fileName.empty() ? QStringLiteral("not saved yet")
                                            : QFile::decodeName(QByteArray::fromStdString(s.fileName));
    return QStringLiteral("%1: %2, %3").arg(slot + 1).arg(QString::fromStdString(ConversionModelName(s.model)), file);
}
} // namespace

TConvertModelForm::TConvertModelForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConvertModelForm"));
    setWindowTitle(QStringLiteral("Convert to model"));

    sourceLabel = new QLabel(this);
    sourceLabel->setObjectName(QStringLiteral("ConvertSourceLabel"));
    modelComboBox = new QComboBox(this);
    modelComboBox->setObjectName(QStringLiteral("ConvertModelComboBox"));
    // Every model from MODEL_MD380 to MODEL_DM1701 in their numeric order, each item carrying its
    // model number as data.
    for (int model = MODEL_MD380; model <= MODEL_DM1701; ++model)
        modelComboBox->addItem(QString::fromStdString(ConversionModelName(model)), model);
    bandLabel = new QLabel(QStringLiteral("Band "), this);
    bandLabel->setObjectName(QStringLiteral("ConvertBandLabel"));
    bandComboBox = new QComboBox(this);
    bandComboBox->setObjectName(QStringLiteral("ConvertBandComboBox"));
    bandComboBox->setToolTip(QStringLiteral("The MD-380 and MD-390 work on one band"));
    slotLabel = new QLabel(this);
    slotLabel->setObjectName(QStringLiteral("ConvertSlotLabel"));
    slotComboBox = new QComboBox(this);
    slotComboBox->setObjectName(QStringLiteral("ConvertSlotComboBox"));
    slotComboBox->setToolTip(QStringLiteral("Every slot holds a codeplug: the one chosen is replaced"));
    // currentIndexChanged also fires when Choose sets the model itself, so the band box follows
    // either kind of change.
    connect(modelComboBox, &QComboBox::currentIndexChanged, this, &TConvertModelForm::ModelChanged);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* modelLabel = new QLabel(QStringLiteral("Model "), this);
    modelLabel->setObjectName(QStringLiteral("ConvertModelLabel"));
    form->addRow(modelLabel, modelComboBox);
    form->addRow(bandLabel, bandComboBox);
    form->addRow(slotLabel, slotComboBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceLabel);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TConvertModelForm::ModelChanged() {
    // Only a single-band target needs a band; for others the band box is greyed out and its choice
    // ignored.
    const bool oneBand = IsSingleBandModel(modelComboBox->currentData().toInt());
    bandComboBox->setEnabled(oneBand);
    bandLabel->setEnabled(oneBand);
}

std::optional<t_convert_choice> TConvertModelForm::Choose(CCommon& common, int sourceSlot, const BandChoice& most) {
    const c_codeplug& source = *common.Slot(sourceSlot);
    sourceLabel->setText(QStringLiteral("Convert the codeplug of slot %1 (%2) to .. ")
                             .arg(sourceSlot + 1)
                             .arg(QString::fromStdString(ConversionModelName(source.model))));
    // Another model than the codeplug's own is what is wanted.
    modelComboBox->setCurrentIndex(modelComboBox->findData(source.model == MODEL_UV390 ? MODEL_MD390 : MODEL_UV390));

    bandComboBox->clear();
    // The first entry, the band most channels fall in, carries -1 as data rather than its band
    // code; for example "…, which holds 120 of 150 channels".
    bandComboBox->addItem(QStringLiteral("%1, which holds %2 of %3 channels")
                              .arg(QString::fromStdString(BandMHzText(most.code)))
                              .arg(most.held)
                              .arg(most.total),
                          -1);
    // Then every band code from 0 to kBandCodeCount - 1, with the code as data.
    for (int code = 0; code < kBandCodeCount; ++code)
        bandComboBox->addItem(QString::fromStdString(BandMHzText(code)), code);
    // Called directly because setting an index equal to the current one emits no signal.
    ModelChanged();

    // A free slot takes the result; without one the user picks the slot to replace.
    int freeSlot = -1;
    // The loop stops at the first empty slot, so the lowest free slot is the one used.
    for (int i = 0; i < CCommon::kSlotCount && freeSlot < 0; ++i)
        if (common.Slot(i)->Empty()) freeSlot = i;
    slotComboBox->clear();
    if (freeSlot >= 0) {
        slotLabel->setText(QStringLiteral("Into the free slot %1").arg(freeSlot + 1));
        slotComboBox->hide();
    } else {
        slotLabel->setText(QStringLiteral("Replace slot "));
        for (int i = 0; i < CCommon::kSlotCount; ++i) slotComboBox->addItem(SlotText(common, i), i);
        // When every slot is taken, replacing the source slot is offered first.
        slotComboBox->setCurrentIndex(sourceSlot);
        slotComboBox->show();
    }
    // The dialog is resized to fit after the slot row is shown or hidden.
    adjustSize();

    if (exec() != QDialog::Accepted) return std::nullopt;
    t_convert_choice choice;
    choice.model = modelComboBox->currentData().toInt();
    // bandCode is -1 both for a multi-band model, whose band box is disabled, and for the first
    // "most channels" entry.
    choice.bandCode = bandComboBox->isEnabled() ? bandComboBox->currentData().toInt() : -1;
    // A free slot found earlier always wins; the slot box is read only when it was shown.
    choice.slot = freeSlot >= 0 ? freeSlot : slotComboBox->currentData().toInt();
    return choice;
}
