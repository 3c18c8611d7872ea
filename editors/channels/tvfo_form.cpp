#include "tvfo_form.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "editors/channels/channel_field_panel.h"
#include "editors/common/ui_toggle_switch.h"
#include "editors/common/ui_panel_scroll_area.h"

namespace {
// The list name this editor leaves with its undo steps; the row is the VFO (0 A, 1 B).
const char* const kPlaceList = "vfo";
} // namespace

TVFOForm::TVFOForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent) {
    setObjectName("TVFOForm");
    vfoSwitch = new TToggleSwitch("VFOToggleSwitch", "A", "B", this);
    panel = new TChannelFieldPanel(common, TChannelFieldPanel::Variant::Vfo, [this] {
        std::vector<uint8_t*> recs;
        if (Usable()) recs.push_back(common.Current().views.vfos[ShownVfo()].b);
        return recs;
    }, this);
    connect(vfoSwitch, &QCheckBox::toggled, this, [this] { panel->Refresh(); });
    connect(panel, &TChannelFieldPanel::Committed, this, [this](const QString& caption) {
        const int vfo = ShownVfo();
        NoteEdit(common.Current(), std::string("edit VFO ") + (vfo ? "B " : "A ") + caption.toLower().toStdString(),
                 t_edit_place{kPlaceList, {vfo}});
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("VFO", this));
    top->addWidget(vfoSwitch);
    top->addStretch(1);
    auto* scroll = new TPanelScrollArea(panel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    ReloadFromSlot();
}

// A text box losing its focus while the form goes commits no field.
// The panel goes while this form is whole: a box losing its focus as the
// window closes then finds no half-destroyed form behind the panel.
TVFOForm::~TVFOForm() { delete panel; }

bool TVFOForm::Usable() const {
    const c_codeplug& s = common.Current();
    return !s.Empty() && s.model != 0 && s.model != MODEL_MD380 && s.model != MODEL_MD390 && s.model != MODEL_TP660 &&
           s.views.vfos && s.views.vfoCount >= 2;
}

int TVFOForm::ShownVfo() const { return vfoSwitch->isChecked() ? 1 : 0; }

void TVFOForm::ReloadFromSlot() {
    setEnabled(Usable());
    panel->Refresh();
}

void TVFOForm::DecimalSignChanged() { panel->RedrawFrequencies(); }

bool TVFOForm::ShowRestored(const t_edit_place& place) {
    if (place.list == kPlaceList && place.rows.size() == 1) {
        const QSignalBlocker block(vfoSwitch);
        vfoSwitch->SetState(place.rows.front() == 1, true);
    }
    ReloadFromSlot();
    return place.list == kPlaceList && Usable();
}
