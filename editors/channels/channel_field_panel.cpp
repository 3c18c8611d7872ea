#include "editors/channels/channel_field_panel.h"
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/references/reference_items.h"
#include "editors/common/combo_items.h"
#include "editors/common/field_binder.h"
#include "editors/common/ui_toggle_switch.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The two fields the offset label and the copy buttons work on.
const std::string kRxFrequency = "rx frequency";
const std::string kTxFrequency = "tx frequency";
} // namespace

// --- frequency edit ----------------------------------------------------------

TFrequencyEdit::TFrequencyEdit(const QString& name, QWidget* parent) : QLineEdit(parent) { setObjectName(name); }

void TFrequencyEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT EnterPressed();
        return;
    }
    // Delete and Backspace are editing keys, not typed characters (X11 sends
    // Delete with the text 0x7F).
    const bool editingKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    const QString t = event->text();
    if (!editingKey && !t.isEmpty() && t[0].unicode() >= 32 &&
        !FrequencyKeyAccepted(t[0].unicode(), text().toStdString()))
        return;
    QLineEdit::keyPressEvent(event);
}

// --- panel -------------------------------------------------------------------

TChannelFieldPanel::TChannelFieldPanel(CCommon& c, Variant v, RecordSource source, QWidget* parent)
    : QWidget(parent), common(c), variant(v), records(std::move(source)) {
    setObjectName(v == Variant::Vfo ? "VFOFieldPanel" : "ChannelFieldPanel");
    binder = new TFieldBinder(common, records, [this] { return &Table(); }, this);
    // Each change is one undo step, named by the control's caption.
    binder->SetCommitHandler([this](const std::string& caption) { Q_EMIT Committed(Q(caption)); });
    connect(binder, &TFieldBinder::Written, this, &TChannelFieldPanel::FieldWritten);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    const auto& controls = ChannelControls();
    for (size_t i = 0; i < controls.size(); ++i) {
        const ChannelControl& control = controls[i];
        if (control.channelsOnly && variant == Variant::Vfo) continue;
        if (!InSomeLayout(control.field)) continue;
        AddControl(control);
        // Under the frequencies, their copy and swap buttons.
        const bool lastFrequency = control.kind == ChannelControlKind::Frequency &&
                                   (i + 1 == controls.size() || controls[i + 1].kind != ChannelControlKind::Frequency);
        if (lastFrequency) AddFrequencyTools();
    }
    layout->setRowStretch(firstRow + rows / 2 + 1, 1);
    // The items every model shares are set up now; those of one layout when
    // the model is known (ApplyModelLayout), the references to records with
    // each refresh, and items that depend on another field with each
    // selection. A selector first laid out empty keeps the small minimum
    // width that lets the panel fit its window.
    for (const Made& m : made) {
        const ChannelControl& c = *m.control;
        if (c.kind == ChannelControlKind::Selector && !c.offered && SameInEveryLayout(c.field))
            FillItems(m, LayoutField(c.field));
        if (c.kind == ChannelControlKind::Reference) {
            const FieldDesc* f = LayoutField(c.field);
            if (f && ReferenceItemsFixed(f->refersTo)) FillItems(m, nullptr);
        }
    }
    Clear();
}

// A box losing its focus while the panel goes commits no field: the binder,
// and with it every connection to the controls, goes first.
TChannelFieldPanel::~TChannelFieldPanel() {
    delete binder;
    binder = nullptr;
    for (auto* edit : {rxEdit, txEdit})
        if (edit) edit->disconnect(this);
}

void TChannelFieldPanel::AddControl(const ChannelControl& c) {
    const QString caption = Q(c.caption), name = Q(c.objectName);
    const FieldDesc* field = LayoutField(c.field);
    Made m{&c, nullptr};
    QWidget* extra = nullptr;
    switch (c.kind) {
    case ChannelControlKind::Frequency: {
        auto* edit = new TFrequencyEdit(name, this);
        TFieldBinder::TextRule rule;
        const std::string fieldName = c.field;
        rule.show = [this, fieldName](const uint8_t* r) {
            return Q(FormatFrequency(uint32_t(GetField(r, *binder->Field(fieldName))), common.decimalSign));
        };
        // Typing writes each valid entry at once, held to the radio's bands.
        rule.store = [this, fieldName](uint8_t* r, const QString& text) {
            const c_codeplug& s = common.Current();
            if (s.image.size() <= mm::kBandB) return;
            const auto entry = ReadFrequencyEntry(text.toStdString(), s.model, s.image[mm::kBandA], s.image[mm::kBandB]);
            if (entry) SetField(r, *binder->Field(fieldName), entry->bcd);
        };
        binder->Bind(edit, c.field, c.caption, rule);
        // The field is committed when Enter is pressed or the box is left.
        connect(edit, &TFrequencyEdit::EnterPressed, this, [this, fieldName] { FrequencyEnter(fieldName); });
        if (c.field == kRxFrequency) {
            rxEdit = edit;
            offsetLabel = new QLabel(this);
            offsetLabel->setObjectName("OffsetFrequencyLabel");
            extra = offsetLabel;
        }
        if (c.field == kTxFrequency) txEdit = edit;
        m.widget = edit;
        break;
    }
    case ChannelControlKind::Switch: {
        // Off is the field's first item and on its last; fields with items of
        // their own ("Analogue"/"Digital") show them as the switch's captions.
        const bool plain = field->texts.size() == 2 && FieldItemText(*field, 0) == "Off" && FieldItemText(*field, 1) == "On";
        auto* t = plain ? new TToggleSwitch(name, {}, {}, this)
                        : new TToggleSwitch(name, Q(field->texts.front().text), Q(field->texts.back().text), this);
        TFieldBinder::SwitchRule rule;
        rule.fromItems = true;
        rule.onWhenMixed = c.onWhenMixed;
        // The VFO editor shows its one record's value whatever it is, with a caption.
        using Caption = TFieldBinder::SwitchRule::Caption;
        if (c.captionOnlyWhenKnown) rule.caption = variant == Variant::Channels ? Caption::OnlyWhenKnown : Caption::UnlessCleared;
        binder->Bind(t, c.field, c.caption, rule);
        m.widget = t;
        break;
    }
    case ChannelControlKind::Track: {
        auto* slider = new QSlider(Qt::Horizontal, this);
        auto* label = new QLabel(this);
        slider->setObjectName(name);
        label->setObjectName(Q(c.labelName));
        binder->Bind(slider, label, c.field, c.caption);
        m.widget = slider;
        m.valueLabel = label;
        extra = label;
        break;
    }
    case ChannelControlKind::Selector:
    case ChannelControlKind::Reference: {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        binder->Bind(box, c.field, c.caption);
        m.widget = box;
        break;
    }
    }
    made.push_back(m);
    QLabel* label = AddRow(caption, m.widget, extra);
    // A field the 256 KiB layout lacks: its row only shows on the 832 KiB models.
    if (variant == Variant::Channels && !ChannelFieldTable(MODEL_MD390).Find(c.field)) {
        dualBandOnly.push_back(label);
        dualBandOnly.push_back(m.widget);
    }
}

QLabel* TChannelFieldPanel::AddRow(const QString& caption, QWidget* control, QWidget* extra) {
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* label = new QLabel(caption, this);
    label->setBuddy(control);
    const int r = firstRow + rows / 2, c = (rows % 2) * 3;
    grid->addWidget(label, r, c);
    grid->addWidget(control, r, c + 1);
    if (extra) grid->addWidget(extra, r, c + 2);
    ++rows;
    return label;
}

// The copy and swap buttons get a row of their own under the two
// frequencies, so the panel stays as narrow as its other rows; under them,
// the hint that a typed frequency was held to the radio's bands.
void TChannelFieldPanel::AddFrequencyTools() {
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* buttons = new QWidget(this);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    const struct { const char* name; const char* caption; const char* hint; int how; } freqButtons[] = {
        {"CopyRxFreqToTxFreqBitBtn", "Rx > Tx", "Copy Rx Frequency to Tx Frequency ", 0},
        {"CopyTxFreqToRxFreqBitBtn", "Tx > Rx", "Copy Tx Frequency to Rx Frequency ", 1},
        {"SwapRxTxFreqsBitBtn", "Swap", "Swap Rx and Tx Frequencies ", 2},
    };
    for (const auto& b : freqButtons) {
        auto* btn = new QPushButton(b.caption, buttons);
        btn->setObjectName(b.name);
        btn->setToolTip(b.hint);
        const int how = b.how;
        connect(btn, &QPushButton::clicked, this, [this, how] { CopyFrequencies(how); });
        bl->addWidget(btn);
    }
    bl->addStretch(1);
    const int below = firstRow + (rows + 1) / 2;
    grid->addWidget(buttons, below, 1, 1, 5);
    bandHint = new QLabel(this);
    bandHint->setObjectName("FrequencyBandHintLabel");
    bandHint->setWordWrap(true);
    grid->addWidget(bandHint, below + 1, 1, 1, 5);
    firstRow = below + 1;
    rows = 2 * ((rows + 1) / 2);   // the fields go on in a new grid row
}

int32_t TChannelFieldPanel::Model() const { return common.Current().model; }
bool TChannelFieldPanel::Big() const { return variant == Variant::Vfo || Is832KModel(Model()); }

const FieldTable& TChannelFieldPanel::Table() const {
    return variant == Variant::Vfo ? VfoFieldTable(Model()) : ChannelFieldTable(Model());
}

// Whether any layout this editor shows has the field.
bool TChannelFieldPanel::InSomeLayout(const std::string& field) const {
    if (variant == Variant::Vfo) return VfoFieldTable(MODEL_UV390).Find(field) != nullptr;
    return ChannelFieldTable(MODEL_MD390).Find(field) || ChannelFieldTable(MODEL_UV390).Find(field);
}

// A field whose items are the same on the 256 KiB and 832 KiB models (or that
// only one of them has).
bool TChannelFieldPanel::SameInEveryLayout(const std::string& field) const {
    if (variant == Variant::Vfo && !ChannelFieldTable(MODEL_UV390).Find(field)) return true;
    const FieldDesc* small = ChannelFieldTable(MODEL_MD390).Find(field);
    const FieldDesc* big = ChannelFieldTable(MODEL_UV390).Find(field);
    if (!small || !big) return true;
    if (small->texts.size() != big->texts.size()) return false;
    for (size_t i = 0; i < small->texts.size(); ++i)
        if (small->texts[i].value != big->texts[i].value || small->texts[i].text != big->texts[i].text) return false;
    return small->codec == big->codec;
}

// The field as the layout that has it describes it (the current model's first).
const FieldDesc* TChannelFieldPanel::LayoutField(const std::string& field) const {
    if (const FieldDesc* f = Table().Find(field)) return f;
    if (variant == Variant::Vfo) return nullptr;
    return ChannelFieldTable(MODEL_UV390).Find(field);
}

const TChannelFieldPanel::Made* TChannelFieldPanel::Find(const std::string& field) const {
    for (const Made& m : made)
        if (m.control->field == field) return &m;
    return nullptr;
}

QString TChannelFieldPanel::CaptionOf(const std::string& field) const {
    const Made* m = Find(field);
    return m ? Q(m->control->caption) : QString();
}

QWidget* TChannelFieldPanel::ControlOf(const std::string& field) const {
    const Made* m = Find(field);
    return m ? m->widget : nullptr;
}

QString TChannelFieldPanel::ShownText(const std::string& field) const {
    const Made* m = Find(field);
    if (!m) return {};
    if (m->valueLabel) return m->valueLabel->text();
    if (auto* box = qobject_cast<QComboBox*>(m->widget)) return box->currentText();
    if (auto* t = qobject_cast<TToggleSwitch*>(m->widget)) {
        if (!t->OnCaption().isEmpty()) return t->CaptionShown() ? (t->isChecked() ? t->OnCaption() : t->OffCaption()) : QString();
        return t->isChecked() ? "On" : "Off";
    }
    if (auto* e = qobject_cast<QLineEdit*>(m->widget)) return e->text();
    return {};
}

// The fixed items of a selector: the field's item texts (tones: the tone
// list); of a reference into fixed entries, their numbers.
void TChannelFieldPanel::FillItems(const Made& m, const FieldDesc* f) {
    auto* box = static_cast<QComboBox*>(m.widget);
    const QSignalBlocker block(box);
    box->clear();
    if (m.control->kind == ChannelControlKind::Reference) {
        const FieldDesc* field = LayoutField(m.control->field);
        for (const auto& item : ReferenceItems(common.Current(), field->refersTo, m.control->noneItem, false))
            AddItem(box, Q(item.text), item.value);
        return;
    }
    if (!f) return;
    if (f->codec == FieldCodec::Tone) {
        for (const auto& item : ToneItems()) AddItem(box, Q(item.text), item.code);
        return;
    }
    for (const auto& t : f->texts) AddItem(box, Q(t.text), t.value);
}

// The controls whose items differ between the 256 KiB and 832 KiB models,
// as the model's channel table gives them.
void TChannelFieldPanel::ApplyModelLayout() {
    const int32_t model = Model();
    if (model == layoutModel) return;
    layoutModel = model;
    const bool big = Big();
    for (const Made& m : made) {
        const ChannelControl& c = *m.control;
        if (c.kind == ChannelControlKind::Selector && !c.offered && !SameInEveryLayout(c.field))
            FillItems(m, Table().Find(c.field));
        // A track bar's positions are the items of the model's field.
        if (c.kind == ChannelControlKind::Track) {
            auto* slider = static_cast<QSlider*>(m.widget);
            const QSignalBlocker block(slider);
            slider->setRange(0, int(Table().Find(c.field)->texts.size()) - 1);
        }
    }
    for (QWidget* w : dualBandOnly) {
        w->setVisible(big);
        w->setEnabled(big);
    }
}

// References to records: "None" and one item per record in use. The channel
// list stops at the first record not in use; the VFO editor skips such
// records and goes on.
void TChannelFieldPanel::RebuildReferenceItems() {
    c_codeplug& s = common.Current();
    const bool skipUnused = variant == Variant::Vfo;
    for (const Made& m : made) {
        const ChannelControl& c = *m.control;
        const FieldDesc* f = c.kind == ChannelControlKind::Reference ? LayoutField(c.field) : nullptr;
        if (!f || ReferenceItemsFixed(f->refersTo)) continue;
        auto* box = static_cast<QComboBox*>(m.widget);
        const QSignalBlocker block(box);
        box->clear();
        const int limit = c.upToChannelCapacity ? s.views.channelCount : -1;
        for (const auto& item : ReferenceItems(s, f->refersTo, c.noneItem, skipUnused, limit))
            AddItem(box, Q(item.text), item.value);
    }
}

// The items a selector offers for the stored value of the field they depend
// on, with the selector's own value selected.
void TChannelFieldPanel::RebuildOfferedItems(const Made& m) {
    const ChannelControl& c = *m.control;
    const FieldDesc* f = binder->Field(c.field);
    if (!f) return;
    auto* box = static_cast<QComboBox*>(m.widget);
    const QSignalBlocker block(box);
    box->clear();
    const MergedField other = binder->Merge(c.otherField, false);
    for (const auto& t : f->texts)
        if (c.offered(t.value, other)) AddItem(box, Q(t.text), t.value);
    const MergedField own = binder->Merge(c.field);
    SelectValue(box, own.value, own.Single());
}

void TChannelFieldPanel::FieldWritten(const std::string& field) {
    for (const Made& m : made)
        if (m.control->offered && m.control->otherField == field) RebuildOfferedItems(m);
    if (field != kRxFrequency && field != kTxFrequency) return;
    // One hint beside the edits, never a box: typing passes through values
    // outside the bands on its way to a valid one.
    const c_codeplug& s = common.Current();
    if (s.image.size() <= mm::kBandB) return;
    const int bandA = s.image[mm::kBandA], bandB = s.image[mm::kBandB];
    const QLineEdit* edit = field == kRxFrequency ? rxEdit : txEdit;
    const auto entry = ReadFrequencyEntry(edit->text().toStdString(), s.model, bandA, bandB);
    bandHint->setText(entry && entry->clamped
                          ? Q("Outside the radio's bands; held to " + AllowedBandsText(s.model, bandA, bandB, common.decimalSign))
                          : QString());
    UpdateOffset();
}

void TChannelFieldPanel::Refresh() {
    const bool usable = !common.Current().Empty() && Model() != 0;
    if (usable) {
        ApplyModelLayout();
        RebuildReferenceItems();
    }
    ShowValues();
}

void TChannelFieldPanel::Clear() {
    binder->Clear();
    offsetLabel->clear();
    bandHint->clear();
    // Nothing to show: every control is cleared and disabled.
    for (auto* w : findChildren<QWidget*>()) w->setEnabled(false);
}

void TChannelFieldPanel::ShowValues() {
    if (records().empty()) {
        Clear();
        return;
    }
    const bool big = Big();
    for (auto* w : findChildren<QWidget*>()) {
        const bool dualOnly = std::find(dualBandOnly.begin(), dualBandOnly.end(), w) != dualBandOnly.end();
        w->setEnabled(!dualOnly || big);
    }
    for (const Made& m : made)
        if (m.control->offered) RebuildOfferedItems(m);
    binder->Show();
    bandHint->clear();
    UpdateOffset();
}

void TChannelFieldPanel::FrequencyEnter(const std::string& field) {
    const auto recs = records();
    const FieldDesc* f = binder->Field(field);
    if (recs.empty() || !f) return;
    QLineEdit* edit = field == kRxFrequency ? rxEdit : txEdit;
    edit->setText(Q(FormatFrequencyAlways(uint32_t(GetField(recs.front(), *f)), common.decimalSign)));
    UpdateOffset();
    binder->CommitField(field);
}

void TChannelFieldPanel::CopyFrequencies(int how) {
    const FieldDesc &rx = *binder->Field(kRxFrequency), &tx = *binder->Field(kTxFrequency);
    for (uint8_t* r : records()) {
        const int64_t rxValue = GetField(r, rx), txValue = GetField(r, tx);
        if (how == 0 || how == 2) SetField(r, tx, rxValue);
        if (how == 1 || how == 2) SetField(r, rx, txValue);
    }
    const QString rxText = rxEdit->text(), txText = txEdit->text();
    if (how == 0 || how == 2) txEdit->setText(rxText);
    if (how == 1 || how == 2) rxEdit->setText(txText);
    UpdateOffset();
    Q_EMIT Committed(how == 0 ? CaptionOf(kTxFrequency) : how == 1 ? CaptionOf(kRxFrequency) : QStringLiteral("Frequencies"));
}

void TChannelFieldPanel::UpdateOffset() {
    offsetLabel->setText(Q(FrequencyOffsetText(rxEdit->text().toStdString(), txEdit->text().toStdString(), common.decimalSign)));
}

void TChannelFieldPanel::RedrawFrequencies() { ShowValues(); }
