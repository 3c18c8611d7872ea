// Converting a slot's codeplug to another radio model.
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include "codeplug/codeplug.h"
#include "codeplug/conversion/band_choice.h"
#include "codeplug/conversion/model_conversion.h"
#include "conversion_report_form.h"
#include "convert_model_form.h"
#include "editor_factory.h"
#include "gui_user_interface.h"
#include "main_form.h"
#include "main_page_control.h"

void TMainForm::ConvertClicked(int slot) {
    c_codeplug* source = common.Slot(slot);
    if (!source || source->Empty()) {
        ui.ShowMessage("No codeplug to convert", MsgIcon::Error);
        return;
    }
    if (!convertModelForm) convertModelForm = new TConvertModelForm(this);
    const auto choice = convertModelForm->Choose(common, slot, MostChannelsBand(*source));
    if (!choice) return;
    // The slot given up need not be the one in view: the question names it.
    if (common.IsModified(choice->slot) && !AskDiscardSlot(choice->slot)) return;

    ConversionOptions options;
    options.bandCode = choice->bandCode;
    ConvertedCodeplug converted = ConvertCodeplug(textSections, common, *source, choice->model, options);
    if (!converted.error.empty()) {
        ui.ShowMessage("Could not convert: " + converted.error, MsgIcon::Error);
        return;
    }
    // Never saved, so the slot counts as modified until it is saved under a name.
    if (common.SetCodeplug(choice->slot, converted.model, "", int64_t(converted.image.size()),
                           converted.image.data()) != 0)
        return;
    // As after New: the Basic tab first, the GPS tab offered.
    MainPageControl->SetTabShown(TAB_GPS, true);
    MainPageControl->setCurrentIndex(TAB_BASIC);
    SelectSlot(choice->slot);

    if (!conversionReportForm) {
        conversionReportForm = new TConversionReportForm(ui, this);
        conversionReportForm->folder = CodeplugFolder();
    }
    conversionReportForm->ShowReport(converted.report);
}

void TMainForm::ShowSlotMenu(int slot, const QPoint& globalPos) {
    if (!slotMenu) {
        slotMenu = new QMenu(this);
        slotMenu->setObjectName(QStringLiteral("SlotMenu"));
    }
    slotMenu->clear();
    QAction* convert = slotMenu->addAction(QStringLiteral("Convert to model..."), this, [this, slot] { ConvertClicked(slot); });
    convert->setEnabled(!common.Slot(slot)->Empty());
    slotMenu->addAction(QStringLiteral("Cancel"));
    slotMenu->popup(globalPos);
}
