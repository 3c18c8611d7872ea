#include "editor_factory.h"
#include "codeplug/text_sections.h"
#include "editors/channels/channel_table.h"
#include "editors/channels/tchannels_form.h"
#include "editors/channels/tvfo_form.h"
#include "editors/common/placeholder_page.h"

// One case per tab: an editor replaces its placeholder here once it exists.
TEditorPage* CreateEditorPage(int tabIndex, CCommon& common, QWidget* parent) {
    switch (tabIndex) {
    case TAB_CHANNELS:
        return new TChannelsForm(common, parent);
    case TAB_VFO:
        return new TVFOForm(common, parent);
    case TAB_BASIC:
    case TAB_GENERAL:
    case TAB_MENUS:
    case TAB_BUTTONS:
    case TAB_TEXT_MESSAGES:
    case TAB_PRIVACY:
    case TAB_EMERGENCY:
    case TAB_CONTACTS:
    case TAB_REPEATERS:
    case TAB_RX_GROUPS:
    case TAB_ZONES:
    case TAB_SCAN_LISTS:
    case TAB_DTMF:
    case TAB_GPS:
    default:
        return new TPlaceholderPage(common, EditorTabCaption(tabIndex), parent);
    }
}

void RegisterEditorTextSections() {
    RegisterTextSection(ChannelTextSection());
}
