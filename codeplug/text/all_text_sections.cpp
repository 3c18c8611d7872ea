/*
 * Gathers every text section into one TextSectionList: first the settings sections, then channels,
 * VFO, zones, scan lists, contacts, group lists and text messages.
 */
#include "codeplug/text/all_text_sections.h"
#include "codeplug/zones/scan_lists.h"
#include "codeplug/zones/zone_list.h"
#include "codeplug/channels/channel_table.h"
#include "codeplug/contacts/contact_fields.h"
#include "codeplug/settings/settings_text.h"

TextSectionList AllTextSections() {
    std::vector<TextSection> sections = SettingsTextSections();
    // Each maker is called once, in this order, and its section is appended after the settings
    // sections.
    for (TextSection (*make)() : {ChannelTextSection, VfoTextSection, ZoneTextSection, ScanListTextSection,
                                  ContactTextSection, GroupListTextSection, TextMessageTextSection})
        sections.push_back(make());
    return TextSectionList(std::move(sections));
}
