// The VFO editor driven through its widgets.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "codeplug/channels/channel_table.h"
#include "editors/channels/tvfo_form.h"
#include "editors/common/ui_toggle_switch.h"
#include "choose_item.h"
#include "editing_keys.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

// Drives the VFO editor through its widgets on a UV390 codeplug, where the A/B switch chooses
// which of the two VFO records the controls read and write. Edits reach only the record shown, the
// Delete key edits a frequency field, and bandwidth, mode and step are read from and written to
// the record's bytes. For MD390 and TP660 the page stays disabled. init loads the template and
// shows a new form before each test. Tests that write record bytes directly call ReloadFromSlot so
// that the widgets show them.
class TestVfoForm : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TVFOForm* form = nullptr;

    // Unlike the undo tests, this leaves the history as SetCodeplug made it, since no test here
    // undoes anything.
    void Load(int32_t model) {
        const auto* tpl = common->TemplateForModel(model);
        QVERIFY(common->SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()) == 0);
        common->currentSlot = 0;
    }
    // Raw bytes of VFO record i in the current slot; writes through this pointer bypass the form,
    // hence the ReloadFromSlot calls.
    uint8_t* Vfo(int i) { return common->Current().views.vfos[i].b; }
    template <class T> T* Find(const char* name) {
        T* w = form->findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    void Choose(const char* comboName, const QString& text) {
        ChooseItem(Find<QComboBox>(comboName), text);
    }

private Q_SLOTS:
    void init() {
        common = new CCommon(&ui);
        common->decimalSign = '.';
        // Loaded before the form is built, so the new form opens on the UV390 VFOs.
        Load(MODEL_UV390);
        form = new TVFOForm(*common);
        form->resize(1000, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() {
        delete form;
        delete common;
    }

    void switchSelectsTheRecordEdited() {
        // Different colour codes in the two records show, through the combo text, which record the
        // controls are bound to.
        SetChannelField(Vfo(0), MODEL_UV390, "colour code", 3);
        SetChannelField(Vfo(1), MODEL_UV390, "colour code", 7);
        form->ReloadFromSlot();
        QVERIFY(form->isEnabled());
        QCOMPARE(Find<QComboBox>("ColourCodeComboBox")->currentText(), QString("3 "));
        auto* ab = Find<TToggleSwitch>("VFOToggleSwitch");
        QCOMPARE(ab->text(), QString("A"));
        QTest::mouseClick(ab, Qt::LeftButton);
        QCOMPARE(ab->text(), QString("B"));
        QCOMPARE(form->ShownVfo(), 1);
        QCOMPARE(Find<QComboBox>("ColourCodeComboBox")->currentText(), QString("7 "));
        // Copies the first 64 bytes of VFO A, to show that the edits made while B is shown leave
        // them alone.
        const std::vector<uint8_t> a(Vfo(0), Vfo(0) + 64);
        Choose("ColourCodeComboBox", "12 ");
        auto* rx = Find<QLineEdit>("RxFrequencyEdit");
        rx->selectAll();
        // Typed without Return; the checks that follow cover only the colour code written to B and
        // A left unchanged.
        QTest::keyClicks(rx, "145.5");
        QCOMPARE(GetChannelField(Vfo(1), MODEL_UV390, "colour code"), int64_t(12));
        QVERIFY(std::equal(a.begin(), a.end(), Vfo(0)));
        // no scan list, GPS system or GPS information controls
        QVERIFY(!form->findChild<QComboBox*>("ScanListComboBox"));
        QVERIFY(!form->findChild<QComboBox*>("GPSSystemComboBox"));
        QVERIFY(!form->findChild<TToggleSwitch*>("TxGPSInfoToggleSwitch"));
    }

    void deleteKeyEditsTheFrequency() {
        auto* tx = Find<QLineEdit>("TxFrequencyEdit");
        const QString before = tx->text();
        // Leaves a character to delete and some text after deleting, so the comparison with
        // chopped(1) is meaningful.
        QVERIFY(before.size() > 3);
        QTest::mouseClick(tx, Qt::LeftButton);
        QTest::keyClick(tx, Qt::Key_End);
        // End then Left puts the cursor before the last character, so Delete removes exactly that
        // one.
        QTest::keyClick(tx, Qt::Key_Left);
        PressEditingKeyAsX11(tx, Qt::Key_Delete);
        QCOMPARE(tx->text(), before.chopped(1));
    }

    void bandwidthModeAndStep() {
        SetChannelField(Vfo(0), MODEL_UV390, "bandwidth", 1);
        SetChannelField(Vfo(0), MODEL_UV390, "mode", 0);
        // The value is chosen so that the step combo shows 12.5kHz, as checked below.
        Vfo(0)[32] = 0xA5;
        form->ReloadFromSlot();
        // a stored 1 is 12.5 kHz here (the channel list shows it as 25 kHz)
        QVERIFY(!Find<TToggleSwitch>("BandwidthToggleSwitch")->isChecked());
        QCOMPARE(Find<TToggleSwitch>("BandwidthToggleSwitch")->text(), QString("12.5kHz"));
        QVERIFY(!Find<TToggleSwitch>("ModeToggleSwitch")->isChecked());
        QCOMPARE(Find<TToggleSwitch>("ModeToggleSwitch")->text(), QString("Analogue"));
        QCOMPARE(Find<QComboBox>("FrequencyStepComboBox")->currentText(), QString("12.5kHz "));
        Choose("FrequencyStepComboBox", "8.33kHz ");
        // Only the low four bits of byte 32 change, 0xA5 to 0xA3, so the upper bits already stored
        // there survive the step edit.
        QCOMPARE(int(Vfo(0)[32]), 0xA3);
    }

    void hiddenModelsAreNotEdited() {
        // Both models are loaded in turn into the same form, and each reload must leave the whole
        // page and its controls disabled.
        for (int32_t model : {MODEL_MD390, MODEL_TP660}) {
            Load(model);
            form->ReloadFromSlot();
            QVERIFY(!form->isEnabled());
            QVERIFY(!Find<QComboBox>("ColourCodeComboBox")->isEnabled());
        }
    }
};

QM_WIDGET_TEST(TestVfoForm)
#include "test_vfo_form.moc"
