/*
 * Builds a two-column grid of controls for the channel or VFO record. Each control is tied by a
 * Binding to a named field of the model's field table, and reads and writes go through the records
 * that the source callback returns. Refresh lays out model-specific items once per model and
 * rebuilds the reference lists, then ShowValues merges each field across all records so that a
 * control shows a value only when the records agree. A user change goes through Write, which sets
 * the field in every record and emits Edited, and then through Commit. The handlers capture
 * pointers to Binding entries, so the vector must not reallocate once they exist.
 */
#include "ui_channel_field_panel.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <tuple>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/records.h"
#include "codeplug/channels/channel_table.h"
#include "editors/common/ui_combo_items.h"
#include "editors/common/ui_toggle_switch.h"

namespace {
const QString kUnknownLabel = QStringLiteral("---- ");

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// --- frequency edit ----------------------------------------------------------

TFrequencyEdit::TFrequencyEdit(const QString& name, QWidget* parent) : QLineEdit(parent) { setObjectName(name); }

// Enter does not reach QLineEdit's own handling. FrequencyEnter reformats the box and commits
// instead.
void TFrequencyEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT EnterPressed();
        return;
    }
    // Delete and Backspace are editing keys, not typed characters (X11 sends
    // Delete with the text 0x7F).
    const bool editingKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    const QString t = event->text();
    // Control characters below 32 pass straight through. A printable character is let in only if
    // FrequencyKeyAccepted approves it together with the text already in the box.
    if (!editingKey && !t.isEmpty() && t[0].unicode() >= 32 &&
        !FrequencyKeyAccepted(t[0].unicode(), text().toStdString()))
        return;
    QLineEdit::keyPressEvent(event);
}

// --- panel -------------------------------------------------------------------

TChannelFieldPanel::TChannelFieldPanel(CCommon& c, Variant v, RecordSource source, QWidget* parent)
    : QWidget(parent), common(c), variant(v), records(std::move(source)) {
    setObjectName(v == Variant::Vfo ? "VFOFieldPanel" : "ChannelFieldPanel");
    // The handlers keep pointers into this vector. The constructor adds at most 48 bindings (45
    // for the VFO variant), so within this reserve the vector never reallocates and those pointers
    // stay valid.
    bindings.reserve(64);   // bindings are referred to by the controls' handlers
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    const bool channels = variant == Variant::Channels;

    // Frequencies first, with the offset label and the copy/swap buttons.
    rxEdit = new TFrequencyEdit("RxFrequencyEdit", this);
    txEdit = new TFrequencyEdit("TxFrequencyEdit", this);
    offsetLabel = new QLabel(this);
    offsetLabel->setObjectName("OffsetFrequencyLabel");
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
    // The Rx and Tx frequency boxes become bindings 0 and 1, and the loop below depends on that
    // order. Being the first two rows, they share one grid row: Rx at columns 0 to 2 with the
    // offset label, Tx at columns 3 and 4.
    Bind(Kind::Frequency, rxEdit, "rx frequency", "Rx Frequency");
    AddRow("Rx Frequency", rxEdit, offsetLabel);
    Bind(Kind::Frequency, txEdit, "tx frequency", "Tx Frequency");
    AddRow("Tx Frequency", txEdit);
    // The copy and swap buttons get a row of their own under the two
    // frequencies, so the panel stays as narrow as its other rows.
    bl->addStretch(1);
    layout->addWidget(buttons, 1, 1, 1, 5);
    // Under them, the hint that a typed frequency was held to the radio's bands.
    bandHint = new QLabel(this);
    bandHint->setObjectName("FrequencyBandHintLabel");
    bandHint->setWordWrap(true);
    layout->addWidget(bandHint, 2, 1, 1, 5);
    // With rows already at 2, the next AddRow computes 2 + 2/2 = 3, so the remaining controls
    // start below the button row and the hint row.
    firstRow = 2;
    for (size_t i : {size_t(0), size_t(1)}) {
        Binding* b = &bindings[i];
        auto* edit = static_cast<TFrequencyEdit*>(b->control);
        // Typing writes each valid entry at once; the field is committed when
        // Enter is pressed or the box is left.
        connect(edit, &QLineEdit::textEdited, this, [this, b](const QString& t) { FrequencyTyped(*b, t); });
        connect(edit, &TFrequencyEdit::EnterPressed, this, [this, b] { FrequencyEnter(*b); });
        connect(edit, &QLineEdit::editingFinished, this, [this, b] { Commit(*b); });
    }

    AddSwitch("ModeToggleSwitch", "Mode", "mode");
    AddSwitch("BandwidthToggleSwitch", "Bandwidth", "bandwidth");
    // In the channel variant these two switches hide their captions unless every selected record
    // holds one of the two end values. Clear also leaves them without a caption.
    for (auto* b : {Find("mode"), Find("bandwidth")}) b->captionOnlyWhenKnown = true;
    AddTrack("TxPowerTrackBar", "TxPowerLabel", "Tx Power", "tx power");
    AddTrack("SquelchLevelTrackBar", "SquelchLevelLabel", "Squelch", "squelch");
    AddTrack("RxRelFreqTrackBar", "RxRelFreqLabel", "Rx Ref Frequency", "rx ref frequency");
    AddTrack("TxRelFreqTrackBar", "TxRelFreqLabel", "Tx Ref Frequency", "tx ref frequency");
    AddSwitch("TimeSlotToggleSwitch", "Repeater Slot", "repeater slot");
    AddSelector("ColourCodeComboBox", "Colour Code", "colour code");
    AddSelector("ContactNameComboBox", "Contact Name", "contact", Kind::Reference);
    AddSelector("GroupListComboBox", "Group List", "group list", Kind::Reference);
    if (channels) AddSelector("ScanListComboBox", "Scan List", "scan list", Kind::Reference);
    AddSelector("EmergencySystemComboBox", "Emergency System", "emergency system", Kind::Reference);
    AddSelector("AdmitCriteriaComboBox", "Admit Criteria", "admit criteria");
    AddSelector("InCallCriteriaComboBox", "In Call Criteria", "in call criteria");
    AddSelector("VoiceEncryptionComboBox", "Privacy", "privacy");
    AddSelector("CTCSS_DCS_DecodeComboBox", "CTCSS/DCS Decode", "rx tone");
    AddSelector("CTCSS_DCS_EncodeComboBox", "CTCSS/DCS Encode", "tx tone");
    AddSelector("QTReverseComboBox", "QT Reverse", "qt reverse");
    AddSelector("RxSignallingSystemComboBox", "Rx Signalling System", "rx signalling system");
    AddSelector("TxSignallingSystemComboBox", "Tx Signalling System", "tx signalling system");
    AddSelector("TxTimeoutComboBox", "Tx Timeout", "tx timeout");
    AddSelector("TxTimeoutRekeyDelayComboBox", "Tx Timeout Rekey Delay", "tx timeout rekey delay");
    if (channels) AddSelector("GPSSystemComboBox", "GPS System", "gps system", Kind::Reference);
    // DCDM and the non-QT turn-off frequency belong only to the dual-band layout. Their labels and
    // controls are collected so that ApplyModelLayout and ShowValues can hide or disable them as a
    // group.
    for (const auto& [name, caption, field] : {std::tuple{"DCDMSwitchComboBox", "DCDM Switch", "dcdm switch"},
                                               std::tuple{"NonQTComboBox", "Non QT/DQT Turn Off Freq", "non qt/dqt turn off freq"}}) {
        AddSelector(name, caption, field);
        bindings.back().dualBandOnly = true;
        dualBandOnly.push_back(lastRowLabel);
        dualBandOnly.push_back(bindings.back().control);
    }
    if (!channels) AddSelector("FrequencyStepComboBox", "Frequency Step", "frequency step");

    AddSwitch("AutoScanToggleSwitch", "Auto Scan", "auto scan");
    AddSwitch("LoneWorkerToggleSwitch", "Lone Worker", "lone worker");
    AddSwitch("AllowTalkAroundToggleSwitch", "Allow Talk Around", "allow talk around");
    AddSwitch("RxOnlyToggleSwitch", "Rx Only", "rx only");
    AddSwitch("PrivateCallConfirmedToggleSwitch", "Private Call Confirmed", "private call confirmed");
    AddSwitch("DataCallConfirmedToggleSwitch", "Data Call Confirmed", "data call confirmed");
    AddSwitch("EmergencyAlarmAckToggleSwitch", "Emergency Alarm Ack", "emergency alarm ack");
    AddSwitch("CompressedUDPDataHeaderToggleSwitch", "Compressed UDP Data Header", "compressed udp data header");
    AddSwitch("DisplayPTTIDToggleSwitch", "Display PTT ID", "display ptt id");
    // Display PTT ID is shown as on whenever the selection is mixed, not off as the other switches
    // are.
    Find("display ptt id")->onWhenMixed = true;
    AddSwitch("ReverseBurstTurnOffCodeToggleSwitch", "Reverse Burst/Turn Off Code", "reverse burst/turn off code");
    AddSwitch("VOXToggleSwitch", "VOX", "vox");
    if (channels) {
        AddSwitch("TxGPSInfoToggleSwitch", "Tx GPS Info", "tx gps info");
        AddSwitch("RxGPSInfoToggleSwitch", "Rx GPS Info", "rx gps info");
    }
    static const char* const decodes[] = {"decode 1", "decode 2", "decode 3", "decode 4",
                                          "decode 5", "decode 6", "decode 7", "decode 8"};
    for (int i = 0; i < 8; ++i)
        AddSwitch(QString("Decode%1ToggleSwitch").arg(i + 1), QString("Decode %1").arg(i + 1), decodes[i]);
    // A stretching grid row sits at least one row below the last filled one, keeping the rows
    // packed at the top. For example, the channel variant's 48 rows fill grid rows up to 2 + 47/2
    // = 25, and row 2 + 24 + 1 = 27 stretches.
    layout->setRowStretch(firstRow + rows / 2 + 1, 1);
    // The items every model shares are set up now; those of one layout when
    // the model is known (ApplyModelLayout), the admit criteria with each
    // selection. A selector first laid out empty keeps the small minimum
    // width that lets the panel fit its window.
    for (auto& b : bindings)
        if (b.kind == Kind::Selector && b.field != "admit criteria" && SameInEveryLayout(b.field)) FillItems(b, LayoutField(b.field));
    RebuildGpsItems();
    // Until the first Refresh finds records, every control is empty and disabled.
    Clear();
}

// A field whose items are the same on the 256 KiB and 832 KiB models (or that
// only one of them has).
bool TChannelFieldPanel::SameInEveryLayout(const std::string& field) const {
    // The VFO frequency step exists only in the VFO table, so it is filled once at construction.
    if (variant == Variant::Vfo && field == "frequency step") return true;
    const FieldDesc* small = ChannelFieldTable(MODEL_MD390).Find(field);
    const FieldDesc* big = ChannelFieldTable(MODEL_UV390).Find(field);
    // A field missing from either table counts as shared. It is filled once from whichever layout
    // has it and never refilled on a model change.
    if (!small || !big) return true;
    // The layouts match only if the item values, the item texts in order and the codec all agree.
    if (small->texts.size() != big->texts.size()) return false;
    for (size_t i = 0; i < small->texts.size(); ++i)
        if (small->texts[i].value != big->texts[i].value || small->texts[i].text != big->texts[i].text) return false;
    return small->codec == big->codec;
}

// The field as the layout that has it describes it (the current model's first).
const FieldDesc* TChannelFieldPanel::LayoutField(const std::string& field) const {
    if (const FieldDesc* f = Table().Find(field)) return f;
    if (variant == Variant::Vfo) return nullptr;
    // Channel fields found only in the 832 KiB layout are taken from there, so their items exist
    // before any model is loaded.
    return ChannelFieldTable(MODEL_UV390).Find(field);
}

// A frequency box losing its focus while the panel goes commits no field.
TChannelFieldPanel::~TChannelFieldPanel() {
    // Only the two frequency boxes commit on editingFinished. The other controls commit on click,
    // activation or release and need no disconnecting.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(rxEdit), static_cast<QLineEdit*>(txEdit)}) edit->disconnect(this);
}

TChannelFieldPanel::Binding& TChannelFieldPanel::Bind(Kind kind, QWidget* control, const char* field,
                                                      const QString& caption) {
    Binding b;
    b.kind = kind;
    b.field = field;
    b.caption = caption;
    b.control = control;
    // The copy is stored, and the returned reference stays valid only because of the reserve made
    // in the constructor.
    bindings.push_back(b);
    return bindings.back();
}

void TChannelFieldPanel::AddRow(const QString& caption, QWidget* control, QWidget* extra) {
    auto* layout = static_cast<QGridLayout*>(this->layout());
    auto* label = new QLabel(caption, this);
    label->setBuddy(control);
    lastRowLabel = label;
    // Rows fill left and right in turn, each row taking three columns for label, control and
    // extra. For example, rows = 5 with firstRow = 2 gives grid row 4, columns 3 to 5.
    const int r = firstRow + rows / 2, c = (rows % 2) * 3;
    layout->addWidget(label, r, c);
    layout->addWidget(control, r, c + 1);
    if (extra) layout->addWidget(extra, r, c + 2);
    ++rows;
}

// A switch: off is the field's first item and on its last; fields with items
// of their own ("Analogue"/"Digital") show them as the switch's captions.
void TChannelFieldPanel::AddSwitch(const QString& name, const QString& caption, const char* field) {
    const FieldDesc& f = *Table().Find(field);
    // A plain Off/On field shows a switch without captions. Any other field shows its first and
    // last item texts, and values between those two cannot be set from the switch.
    const bool plain = f.texts.size() == 2 && FieldItemText(f, 0) == "Off" && FieldItemText(f, 1) == "On";
    auto* t = plain ? new TToggleSwitch(name, {}, {}, this)
                    : new TToggleSwitch(name, Q(f.texts.front().text), Q(f.texts.back().text), this);
    Binding* b = &Bind(Kind::Switch, t, field, caption);
    AddRow(caption, t);
    connect(t, &QCheckBox::toggled, this, [this, b](bool checked) {
        const FieldDesc& f = *FieldOf(*b);
        const int64_t value = checked ? f.texts.back().value : f.texts.front().value;
        Write(*b, value);
        // A change of mode changes which admit criteria are offered, so the list is rebuilt for
        // the new single mode value.
        if (b->field == "mode") RebuildAdmitItems(MergedField{true, false, value});
        Commit(*b);
    });
}

void TChannelFieldPanel::AddSelector(const QString& name, const QString& caption, const char* field, Kind kind) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Binding* b = &Bind(kind, box, field, caption);
    AddRow(caption, box);
    // Only activated is used because it fires on user choices alone, never when the code refills
    // or selects items.
    connect(box, &QComboBox::activated, this, [this, box, b](int index) {
        if (index < 0) return;
        Write(*b, ItemValue(box, index));
        Commit(*b);
    });
}

void TChannelFieldPanel::AddTrack(const QString& name, const QString& labelName, const QString& caption,
                                  const char* field) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    auto* label = new QLabel(kUnknownLabel, this);
    slider->setObjectName(name);
    label->setObjectName(labelName);
    // A page step of 1 makes each click on the groove move one item, committed at once because no
    // drag is in progress.
    slider->setPageStep(1);
    Binding* b = &Bind(Kind::Track, slider, field, caption);
    b->label = label;
    AddRow(caption, slider, label);
    // A drag is one change, committed when the handle is let go.
    connect(slider, &QSlider::valueChanged, this, [this, b, slider](int pos) {
        TrackMoved(*b, pos);
        // While the handle is held down, each position is written and shown but not committed. The
        // release handler commits the whole drag once.
        if (!slider->isSliderDown()) Commit(*b);
    });
    connect(slider, &QSlider::sliderReleased, this, [this, b] { Commit(*b); });
}

int32_t TChannelFieldPanel::Model() const { return common.Current().model; }
// The VFO variant is treated as the 832 KiB layout whatever the model.
bool TChannelFieldPanel::Big() const { return variant == Variant::Vfo || Is832KModel(Model()); }

const FieldTable& TChannelFieldPanel::Table() const {
    return variant == Variant::Vfo ? VfoFieldTable(Model()) : ChannelFieldTable(Model());
}

// Null for a field the model's layout does not have (DCDM on 256 KiB models).
const FieldDesc* TChannelFieldPanel::FieldOf(const Binding& b) const { return Table().Find(b.field); }

TChannelFieldPanel::Binding* TChannelFieldPanel::Find(const std::string& field) {
    for (auto& b : bindings)
        if (b.field == field) return &b;
    return nullptr;
}

const TChannelFieldPanel::Binding* TChannelFieldPanel::Find(const std::string& field) const {
    // The const overload reuses the non-const search and does not modify anything.
    return const_cast<TChannelFieldPanel*>(this)->Find(field);
}

QWidget* TChannelFieldPanel::ControlOf(const std::string& field) const {
    const Binding* b = Find(field);
    return b ? b->control : nullptr;
}

QString TChannelFieldPanel::ShownText(const std::string& field) const {
    const Binding* b = Find(field);
    if (!b) return {};
    if (b->label) return b->label->text();
    if (auto* box = qobject_cast<QComboBox*>(b->control)) return box->currentText();
    if (auto* t = qobject_cast<TToggleSwitch*>(b->control)) {
        // A captioned switch whose caption is hidden (an unknown or mixed value) reports an empty
        // text rather than a caption.
        if (!t->OnCaption().isEmpty()) return t->CaptionShown() ? (t->isChecked() ? t->OnCaption() : t->OffCaption()) : QString();
        return t->isChecked() ? "On" : "Off";
    }
    if (auto* e = qobject_cast<QLineEdit*>(b->control)) return e->text();
    return {};
}

MergedField TChannelFieldPanel::Merge(const Binding& b, bool shown) const {
    const FieldDesc* f = FieldOf(b);
    // A field this layout lacks merges to a default MergedField.
    if (!f) return {};
    const auto recs = records();
    return MergeField(std::vector<const uint8_t*>(recs.begin(), recs.end()), *f, shown);
}

// The fixed items of a selector: the field's item texts (tones: the tone list).
void TChannelFieldPanel::FillItems(Binding& b, const FieldDesc* f) {
    auto* box = static_cast<QComboBox*>(b.control);
    const QSignalBlocker block(box);
    box->clear();
    if (!f) return;
    // Tone fields use the shared tone list and its codes rather than the field's own items.
    if (f->codec == FieldCodec::Tone) {
        for (const auto& item : ToneItems()) AddItem(box, Q(item.text), item.code);
        return;
    }
    for (const auto& t : f->texts) AddItem(box, Q(t.text), t.value);
}

// The controls whose items and ranges differ between the 256 KiB and 832 KiB
// models, as the model's channel table gives them.
void TChannelFieldPanel::ApplyModelLayout() {
    const int32_t model = Model();
    // Items and ranges are rebuilt only when the model changes, so repeated refreshes keep the
    // selector contents.
    if (model == layoutModel) return;
    layoutModel = model;
    const bool big = Big();
    for (auto& b : bindings) {
        if (b.kind == Kind::Selector && b.field != "admit criteria" && !SameInEveryLayout(b.field)) FillItems(b, FieldOf(b));
        if (b.kind == Kind::Track) {
            auto* slider = static_cast<QSlider*>(b.control);
            const QSignalBlocker block(slider);
            // Each item of the field becomes one slider position, from 0 to the item count minus
            // 1.
            slider->setRange(0, int(FieldOf(b)->texts.size()) - 1);
        }
    }
    for (QWidget* w : dualBandOnly) {
        w->setVisible(big);
        w->setEnabled(big);
    }
    // On the 832 KiB models the DCDM selector starts on its value-0 item.
    if (big) SelectValue(static_cast<QComboBox*>(Find("dcdm switch")->control), 0, true);
}

// Emergency systems, scan lists, contacts and group lists: "None" and one item
// per record in use.
void TChannelFieldPanel::RebuildReferenceItems() {
    c_codeplug& s = common.Current();
    const auto& v = s.views;
    // The channel list stops at the first record not in use; the VFO editor
    // skips such records and goes on.
    const bool skipUnused = variant == Variant::Vfo;
    // Record i appears with value i + 1, leaving 0 for "None". The name is read at the given
    // offset inside each fixed-size record.
    auto fill = [&](const char* field, const uint8_t* base, int count, int size, int nameOffset) {
        Binding* b = Find(field);
        if (!b) return;
        auto* box = static_cast<QComboBox*>(b->control);
        const QSignalBlocker block(box);
        box->clear();
        AddItem(box, "None", 0);
        // A null base leaves only "None".
        for (int i = 0; base && i < count; ++i) {
            const uint8_t* name = base + size_t(i) * size + nameOffset;
            if (!IsRecordUsed(name)) {
                if (skipUnused) continue;
                break;
            }
            AddItem(box, Q(ReadNameField(name, 16, skipUnused ? i + 1 : -1)), i + 1);
        }
    };
    fill("emergency system", v.emergencySystems ? v.EmergencySystemRecords()[0].b : nullptr,
         mm::kEmergencySystemCount, 40, 0);
    fill("scan list", v.scanLists ? v.scanLists[0].b : nullptr, v.scanListCount, 104, 0);
    fill("group list", v.groupLists ? v.groupLists[0].b : nullptr, v.groupListCount, 96, 0);
    // Contacts are offered only up to the channel capacity.
    fill("contact", v.contacts ? v.contacts[0].b : nullptr, std::min(v.contactCount, skipUnused ? 3000 : v.channelCount),
         36, 4);
}

void TChannelFieldPanel::RebuildGpsItems() {
    if (Binding* gps = Find("gps system")) {
        auto* box = static_cast<QComboBox*>(gps->control);
        const QSignalBlocker block(box);
        box->clear();
        AddItem(box, "None ", 0);
        // GPS systems are numbered 1 to kGpsSystemCount without reading any records, with 0 for
        // "None".
        for (int i = 1; i <= mm::kGpsSystemCount; ++i) AddItem(box, QString("%1 ").arg(i), i);
    }
}

// The admit criteria a mode admits: "Correct CTCSS / CDCSS " (2) with an
// analogue mode, "Colour Code " (3) with a digital one, both while the mode is
// 0 or mixed.
void TChannelFieldPanel::RebuildAdmitItems(const MergedField& mode) {
    Binding& b = *Find("admit criteria");
    auto* box = static_cast<QComboBox*>(b.control);
    const QSignalBlocker block(box);
    box->clear();
    const bool mixed = !mode.Single();
    for (const auto& t : FieldOf(b)->texts) {
        const bool offered = t.value == 2   ? mixed || mode.value == 0 || mode.value == 1
                             : t.value == 3 ? mixed || mode.value == 0 || mode.value == 2
                                            : true;
        // For example, with every selected channel in mode 1, item 3 is left out. With mixed
        // modes, all items are offered.
        if (offered) AddItem(box, Q(t.text), t.value);
    }
    const MergedField admit = Merge(b);
    // The selection is made after the rebuild, since clearing the box dropped the previous one.
    SelectValue(box, admit.value, admit.Single());
}

void TChannelFieldPanel::Refresh() {
    // Without a loaded codeplug and model, the layout and reference lists are left as they are,
    // and ShowValues clears the panel if the source returns no records.
    const bool usable = !common.Current().Empty() && Model() != 0;
    if (usable) {
        ApplyModelLayout();
        RebuildReferenceItems();
    }
    ShowValues();
}

void TChannelFieldPanel::Clear() {
    for (auto& b : bindings) {
        switch (b.kind) {
        // Switches are set off, and the mode and bandwidth switches also lose their captions.
        case Kind::Switch: static_cast<TToggleSwitch*>(b.control)->SetState(false, !b.captionOnlyWhenKnown); break;
        case Kind::Selector:
        case Kind::Reference: SelectValue(static_cast<QComboBox*>(b.control), 0, false); break;
        case Kind::Track: {
            const QSignalBlocker block(b.control);
            static_cast<QSlider*>(b.control)->setValue(0);
            b.label->setText(kUnknownLabel);
            break;
        }
        case Kind::Frequency: static_cast<QLineEdit*>(b.control)->clear(); break;
        }
    }
    offsetLabel->clear();
    bandHint->clear();
    // Nothing to show: every control is cleared and disabled.
    for (auto* w : findChildren<QWidget*>()) w->setEnabled(false);
}

void TChannelFieldPanel::ShowValues() {
    const auto recs = records();
    if (recs.empty()) {
        Clear();
        return;
    }
    const bool big = Big();
    for (auto* w : findChildren<QWidget*>()) {
        const bool dualOnly = std::find(dualBandOnly.begin(), dualBandOnly.end(), w) != dualBandOnly.end();
        // Dual-band controls stay disabled on the 256 KiB layout. Every other control is enabled
        // again after Clear disabled it.
        w->setEnabled(!dualOnly || big);
    }
    const char sign = common.decimalSign;
    for (auto& b : bindings) {
        if (!FieldOf(b)) continue;   // not in this model's layout
        const MergedField m = Merge(b);
        switch (b.kind) {
        case Kind::Switch: ShowSwitch(b, m); break;
        case Kind::Selector:
        case Kind::Reference:
            // Admit criteria depend on the mode, so they are rebuilt from the merged mode instead
            // of just being selected.
            if (b.field == "admit criteria") RebuildAdmitItems(Merge(*Find("mode"), false));
            else SelectValue(static_cast<QComboBox*>(b.control), m.value, m.Single());
            break;
        case Kind::Track: ShowTrack(b, m); break;
        case Kind::Frequency: {
            auto* e = static_cast<QLineEdit*>(b.control);
            const QString text = m.Single() ? Q(FormatFrequency(uint32_t(m.value), sign)) : QString();
            // The text is set only when it differs, so a redraw does not replace the box's text
            // with identical content.
            if (e->text() != text) e->setText(text);
            break;
        }
        }
    }
    bandHint->clear();
    // The band hint belongs to typing alone, so a redraw removes it. The offset is then worked out
    // from the boxes just filled.
    UpdateOffset();
}

void TChannelFieldPanel::ShowSwitch(Binding& b, const MergedField& m) {
    auto* t = static_cast<TToggleSwitch*>(b.control);
    const FieldDesc& f = *FieldOf(b);
    const int64_t off = f.texts.front().value, on = f.texts.back().value;
    if (b.onWhenMixed) {
        // For example, two records with the value on and one with off count as mixed, so this
        // switch shows on.
        t->SetState(!m.Single() || m.value == on);
    } else if (b.captionOnlyWhenKnown && variant == Variant::Channels) {
        const bool known = m.Single() && (m.value == off || m.value == on);
        // For example, three channels, two digital and one analogue, give a mixed mode, so the
        // switch is off and shows no caption.
        t->SetState(known && m.value == on, known);
    } else {
        t->SetState(m.Single() && m.value == on, true);
    }
}

// Track bar positions are the field's items in order; the label shows the item.
void TChannelFieldPanel::ShowTrack(Binding& b, const MergedField& m) {
    auto* slider = static_cast<QSlider*>(b.control);
    const QSignalBlocker block(slider);
    const auto& texts = FieldOf(b)->texts;
    int pos = -1;
    for (size_t i = 0; m.Single() && i < texts.size(); ++i)
        if (texts[i].value == m.value) pos = int(i);
    slider->setValue(pos < 0 ? 0 : pos);
    b.label->setText(pos < 0 ? kUnknownLabel : Q(texts[size_t(pos)].text));
}

void TChannelFieldPanel::TrackMoved(Binding& b, int pos) {
    const auto& texts = FieldOf(b)->texts;
    // Positions outside the field's items are ignored.
    if (pos < 0 || pos >= int(texts.size())) return;
    const int64_t value = texts[size_t(pos)].value;
    Write(b, value);
    // The label follows the written value at once, without a full redraw.
    ShowTrack(b, MergedField{true, false, value});
}

void TChannelFieldPanel::Write(const Binding& b, int64_t value) {
    const FieldDesc* f = FieldOf(b);
    if (!f) return;
    // The same value goes into every selected record, replacing any differing values.
    for (uint8_t* r : records()) SetField(r, *f, value);
    Q_EMIT Edited();
}

void TChannelFieldPanel::FrequencyTyped(const Binding& b, const QString& text) {
    const c_codeplug& s = common.Current();
    // An image too short to hold both band bytes makes typing write nothing.
    if (s.image.size() <= mm::kBandB) return;
    const int bandA = s.image[mm::kBandA], bandB = s.image[mm::kBandB];
    const auto entry = ReadFrequencyEntry(text.toStdString(), s.model, bandA, bandB);
    // Only an entry that parses is written, so partial text leaves the records as they were.
    // Nothing is committed until Enter or leaving the box.
    if (entry) Write(b, entry->bcd);
    // One hint beside the edits, never a box: typing passes through values
    // outside the bands on its way to a valid one.
    bandHint->setText(entry && entry->clamped
                          ? Q("Outside the radio's bands; held to " + AllowedBandsText(s.model, bandA, bandB, common.decimalSign))
                          : QString());
    UpdateOffset();
}

void TChannelFieldPanel::FrequencyEnter(const Binding& b) {
    const auto recs = records();
    if (recs.empty()) return;
    static_cast<QLineEdit*>(b.control)
        ->setText(Q(FormatFrequencyAlways(uint32_t(GetField(recs.front(), *FieldOf(b))), common.decimalSign)));
    UpdateOffset();
    Commit(b);
}

void TChannelFieldPanel::CopyFrequencies(int how) {
    const Binding& rxBinding = *Find("rx frequency");
    const Binding& txBinding = *Find("tx frequency");
    const FieldDesc &rx = *FieldOf(rxBinding), &tx = *FieldOf(txBinding);
    for (uint8_t* r : records()) {
        // Both values are read before either is written, so a swap exchanges them within each
        // record.
        const int64_t rxValue = GetField(r, rx), txValue = GetField(r, tx);
        if (how == 0 || how == 2) SetField(r, tx, rxValue);
        if (how == 1 || how == 2) SetField(r, rx, txValue);
    }
    const QString rxText = rxEdit->text(), txText = txEdit->text();
    // The box texts are copied as they stand rather than reformatted from the records.
    if (how == 0 || how == 2) txEdit->setText(rxText);
    if (how == 1 || how == 2) rxEdit->setText(txText);
    UpdateOffset();
    Q_EMIT Edited();
    // The commit is named after the field that changed, or "Frequencies" for a swap.
    Q_EMIT Committed(how == 0 ? txBinding.caption : how == 1 ? rxBinding.caption : QStringLiteral("Frequencies"));
}

void TChannelFieldPanel::UpdateOffset() {
    // The offset is worked out from the box texts, not from the records.
    offsetLabel->setText(Q(FrequencyOffsetText(rxEdit->text().toStdString(), txEdit->text().toStdString(), common.decimalSign)));
}

// Redrawing every value applies the new decimal sign to both frequency boxes and the offset label.
void TChannelFieldPanel::RedrawFrequencies() { ShowValues(); }
