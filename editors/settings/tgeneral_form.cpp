/*
 * Builds a scrollable three-column form of general radio settings. A TFieldBinder binds every
 * control to a fixed-offset block in the current codeplug image, and Block() supplies that block,
 * or null when it is missing or too short. ShowPage enables the form, shows the panel for 832 KiB
 * models, normalises the block and then lets the binder fill the controls. The power-on and
 * radio-programming password edits get an extra check through eventFilter: a stored password that
 * is not exactly 8 characters is cleared, and an error is shown for non-empty text.
 */
#include "tgeneral_form.h"
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/settings/general_settings.h"
#include "codeplug/user_interface.h"
#include "editors/common/field_binder.h"
#include "editors/common/ui_toggle_switch.h"
#include "editors/settings/ui_filtered_line_edit.h"

namespace {

// The name must exist in GeneralSettingsTable, because the result of Find is dereferenced
// unchecked.
const FieldDesc& Field(const char* name) { return *GeneralSettingsTable().Find(name); }

// The check accepts a character whose low byte is at least 0x20 and whose 0x80 bit is clear. 'A'
// (0x41) passes, while 'é' (0xE9) and control characters fail.
bool TextKey(QChar c) { return (c.unicode() & 0xFF) >= 0x20 && (c.unicode() & 0x80) == 0; }
bool DigitKey(QChar c) { return c >= '0' && c <= '9'; }

// A field that holds digits only, however the text arrives (typed or pasted).
QLineEdit* DigitEdit(const char* name, QWidget* parent) {
    auto* e = new TFilteredLineEdit([](char32_t c) { return c >= '0' && c <= '9'; }, true, parent);
    e->setObjectName(name);
    // Eight digits is the limit for both radio ids and passwords.
    e->setMaxLength(8);
    return e;
}

std::string Latin1(const QString& s) { return s.toLatin1().toStdString(); }

// A group box holding label/control rows.
QFormLayout* Group(const QString& title, QVBoxLayout* column, QWidget* parent) {
    // The group box's form layout is returned so callers can add rows to it. The box itself is
    // already placed in the column.
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    column->addWidget(box);
    return form;
}

} // namespace

TGeneralForm::TGeneralForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "general settings") {
    setObjectName("TGeneralForm");
    // The binder asks Block() on each access, so it always follows the current codeplug.
    binder = new TFieldBinder(common, [this] { return Block(); }, this);
    BuildControls();
    ReloadFromSlot();
}

// The password fields lose the focus while the form's widgets are destroyed:
// no check may run then.
TGeneralForm::~TGeneralForm() {
    for (QLineEdit* e : {powerOnPassword, radioProgPassword}) e->removeEventFilter(this);
    DestroyContents();
}

uint8_t* TGeneralForm::Block() const {
    c_codeplug& s = common.Current();
    // A null result disables the form. An image shorter than the block's offset plus its size also
    // yields null, so no field is read past the end.
    if (s.Empty() || s.model == MODEL_NONE ||
        s.image.size() < general_settings::kBlockOffset + general_settings::kBlockSize)
        return nullptr;
    return s.image.data() + general_settings::kBlockOffset;
}

void TGeneralForm::BuildControls() {
    auto* content = new QWidget(this);
    auto* columns = new QGridLayout(content);
    QVBoxLayout* col[3];
    for (int i = 0; i < 3; ++i) {
        col[i] = new QVBoxLayout;
        columns->addLayout(col[i], 0, i);
    }

    // The undo label is "choose " followed by the field name, and the binder fills the combo box.
    auto combo = [&](const char* name, const char* field) {
        auto* box = new QComboBox(content);
        box->setObjectName(name);
        binder->Bind(box, Field(field), std::string("choose ") + field);
        return box;
    };
    auto toggle = [&](const char* name, const char* field, const char* on = "On", const char* off = "Off") {
        auto* t = new TToggleSwitch(name, off, on, content);
        binder->Bind(t, Field(field), std::string("switch ") + field);
        return t;
    };
    // The show and store rules convert between units eight-bit text units at the field's offset
    // and the edit's text. Only the offset and units are captured, so the block pointer is
    // supplied by the binder on each call.
    auto textEdit = [&](const char* name, const char* field, int units) {
        auto* e = new QLineEdit(content);
        e->setObjectName(name);
        e->setMaxLength(units);
        TFieldBinder::TextRule rule;
        const int offset = Field(field).offset;
        rule.show = [offset, units](const uint8_t* b) {
            const std::u16string s = EightBitTextShown(b + offset, units);
            return QString::fromUtf16(s.data(), qsizetype(s.size()));
        };
        rule.store = [offset, units](uint8_t* b, const QString& t) { WriteEightBitText(b + offset, units, t.toStdU16String()); };
        rule.keyAccepted = TextKey;
        binder->Bind(e, Field(field), std::string("edit ") + field, rule);
        return e;
    };
    auto idEdit = [&](const char* name, const char* field) {
        QLineEdit* e = DigitEdit(name, content);
        TFieldBinder::TextRule rule;
        const FieldDesc* idField = &Field(field);
        // Text that does not parse leaves the stored id unchanged. If the trimmed text differs
        // from the parsed id's decimal form, such as text with leading zeros, the edit is
        // rewritten to that decimal form.
        rule.store = [e, idField](uint8_t* b, const QString& t) {
            const auto id = ParseRadioId(t.toStdString());
            if (!id) return;
            SetField(b, *idField, int64_t(*id));
            const QString shown = QString::number(*id);
            if (t.trimmed() != shown) e->setText(shown);
        };
        rule.keyAccepted = DigitKey;
        binder->Bind(e, Field(field), std::string("edit ") + field, rule);
        return e;
    };
    // The show and store function pointers convert between the block and Latin-1 text. DigitEdit
    // restricts the text to digits, so the conversion never meets other characters.
    auto passwordEdit = [&](const char* name, const char* field, std::string (*show)(const uint8_t*),
                            void (*store)(uint8_t*, const std::string&)) {
        QLineEdit* e = DigitEdit(name, content);
        TFieldBinder::TextRule rule;
        rule.show = [show](const uint8_t* b) { return QString::fromLatin1(show(b)); };
        rule.store = [store](uint8_t* b, const QString& t) { store(b, Latin1(t)); };
        rule.keyAccepted = DigitKey;
        binder->Bind(e, Field(field), std::string("edit ") + field, rule);
        return e;
    };

    QFormLayout* f = Group(QString(), col[0], content);
    f->addRow("Radio Name ", textEdit("RadioNameEdit", "radio name", general_settings::kNameUnits));
    radioIdEdit = idEdit("RadioIDEdit", "radio id");
    f->addRow("Your DMR ID Number ", radioIdEdit);
    f->addRow("Monitor Type ", toggle("MonitorTypeToggleSwitch", "monitor type", "Open Squelch", "Silent"));
    f->addRow("VOX Sensitivity ", combo("VOXSensitivityComboBox", "vox sensitivity"));
    f->addRow("Tx Preamble Duration ", combo("TxPreambleDurationComboBox", "tx preamble duration"));
    f->addRow("Rx Low Battery Alarm Interval ", combo("RxLowBatteryIntervalComboBox", "rx low battery interval"));
    f->addRow("Backlight Time ", combo("BacklightTimeComboBox", "backlight time"));
    f->addRow("Keypad Auto Lock Time ", combo("KeyPadLockTimeComboBox", "keypad lock time"));
    f->addRow("LED's ", toggle("LEDsToggleSwitch", "leds", "Enabled", "Disabled"));

    f = Group(" Passwords ", col[0], content);
    powerOnPassword = passwordEdit("PowerOnPasswordEdit", "power-on password", PowerOnPasswordText, WritePowerOnPassword);
    auto* pcPassword = passwordEdit("PCProgrammingPasswordEdit", "pc programming password", PcPasswordText, WritePcPassword);
    pcPassword->setToolTip("Set this and lock yourself out !!");
    radioProgPassword = passwordEdit("RadioProgramPasswordEdit", "radio programming password", RadioProgPasswordText,
                                     WriteRadioProgPassword);
    radioProgPassword->setToolTip("Ditto .. If used it must be 8 characters in length ");
    f->addRow("Power-On Password ", powerOnPassword);
    f->addRow("PC Programming Password ", pcPassword);
    f->addRow("Radio Program Password ", radioProgPassword);
    // Only these two edits get the length check in CheckPassword. The PC programming password is
    // stored without it.
    for (QLineEdit* e : {powerOnPassword, radioProgPassword}) e->installEventFilter(this);
    col[0]->addStretch(1);

    f = Group(" Battery Saver ", col[1], content);
    savePreamble = toggle("BatterySaverSavePreambleToggleSwitch", "save preamble");
    saveModeRx = toggle("BatterySaverSaveModeRxToggleSwitch", "save mode rx");
    f->addRow("Save Preamble ", savePreamble);
    f->addRow("Save Mode Rx ", saveModeRx);
    f = Group(" Boot up message ", col[1], content);
    f->addRow("Text Line 1 ", textEdit("IntroScreenTextLine1Edit", "intro line 1", general_settings::kIntroUnits));
    f->addRow("Text Line 2 ", textEdit("IntroScreenTextLine2Edit", "intro line 2", general_settings::kIntroUnits));
    f->addRow("Type ", toggle("IntroScreenTypeToggleSwitch", "intro screen type", "Text", "Logo"));
    f = Group(" Alert tones ", col[1], content);
    f->addRow("Talk Permit Tone  ", combo("TalkPermitToneComboBox", "talk permit tone"));
    f->addRow("Call Alert Tone Duration  ", combo("CallAlertToneDurationComboBox", "call alert tone duration"));
    f->addRow("All Tones ", toggle("MonitorTypeAllTonesToggleSwitch", "all alert tones", "Enabled", "Disabled"));
    f->addRow("Channel Free Tone ",
              toggle("MonitorTypeChannelFreeIndicationToneToggleSwitch", "channel free tone", "Enabled", "Disabled"));
    f = Group(" Scan ", col[1], content);
    f->addRow("Digital Hang Time  ", combo("ScanDigitalHangTimeComboBox", "scan digital hang time"));
    f->addRow("Analogue Hang Time  ", combo("ScanAnalogueHangTimeComboBox", "scan analogue hang time"));
    f = Group(" Lone worker ", col[1], content);
    f->addRow("Response Time  ", combo("LoneWorkerResponseTimeComboBox", "lone worker response time"));
    f->addRow("Reminder Time  ", combo("LoneWorkerReminderTimeComboBox", "lone worker reminder time"));
    f = Group(" Talk around ", col[1], content);
    f->addRow("Group Call Hang Time ", combo("GroupCallHangTimeComboBox", "group call hang time"));
    f->addRow("Private Call Hang Time ", combo("PrivateCallHangTimeComboBox", "private call hang time"));
    col[1]->addStretch(1);

    // The 832 KiB radios' own settings.
    panel1 = new QGroupBox(content);
    panel1->setObjectName("Panel1");
    auto* p = new QFormLayout(panel1);
    col[2]->addWidget(panel1);
    col[2]->addStretch(1);
    p->addRow("DMR ID Number 1 ", idEdit("RadioID1Edit", "radio id 1"));
    p->addRow("DMR ID Number 2 ", idEdit("RadioID2Edit", "radio id 2"));
    p->addRow("DMR ID Number 3 ", idEdit("RadioID3Edit", "radio id 3"));
    p->addRow("CH Voice Announcement  ", combo("CHVoiceAnnouncementComboBox", "ch voice announcement"));
    p->addRow("Channels Hang Time ", combo("ChannelsHangTimeComboBox", "channels hang time"));
    p->addRow("Time Zone ", combo("TimeZoneComboBox", "time zone"));
    auto* mic = new QSlider(Qt::Horizontal, panel1);
    mic->setObjectName("MicLevelTrackBar");
    mic->setPageStep(1);
    binder->Bind(mic, Field("mic level"), "set mic level");
    p->addRow("Mic Level ", mic);
    p->addRow("Tx Mode ", combo("TxModeComboBox", "tx mode"));
    auto* fc = new TToggleSwitch("FCModeToggleSwitch", "Frequency", "Channel", panel1);
    // This switch stores 0x00 for Frequency and 0xFF for Channel, instead of the binder's default
    // values.
    binder->Bind(fc, Field("freq channel mode"), "switch freq channel mode", {.offValue = 0x00, .onValue = 0xFF});
    p->addRow("Freq/Channel Mode ", fc);
    p->addRow("Mode Select A ", toggle("ModeSelectAToggleSwitch", "mode select a", "Memory", "VFO"));
    p->addRow("Mode Select B ", toggle("ModeSelectBToggleSwitch", "mode select b", "Memory", "VFO"));
    p->addRow("Group Call Match ", toggle("GroupCallMatchToggleSwitch", "group call match"));
    p->addRow("Private Call Match ", toggle("PrivateCallMatchToggleSwitch", "private call match"));
    p->addRow("Edit Radio ID ", toggle("EditRadioIDToggleSwitch", "edit radio id"));
    p->addRow("Public Zone ", toggle("PublicZoneToggleSwitch", "public zone"));

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    // With a resizable widget the columns stretch to the scroll area's width and scroll only when
    // the form is larger than the area.
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void TGeneralForm::ReloadFromSlot() {
    // The panel starts hidden, and ShowPage shows it again only when a block exists and the model
    // is an 832 KiB one.
    panel1->hide();
    ShowPage();
}

void TGeneralForm::ShowPage() {
    uint8_t* block = Block();
    setEnabled(block != nullptr);
    if (!block) {
        // Without a block the binder still updates the controls, and the radio id edit is reset to
        // "1".
        binder->Show();
        radioIdEdit->setText("1");
        return;
    }
    const int32_t model = common.Current().model;
    panel1->setVisible(Is832KModel(model));
    // On other models both battery-saver switches stay visible but disabled.
    const bool batterySaver = model == MODEL_MD380 || model == MODEL_MD390 || model == MODEL_TP660;
    savePreamble->setEnabled(batterySaver);
    saveModeRx->setEnabled(batterySaver);
    // Fields not in the form the editor writes are rewritten as shown.
    if (NormaliseGeneralSettings(block, model)) NoteEdit(common.Current(), "normalise general settings", PagePlace(this));
    binder->Show();
}

bool TGeneralForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Events for anything other than a line edit pass on untouched.
    if (!edit) return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return, Enter and Escape run the check and are consumed, so the edit never sees them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            CheckPassword(edit, true);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a menu is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) CheckPassword(edit, false);
    }
    // A focus-out is checked but never consumed, so the edit still handles it.
    return false;
}

void TGeneralForm::CheckPassword(QLineEdit* edit, bool atKey) {
    uint8_t* block = Block();
    if (!block) return;
    const QString text = edit->text().trimmed();
    // Exactly 8 characters after trimming are kept as stored. Any other length, including empty,
    // clears the stored password and records an undo step.
    if (text.size() == 8) return;
    const bool powerOn = edit == powerOnPassword;
    if (powerOn) WritePowerOnPassword(block, "");
    else WriteRadioProgPassword(block, "");
    NoteEdit(common.Current(), powerOn ? "clear power-on password" : "clear radio programming password", PagePlace(this));
    // An empty field stops here silently, because clearing is the intended result.
    if (text.isEmpty()) return;
    // atKey changes only the wording of the power-on message. The radio-programming message is the
    // same either way.
    const char* message = !powerOn ? "Radio-Program password must be 8 characters in length, or empty"
                          : atKey  ? "Power-On-Password must be 8 characters in length, or empty"
                                   : "Power-On password must be 8 characters in length, or empty";
    if (common.ui) common.ui->ShowCaptionedMessage("Error", message, MsgIcon::Error);
    // For example, typing "1234" clears the stored password, shows the error and returns focus to
    // the edit, whose text is left as typed.
    if (edit->isVisible() && edit->isEnabled()) edit->setFocus(Qt::OtherFocusReason);
}
