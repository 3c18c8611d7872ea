/*
 * Maps a tab index to a newly created editor page for that tab, built over the shared CCommon with
 * `parent` as its Qt parent. The switch converts the index to EditorTab and selects the case by
 * value, so the case order need not follow the enum order. TAB_COUNT and any value without a case
 * fall through to nullptr. The main window calls this once per tab at start-up and places each
 * page in that tab's sheet.
 */
#include "editor_factory.h"
#include "contacts_page.h"
#include "editors/channels/tchannels_form.h"
#include "editors/channels/tvfo_form.h"
#include "editors/contacts/tgroups_form.h"
#include "editors/contacts/ttext_message_form.h"
#include "editors/settings/tbasic_form.h"
#include "editors/settings/tbuttons_form.h"
#include "editors/settings/tdtmf_form.h"
#include "editors/settings/temergency_system_form.h"
#include "editors/settings/tgeneral_form.h"
#include "editors/settings/tgps_form.h"
#include "editors/settings/tmenus_form.h"
#include "editors/settings/tvoice_encryption_form.h"
#include "editors/zones/tscan_lists_form.h"
#include "editors/zones/tzones_form.h"
#include "online/ui/trepeaters_form.h"

// One case per tab of EditorTab.
TEditorPage* CreateEditorPage(int tabIndex, CCommon& common, QWidget* parent) {
    // Converting an int that is not an enumerator value still compiles. A value such as 16 or -1
    // matches no case and ends at the nullptr return.
    switch (EditorTab(tabIndex)) {
    case TAB_BASIC:
        return new TBasicForm(common, parent);
    case TAB_GENERAL:
        return new TGeneralForm(common, parent);
    case TAB_MENUS:
        return new TMenusForm(common, parent);
    case TAB_BUTTONS:
        return new TButtonsForm(common, parent);
    case TAB_TEXT_MESSAGES:
        return new TTextMessageForm(common, parent);
    case TAB_PRIVACY:
        return new TVoiceEncryptionForm(common, parent);
    case TAB_EMERGENCY:
        return new TEmergencySystemForm(common, parent);
    case TAB_CONTACTS:
        return new TContactsPage(common, parent);
    case TAB_RX_GROUPS:
        return new TGroupsForm(common, parent);
    case TAB_ZONES:
        return new TZonesForm(common, parent);
    case TAB_SCAN_LISTS:
        return new TScanListsForm(common, parent);
    case TAB_CHANNELS:
        return new TChannelsForm(common, parent);
    case TAB_VFO:
        return new TVFOForm(common, parent);
    case TAB_DTMF:
        return new TDTMFForm(common, parent);
    case TAB_GPS:
        return new TGPSForm(common, parent);
    case TAB_REPEATERS:
        return new TRepeatersForm(common, parent);
    // TAB_COUNT only marks the size of the tab list. It has no page, so it yields nullptr just as
    // an unknown index does.
    case TAB_COUNT:
        break;
    }
    return nullptr;
}
