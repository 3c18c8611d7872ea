/*
 * Builds the GPS tab as one settings table with three drop-down columns, each reading and writing
 * one field of a GPS system in the current slot's image through the GPS-system helpers. The row
 * count is kGpsSystemCount only when a model is loaded and the codeplug's views flag GPS systems,
 * otherwise 0. ReloadFromSlot cancels any open cell editor, hides the content when GpsOffered is
 * false, then runs ShowPage, which stores any open editor, enables the page only for a loaded
 * model and reloads the table.
 */
#include "tgps_form.h"
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "codeplug/settings/gps_systems.h"
#include "editors/settings/ui_settings_table.h"

namespace {
// Every callback calls common.Current() when it runs, so a cell follows the slot selected at draw
// or store time, not the one current when the table was built; the list opens on GpsFieldChoice
// and a choice goes to SetGpsField for the same row and field.
TSettingsColumn DropDown(CCommon& common, const char* caption, const FieldDesc& field,
                         std::string (*text)(const c_codeplug&, int),
                         std::function<std::vector<FieldValueText>(const c_codeplug&)> items, const char* what) {
    TSettingsColumn c;
    c.caption = caption;
    c.editor = TSettingsColumn::Editor::DropDown;
    c.text = [&common, text](int row) { return QString::fromStdString(text(common.Current(), row)); };
    c.items = [&common, items](int) { return items(common.Current()); };
    c.current = [&common, &field](int row) -> std::optional<int64_t> { return GpsFieldChoice(common.Current(), row, field); };
    c.storeValue = [&common, &field](int row, int64_t v) { SetGpsField(common.Current(), row, field, v); };
    c.what = what;
    return c;
}
} // namespace

TGPSForm::TGPSForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "gps") {
    setObjectName("TGPSForm");
    content = new QWidget(this);
    std::vector<TSettingsColumn> columns{
        DropDown(common, "Revert Channel", GpsRevertChannelField(), GpsRevertChannelText, GpsRevertChannelItems,
                 "edit GPS revert channel"),
        DropDown(common, "Default GPS Report Interval", GpsReportIntervalField(), GpsReportIntervalText,
                 [](const c_codeplug&) { return GpsReportIntervalField().texts; }, "edit GPS report interval"),
        DropDown(common, "Destination Contact", GpsContactField(), GpsContactText, GpsContactItems,
                 "edit GPS destination contact"),
    };
    CCommon& cm = common;
    list = new TSettingsTable(common, "ListView", std::move(columns), [&cm] {
        const c_codeplug& s = cm.Current();
        return !s.Empty() && s.model != 0 && s.views.gpsSystems ? mm::kGpsSystemCount : 0;
    }, content);
    list->Model()->SetNumberCaption("GPS");
    auto* cl = new QVBoxLayout(content);
    cl->addWidget(list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    ReloadFromSlot();
}

void TGPSForm::ReloadFromSlot() {
    // Cancelled, not stored: the slot may already hold another image, and the editor's value
    // belongs to the previous one.
    list->CancelEdit();
    // Only the content is hidden, so a radio without GPS keeps the tab but shows it empty.
    content->setVisible(GpsOffered(common.Current()));
    ShowPage();
}

void TGPSForm::ShowPage() {
    // The open editor is stored first because the model reset in Reload would otherwise drop its
    // value.
    list->CommitEdit();
    const c_codeplug& s = common.Current();
    setEnabled(!s.Empty() && s.model != 0);
    list->Model()->Reload();
}
