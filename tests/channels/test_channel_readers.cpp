// Every reader of a channel record shows the same thing: for every field of
// the channel tables (both layouts) and of the VFO table, over a table of raw
// values that includes values no item names, the field panel's control, the
// codeplug as text and the CSV column agree.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "codeplug/codeplug.h"
#include "codeplug/io/csv_fields.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/fields/field_text.h"
#include "codeplug/memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/channels/channel_csv.h"
#include "codeplug/channels/channel_table.h"
#include "editors/channels/channel_field_panel.h"
#include "editors/common/ui_toggle_switch.h"
#include "queued_user_interface.h"
#include "tests/support/widget_test_main.h"

namespace {

// Raw values to store in a field: every value of a narrow field, the edges
// and a few inner values of a wide one.
std::vector<uint64_t> RawValues(const FieldDesc& f) {
    if (f.codec == FieldCodec::Frequency) return {0x43912500, 0x14500000, 0, 1, 0xFFFFFFFF, 0x4391250A};
    if (f.codec == FieldCodec::Tone) return {0xFFFF, 0x0000, 0x0885, 0x8023, 0xC023, 0x1234};
    if (f.bitCount <= 6) {
        std::vector<uint64_t> all;
        for (uint64_t v = 0; v < (uint64_t(1) << f.bitCount); ++v) all.push_back(v);
        return all;
    }
    if (f.bitCount == 8) return {0, 1, 2, 4, 9, 10, 15, 16, 37, 38, 200, 254, 255};
    return {0, 1, 2, 250, 3000, 0xFFFE, 0xFFFF};
}

bool IsItemText(const FieldDesc& f, const std::string& text) { return FieldItemValue(f, text).has_value(); }

} // namespace

class TestChannelReaders : public QObject {
    Q_OBJECT

    QueuedUserInterface ui;
    CCommon* common = nullptr;
    std::filesystem::path csvPath;

    void Load(int32_t model) {
        const auto* tpl = common->TemplateForModel(model);
        QVERIFY(common->SetCodeplug(0, model, "", int64_t(tpl->size()), tpl->data()) == 0);
        c_codeplug& s = common->Current();
        for (int i = 0; i < s.views.channelCount; ++i) InitChannelAt(&s, i, i < 1 ? "Ch1" : "");
    }

    // The name of record `number` of a list when it and every record before it are in use.
    std::string UsedName(const std::string& list, int number) {
        const auto& v = common->Current().views;
        struct { const char* key; const uint8_t* base; int count, size, nameOffset; } lists[] = {
            {"contacts", v.contacts ? v.contacts[0].b : nullptr, v.contactCount, 36, 4},
            {"rx group lists", v.groupLists ? v.groupLists[0].b : nullptr, v.groupListCount, 96, 0},
            {"scan lists", v.scanLists ? v.scanLists[0].b : nullptr, v.scanListCount, 104, 0},
            {"emergency systems", v.emergencySystems ? v.EmergencySystemRecords()[0].b : nullptr, 32, 40, 0},
        };
        for (const auto& l : lists) {
            if (list != l.key || !l.base || number > l.count) continue;
            for (int i = 0; i < number; ++i)
                if (!IsRecordUsed(l.base + size_t(i) * l.size + l.nameOffset)) return {};
            return ReadNameField(l.base + size_t(number - 1) * l.size + l.nameOffset, 16, -1);
        }
        return {};
    }

    // The CSV line of channel 1, split into its columns (the name first).
    std::vector<std::string> CsvColumns() {
        if (ExportChannels(*common, csvPath.string()) != 1) return {};
        std::ifstream in(csvPath);
        std::string header, line;
        std::getline(in, header);
        std::getline(in, line);
        return SplitCsvFields(line, {.maxFields = 64});
    }

    // Walks every field of `table` over the raw values, with `record` shown by `panel`.
    void Walk(const FieldTable& table, uint8_t* record, TChannelFieldPanel& panel, bool viaCsv) {
        // Mode 0 offers every admit criterion, so each one can show.
        SetFieldBits(record, *table.Find("mode"), 0);
        panel.Refresh();
        const auto csvColumns = ChannelCsvColumns();
        std::vector<const FieldDesc*> fields;
        for (const auto& f : table.fields) fields.push_back(&f);
        for (const auto& f : table.combined) fields.push_back(&f);
        for (const FieldDesc* fp : fields) {
            const FieldDesc& f = *fp;
            if (f.codec == FieldCodec::Name) continue;
            const bool combined = fp >= table.combined.data() && fp < table.combined.data() + table.combined.size();
            QWidget* control = panel.ControlOf(f.name);
            // The channels editor shows every field; the parts of the privacy
            // selector show through it. The VFO editor has no scan list, GPS system
            // or GPS information controls.
            const bool part = f.name == "privacy type" || f.name == "privacy key";
            if (!control && !part) {
                QVERIFY2(!viaCsv, ("no control for " + f.name).c_str());
                continue;
            }
            // Every field the editor shows is in the CSV file, except the DCDM
            // switch (the file has no column for it) and the combined privacy.
            std::vector<size_t> columns;
            for (size_t c = 0; c < csvColumns.size(); ++c)
                if (csvColumns[c].field->name == f.name && csvColumns[c].field->offset == f.offset &&
                    csvColumns[c].field->firstBit == f.firstBit && csvColumns[c].field->bitCount == f.bitCount)
                    columns.push_back(c + 1);
            if (viaCsv && !combined && f.name != "dcdm switch")
                QVERIFY2(!columns.empty(), ("no CSV column for " + f.name).c_str());

            const std::vector<uint8_t> pristine(record, record + 64);
            for (uint64_t raw : RawValues(f)) {
                SetFieldBits(record, f, raw);
                panel.ShowSelection();
                const std::string where = f.name + " = " + std::to_string(raw);
                const int64_t shown = f.Shown(GetField(record, f));
                const QString editorText = panel.ShownText(f.name).trimmed();
                const std::string text = combined ? std::string() : FieldValueToText(record, f);

                if (!control) {
                    // a part of a combined field: its text and its CSV column only
                } else if (f.codec == FieldCodec::Frequency) {
                    // The edit shows the MHz the text holds; 0 and 1 show empty.
                    if (raw <= 1) QVERIFY2(editorText.isEmpty(), where.c_str());
                    else if (text.rfind("0x", 0) != 0) QCOMPARE(editorText.toStdString(), text);
                } else if (f.codec == FieldCodec::Tone) {
                    const int item = ToneItemIndex(uint16_t(shown));
                    const bool named = item >= 0 && ToneItems()[size_t(item)].code == shown;
                    QCOMPARE(editorText.toStdString(), named ? TrimName(ToneItems()[size_t(item)].text) : std::string());
                    if (shown == int64_t(raw)) QCOMPARE(text, named ? editorText.toStdString() : text);
                    if (!named) QVERIFY2(text.rfind("0x", 0) == 0, where.c_str());
                } else if (f.codec == FieldCodec::Reference) {
                    // "None", the name of a record in use, or no selection.
                    const bool none = raw == 0, gps = f.name == "gps system";
                    std::string expect = none ? "None" : gps && raw <= 16 ? std::to_string(raw) : "";
                    if (!none && !gps) expect = UsedName(f.refersTo, int(raw));
                    QVERIFY2(editorText.toStdString() == expect, (where + " shows " + editorText.toStdString()).c_str());
                    QCOMPARE(text, std::to_string(raw));
                } else {
                    const auto item = FieldItemText(f, shown);
                    auto* toggle = qobject_cast<TToggleSwitch*>(control);
                    if (item) {
                        QCOMPARE(editorText.toStdString(), *item);
                        if (toggle) QCOMPARE(toggle->isChecked(), shown == f.texts.back().value);
                        // Where the editor shows the stored value itself, the text says the same.
                        if (!combined && shown == GetField(record, f)) QCOMPARE(text, *item);
                    } else {
                        // A value no item names: a neutral control, and a number in the text.
                        if (toggle) QVERIFY2(!toggle->isChecked(), where.c_str());
                        else QVERIFY2(editorText.isEmpty() || editorText == "----", where.c_str());
                        if (!combined) QVERIFY2(!IsItemText(f, text), where.c_str());
                    }
                }
                // The text gives back the value onto another record (a DCDM "Off"
                // keeps that record's bit 4), and onto the record itself every bit.
                if (!combined) {
                    std::vector<uint8_t> other(pristine), same(record, record + 64);
                    QCOMPARE(FieldValueFromText(other.data(), f, text), std::string());
                    QCOMPARE(GetField(other.data(), f), GetField(record, f));
                    QCOMPARE(FieldValueFromText(same.data(), f, text), std::string());
                    QVERIFY2(std::equal(same.begin(), same.end(), record), where.c_str());
                }
                // The CSV columns of the field hold its raw bits.
                if (viaCsv && !columns.empty()) {
                    const auto line = CsvColumns();
                    QVERIFY(line.size() > columns.back());
                    for (size_t c : columns) {
                        if (f.codec == FieldCodec::Frequency) {
                            char digits[16];
                            std::snprintf(digits, sizeof digits, "%08llX", static_cast<unsigned long long>(raw));
                            std::string expect(digits);
                            for (auto& ch : expect) ch = char(0x30 + (std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : ch - 'A' + 10));
                            QCOMPARE(line[c], expect);
                        } else {
                            QCOMPARE(std::stoull(line[c]), raw);
                        }
                    }
                }
            }
            std::copy(pristine.begin(), pristine.end(), record);
        }
    }

private Q_SLOTS:
    void init() {
        ui = QueuedUserInterface();
        common = new CCommon(&ui);
        common->decimalSign = '.';
        common->currentSlot = 0;
        csvPath = std::filesystem::temp_directory_path() / ("qm_readers_" + std::to_string(::getpid()) + ".csv");
    }
    void cleanup() {
        delete common;
        std::filesystem::remove(csvPath);
    }

    void everyFieldAgreesInEveryReader() {
        using V = TChannelFieldPanel::Variant;
        for (auto [model, variant] : {std::pair{MODEL_MD390, V::Channels}, std::pair{MODEL_UV390, V::Channels},
                                      std::pair{MODEL_UV390, V::Vfo}}) {
            Load(model);
            const bool vfo = variant == V::Vfo;
            auto& views = common->Current().views;
            uint8_t* record = vfo ? views.vfos[0].b : views.channels[0].b;
            TChannelFieldPanel panel(*common, variant, [record] { return std::vector<uint8_t*>{record}; });
            Walk(vfo ? VfoFieldTable(model) : ChannelFieldTable(model), record, panel, !vfo);
        }
    }

    // Bit 3 set reads "Off " whatever bit 4 holds: a new 832 KiB channel stores 0xFF.
    void dcdmSwitchReadsOffWithBit3Set() {
        Load(MODEL_UV390);
        uint8_t* record = common->Current().views.channels[0].b;
        QCOMPARE(int(record[31]), 0xFF);
        const FieldDesc& dcdm = ChannelField(MODEL_UV390, "dcdm switch");
        QCOMPARE(FieldValueToText(record, dcdm), std::string("Off"));
        QCOMPARE(FieldText(record, dcdm), std::string("Off"));
        // Writing "MS " clears bit 3 and sets bit 4; "Off " sets bit 3 only.
        QCOMPARE(FieldValueFromText(record, dcdm, "MS"), std::string());
        QCOMPARE(int(record[31]), 0xF7);
        QCOMPARE(FieldValueFromText(record, dcdm, "Off"), std::string());
        QCOMPARE(int(record[31]), 0xFF);
        record[31] = 0xE7;   // bit 3 clear, bit 4 clear
        QCOMPARE(FieldValueToText(record, dcdm), std::string("Leader"));
        record[31] = 0xEF;   // bit 3 set, bit 4 clear
        QCOMPARE(FieldValueToText(record, dcdm), std::string("Off"));
    }
};

QM_WIDGET_TEST(TestChannelReaders)
#include "test_channel_readers.moc"
