/*
 * Builds the Menus tab: a slider for the menu hang time with a label showing its text, and a grid
 * of toggle switches, each bound through a TFieldBinder to a named field of the menu-items table.
 * The binder reaches its bytes through Block(), which gives the menu-items block of the current
 * slot's image, or null when the slot is empty, has no model or its image is too short to hold the
 * block. ShowPage disables the whole tab in that null case, lets the binder show the fields and
 * refreshes the hang-time label from the slider.
 */
#include "tmenus_form.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "editors/common/field_binder.h"
#include "editors/common/ui_toggle_switch.h"
#include "codeplug/settings/menu_items.h"

TMenusForm::~TMenusForm() { DestroyContents(); }

TMenusForm::TMenusForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "menus") {
    setObjectName("TMenusForm");
    // The binder gets a function rather than a pointer, so the block can be looked up again in
    // whichever image is current.
    binder = new TFieldBinder(common, [this] { return Block(); }, this);
    const FieldTable& table = MenuItemsTable();

    hangTime = new QSlider(Qt::Horizontal, this);
    hangTime->setObjectName("MenuHangTimeTrackBar");
    hangTime->setPageStep(1);
    hangLabel = new QLabel(this);
    hangLabel->setObjectName("MenuHangTimeLabel");
    // The label follows every change of the slider's value, whether made by the user or by code.
    connect(hangTime, &QSlider::valueChanged, this,
            [this](int v) { hangLabel->setText(QString::fromStdString(MenuHangTimeText(v))); });
    binder->Bind(hangTime, *table.Find("menu hang time"), "set menu hang time");

    auto* grid = new QGridLayout;
    // Makes a titled box at the given grid cell and returns the form layout inside it, for entry()
    // to add rows to.
    auto group = [&](const char* title, int row, int column) {
        auto* box = new QGroupBox(title, this);
        grid->addWidget(box, row, column);
        return new QFormLayout(box);
    };
    // Each switch reads Disabled or Enabled, is bound to the named field of the menu-items table,
    // and its change text is the field name after a fixed prefix, e.g. "switch menu item squelch".
    auto entry = [&](QFormLayout* form, const char* name, const char* label, const char* field) {
        auto* t = new TToggleSwitch(name, "Disabled", "Enabled", this);
        binder->Bind(t, *table.Find(field), std::string("switch menu item ") + field);
        form->addRow(label, t);
    };

    auto* top = new QFormLayout;
    auto* hangRow = new QHBoxLayout;
    hangRow->addWidget(hangTime, 1);
    hangRow->addWidget(hangLabel);
    top->addRow("Menu Hang Time ", hangRow);
    entry(top, "TextMessageToggleSwitch", "Text Message ", "text message");

    // Contacts and Call Log fill grid column 0, Utilities and Scan column 1.
    QFormLayout* f = group(" Contacts ", 0, 0);
    entry(f, "ContactsCallAlertToggleSwitch", "Call Alert ", "call alert");
    entry(f, "ContactsEditToggleSwitch", "Edit ", "edit contact");
    entry(f, "ContactsManualDialToggleSwitch", "Manual Dial ", "manual dial");
    entry(f, "ContactsRadioCheckToggleSwitch", "Radio Check ", "radio check");
    entry(f, "ContactsRemoteMonitorToggleSwitch", "Remote Monitor ", "remote monitor");
    entry(f, "ContactsRadioEnableToggleSwitch", "Radio Enable ", "radio enable");
    entry(f, "ContactsRadioDisableToggleSwitch", "Radio Disable ", "radio disable");
    entry(f, "ContactsProgramKeyToggleSwitch", "Program Key ", "program key");
    f = group(" Call Log ", 1, 0);
    entry(f, "CallLogOutgoingRadioToggleSwitch", "Outgoing Radio ", "outgoing calls log");
    entry(f, "CallLogAnsweredToggleSwitch", "Log Answered ", "answered calls log");
    entry(f, "CallLogMissedToggleSwitch", "Log Missed ", "missed calls log");
    f = group(" Utilities ", 0, 1);
    entry(f, "UtilitiesSquelchToggleSwitch", "Squelch ", "squelch");
    entry(f, "UtilitiesLEDIndicatorToggleSwitch", "LED Indicator ", "led indicator");
    entry(f, "UtilitiesKeyPadLockToggleSwitch", "Key PadLock ", "keypad lock");
    entry(f, "UtilitiesIntroScreenToggleSwitch", "Intro Screen ", "intro screen");
    entry(f, "UtilitiesBackLightToggleSwitch", "BackLight ", "backlight");
    entry(f, "UtilitiesPowerToggleSwitch", "Power ", "power");
    entry(f, "UtilitiesToneOrAlertToggleSwitch", "Tone or Alert ", "tone or alert");
    entry(f, "UtilitiesTalkAroundToggleSwitch", "Talk Around ", "talk around");
    entry(f, "UtilitiesVOXToggleSwitch", "VOX ", "vox");
    entry(f, "UtilitiesPasswordAndLockToggleSwitch", "Password and Lock ", "password and lock");
    entry(f, "UtilitiesDisplayModeToggleSwitch", "Display Mode ", "display mode");
    entry(f, "UtilitiesProgramRadioToggleSwitch", "Program Radio ", "program radio");
    entry(f, "UtilitiesGPSToggleSwitch", "GPS ", "gps");
    f = group(" Scan ", 1, 1);
    entry(f, "ScanScanToggleSwitch", "Scan ", "scan");
    entry(f, "ScanEditListToggleSwitch", "Edit List ", "edit scan list");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addStretch(1);
    ReloadFromSlot();
}

uint8_t* TMenusForm::Block() const {
    c_codeplug& s = common.Current();
    // The size check keeps every bound field inside the image: the image must hold at least
    // kBlockOffset + kBlockSize bytes, or the tab gets no block.
    if (s.Empty() || s.model == MODEL_NONE || s.image.size() < menu_items::kBlockOffset + menu_items::kBlockSize)
        return nullptr;
    return s.image.data() + menu_items::kBlockOffset;
}

// The binder reads the current block itself, so showing the page is all a reload needs.
void TMenusForm::ReloadFromSlot() { ShowPage(); }

void TMenusForm::ShowPage() {
    setEnabled(Block() != nullptr);
    binder->Show();
    // Set here as well because valueChanged does not fire when a newly shown slot has the same
    // hang time as the last one.
    hangLabel->setText(QString::fromStdString(MenuHangTimeText(hangTime->value())));
}
