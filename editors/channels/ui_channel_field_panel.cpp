#include "ui_channel_field_panel.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include "codeplug/codeplug.h"
#include "codeplug/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/records.h"
#include "editors/common/ui_combo_items.h"
#include "editors/common/ui_toggle_switch.h"

namespace {
const QString kUnknownLabel = QStringLiteral("---- ");

QString Q(const std::string& s) { return QString::fromStdString(s); }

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
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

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
    AddFieldRow(ChannelField::RxFrequency, "Rx Frequency", rxEdit, offsetLabel);
    AddFieldRow(ChannelField::TxFrequency, "Tx Frequency", txEdit);
    // The copy and swap buttons get a row of their own under the two
    // frequencies, so the panel stays as narrow as its other rows.
    bl->addStretch(1);
    layout->addWidget(buttons, 1, 1, 1, 5);
    // Under them, the hint that a typed frequency was held to the radio's bands.
    bandHint = new QLabel(this);
    bandHint->setObjectName("FrequencyBandHintLabel");
    bandHint->setWordWrap(true);
    layout->addWidget(bandHint, 2, 1, 1, 5);
    firstRow = 2;
    for (auto [edit, field] : {std::pair{rxEdit, ChannelField::RxFrequency}, std::pair{txEdit, ChannelField::TxFrequency}}) {
        const ChannelField f = field;
        // Typing writes each valid entry at once; the field is committed when
        // Enter is pressed or the box is left.
        connect(edit, &QLineEdit::textEdited, this, [this, f](const QString& t) { FrequencyTyped(f, t); });
        connect(edit, &TFrequencyEdit::EnterPressed, this, [this, f] { FrequencyEnter(f); });
        connect(edit, &QLineEdit::editingFinished, this, [this, f] { Commit(f); });
    }

    AddToggle("ModeToggleSwitch", "Mode", ChannelField::Mode, "Analogue", "Digital", 1, 2);
    AddToggle("BandwidthToggleSwitch", "Bandwidth", ChannelField::Bandwidth, "12.5kHz", "25kHz", 0, 2);
    AddTrack("TxPowerTrackBar", "TxPowerLabel", "Tx Power", ChannelField::TxPower);
    AddTrack("SquelchLevelTrackBar", "SquelchLevelLabel", "Squelch", ChannelField::Squelch);
    AddTrack("RxRelFreqTrackBar", "RxRelFreqLabel", "Rx Ref Frequency", ChannelField::RxRelFreq);
    AddTrack("TxRelFreqTrackBar", "TxRelFreqLabel", "Tx Ref Frequency", ChannelField::TxRelFreq);
    AddToggle("TimeSlotToggleSwitch", "Repeater Slot", ChannelField::TimeSlot, "1", "2", 1, 2);
    AddCombo("ColourCodeComboBox", "Colour Code", ChannelField::ColourCode);
    AddCombo("ContactNameComboBox", "Contact Name", ChannelField::Contact);
    AddCombo("GroupListComboBox", "Group List", ChannelField::GroupList);
    if (variant == Variant::Channels) AddCombo("ScanListComboBox", "Scan List", ChannelField::ScanList);
    AddCombo("EmergencySystemComboBox", "Emergency System", ChannelField::EmergencySystem);
    AddCombo("AdmitCriteriaComboBox", "Admit Criteria", ChannelField::AdmitCriteria);
    AddCombo("InCallCriteriaComboBox", "In Call Criteria", ChannelField::InCallCriteria);
    AddCombo("VoiceEncryptionComboBox", "Privacy", ChannelField::Privacy);
    AddCombo("CTCSS_DCS_DecodeComboBox", "CTCSS/DCS Decode", ChannelField::RxTone);
    AddCombo("CTCSS_DCS_EncodeComboBox", "CTCSS/DCS Encode", ChannelField::TxTone);
    AddCombo("QTReverseComboBox", "QT Reverse", ChannelField::QtReverse);
    AddCombo("RxSignallingSystemComboBox", "Rx Signalling System", ChannelField::RxSignalling);
    AddCombo("TxSignallingSystemComboBox", "Tx Signalling System", ChannelField::TxSignalling);
    AddCombo("TxTimeoutComboBox", "Tx Timeout", ChannelField::TxTimeout);
    AddCombo("TxTimeoutRekeyDelayComboBox", "Tx Timeout Rekey Delay", ChannelField::TxRekeyDelay);
    if (variant == Variant::Channels) AddCombo("GPSSystemComboBox", "GPS System", ChannelField::GpsSystem);
    AddCombo("DCDMSwitchComboBox", "DCDM Switch", ChannelField::Dcdm);
    dualBandOnly.push_back(lastRowLabel);
    AddCombo("NonQTComboBox", "Non QT/DQT Turn Off Freq", ChannelField::NonQt);
    dualBandOnly.push_back(lastRowLabel);
    dualBandOnly.push_back(combos[ChannelField::Dcdm]);
    dualBandOnly.push_back(combos[ChannelField::NonQt]);
    if (variant == Variant::Vfo) AddCombo("FrequencyStepComboBox", "Frequency Step", ChannelField::FrequencyStep);

    AddToggle("AutoScanToggleSwitch", "Auto Scan", ChannelField::AutoScan);
    AddToggle("LoneWorkerToggleSwitch", "Lone Worker", ChannelField::LoneWorker);
    AddToggle("AllowTalkAroundToggleSwitch", "Allow Talk Around", ChannelField::TalkAround);
    AddToggle("RxOnlyToggleSwitch", "Rx Only", ChannelField::RxOnly);
    AddToggle("PrivateCallConfirmedToggleSwitch", "Private Call Confirmed", ChannelField::PrivateCallConfirmed);
    AddToggle("DataCallConfirmedToggleSwitch", "Data Call Confirmed", ChannelField::DataCallConfirmed);
    AddToggle("EmergencyAlarmAckToggleSwitch", "Emergency Alarm Ack", ChannelField::EmergencyAlarmAck);
    AddToggle("CompressedUDPDataHeaderToggleSwitch", "Compressed UDP Data Header", ChannelField::CompressedUdpHeader);
    AddToggle("DisplayPTTIDToggleSwitch", "Display PTT ID", ChannelField::DisplayPttId);
    AddToggle("ReverseBurstTurnOffCodeToggleSwitch", "Reverse Burst/Turn Off Code", ChannelField::ReverseBurst);
    AddToggle("VOXToggleSwitch", "VOX", ChannelField::Vox);
    if (variant == Variant::Channels) {
        AddToggle("TxGPSInfoToggleSwitch", "Tx GPS Info", ChannelField::TxGpsInfo);
        AddToggle("RxGPSInfoToggleSwitch", "Rx GPS Info", ChannelField::RxGpsInfo);
    }
    for (int i = 0; i < 8; ++i)
        AddToggle(QString("Decode%1ToggleSwitch").arg(i + 1), QString("Decode %1").arg(i + 1),
                  ChannelField(int(ChannelField::Decode1) + i));
    layout->setRowStretch(firstRow + rows / 2 + 1, 1);
    SetupFixedItems();
    Clear();
}

// A frequency box losing its focus while the panel goes commits no field.
TChannelFieldPanel::~TChannelFieldPanel() {
    for (QLineEdit* edit : {static_cast<QLineEdit*>(rxEdit), static_cast<QLineEdit*>(txEdit)}) edit->disconnect(this);
}

void TChannelFieldPanel::AddFieldRow(ChannelField field, const QString& caption, QWidget* control, QWidget* extra) {
    captions[field] = caption;
    AddRow(caption, control, extra);
}

void TChannelFieldPanel::Commit(ChannelField field) { Q_EMIT Committed(captions[field]); }

void TChannelFieldPanel::AddRow(const QString& caption, QWidget* control, QWidget* extra) {
    auto* layout = static_cast<QGridLayout*>(this->layout());
    auto* label = new QLabel(caption, this);
    label->setBuddy(control);
    lastRowLabel = label;
    const int r = firstRow + rows / 2, c = (rows % 2) * 3;
    layout->addWidget(label, r, c);
    layout->addWidget(control, r, c + 1);
    if (extra) layout->addWidget(extra, r, c + 2);
    ++rows;
}

TToggleSwitch* TChannelFieldPanel::AddToggle(const QString& name, const QString& caption, ChannelField field,
                                             const QString& off, const QString& on, int64_t offValue, int64_t onValue) {
    auto* t = new TToggleSwitch(name, off, on, this);
    toggles[field] = t;
    AddFieldRow(field, caption, t);
    connect(t, &QCheckBox::toggled, this, [this, field, offValue, onValue](bool checked) {
        Write(field, checked ? onValue : offValue);
        if (field == ChannelField::Mode) {
            MergedField m;
            m.any = true;
            m.value = checked ? onValue : offValue;
            RebuildAdmitItems(m);
        }
        Commit(field);
    });
    return t;
}

QComboBox* TChannelFieldPanel::AddCombo(const QString& name, const QString& caption, ChannelField field) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combos[field] = box;
    AddFieldRow(field, caption, box);
    connect(box, &QComboBox::activated, this, [this, box, field](int index) {
        if (index < 0) return;
        Write(field, box->itemData(index).toLongLong());
        Commit(field);
    });
    return box;
}

TChannelFieldPanel::Track TChannelFieldPanel::AddTrack(const QString& name, const QString& labelName,
                                                       const QString& caption, ChannelField field) {
    Track t{new QSlider(Qt::Horizontal, this), new QLabel(kUnknownLabel, this)};
    t.slider->setObjectName(name);
    t.label->setObjectName(labelName);
    t.slider->setPageStep(1);
    tracks[field] = t;
    AddFieldRow(field, caption, t.slider, t.label);
    // A drag is one change, committed when the handle is let go.
    connect(t.slider, &QSlider::valueChanged, this, [this, field, slider = t.slider](int pos) {
        TrackMoved(field, pos);
        if (!slider->isSliderDown()) Commit(field);
    });
    connect(t.slider, &QSlider::sliderReleased, this, [this, field] { Commit(field); });
    return t;
}

int32_t TChannelFieldPanel::Model() const { return common.Current().model; }
bool TChannelFieldPanel::Big() const { return variant == Variant::Vfo || Is832KModel(Model()); }

void TChannelFieldPanel::SetupFixedItems() {
    auto* cc = combos[ChannelField::ColourCode];
    for (int i = 0; i <= 15; ++i) AddItem(cc, QString("%1 ").arg(i), i);
    auto* privacy = combos[ChannelField::Privacy];
    AddItem(privacy, "None ", 0);
    for (int i = 1; i <= 16; ++i) AddItem(privacy, QString("Basic %1 ").arg(i), 99 + i);
    for (int i = 1; i <= 8; ++i) AddItem(privacy, QString("Enhanced %1 ").arg(i), 199 + i);
    for (ChannelField f : {ChannelField::RxTone, ChannelField::TxTone})
        for (const auto& item : ToneItems()) AddItem(combos[f], Q(item.text), item.code);
    for (ChannelField f : {ChannelField::RxSignalling, ChannelField::TxSignalling}) {
        AddItem(combos[f], "Off ", 0);
        for (int i = 1; i <= 4; ++i) AddItem(combos[f], QString("DTMF %1 ").arg(i), i);
    }
    for (int i = 0; i <= 37; ++i) AddItem(combos[ChannelField::TxTimeout], Q(TxTimeoutText(uint8_t(i))), i);
    for (int i = 0; i <= 255; ++i) AddItem(combos[ChannelField::TxRekeyDelay], Q(TxRekeyDelayText(uint8_t(i))), i);
    if (auto it = combos.find(ChannelField::GpsSystem); it != combos.end()) {
        AddItem(it->second, "None ", 0);
        for (int i = 1; i <= 16; ++i) AddItem(it->second, QString("%1 ").arg(i), i);
    }
    AddItem(combos[ChannelField::Dcdm], "Off ", 0);
    AddItem(combos[ChannelField::Dcdm], "Leader ", 1);
    AddItem(combos[ChannelField::Dcdm], "MS ", 2);
    AddItem(combos[ChannelField::NonQt], "259.2 Hz ", 0);
    AddItem(combos[ChannelField::NonQt], "55.2 Hz ", 1);
    AddItem(combos[ChannelField::NonQt], "None ", 3);
    if (auto it = combos.find(ChannelField::FrequencyStep); it != combos.end()) {
        const char* steps[] = {"2.5kHz ", "5kHz ", "6.25kHz ", "8.33kHz ", "10kHz ",
                               "12.5kHz ", "20kHz ", "25kHz ", "30kHz ", "50kHz "};
        for (int i = 0; i < 10; ++i) AddItem(it->second, steps[i], i);
    }
}

// The controls whose ranges differ between the 256 KiB and 832 KiB models.
void TChannelFieldPanel::ApplyModelLayout() {
    const int32_t model = Model();
    if (model == layoutModel) return;
    layoutModel = model;
    const bool big = Big();
    for (auto& [field, t] : tracks) {
        const QSignalBlocker block(t.slider);
        int top = 2;
        if (field == ChannelField::TxPower) top = big ? 2 : 1;
        if (field == ChannelField::Squelch) top = big ? 9 : 1;
        t.slider->setRange(0, top);
    }
    auto* qt = combos[ChannelField::QtReverse];
    qt->clear();
    AddItem(qt, "180 deg ", 0);
    AddItem(qt, "120 deg ", 1);
    if (big) { AddItem(qt, "240 deg ", 2); AddItem(qt, "Silent ", 3); }
    auto* inCall = combos[ChannelField::InCallCriteria];
    inCall->clear();
    AddItem(inCall, "Always ", 0);
    AddItem(inCall, "Follow Admit Criteria ", 1);
    if (big) AddItem(inCall, "Tx Interrupt ", 2);
    for (QWidget* w : dualBandOnly) {
        w->setVisible(big);
        w->setEnabled(big);
    }
    if (big) SelectValue(combos[ChannelField::Dcdm], 0, true);
}

// Emergency systems, scan lists, contacts and group lists: "None" and one item
// per record in use.
void TChannelFieldPanel::RebuildReferenceItems() {
    c_codeplug& s = common.Current();
    const auto& v = s.views;
    // The channel list stops at the first record not in use; the VFO editor
    // skips such records and goes on.
    const bool skipUnused = variant == Variant::Vfo;
    auto fill = [&](QComboBox* box, const uint8_t* base, int count, int size, int nameOffset) {
        const QSignalBlocker block(box);
        box->clear();
        AddItem(box, "None", 0);
        for (int i = 0; base && i < count; ++i) {
            const uint8_t* name = base + size_t(i) * size + nameOffset;
            if (!IsRecordUsed(name)) {
                if (skipUnused) continue;
                break;
            }
            AddItem(box, Q(ReadNameField(name, 16, skipUnused ? i + 1 : -1)), i + 1);
        }
    };
    fill(combos[ChannelField::EmergencySystem], v.emergencySystems ? v.EmergencySystemRecords()[0].b : nullptr,
         mm::kEmergencySystemCount, 40, 0);
    if (auto it = combos.find(ChannelField::ScanList); it != combos.end())
        fill(it->second, v.scanLists ? v.scanLists[0].b : nullptr, v.scanListCount, 104, 0);
    fill(combos[ChannelField::GroupList], v.groupLists ? v.groupLists[0].b : nullptr, v.groupListCount, 96, 0);
    // Contacts are offered only up to the channel capacity.
    fill(combos[ChannelField::Contact], v.contacts ? v.contacts[0].b : nullptr,
         std::min(v.contactCount, skipUnused ? 3000 : v.channelCount), 36, 4);
}

void TChannelFieldPanel::RebuildAdmitItems(const MergedField& mode) {
    auto* box = combos[ChannelField::AdmitCriteria];
    const QSignalBlocker block(box);
    box->clear();
    AddItem(box, "Always ", 0);
    AddItem(box, "Channel Free ", 1);
    const bool mixed = !mode.Single();
    if (mixed || mode.value == 0 || mode.value == 1) AddItem(box, "Correct CTCSS / CDCSS ", 2);
    if (mixed || mode.value == 0 || mode.value == 2) AddItem(box, "Colour Code ", 3);
    const MergedField admit = [&] {
        const auto recs = records();
        MergedField m;
        for (const uint8_t* r : recs) {
            const int64_t x = GetChannelField(r, Model(), ChannelField::AdmitCriteria);
            if (!m.any) { m.any = true; m.value = x; }
            else if (x != m.value) m.mixed = true;
        }
        return m;
    }();
    SelectValue(box, admit.value, admit.Single());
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
    for (auto& [f, t] : toggles) t->SetState(false, f != ChannelField::Mode && f != ChannelField::Bandwidth);
    for (auto& [f, box] : combos) SelectValue(box, 0, false);
    for (auto& [f, t] : tracks) {
        const QSignalBlocker block(t.slider);
        t.slider->setValue(0);
        t.label->setText(kUnknownLabel);
    }
    rxEdit->clear();
    txEdit->clear();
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
        w->setEnabled(!dualOnly || big);
    }
    std::vector<const uint8_t*> constRecs(recs.begin(), recs.end());
    const auto merged = MergeAllChannelFields(constRecs, Model());
    auto m = [&](ChannelField f) { return merged[size_t(f)]; };

    for (auto& [f, t] : toggles) {
        const MergedField v = m(f);
        if (f == ChannelField::Mode || f == ChannelField::Bandwidth) {
            const int64_t on = 2;
            if (variant == Variant::Vfo) {
                t->SetState(v.Single() && v.value == on, true);
            } else if (!v.Single() || v.value == 3) {
                t->SetState(false, false);
            } else {
                t->SetState(f == ChannelField::Mode ? v.value == 2 : v.value != 0, true);
            }
        } else if (f == ChannelField::TimeSlot) {
            t->SetState(v.Single() && v.value == 2);
        } else if (f == ChannelField::DisplayPttId) {
            // Shown on unless every selected channel has it off.
            t->SetState(!v.Single() || v.value == 1);
        } else {
            t->SetState(v.Single() && v.value == 1);
        }
    }
    for (auto& [f, box] : combos) {
        if (f == ChannelField::AdmitCriteria) continue;
        if (f == ChannelField::Dcdm && !big) continue;
        SelectValue(box, m(f).value, m(f).Single());
    }
    RebuildAdmitItems(m(ChannelField::Mode));
    for (auto& [f, t] : tracks) ShowTrack(f, m(f));

    const char sign = common.decimalSign;
    auto showFreq = [&](QLineEdit* e, const MergedField& v) {
        const QString text = v.Single() ? Q(FormatFrequency(uint32_t(v.value), sign)) : QString();
        if (e->text() != text) e->setText(text);
    };
    showFreq(rxEdit, m(ChannelField::RxFrequency));
    showFreq(txEdit, m(ChannelField::TxFrequency));
    bandHint->clear();
    UpdateOffset();
}

void TChannelFieldPanel::ShowTrack(ChannelField f, const MergedField& v) {
    Track& t = tracks[f];
    const QSignalBlocker block(t.slider);
    const bool big = Big();
    int pos = -1;
    QString text;
    if (v.Single()) {
        const int64_t x = v.value;
        switch (f) {
        case ChannelField::TxPower:
            if (big) { if (x == 0) { pos = 0; text = "Low"; } else if (x == 2) { pos = 1; text = "Mid"; } else if (x == 3) { pos = 2; text = "High"; } }
            else { pos = int(x); text = x ? "High" : "Low"; }
            break;
        case ChannelField::Squelch:
            if (big) { if (x <= 9) { pos = int(x); text = QString("%1 ").arg(x); } }
            else { pos = x ? 0 : 1; text = x ? "Normal " : "Hard "; }
            break;
        default:   // relative frequencies
            if (x <= 2) { pos = int(x); text = x == 0 ? "Low" : x == 1 ? "Mid" : "High"; }
            break;
        }
    }
    t.slider->setValue(pos < 0 ? 0 : pos);
    t.label->setText(pos < 0 ? kUnknownLabel : text);
}

void TChannelFieldPanel::TrackMoved(ChannelField f, int pos) {
    const bool big = Big();
    int64_t value = pos;
    if (f == ChannelField::TxPower && big) value = pos == 0 ? 0 : pos == 1 ? 2 : 3;
    if (f == ChannelField::Squelch && !big) value = pos == 0 ? 1 : 0;
    Write(f, value);
    MergedField m;
    m.any = true;
    m.value = value;
    ShowTrack(f, m);
}

void TChannelFieldPanel::Write(ChannelField field, int64_t value) {
    const int32_t model = Model();
    for (uint8_t* r : records()) SetChannelField(r, model, field, value);
    Q_EMIT Edited();
}

void TChannelFieldPanel::FrequencyTyped(ChannelField field, const QString& text) {
    const c_codeplug& s = common.Current();
    if (s.image.size() <= mm::kBandB) return;
    const int bandA = s.image[mm::kBandA], bandB = s.image[mm::kBandB];
    const auto entry = ReadFrequencyEntry(text.toStdString(), s.model, bandA, bandB);
    if (entry) Write(field, entry->bcd);
    // One hint beside the edits, never a box: typing passes through values
    // outside the bands on its way to a valid one.
    bandHint->setText(entry && entry->clamped
                          ? Q("Outside the radio's bands; held to " + AllowedBandsText(s.model, bandA, bandB, common.decimalSign))
                          : QString());
    UpdateOffset();
}

void TChannelFieldPanel::FrequencyEnter(ChannelField field) {
    const auto recs = records();
    if (recs.empty()) return;
    auto* edit = field == ChannelField::RxFrequency ? rxEdit : txEdit;
    edit->setText(Q(FormatFrequencyAlways(uint32_t(GetChannelField(recs.front(), Model(), field)), common.decimalSign)));
    UpdateOffset();
    Commit(field);
}

void TChannelFieldPanel::CopyFrequencies(int how) {
    const int32_t model = Model();
    for (uint8_t* r : records()) {
        const int64_t rx = GetChannelField(r, model, ChannelField::RxFrequency);
        const int64_t tx = GetChannelField(r, model, ChannelField::TxFrequency);
        if (how == 0 || how == 2) SetChannelField(r, model, ChannelField::TxFrequency, rx);
        if (how == 1 || how == 2) SetChannelField(r, model, ChannelField::RxFrequency, tx);
    }
    const QString rxText = rxEdit->text(), txText = txEdit->text();
    if (how == 0 || how == 2) txEdit->setText(rxText);
    if (how == 1 || how == 2) rxEdit->setText(txText);
    UpdateOffset();
    Q_EMIT Edited();
    Q_EMIT Committed(how == 0 ? captions[ChannelField::TxFrequency]
                     : how == 1 ? captions[ChannelField::RxFrequency] : QStringLiteral("Frequencies"));
}

void TChannelFieldPanel::UpdateOffset() {
    offsetLabel->setText(Q(FrequencyOffsetText(rxEdit->text().toStdString(), txEdit->text().toStdString(), common.decimalSign)));
}

void TChannelFieldPanel::RedrawFrequencies() { ShowValues(); }
