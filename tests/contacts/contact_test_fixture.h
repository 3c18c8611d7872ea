/*
 * Builds a fresh codeplug per test through FillContactsCodeplug and reaches into its raw records
 * by 1-based number, so tests can set and read bytes directly. Name fields start at byte 4 of a
 * contact and byte 0 of a group list. Group members are 32 little-endian 16-bit slots from byte
 * 32.
 */
#pragma once
#include <string>
#include <gtest/gtest.h>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"
#include "codeplug/settings/button_settings.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"
#include "codeplug/contacts/text_message_list.h"
#include "contacts_codeplug.h"
#include "queued_user_interface.h"

// Operations on the codeplug of FillContactsCodeplug in slot 0.
class ContactListTest : public ::testing::Test {
protected:
    QueuedUserInterface ui;
    // Declared after ui so that ui is constructed first; common keeps ui's address from
    // construction on.
    CCommon common{&ui};

    // A failed fill is only recorded by EXPECT_TRUE, so the test goes on and still gets the
    // current slot's codeplug back.
    c_codeplug& Make(int32_t model, int contacts, int groups = 0, int messages = 0) {
        EXPECT_TRUE(FillContactsCodeplug(common, 0, model, contacts, groups, messages));
        return common.Current();
    }
    c_codeplug& S() { return common.Current(); }
    uint8_t* Contact(int number) { return S().views.contacts[number - 1].b; }
    std::string ContactName(int number) { return ReadNameField(Contact(number) + 4, 16, -1); }
    uint8_t* Group(int number) { return S().views.groupLists[number - 1].b; }
    std::string GroupName(int number) { return ReadNameField(Group(number), 16, -1); }
    uint16_t Member(int group, int slot) { return GetLE16(Group(group) + 32 + 2 * slot); }
    // resize pads the given numbers with zeros up to 32 and cuts anything longer, so every slot is
    // written; {3} leaves slot 0 at 3 and slots 1..31 at 0.
    void SetMembers(int group, std::vector<uint16_t> m) {
        m.resize(32, 0);
        for (int i = 0; i < 32; ++i) PutLE16(Group(group) + 32 + 2 * i, m[size_t(i)]);
    }
    std::string Message(int number) { return ReadNameField(S().views.textMessages[number - 1].b, 144, -1); }
    uint8_t* Channel(int number) { return S().views.channels[number - 1].b; }
    void SetDigital(int number) { SetBits(Channel(number)[0], 0, 2, 2); }
    uint8_t* OneTouch(int entry) { return OneTouchEntry(S(), entry); }
    // Quick-contact numbers are two bytes per key, starting 44 bytes into the button settings; key
    // is 0-based.
    uint8_t* QuickContact(int key) { return S().views.buttonSettings + 44 + 2 * key; }
    uint8_t* Gps(int system) { return S().views.gpsSystems[system].b; }
};
