// The "General" tab driven through its widgets.
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QLineEdit>
#include <QSlider>
#include "codeplug/settings/general_settings.h"
#include "codeplug/records.h"
#include "editors/common/ui_toggle_switch.h"
#include "editors/settings/tgeneral_form.h"
#include "settings_tab_rig.h"
#include "wheel_notch.h"
#include "tests/support/widget_test_main.h"

namespace {
// Drives the general-settings form through its widgets and checks the bytes each edit writes at
// known radio addresses, how invalid input is refused, and that showing a codeplug changes nothing
// except where normalisation is intended. A fresh SettingsTabRig per test holds the form, the
// CCommon and a scripted UI that records messages and captions. Load or LoadPatched puts a model's
// blank template, optionally with patched bytes, into slot 0 and shows it. Addresses below are
// relative to kRadio, so Radio(0x2080) is image byte 0x225 + 0x2080. Changed lists the image
// offsets that differ from a snapshot, and history step counts confirm one undo step per edit.
constexpr size_t kRadio = 0x225;   // image offset of radio address 0
// Copies n bytes from p so byte ranges can be compared with QCOMPARE.
std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }
}

class TestGeneralForm : public QObject {
    Q_OBJECT
    std::unique_ptr<SettingsTabRig<TGeneralForm>> rig;
    QLineEdit* Edit(const char* name) { return rig->Find<QLineEdit>(name); }
    QComboBox* Box(const char* name) { return rig->Find<QComboBox>(name); }
    uint8_t* Radio(uint32_t address) { return rig->At(kRadio + address); }
    // Selecting all text first makes the typing replace the old text. An empty string would type
    // nothing, so a single Backspace deletes the selection instead.
    void Type(const char* edit, const QString& text) {
        QLineEdit* e = Edit(edit);
        e->selectAll();
        if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Backspace);
        else QTest::keyClicks(e, text);
    }
    // Sends the focus-out event directly, which triggers the form's leave-field checks without
    // another widget having to take focus.
    void Leave(const char* edit) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Edit(edit), &out);
    }

private Q_SLOTS:
    // A fresh rig per test; cleanup destroys it so no codeplug, message or focus carries over.
    void init() { rig = std::make_unique<SettingsTabRig<TGeneralForm>>(); }
    void cleanup() { rig.reset(); }

    void emptySlotShowsNothing() {
        // With nothing loaded, the form is disabled and the fields show defaults that come from no
        // codeplug.
        QVERIFY(!rig->form->isEnabled());
        QCOMPARE(Edit("RadioIDEdit")->text(), QString("1"));
        QCOMPARE(Box("TimeZoneComboBox")->currentIndex(), -1);
        QVERIFY(!rig->Find<TToggleSwitch>("LEDsToggleSwitch")->isChecked());
    }

    // Blank codeplugs: what shows, which panel, and nothing written by showing.
    void blankCodeplugs_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("radioProgPassword");
        QTest::addColumn<bool>("panel1");
        QTest::addColumn<QString>("preamble");
        QTest::addColumn<QString>("id1");   // the DM-1701 template erases the extra IDs
        // The model column takes plain ints; the row titles name the models. Panel1 is expected
        // only in the rows where panel1 is true.
        QTest::newRow("MD380") << 1 << "58207314" << false << "300 ms" << "";
        QTest::newRow("TP660") << 8 << "58207314" << false << "300 ms" << "";
        QTest::newRow("UV390") << 4 << "" << true << "600 ms" << "1";
        QTest::newRow("MD9600") << 5 << "" << true << "600 ms" << "1";
        QTest::newRow("DM1701") << 7 << "" << true << "600 ms" << "";
    }
    void blankCodeplugs() {
        QFETCH(int, model);
        QFETCH(QString, radioProgPassword);
        QFETCH(bool, panel1);
        QFETCH(QString, preamble);
        QFETCH(QString, id1);
        rig->Load(model);
        QVERIFY(rig->form->isEnabled());
        QCOMPARE(Edit("RadioIDEdit")->text(), QString("1234"));
        QCOMPARE(Edit("RadioProgramPasswordEdit")->text(), radioProgPassword);
        QCOMPARE(Edit("PowerOnPasswordEdit")->text(), QString());
        QCOMPARE(Edit("PCProgrammingPasswordEdit")->text(), QString());
        // The preamble-saving switch is enabled exactly when Panel1 is hidden.
        QCOMPARE(rig->Find<QWidget>("Panel1")->isVisible(), panel1);
        QCOMPARE(rig->Find<TToggleSwitch>("BatterySaverSavePreambleToggleSwitch")->isEnabled(), !panel1);
        QCOMPARE(Box("TxPreambleDurationComboBox")->currentText(), preamble);
        QCOMPARE(Box("TalkPermitToneComboBox")->currentText(), QString("None"));
        QCOMPARE(Box("KeyPadLockTimeComboBox")->currentText(), QString("Manual"));
        // HasPasswords follows whether the template carries a radio programming password.
        QCOMPARE(rig->common.HasPasswords(0), !radioProgPassword.isEmpty());
        if (panel1) {
            // 0xA7 at radio 0x20AB: time zone 20, both call matches on.
            QCOMPARE(Box("TimeZoneComboBox")->currentText(), QString("utc  +8 hour"));
            QVERIFY(rig->Find<TToggleSwitch>("GroupCallMatchToggleSwitch")->isChecked());
            QVERIFY(rig->Find<TToggleSwitch>("PrivateCallMatchToggleSwitch")->isChecked());
            QVERIFY(rig->Find<TToggleSwitch>("FCModeToggleSwitch")->isChecked());
            QCOMPARE(Edit("RadioID1Edit")->text(), id1);
        }
        // Showing a blank must not mark the slot modified.
        QVERIFY(!rig->common.IsModified(0));
    }

    void powerOnPasswordNeedsEightDigits() {
        c_codeplug& s = rig->Load(MODEL_UV390);
        Type("PowerOnPasswordEdit", "1234567");
        // With seven digits, the password-off bit 0x20 stays set and nothing is stored.
        QCOMPARE(Radio(0x2081)[0] & 0x20, 0x20);
        QCOMPARE(Bytes(Radio(0x2098), 4), (std::vector<uint8_t>{0, 0, 0, 0}));
        QTest::keyClicks(Edit("PowerOnPasswordEdit"), "8");
        QCOMPARE(Radio(0x2081)[0] & 0x20, 0);
        // The eighth digit stores the password at once as packed BCD, "12345678" giving 12 34 56
        // 78, and clears the off bit.
        QCOMPARE(Bytes(Radio(0x2098), 4), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
        QVERIFY(rig->common.HasPasswords(0));
        Leave("PowerOnPasswordEdit");
        // A complete password raises no message when the field is left.
        QVERIFY(rig->ui.messages.empty());
        QCOMPARE(s.history.UndoName(), std::string("edit power-on password"));
        QCOMPARE(s.history.StepCount(), size_t(1));   // one step for the whole password

        // Enter and leaving the field with too few digits: cleared, refused.
        Type("PowerOnPasswordEdit", "123");
        // Return with three digits shows the error with caption "Error". Leaving the field then
        // shows a second, differently worded message and sets the off bit again, while the edit
        // keeps "123".
        QTest::keyClick(Edit("PowerOnPasswordEdit"), Qt::Key_Return);
        QCOMPARE(rig->ui.messages.back(), std::string("Power-On-Password must be 8 characters in length, or empty"));
        QCOMPARE(rig->ui.captions.back(), std::string("Error"));
        Leave("PowerOnPasswordEdit");
        QCOMPARE(rig->ui.messages.back(), std::string("Power-On password must be 8 characters in length, or empty"));
        QCOMPARE(Radio(0x2081)[0] & 0x20, 0x20);
        QCOMPARE(Edit("PowerOnPasswordEdit")->text(), QString("123"));   // Enter did not reach the edit
        QVERIFY(!rig->common.HasPasswords(0));
    }

    void radioProgrammingPasswordChecks() {
        rig->Load(MODEL_MD390);
        QVERIFY(rig->common.HasPasswords(0));
        // Four digits are refused when the field is left, and the template's password bytes at
        // 0x209C end up as 0xFF.
        Type("RadioProgramPasswordEdit", "1234");
        Leave("RadioProgramPasswordEdit");
        QCOMPARE(rig->ui.messages, (std::vector<std::string>{"Radio-Program password must be 8 characters in length, or empty"}));
        QCOMPARE(Bytes(Radio(0x209C), 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
        // The template's password can be cleared: the codeplug then saves without the question.
        rig->Load(MODEL_MD390);
        // Reloading restores the template password, which is then cleared. An empty field adds no
        // message, so the count stays at the one from before.
        Type("RadioProgramPasswordEdit", "");
        Leave("RadioProgramPasswordEdit");
        QCOMPARE(rig->ui.messages.size(), size_t(1));   // an empty field is no error
        QVERIFY(!rig->common.HasPasswords(0));
        // Only digits can be typed.
        Type("RadioProgramPasswordEdit", "12ab34-5678");
        QCOMPARE(Edit("RadioProgramPasswordEdit")->text(), QString("12345678"));
        QCOMPARE(Bytes(Radio(0x209C), 4), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
    }

    void pcPasswordAndTexts() {
        rig->Load(MODEL_UV390);
        Type("PCProgrammingPasswordEdit", "4321");
        // The PC password is stored as ASCII digits followed by a 0x00 terminator, with 0xFF
        // filling the rest of the eight bytes.
        QCOMPARE(Bytes(Radio(0x20A0), 8), (std::vector<uint8_t>{'4', '3', '2', '1', 0x00, 0xFF, 0xFF, 0xFF}));
        QVERIFY(rig->common.HasPasswords(0));
        // The leading space is dropped. The name is stored two bytes per character, each character
        // followed by a zero byte, over 32 zero-padded bytes.
        Type("RadioNameEdit", " PA1XYZ");
        std::vector<uint8_t> name(32, 0);
        for (int i = 0; i < 6; ++i) name[2 * size_t(i)] = uint8_t("PA1XYZ"[i]);
        QCOMPARE(Bytes(Radio(0x20B0), 32), name);
        Type("IntroScreenTextLine1Edit", "Hello");
        QCOMPARE(Bytes(Radio(0x2040), 6), (std::vector<uint8_t>{'H', 0, 'e', 0, 'l', 0}));
    }

    void radioIdsClampAndShowInvalidAsEmpty() {
        rig->Load(MODEL_UV390);
        // 99999999 is clamped to 16777215 (0xFFFFFF), written little-endian as FF FF FF 00, and
        // the edit is updated to show the clamped value.
        Type("RadioIDEdit", "99999999");
        QCOMPARE(Bytes(Radio(0x2084), 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00}));
        QCOMPARE(Edit("RadioIDEdit")->text(), QString("16777215"));
        Type("RadioID2Edit", "2042");
        QCOMPARE(GetLE32(Radio(0x20D8)), 2042u);
        // An empty Radio ID leaves the stored value alone.
        Type("RadioIDEdit", "");   // no number: nothing written
        QCOMPARE(GetLE32(Radio(0x2084)), 16777215u);

        // An all-0xFF ID reads as invalid and shows as empty, and showing it does not modify the
        // slot.
        rig->LoadPatched(MODEL_MD390, kRadio + 0x2084, {0xFF, 0xFF, 0xFF, 0xFF});
        QCOMPARE(Edit("RadioIDEdit")->text(), QString());
        QVERIFY(!rig->common.IsModified(0));
    }

    // Each switch and list changes only the bits of its own field.
    void writesKeepEveryOtherBit_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("choice");   // empty: click the switch
        QTest::addColumn<uint>("address");
        QTest::addColumn<uint>("before");
        QTest::addColumn<uint>("after");
        // Columns are model, control, choice, address, starting byte and expected byte. For
        // "leds", 0xFB becomes 0xFF, so only bit 2 is set. For "time zone", 0xA7 holds zone 20 in
        // the top five bits; "utc -12 hour" clears them to 0 and keeps the low bits 0x07.
        QTest::newRow("leds") << 1 << "LEDsToggleSwitch" << "" << 0x2080u << 0xFBu << 0xFFu;
        QTest::newRow("monitor type") << 1 << "MonitorTypeToggleSwitch" << "" << 0x2080u << 0x00u << 0x10u;
        QTest::newRow("channel free tone") << 2 << "MonitorTypeChannelFreeIndicationToneToggleSwitch" << "" << 0x2081u << 0xEFu << 0xFFu;
        QTest::newRow("intro type") << 2 << "IntroScreenTypeToggleSwitch" << "" << 0x2082u << 0xFFu << 0xEFu;
        QTest::newRow("talk permit") << 1 << "TalkPermitToneComboBox" << "Digital & Analogue" << 0x2081u << 0x3Fu << 0xFFu;
        QTest::newRow("backlight") << 1 << "BacklightTimeComboBox" << "10 secs" << 0x2095u << 0xFCu << 0xFEu;
        QTest::newRow("tx mode") << 4 << "TxModeComboBox" << "Designed CH" << 0x2080u << 0x3Fu << 0xBFu;
        QTest::newRow("time zone") << 4 << "TimeZoneComboBox" << "utc -12 hour" << 0x20ABu << 0xA7u << 0x07u;
        QTest::newRow("edit radio id") << 7 << "EditRadioIDToggleSwitch" << "" << 0x20E0u << 0xFFu << 0xBFu;
        QTest::newRow("freq/channel") << 5 << "FCModeToggleSwitch" << "" << 0x2097u << 0xFFu << 0x00u;
        QTest::newRow("mode select b") << 3 << "ModeSelectBToggleSwitch" << "" << 0x2083u << 0x7Fu << 0xFFu;
        QTest::newRow("lone worker") << 6 << "LoneWorkerResponseTimeComboBox" << "1 min" << 0x2090u << 0x07u << 0x01u;
        QTest::newRow("call alert") << 6 << "CallAlertToneDurationComboBox" << "Continuous" << 0x208Fu << 0x05u << 0x00u;
    }
    void writesKeepEveryOtherBit() {
        QFETCH(int, model);
        QFETCH(QString, control);
        QFETCH(QString, choice);
        QFETCH(uint, address);
        QFETCH(uint, before);
        QFETCH(uint, after);
        // The starting byte is patched in before the form is shown, and the snapshot is taken
        // after that.
        c_codeplug& s = rig->LoadPatched(model, kRadio + address, {uint8_t(before)});
        const std::vector<uint8_t> old = s.image;
        const QByteArray name = control.toLatin1();
        if (choice.isEmpty()) QTest::mouseClick(rig->Find<TToggleSwitch>(name.constData()), Qt::LeftButton);
        else ChooseItem(Box(name.constData()), choice);
        QCOMPARE(uint(*Radio(address)), after);
        // Exactly one image byte, the control's own, may differ, and the edit must make a single
        // undo step.
        QCOMPARE(rig->Changed(old), std::vector<size_t>{kRadio + address});
        QCOMPARE(s.history.StepCount(), size_t(1));
    }

    // Pasting into a digit field inserts only the digits of the clipboard
    // text: Ctrl+V, Shift+Insert and the context menu's Paste alike, and so
    // does text an input method commits.
    void pastingKeepsOnlyDigits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("how");
        // Every digit field is crossed with the four ways text can arrive.
        for (const char* f : {"RadioIDEdit", "RadioID1Edit", "RadioID2Edit", "RadioID3Edit", "PowerOnPasswordEdit",
                              "PCProgrammingPasswordEdit", "RadioProgramPasswordEdit"})
            for (const char* how : {"Ctrl+V", "Shift+Insert", "context menu", "input method"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(f, how))) << QString(f) << QString(how);
    }
    void pastingKeepsOnlyDigits() {
        QFETCH(QString, field);
        QFETCH(QString, how);
        rig->Load(MODEL_UV390);
        QLineEdit* e = Edit(qPrintable(field));
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        // The clipboard text mixes letters, punctuation, spaces and a tab around the digits
        // 1234567.
        QGuiApplication::clipboard()->setText("ID: 1-23 abc 4\t567");
        if (how == "Ctrl+V") {
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        } else if (how == "Shift+Insert") {
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (how == "input method") {
            // Commits the same text as input-method output, without a clipboard.
            QInputMethodEvent commit;
            commit.setCommitString("ID: 1-23 abc 4\t567");
            QApplication::sendEvent(e, &commit);
        } else {
            // The context menu comes up on a right click; its Paste item is chosen.
            QTimer::singleShot(100, [] {
                // Set up before the right click, this fires during the qWait below, once the
                // context menu is the active popup.
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                // The menu's Paste item is found by its text, including its mnemonic.
                for (QAction* a : menu->actions())
                    if (a->text().startsWith("&Paste")) a->trigger();
                menu->close();
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, e->rect().center(), e->mapToGlobal(e->rect().center()));
            QApplication::sendEvent(e, &click);
            // Waits past the 100 ms timer so Paste has run before the check.
            QTest::qWait(300);
        }
        QCOMPARE(e->text(), QString("1234567"));
    }

    void micLevelTrackBar() {
        // 0xC7 leaves the level bits 3-5 at zero, so the slider starts at 0.
        rig->LoadPatched(MODEL_UV380, kRadio + 0x20E0, {0xC7});
        auto* mic = rig->Find<QSlider>("MicLevelTrackBar");
        QCOMPARE(mic->maximum(), 5);
        QCOMPARE(mic->value(), 0);
        mic->setValue(5);
        // Level 5 is written into bits 3-5 only: 0xC7 | 5 << 3 = 0xEF.
        QCOMPARE(uint(*Radio(0x20E0)), 0xEFu);
    }

    // A level of 6 or 7 (above the radio's range) shows as 5 and stays in the
    // image until the user moves the track bar; the move writes only bits 3-5.
    void micLevelAboveTheRangeShowsAsFive_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("level");
        for (int model : {int(MODEL_UV380), int(MODEL_MD2017), int(MODEL_DM1701)})
            for (int level : {6, 7}) QTest::newRow(qPrintable(QString("%1, level %2").arg(model).arg(level))) << model << level;
    }
    void micLevelAboveTheRangeShowsAsFive() {
        QFETCH(int, model);
        QFETCH(int, level);
        // Level 6 gives 0xF7 and level 7 gives 0xFF; both are above the slider maximum of 5.
        const uint8_t stored = uint8_t(0xC7 | level << 3);
        c_codeplug& s = rig->LoadPatched(model, kRadio + 0x20E0, {stored});
        auto* mic = rig->Find<QSlider>("MicLevelTrackBar");
        QVERIFY(mic->isVisible() && mic->isEnabled());
        QCOMPARE(mic->value(), 5);
        QCOMPARE(uint(*Radio(0x20E0)), uint(stored));
        QVERIFY(!rig->common.IsModified(0));
        // Showing an out-of-range level neither rewrites the byte nor records a step.
        QCOMPARE(s.history.StepCount(), size_t(0));

        mic->setFocus(Qt::TabFocusReason);
        // Left moves the slider to 4, which writes 0xC7 | 4 << 3 = 0xE7 and makes one step.
        QTest::keyClick(mic, Qt::Key_Left);
        QCOMPARE(mic->value(), 4);
        QCOMPARE(uint(*Radio(0x20E0)), uint(0xC7 | 4 << 3));
        QVERIFY(rig->common.IsModified(0));
        QCOMPARE(s.history.StepCount(), size_t(1));
    }

    // A blank codeplug of every 832 KiB model is shown without a change.
    void blankCodeplugsStayUnmodified_data() {
        QTest::addColumn<int>("model");
        for (int model : {int(MODEL_UV380), int(MODEL_UV390), int(MODEL_MD9600), int(MODEL_MD2017), int(MODEL_DM1701)})
            QTest::newRow(qPrintable(QString::number(model))) << model;
    }
    void blankCodeplugsStayUnmodified() {
        QFETCH(int, model);
        c_codeplug& s = rig->Load(model);
        QVERIFY(rig->Find<QSlider>("MicLevelTrackBar")->isVisible());
        // Compared with the model's own template, not just the prior image, so nothing showing
        // wrote may differ.
        QVERIFY(rig->Changed(*rig->common.TemplateForModel(model)).empty());
        QVERIFY(!rig->common.IsModified(0));
        QCOMPARE(s.history.StepCount(), size_t(0));
    }

    // Scrolling the page with the wheel over lists and the track bar changes
    // nothing; a list with the keyboard focus takes the wheel.
    void wheelScrollsThePageNotTheValues() {
        c_codeplug& s = rig->Load(MODEL_UV390);
        // The small size forces a scroll bar; an active window is needed for the focus checks
        // below.
        rig->form->resize(700, 300);
        QApplication::setActiveWindow(rig->form.get());
        QVERIFY(QTest::qWaitForWindowActive(rig->form.get()));
        auto* scroll = rig->form->findChild<QScrollArea*>();
        QVERIFY(scroll && scroll->verticalScrollBar()->maximum() > 0);
        const std::vector<uint8_t> before = s.image;
        QComboBox* hang = Box("ScanAnalogueHangTimeComboBox");
        const QString hangText = hang->currentText();
        for (QWidget* w : std::initializer_list<QWidget*>{hang, Box("VOXSensitivityComboBox"), Box("TimeZoneComboBox"),
                                                          rig->Find<QSlider>("MicLevelTrackBar")}) {
            // StrongFocus means the wheel does not give these widgets focus, so an unfocused notch
            // goes to the scroll area.
            QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
            scroll->ensureWidgetVisible(w);
            // The notch goes on to the page, which scrolls (down, or up from the bottom).
            QScrollBar* bar = scroll->verticalScrollBar();
            const int at = bar->value();
            // A negative delta scrolls down; at the bottom, the notch goes up instead so the bar
            // can still move.
            WheelNotch(w, at < bar->maximum() ? -120 : 120);
            QVERIFY2(bar->value() != at, qPrintable(w->objectName()));
            scroll->ensureWidgetVisible(w);
            WheelNotch(w, -120);
            WheelNotch(w, 120);
            // After a notch each way, no image byte may have changed for this widget.
            QVERIFY2(rig->Changed(before).empty(), qPrintable(w->objectName()));
        }
        QCOMPARE(hang->currentText(), hangText);
        QCOMPARE(s.history.StepCount(), size_t(0));

        // Tabbed into, the list takes the wheel: one step per notch.
        hang->setFocus(Qt::TabFocusReason);
        QVERIFY(hang->hasFocus());
        scroll->ensureWidgetVisible(hang);
        WheelNotch(hang, -120);
        QVERIFY(hang->currentText() != hangText);
        QCOMPARE(s.history.StepCount(), size_t(1));
    }

    // Bytes not in the written form are rewritten when shown; 832 KiB fields of
    // a 256 KiB codeplug stay untouched.
    void showingNormalises() {
        // 0x01 at 0x2097 reads as on and is rewritten as 0xFF on showing, which marks the slot
        // modified.
        rig->LoadPatched(MODEL_UV390, kRadio + 0x2097, {0x01});
        QVERIFY(rig->Find<TToggleSwitch>("FCModeToggleSwitch")->isChecked());
        QCOMPARE(uint(*Radio(0x2097)), 0xFFu);
        QVERIFY(rig->common.IsModified(0));

        // A switched-off power-on password with digits; a name with bytes after its end.
        std::vector<uint8_t> img = *rig->common.TemplateForModel(MODEL_MD390);
        img[kRadio + 0x2098] = 0x12;
        const uint8_t name[] = {'A', 0, 0, 0, 'Z', 0};
        std::memcpy(img.data() + kRadio + 0x20B0, name, sizeof name);
        img[kRadio + 0x2097] = 0x01;
        img[kRadio + 0x20AB] = 0x5A;
        rig->Load(MODEL_MD390, &img);
        QCOMPARE(Edit("RadioNameEdit")->text(), QString("A"));
        QCOMPARE(uint(*Radio(0x2098)), 0u);
        QCOMPARE(uint(*Radio(0x20B4)), 0u);
        QCOMPARE(uint(*Radio(0x2097)), 0x01u);
        QCOMPARE(uint(*Radio(0x20AB)), 0x5Au);
        // The clearing is recorded as one named undo step.
        QCOMPARE(rig->common.Current().history.UndoName(), std::string("normalise general settings"));

        // A name another program wrote in characters the 8-bit form cannot keep stays as it is.
        const uint8_t wide[] = {0x1F, 0x04, 0x40, 0x04, 0x00, 0x00};
        // A name whose characters need both bytes of each pair is kept byte for byte and shown as
        // text.
        std::memcpy(img.data() + kRadio + 0x20B0, wide, sizeof wide);
        // Clears the password byte so only the name is in question.
        img[kRadio + 0x2098] = 0x00;
        rig->Load(MODEL_MD390, &img);
        QCOMPARE(Edit("RadioNameEdit")->text(), QString::fromUtf8("Пр"));
        QCOMPARE(Bytes(Radio(0x20B0), 6), Bytes(wide, 6));
    }
};

QM_WIDGET_TEST(TestGeneralForm)
#include "test_general_form.moc"
