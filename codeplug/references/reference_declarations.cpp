// Every reference between the record lists of a codeplug, and what the list
// operations do to it. Which fields hold the references comes from the
// holders' field tables; this file adds only the rules.
#include <map>
#include <string>
#include "codeplug/channels/channel_table.h"
#include "codeplug/codeplug.h"
#include "codeplug/references/declared_references.h"
#include "codeplug/settings/button_settings.h"
#include "codeplug/zones/scan_lists.h"

namespace {

bool DigitalChannel(const uint8_t* channel) { return ChannelMode(channel) == kChannelModeDigital; }

bool ChannelNumberIsDigital(c_codeplug& slot, int number) {
    const auto& v = slot.views;
    return v.channels && number >= 1 && number <= v.channelCount && DigitalChannel(v.channels[number - 1].b);
}

// A one-touch entry calls its contact in digital mode, and sends its text
// message in digital mode with call type "Text Message".
bool OneTouchCallsContact(const uint8_t* entry) { return OneTouchEntryMode(entry) == buttons::ModeDigital; }
bool OneTouchSendsMessage(const uint8_t* entry) {
    return OneTouchCallsContact(entry) && OneTouchEntryCallType(entry) == buttons::CallTypeTextMessage;
}

std::vector<DeclaredReference> Declarations() {
    using namespace holders;
    return {
        // --- channels ---------------------------------------------------------
        // An emergency system reverting to a deleted digital channel goes; on
        // delete a revert channel that is no channel at all is cleared too.
        {.list = "channels", .holders = &kEmergencySystems, .questionLabel = " emergency systems ",
         .concerns = ChannelNumberIsDigital, .onDelete = OnDelete::DeleteHolder, .visit = Visit::UsedUnlessDelete,
         .clearsStrayOnDelete = true},
        // Both banks, the extension records included.
        {.list = "channels", .holders = &kZones, .questionLabel = " zones ", .onDelete = OnDelete::DropMembers,
         .visit = Visit::UsedUnlessDelete},
        {.list = "channels", .holders = &kScanLists, .fields = {"members"}, .questionLabel = " scan lists ",
         .onDelete = OnDelete::DropMembers, .visit = Visit::UsedUnlessDelete},
        // 0 ("Selected") and 0xFFFF are no channel numbers and stay; a deleted channel becomes "None".
        {.list = "channels", .holders = &kScanLists,
         .fields = {"priority channel 1", "priority channel 2", "tx designated channel"},
         .visit = Visit::UsedUnlessDelete, .cleared = kScanListNone},
        {.list = "channels", .holders = &kDtmfDecodeEntries, .questionLabel = " DTMF settings ",
         .onDelete = OnDelete::ResetHolder},
        // A system still reverting to a deleted analogue channel falls back to
        // the current channel rather than pointing at its successor.
        {.list = "channels", .holders = &kGpsSystems, .questionLabel = " GPS settings ",
         .concerns = ChannelNumberIsDigital, .onDelete = OnDelete::ResetHolder},

        // --- contacts ---------------------------------------------------------
        // Insert and delete keep every entry's contact number in step, since a
        // mode change brings it back into use; a move only touches entries that call it.
        {.list = "contacts", .holders = &kOneTouchEntries, .questionLabel = " side buttons ",
         .calls = OneTouchCallsContact, .onDelete = OnDelete::ResetHolder,
         .renumbers = Renumbers::OnlyCallingOnMove},
        {.list = "contacts", .holders = &kQuickContacts, .questionLabel = " key pad contacts ",
         .onDelete = OnDelete::ClearField},
        // A member still naming a deleted contact (it was listed twice) leaves no gap.
        {.list = "contacts", .holders = &kGroupLists, .questionLabel = " groups ",
         .onDelete = OnDelete::DropFirstMember, .visit = Visit::UsedOnMove, .packsMembers = false},
        // Channels holding the contact, analogue ones too, lose it in the renumbering.
        {.list = "contacts", .holders = &kChannels, .questionLabel = " channels ", .calls = DigitalChannel,
         .visit = Visit::UsedOnMove},
        {.list = "contacts", .holders = &kGpsSystems, .questionLabel = " GPS settings ",
         .onDelete = OnDelete::ResetHolder},

        // --- RX group lists: an analogue channel naming the deleted list is
        // cleared as well rather than left pointing at the list that takes its place.
        {.list = "rx group lists", .holders = &kChannels, .questionLabel = " channels ", .calls = DigitalChannel,
         .visit = Visit::UsedOnMove},

        // --- scan lists: every channel naming the deleted list is cleared, used or not.
        {.list = "scan lists", .holders = &kChannels, .questionLabel = " channels ",
         .onDelete = OnDelete::ClearField, .visit = Visit::UsedOnMove},

        // --- emergency systems: only digital channels use them; an analogue
        // channel still naming a deleted system keeps its number.
        {.list = "emergency systems", .holders = &kChannels, .questionLabel = " channels ", .calls = DigitalChannel,
         .onDelete = OnDelete::ClearField, .visit = Visit::UsedUnlessDelete, .keepsDeleted = true},

        // --- text messages, sent by one-touch entries.
        {.list = "text messages", .holders = &kOneTouchEntries, .questionLabel = " one touch button accesses ",
         .calls = OneTouchSendsMessage, .onDelete = OnDelete::ResetHolder, .renumbers = Renumbers::OnlyCalling},
    };
}

} // namespace

const std::vector<DeclaredReference>& ReferencesInto(std::string_view list) {
    static const std::map<std::string, std::vector<DeclaredReference>, std::less<>> byList = [] {
        std::map<std::string, std::vector<DeclaredReference>, std::less<>> m;
        for (auto& ref : Declarations()) m[ref.list].push_back(ref);
        return m;
    }();
    static const std::vector<DeclaredReference> none;
    const auto it = byList.find(list);
    return it == byList.end() ? none : it->second;
}
