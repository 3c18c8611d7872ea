// The "Basic" tab driven through its widgets.
#include <QComboBox>
#include <QLineEdit>
#include "codeplug/settings/basic_info.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/io/templates.h"
#include "editors/settings/tbasic_form.h"
#include "settings_tab_rig.h"
#include "tests/support/widget_test_main.h"

// Each test gets a fresh SettingsTabRig around a TBasicForm; widgets are looked up by object name,
// and byte checks use offsets into the loaded slot's image.
class TestBasicForm : public QObject {
    Q_OBJECT
    std::unique_ptr<SettingsTabRig<TBasicForm>> rig;
    QString Text(const char* edit) { return rig->Find<QLineEdit>(edit)->text(); }
    QComboBox* Box(const char* name) { return rig->Find<QComboBox>(name); }

private Q_SLOTS:
    void init() { rig = std::make_unique<SettingsTabRig<TBasicForm>>(); }
    void cleanup() { rig.reset(); }

    // No codeplug is loaded yet, so the form stays disabled and its lists select nothing, which a
    // combo box reports as index -1.
    void emptySlotDisablesTheTab() {
        QVERIFY(!rig->form->isEnabled());
        QCOMPARE(Box("ModelNameComboBox")->currentIndex(), -1);
        QCOMPARE(Box("FrequencyRangeAComboBox")->currentIndex(), -1);
    }

    // What each blank codeplug shows, and that showing it changes nothing.
    void blankCodeplugsPerModel_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("modelItem");
        QTest::addColumn<QString>("bandB");
        QTest::addColumn<bool>("bandBEnabled");
        QTest::addColumn<QString>("lastProgrammed");
        QTest::addColumn<QString>("software");
        QTest::newRow("MD380") << 1 << "DR780 (MD-380)" << "" << false << "2018.08.12  14:34:05" << "V01.37";
        QTest::newRow("MD390") << 2 << "MD390 (MD-390)" << "" << false << "2018.08.12  14:34:05" << "V01.37";
        // Model 8 shows no model text, yet its band B list is enabled while showing nothing.
        QTest::newRow("TP660") << 8 << "" << "" << true << "2018.08.12  14:34:05" << "V01.37";
        QTest::newRow("UV390") << 4 << "UV390 (MD-UV390)" << "136MHz .. 174MHz " << true << "2018.08.14  10:20:43" << "V01.03";
        QTest::newRow("MD9600") << 5 << "MD9600 (MD9600)" << "136MHz .. 174MHz " << true << "2018.08.14  10:22:48" << "V01.22";
        QTest::newRow("DM1701") << 7 << "DM1701 (DM-1701)" << "136MHz .. 174MHz " << true << "2018.09.11  20:36:25" << "V01.01";
    }
    void blankCodeplugsPerModel() {
        QFETCH(int, model);
        rig->Load(model);
        QVERIFY(rig->form->isEnabled());
        QFETCH(QString, modelItem);
        QCOMPARE(Box("ModelNameComboBox")->currentText(), modelItem);
        QVERIFY(!Box("ModelNameComboBox")->isEnabled());
        // Each of these blank templates starts band A at 400 .. 480 MHz, whatever the model.
        QCOMPARE(Box("FrequencyRangeAComboBox")->currentText(), QString("400MHz .. 480MHz "));
        QVERIFY(Box("FrequencyRangeAComboBox")->isEnabled());
        QFETCH(QString, bandB);
        QFETCH(bool, bandBEnabled);
        QCOMPARE(Box("FrequencyRangeBComboBox")->currentText(), bandB);
        QCOMPARE(Box("FrequencyRangeBComboBox")->isEnabled(), bandBEnabled);
        QFETCH(QString, lastProgrammed);
        QFETCH(QString, software);
        QCOMPARE(Text("LastProgrammedDateEdit"), lastProgrammed);
        QCOMPARE(Text("CPSSoftwareVersionEdit"), software);
        for (const char* e : {"SerialNumberEdit", "HardwareVersionEdit", "MCUVersionEdit", "UniqueDeviceIDEdit"}) {
            QCOMPARE(Text(e), QString());
            QVERIFY(rig->Find<QLineEdit>(e)->isReadOnly());
        }
        // Loading and showing must not mark slot 0 modified; a form that wrote normalised text
        // back while displaying it would fail here.
        QVERIFY(!rig->common.IsModified(0));
    }

    // The field shows the number as the radio keeps it; showing writes nothing.
    void serialNumberShowsNormalisedAndIsNotWritten() {
        const std::vector<uint8_t> stored{'a', 'b', '-', '1', '2', 0xFF};
        rig->LoadPatched(MODEL_MD390, 0x145, stored);
        // Letters are upper-cased and the '-' and 0xFF do not appear, so "ab-12" shows as AB12,
        // while the bytes at 0x145 stay exactly as stored.
        QCOMPARE(Text("SerialNumberEdit"), QString("AB12"));
        QCOMPARE(std::vector<uint8_t>(rig->At(0x145), rig->At(0x145 + stored.size())), stored);
        QVERIFY(!rig->common.IsModified(0));
        // No undo step either, so displaying went through no editing path.
        QVERIFY(!rig->common.Current().history.CanUndo());

        // A sixteen-character number already in upper-case hex shows as stored.
        rig->LoadPatched(MODEL_UV390, 0x145, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'});
        QCOMPARE(Text("SerialNumberEdit"), QString("0123456789ABCDEF"));
        QVERIFY(!rig->common.IsModified(0));
    }

    void versionsTimeStampAndDeviceId() {
        std::vector<uint8_t> img = *rig->common.TemplateForModel(MODEL_UV390);
        const uint8_t hw[] = {1, 2, 0, 5}, mcu[] = {'D', 0x00, 0x20, 0x34};
        const uint8_t id[] = {0x39, 0x30, 0x00, 0x00, 0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G'};
        const uint8_t stamp[] = {0x20, 0x1A, 0x01, 0x02, 0x03, 0x04, 0x05};
        std::memcpy(img.data() + 0x159, hw, 4);
        std::memcpy(img.data() + 0x165, mcu, 4);
        std::memcpy(img.data() + 0x16D, id, 12);
        std::memcpy(img.data() + 0x2226, stamp, 7);
        rig->Load(MODEL_UV390, &img);
        // Hardware bytes 1, 2, 0, 5 read as V12.05: the first pair forms the part before the dot,
        // the second pair the part after it.
        QCOMPARE(Text("HardwareVersionEdit"), QString("V12.05"));
        // The MCU field starts with its character byte, then shows the three remaining bytes as
        // the hex digits 00 20 34, with a dot after the third digit.
        QCOMPARE(Text("MCUVersionEdit"), QString("D002.034"));
        // The device ID reads back to front: 'G' .. 'A' as letters, then the five leading bytes as
        // a number, 0x3039 = 12345, zero-padded to 13 digits.
        QCOMPARE(Text("UniqueDeviceIDEdit"), QString("GFEDCBA0000000012345"));
        // Each BCD nibble shows as '0' plus its value, so the nibble 0xA in 0x1A appears as ':'
        // and the year reads 201:.
        QCOMPARE(Text("LastProgrammedDateEdit"), QString("201:.01.02  03:04:05"));
    }

    // Choosing a band stores its code and limits, and typed frequencies then
    // clamp to the new band.
    void choosingABandStoresCodeAndLimits() {
        c_codeplug& s = rig->Load(MODEL_MD390);
        const std::vector<uint8_t> before = s.image;
        ChooseItem(Box("FrequencyRangeAComboBox"), "136MHz .. 174MHz ");
        QCOMPARE(s.image[0x136], uint8_t(0));
        // The limits are little-endian BCD: 0x1360 and 0x1740 for 136 and 174 MHz, with band A's
        // code 0 at 0x136.
        QCOMPARE(std::vector<uint8_t>(rig->At(0x139), rig->At(0x13D)), (std::vector<uint8_t>{0x60, 0x13, 0x40, 0x17}));
        // Exactly these five bytes change: band B's code at 0x137 and its limits at 0x13D .. 0x140
        // stay as loaded.
        QCOMPARE(rig->Changed(before), (std::vector<size_t>{0x136, 0x139, 0x13A, 0x13B, 0x13C}));
        QCOMPARE(s.history.UndoName(), std::string("choose frequency range A"));
        // With band A now 136 .. 174 MHz, "145.5" parses inside the new band to the BCD value
        // 0x14550000.
        QCOMPARE(ParseFrequencyEntry("145.5", s.model, s.image[0x136], s.image[0x137]), std::optional<uint32_t>(0x14550000));

        c_codeplug& uv = rig->Load(MODEL_UV390);
        const std::vector<uint8_t> uvBefore = uv.image;
        ChooseItem(Box("FrequencyRangeBComboBox"), "350MHz .. 400MHz ");
        // For band B the code goes to 0x137 and the limits to 0x13D .. 0x140, here 0x3500 and
        // 0x4000 for 350 and 400 MHz.
        QCOMPARE(rig->Changed(uvBefore), (std::vector<size_t>{0x137, 0x13D, 0x13E, 0x13F, 0x140}));
        QCOMPARE(std::vector<uint8_t>(rig->At(0x13D), rig->At(0x141)), (std::vector<uint8_t>{0x00, 0x35, 0x00, 0x40}));
        QCOMPARE(Box("FrequencyRangeBComboBox")->currentText(), QString("350MHz .. 400MHz "));
    }

    // Codes outside the list select nothing and are kept.
    void unknownBandCodesSelectNothing() {
        // Writes 0x07 as the band A code at 0x136 and 0xFF as the band B code at 0x137.
        rig->LoadPatched(MODEL_UV380, 0x136, {0x07, 0xFF});
        QCOMPARE(Box("FrequencyRangeAComboBox")->currentIndex(), -1);
        QCOMPARE(Box("FrequencyRangeBComboBox")->currentIndex(), -1);
        QVERIFY(!rig->common.IsModified(0));
    }
};

QM_WIDGET_TEST(TestBasicForm)
#include "test_basic_form.moc"
