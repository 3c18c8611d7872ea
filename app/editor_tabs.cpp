/*
 * Gives each tab its caption from a fixed table indexed by EditorTab value. An index outside the
 * table gives an empty string.
 */
#include "editor_factory.h"
#include <array>

QString EditorTabCaption(int tabIndex) {
    // The entries follow the enum order, so index 8 (TAB_REPEATERS) reads "Digi Repeaters".
    static const std::array<const char*, TAB_COUNT> captions = {
        "Basic", "General", "Menus", "Buttons", "Digi Text Msg", "Digi Voice Encryption",
        "Digi Emergency Systems", "Digi Contacts", "Digi Repeaters", "Digi Rx Groups", "Zones",
        "Scan Lists", "Channels", "DTMF", "GPS", "VFO"};
    if (tabIndex < 0 || tabIndex >= TAB_COUNT) return {};
    return QString::fromLatin1(captions[size_t(tabIndex)]);
}
