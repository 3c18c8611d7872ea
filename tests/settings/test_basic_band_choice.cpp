// A band chosen on the "Basic" tab limits what the VFO editor accepts, and
// the VFO editor says when it moved a typed frequency into the bands.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include "codeplug/fields/field_codecs.h"
#include "codeplug/records.h"
#include "editors/channels/tvfo_form.h"
#include "editors/settings/tbasic_form.h"
#include "settings_tab_rig.h"
#include "tests/support/widget_test_main.h"

class TestBasicBandChoice : public QObject {
    Q_OBJECT
    std::unique_ptr<SettingsTabRig<TBasicForm>> rig;
    std::unique_ptr<TVFOForm> vfo;

    uint32_t VfoRx() { return GetLE32(rig->common.Current().views.vfos[0].b + 16); }
    void TypeRx(const QString& text) {
        auto* e = vfo->findChild<QLineEdit*>("RxFrequencyEdit");
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QString Hint() { return vfo->findChild<QLabel*>("FrequencyBandHintLabel")->text(); }

private Q_SLOTS:
    void init() {
        rig = std::make_unique<SettingsTabRig<TBasicForm>>();
        rig->common.decimalSign = '.';
        rig->Load(MODEL_UV390);
        vfo = std::make_unique<TVFOForm>(rig->common);
        vfo->show();
        QVERIFY(QTest::qWaitForWindowExposed(vfo.get()));
    }
    void cleanup() {
        vfo.reset();
        rig.reset();
    }

    void typedFrequenciesFollowTheChosenBands() {
        // Bands 400 .. 480 and 136 .. 174 MHz: 300 MHz lies between them.
        TypeRx("300");
        QCOMPARE(VfoRx(), 0x40000000u);   // below band A: its lower limit
        QCOMPARE(Hint(), QString("Outside the radio's bands; held to 400.00000 .. 480.00000 MHz or 136.00000 .. 174.00000 MHz"));
        TypeRx("145.5");
        QCOMPARE(VfoRx(), 0x14550000u);
        QCOMPARE(Hint(), QString());

        ChooseItem(rig->Find<QComboBox>("FrequencyRangeBComboBox"), "350MHz .. 400MHz ");
        vfo->ReloadFromSlot();
        TypeRx("300");
        QVERIFY(!Hint().isEmpty());
        TypeRx("355.125");
        QCOMPARE(VfoRx(), 0x35512500u);
        QCOMPARE(Hint(), QString());
    }
};

QM_WIDGET_TEST(TestBasicBandChoice)
#include "test_basic_band_choice.moc"
