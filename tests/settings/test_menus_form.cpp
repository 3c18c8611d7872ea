// The "Menus" tab driven through its widgets.
#include <bit>
#include <QLabel>
#include <QSlider>
#include "editors/common/ui_toggle_switch.h"
#include "editors/settings/tmenus_form.h"
#include "settings_tab_rig.h"
#include "tests/support/widget_test_main.h"

namespace {
// The byte at kMenu is the hang time, and the four bytes after it hold one bit per switch.
constexpr size_t kMenu = 0x2315;   // radio 0x20F0
}

class TestMenusForm : public QObject {
    Q_OBJECT
    std::unique_ptr<SettingsTabRig<TMenusForm>> rig;
    // Reads a switch's checked state by object name.
    bool On(const char* name) { return rig->Find<TToggleSwitch>(name)->isChecked(); }

private Q_SLOTS:
    void init() { rig = std::make_unique<SettingsTabRig<TMenusForm>>(); }
    void cleanup() { rig.reset(); }

    // Before anything is loaded the tab is disabled and no switch is on.
    void emptySlotDisablesEverySwitch() {
        QVERIFY(!rig->form->isEnabled());
        for (auto* t : rig->form->findChildren<TToggleSwitch*>()) QVERIFY(!t->isChecked());
    }

    void blankCodeplugsOfEveryModel() {
        const char* enabled[] = {"TextMessageToggleSwitch", "ContactsCallAlertToggleSwitch", "ContactsEditToggleSwitch",
                                 "ContactsManualDialToggleSwitch", "ContactsProgramKeyToggleSwitch", "ScanScanToggleSwitch",
                                 "ScanEditListToggleSwitch", "CallLogMissedToggleSwitch", "CallLogAnsweredToggleSwitch",
                                 "CallLogOutgoingRadioToggleSwitch", "UtilitiesTalkAroundToggleSwitch",
                                 "UtilitiesToneOrAlertToggleSwitch", "UtilitiesPowerToggleSwitch",
                                 "UtilitiesBackLightToggleSwitch", "UtilitiesIntroScreenToggleSwitch",
                                 "UtilitiesKeyPadLockToggleSwitch", "UtilitiesLEDIndicatorToggleSwitch",
                                 "UtilitiesSquelchToggleSwitch", "UtilitiesPasswordAndLockToggleSwitch",
                                 "UtilitiesDisplayModeToggleSwitch"};
        const char* disabled[] = {"ContactsRadioCheckToggleSwitch", "ContactsRemoteMonitorToggleSwitch",
                                  "ContactsRadioEnableToggleSwitch", "ContactsRadioDisableToggleSwitch",
                                  "UtilitiesVOXToggleSwitch", "UtilitiesProgramRadioToggleSwitch", "UtilitiesGPSToggleSwitch"};
        // The two lists together must name every switch, so the loop below checks all of them.
        QCOMPARE(rig->form->findChildren<TToggleSwitch*>().size(), qsizetype(std::size(enabled) + std::size(disabled)));
        // Runs every model from MODEL_MD380 to MODEL_TP660 in turn.
        for (int model = MODEL_MD380; model <= MODEL_TP660; ++model) {
            rig->Load(model);
            QVERIFY(rig->form->isEnabled());
            QCOMPARE(rig->Find<QSlider>("MenuHangTimeTrackBar")->value(), 10);
            QCOMPARE(rig->Find<QLabel>("MenuHangTimeLabel")->text(), QString("10 secs "));
            for (const char* n : enabled) QVERIFY2(On(n), n);
            for (const char* n : disabled) QVERIFY2(!On(n), n);
            QCOMPARE(rig->Find<TToggleSwitch>("UtilitiesGPSToggleSwitch")->text(), QString("Disabled"));
            // Loading and showing a blank codeplug must not mark slot 0 modified.
            QVERIFY(!rig->common.IsModified(0));
        }
    }

    // Every switch writes exactly its own bit, as one undo step.
    void eachSwitchWritesOnlyItsBit() {
        c_codeplug& s = rig->Load(MODEL_UV390);
        for (auto* t : rig->form->findChildren<TToggleSwitch*>()) {
            const std::vector<uint8_t> before = s.image;
            const size_t steps = s.history.StepCount();
            QTest::mouseClick(t, Qt::LeftButton);
            const auto changed = rig->Changed(before);
            QCOMPARE(changed.size(), size_t(1));
            // Each click changes one byte, which must lie in the four bytes after the hang time
            // byte.
            QVERIFY(changed[0] > kMenu && changed[0] <= kMenu + 4);
            // The XOR of old and new byte has one set bit, so exactly one bit flipped.
            QCOMPARE(std::popcount(unsigned(before[changed[0]] ^ s.image[changed[0]])), 1);
            QCOMPARE(s.history.StepCount(), steps + 1);
        }
    }

    void gpsIsStoredInverted() {
        rig->Load(MODEL_MD380);
        QTest::mouseClick(rig->Find<TToggleSwitch>("UtilitiesGPSToggleSwitch"), Qt::LeftButton);
        // Turning GPS on clears bit 0x08 of the last menu byte.
        QCOMPARE(*rig->At(kMenu + 4) & 0x08, 0);
        QCOMPARE(rig->Find<TToggleSwitch>("UtilitiesGPSToggleSwitch")->text(), QString("Enabled"));
    }

    void hangTime() {
        // A stored 0 shows the label "Hang " with no seconds.
        rig->LoadPatched(MODEL_DM1701, kMenu, {0x00});
        QCOMPARE(rig->Find<QLabel>("MenuHangTimeLabel")->text(), QString("Hang "));
        auto* bar = rig->Find<QSlider>("MenuHangTimeTrackBar");
        QCOMPARE(bar->maximum(), 30);
        // End moves the slider to its maximum of 30, which is written to the byte as 30.
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(*rig->At(kMenu), uint8_t(30));
        QCOMPARE(rig->Find<QLabel>("MenuHangTimeLabel")->text(), QString("30 secs "));
        // A byte beyond the track bar's range shows its end and stays as it is.
        rig->LoadPatched(MODEL_MD390, kMenu, {0xC8});
        QCOMPARE(bar->value(), 30);
        QCOMPARE(*rig->At(kMenu), uint8_t(0xC8));
    }
};

QM_WIDGET_TEST(TestMenusForm)
#include "test_menus_form.moc"
