#include "editor_factory.h"
#include "editors/channels/tchannels_form.h"
#include "editors/channels/tvfo_form.h"
#include "editors/common/placeholder_page.h"
#include "editors/contacts/tdigital_contacts_form.h"
#include "editors/contacts/tgroups_form.h"
#include "editors/contacts/ttext_message_form.h"
#include "editors/zones/tscan_lists_form.h"
#include "editors/zones/tzones_form.h"

// One case per tab: an editor replaces its placeholder here once it exists.
TEditorPage* CreateEditorPage(int tabIndex, CCommon& common, QWidget* parent) {
    switch (tabIndex) {
    case TAB_CHANNELS:
        return new TChannelsForm(common, parent);
    case TAB_VFO:
        return new TVFOForm(common, parent);
    case TAB_CONTACTS:
        return new TDigitalContactsForm(common, parent);
    case TAB_RX_GROUPS:
        return new TGroupsForm(common, parent);
    case TAB_TEXT_MESSAGES:
        return new TTextMessageForm(common, parent);
    case TAB_ZONES:
        return new TZonesForm(common, parent);
    case TAB_SCAN_LISTS:
        return new TScanListsForm(common, parent);
    case TAB_BASIC:
    case TAB_GENERAL:
    case TAB_MENUS:
    case TAB_BUTTONS:
    case TAB_PRIVACY:
    case TAB_EMERGENCY:
    case TAB_REPEATERS:
    case TAB_DTMF:
    case TAB_GPS:
    default:
        return new TPlaceholderPage(common, EditorTabCaption(tabIndex), parent);
    }
}
