// The field descriptions of the GPS, privacy, emergency and DTMF records: every
// field lies inside its record and no two fields share a bit, so writing one
// field can never change another or reach past the record.
#include <set>
#include <gtest/gtest.h>
#include "codeplug/fields/field_table.h"
#include "codeplug/settings/dtmf_fields.h"
#include "codeplug/settings/emergency_fields.h"
#include "codeplug/settings/gps_systems.h"
#include "codeplug/settings/privacy_keys.h"

namespace {
const FieldTable* const kTables[] = {
    &GpsSystemFields(), &BasicPrivacyKeyFields(), &EnhancedPrivacyKeyFields(), &EmergencySettingsFields(),
    &EmergencySystemFields(), &DtmfSystemFields(), &DtmfEncodeFields(), &DtmfDecodeFields(),
};

TEST(SettingsFieldTables, FieldsLieInsideTheRecordWithoutOverlap) {
    for (const FieldTable* t : kTables) {
        std::set<int> bits;
        for (const FieldDesc& f : t->fields) {
            EXPECT_LE(f.offset + f.ByteCount(), t->size) << t->name << ": " << f.name;
            EXPECT_TRUE(f.firstBit == 0 || f.firstBit + f.bitCount <= 8) << t->name << ": " << f.name;
            for (int b = 0; b < f.bitCount; ++b)
                EXPECT_TRUE(bits.insert(f.offset * 8 + f.firstBit + b).second) << t->name << ": " << f.name;
            for (const auto& item : f.texts)
                EXPECT_LE(item.value, f.Highest()) << t->name << ": " << f.name << " " << item.text;
        }
    }
}

// Every item of a drop-down stored and read back gives the item again, and
// the rest of the record stays as it was.
TEST(SettingsFieldTables, ItemsRoundTripKeepingOtherBits) {
    for (const FieldTable* t : kTables) {
        for (const FieldDesc& f : t->fields) {
            for (const auto& item : f.texts) {
                std::vector<uint8_t> record(size_t(t->size)), before;
                for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(0x5A ^ (i * 37));
                before = record;
                SetField(record.data(), f, item.value);
                EXPECT_EQ(GetField(record.data(), f), item.value) << t->name << ": " << f.name;
                SetField(record.data(), f, GetField(before.data(), f));
                EXPECT_EQ(record, before) << t->name << ": " << f.name;
            }
        }
    }
}
// The shared field text (export, comparison) of the keys and DTMF codes reads
// as the tabs show them.
TEST(SettingsFieldTables, KeyAndDigitTexts) {
    const uint8_t basic[2] = {0x1A, 0x00};
    EXPECT_EQ(FieldText(basic, BasicPrivacyKeyFields().fields[0]), "001a");
    uint8_t enhanced[16] = {0xBC, 0x0A};
    EXPECT_EQ(FieldText(enhanced, EnhancedPrivacyKeyFields().fields[0]), std::string(29, '0') + "abc");
    uint8_t encode[16] = {5, 0x21, 0xEA, 0xFF};
    EXPECT_EQ(FieldText(encode, DtmfEncodeFields().fields[0]), "12A*#");
}
} // namespace
