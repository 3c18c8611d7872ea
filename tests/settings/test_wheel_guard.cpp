// The mouse wheel over the value controls of the editors: without the
// keyboard focus a drop-down list, spin box or slider passes the wheel on and
// nothing in the codeplug changes.
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollBar>
#include "editors/settings/tbasic_form.h"
#include "editors/settings/tbuttons_form.h"
#include "editors/settings/tdtmf_form.h"
#include "editors/settings/temergency_system_form.h"
#include "editors/settings/tgeneral_form.h"
#include "editors/settings/tgps_form.h"
#include "editors/settings/tmenus_form.h"
#include "editors/settings/tvoice_encryption_form.h"
#ifdef QM_WITH_CHANNELS_UI
#include "editors/channels/tchannels_form.h"
#include "editors/channels/tvfo_form.h"
#endif
#include "settings_tab_rig.h"
#include "wheel_notch.h"
#include "tests/support/widget_test_main.h"

namespace {

bool IsValueControl(QWidget* w) {
    return (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w)) &&
           !qobject_cast<QScrollBar*>(w);
}

// Wheels up and down over every visible value control of a form showing a
// blank codeplug of `model`; returns how many controls were tried.
template <class Form> int WheelOverEveryControl(int32_t model) {
    SettingsTabRig<Form> rig;
    c_codeplug& s = rig.Load(model);
    const std::vector<uint8_t> before = s.image;
    const size_t steps = s.history.StepCount();
    int tried = 0;
    for (QWidget* w : rig.form->template findChildren<QWidget*>()) {
        if (!IsValueControl(w) || !w->isVisible() || !w->isEnabled()) continue;
        ++tried;
        if (w->focusPolicy() != Qt::StrongFocus) qWarning("%s takes the focus by wheel", qPrintable(w->objectName()));
        if (w->focusPolicy() != Qt::StrongFocus) return -1;
        for (int delta : {-120, -120, 120, 120, 120}) WheelNotch(w, delta);
        if (!rig.Changed(before).empty() || s.history.StepCount() != steps) {
            qWarning("the wheel changed %s", qPrintable(w->objectName()));
            return -1;
        }
    }
    return tried;
}

} // namespace

class TestWheelGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyEditorPassesTheWheelOn() {
        for (int32_t model : {MODEL_MD390, MODEL_UV390}) {
            QVERIFY(WheelOverEveryControl<TGeneralForm>(model) > 10);
            QVERIFY(WheelOverEveryControl<TButtonsForm>(model) > 2);
            QVERIFY(WheelOverEveryControl<TBasicForm>(model) >= 0);
            QVERIFY(WheelOverEveryControl<TDTMFForm>(model) >= 0);
            QVERIFY(WheelOverEveryControl<TEmergencySystemForm>(model) > 0);
            QVERIFY(WheelOverEveryControl<TGPSForm>(model) >= 0);
            QVERIFY(WheelOverEveryControl<TMenusForm>(model) >= 0);
            QVERIFY(WheelOverEveryControl<TVoiceEncryptionForm>(model) >= 0);
#ifdef QM_WITH_CHANNELS_UI
            QVERIFY(WheelOverEveryControl<TChannelsForm>(model) >= 0);
            if (model == MODEL_UV390) QVERIFY(WheelOverEveryControl<TVFOForm>(model) > 0);
#endif
        }
    }
};

QM_WIDGET_TEST(TestWheelGuard)
#include "test_wheel_guard.moc"
