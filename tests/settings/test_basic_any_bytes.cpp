// The four settings tabs over blocks that hold any bytes at all (a damaged or
// foreign file): every field description stays inside its block, showing
// never writes outside the tab's own block, and nothing crashes.
#include <random>
#include <set>
#include "codeplug/settings/basic_info.h"
#include "codeplug/settings/general_settings.h"
#include "codeplug/settings/button_settings.h"
#include "codeplug/settings/menu_items.h"
#include "editors/settings/tbasic_form.h"
#include "editors/settings/tbuttons_form.h"
#include "editors/settings/tgeneral_form.h"
#include "editors/settings/tmenus_form.h"
#include "settings_tab_rig.h"
#include "tests/support/widget_test_main.h"

namespace {
struct Block { const FieldTable* table; size_t offset; };

std::vector<Block> Blocks(int32_t model) {
    return {{&BasicInfoTable(), basic_info::kBlockOffset},
            {&ProgrammingStampTable(), basic_info::kStampOffset},
            {&GeneralSettingsTable(), general_settings::kBlockOffset},
            {&MenuItemsTable(), menu_items::kBlockOffset},
            {&ButtonSettingsTable(model), 0x2325}};
}

// An image whose settings blocks (0x125 .. 0x23A4) are random bytes.
std::vector<uint8_t> Scrambled(const CCommon& common, int32_t model, unsigned seed) {
    std::vector<uint8_t> img = *common.TemplateForModel(model);
    std::mt19937 rng(seed);
    for (size_t i = 0x125; i < 0x23A5; ++i) img[i] = uint8_t(rng());
    return img;
}
} // namespace

class TestBasicAnyBytes : public QObject {
    Q_OBJECT

    template <class Form> void ShowScrambled(size_t first, size_t end) {
        for (int32_t model = MODEL_MD380; model <= MODEL_TP660; ++model) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                SettingsTabRig<Form> rig;
                const auto img = Scrambled(rig.common, model, seed * 100 + unsigned(model));
                rig.Load(model, &img);
                for (size_t o : rig.Changed(img)) QVERIFY2(o >= first && o < end, qPrintable(QString::number(o, 16)));
            }
        }
    }

private Q_SLOTS:
    // Each field lies inside its block, and writing its largest value changes
    // no bit outside the field.
    void fieldsStayInsideTheirBlocks() {
        for (int32_t model : {MODEL_MD380, MODEL_UV390, MODEL_MD9600, MODEL_DM1701}) {
            for (const Block& b : Blocks(model)) {
                std::set<std::string> names;
                for (const FieldDesc& f : b.table->fields) {
                    QVERIFY2(names.insert(f.name).second, f.name.c_str());
                    QVERIFY2(f.offset >= 0 && f.offset + f.ByteCount() <= b.table->size, f.name.c_str());
                    if (f.codec == FieldCodec::Bytes || f.codec == FieldCodec::Name) continue;
                    std::vector<uint8_t> block(size_t(b.table->size), 0x00);
                    SetField(block.data(), f, f.codec == FieldCodec::Inverted ? 0 : f.Highest());
                    for (size_t i = 0; i < block.size(); ++i) {
                        const bool inField = int(i) >= f.offset && int(i) < f.offset + f.ByteCount();
                        if (!inField) QCOMPARE(block[i], uint8_t(0));
                    }
                    QCOMPARE(GetField(block.data(), f), f.codec == FieldCodec::Inverted ? 0 : f.Highest());
                    (void)FieldText(block.data(), f);
                }
            }
        }
    }

    void basicTab() { ShowScrambled<TBasicForm>(0x145, 0x155); }          // only the serial number is rewritten
    void generalTab() { ShowScrambled<TGeneralForm>(0x2225, 0x2225 + 240); }
    void menusTab() { ShowScrambled<TMenusForm>(0, 0); }
    void buttonsTab() { ShowScrambled<TButtonsForm>(0, 0); }
};

QM_WIDGET_TEST(TestBasicAnyBytes)
#include "test_basic_any_bytes.moc"
