/*
 * Shows the DTMF system, encode and decode records as three settings tables on separate tabs.
 * Columns builds one column per field of a record kind's table and picks its editor from the
 * field's codec: digit strings are typed, one-bit fields flip, and the rest use a drop-down filled
 * by DtmfFieldItems. Every column reads and writes the record for its row in whichever codeplug is
 * current, and Rows gives each table zero rows while no usable codeplug is loaded. Reloading
 * cancels open edits; showing the page commits them before each model reloads.
 */
#include "tdtmf_form.h"
#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/settings/dtmf_decode_entry.h"
#include "codeplug/settings/dtmf_digits.h"
#include "codeplug/settings/dtmf_fields.h"
#include "editors/settings/ui_settings_table.h"

namespace {
using RecordOf = uint8_t* (*)(c_codeplug&, int);

// One column per field of the record kind's table, in the table's order.
std::vector<TSettingsColumn> Columns(CCommon& common, const FieldTable& table, RecordOf record,
                                     const std::vector<QString>& captions, const std::string& what) {
    std::vector<TSettingsColumn> columns;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDesc& f = table.fields[i];
        TSettingsColumn c;
        // Captions are matched to fields by position, so each list must have at least one entry
        // per field of its table.
        c.caption = captions[i];
        c.what = what + " " + f.name;
        c.text = [&common, record, &f](int row) {
            c_codeplug& s = common.Current();
            // The record is looked up on each call, so a column follows a codeplug change without
            // being rebuilt.
            return QString::fromStdString(DtmfFieldText(s, record(s, row), f));
        };
        if (f.codec == FieldCodec::DtmfDigits) {
            c.editor = TSettingsColumn::Editor::Text;
            c.maxLength = kDtmfMaxDigits;
            c.accept = DtmfCharAccepted;
            c.storeText = [&common, record, &f](int row, const QString& text) {
                c_codeplug& s = common.Current();
                // An encode message is stored by row through StoreDtmfEncodeMessage; every other
                // digit field is written straight into its record.
                if (record == DtmfEncodeRecord) StoreDtmfEncodeMessage(s, row, text.toStdString());
                else StoreDtmfDigits(record(s, row), f, text.toStdString());
            };
        } else {
            // The side tone is the only one-bit field: a double-click flips it.
            c.editor = f.bitCount == 1 ? TSettingsColumn::Editor::Flip : TSettingsColumn::Editor::DropDown;
            c.items = [&common, &f](int) { return DtmfFieldItems(common.Current(), f); };
            c.current = [&common, record, &f](int row) -> std::optional<int64_t> {
                c_codeplug& s = common.Current();
                const uint8_t* r = record(s, row);
                // A row with no record has no current value.
                if (!r) return std::nullopt;
                return GetField(r, f);
            };
            c.storeValue = [&common, record, &f](int row, int64_t v) {
                c_codeplug& s = common.Current();
                SetDtmfField(s, record(s, row), f, v);
            };
        }
        columns.push_back(std::move(c));
    }
    return columns;
}

std::function<int()> Rows(CCommon& common, int count) {
    return [&common, count] {
        const c_codeplug& s = common.Current();
        // Zero rows for an empty codeplug, a model of 0 or a missing DTMF settings view.
        return !s.Empty() && s.model != 0 && s.views.dtmfSettings ? count : 0;
    };
}
} // namespace

TDTMFForm::TDTMFForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "dtmf") {
    setObjectName("TDTMFForm");
    auto* pages = new QTabWidget(this);
    pages->setObjectName("PageControl");
    systemList = new TSettingsTable(common, "SystemListView",
        Columns(common, DtmfSystemFields(), DtmfSystemRecord,
                {"DTMF Side Tone", "PTT ID", "Group Code", "Next Sequence", "Auto Reset Time", "KeyUp Encode",
                 "KeyDown Encode", "1st Digit Delay", "1st Digit Time", "Digit Duration Time", "Digit Interval Time",
                 "*# Digit Time", "D Key Assignment"}, "edit DTMF system"),
        Rows(common, kDtmfSystemCount));
    encodeList = new TSettingsTable(common, "EncodeListView",
        Columns(common, DtmfEncodeFields(), DtmfEncodeRecord, {"Message"}, "edit DTMF encode"),
        Rows(common, kDtmfEncodeCount));
    // In the encode table the first column is the edited one, and Enter starts editing it.
    encodeList->SetEditColumn(TSettingsTableModel::kFirstColumn);
    encodeList->SetEnterEdits(true);
    decodeList = new TSettingsTable(common, "DecodeListView",
        Columns(common, DtmfDecodeFields(), DtmfDecodeRecord,
                {"Response Type", "Decode Type", "Ack", "Revert Channel", "DTMF ID", "Ack Delay Time"},
                "edit DTMF decode"),
        Rows(common, kDtmfDecodeEntryCount));
    // The system table's columns keep their widths instead of stretching the last to fill.
    systemList->horizontalHeader()->setStretchLastSection(false);
    pages->addTab(systemList, "System");
    pages->addTab(encodeList, "Encode");
    pages->addTab(decodeList, "Decode");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    ReloadFromSlot();
}

void TDTMFForm::ReloadFromSlot() {
    // A reload cancels rather than commits, since pending text belongs to the codeplug being
    // replaced.
    for (TSettingsTable* t : {systemList, encodeList, decodeList}) t->CancelEdit();
    ShowPage();
}

void TDTMFForm::ShowPage() {
    // Painting is held off while the three tables reload, so the page repaints once at the end.
    setUpdatesEnabled(false);
    const c_codeplug& s = common.Current();
    setEnabled(!s.Empty() && s.model != 0);
    for (TSettingsTable* t : {systemList, encodeList, decodeList}) {
        // A typed value not yet stored is written before the rows are read again, so it is not
        // lost on showing the page.
        t->CommitEdit();
        t->Model()->Reload();
    }
    setUpdatesEnabled(true);
    update();
}
