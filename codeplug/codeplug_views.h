#pragma once
#include <cstdint>
#include "records.h"

// Typed views into a slot's image. Raw pointers into the image, rebuilt by
// every SetCodeplug; nothing may keep them across a load, new, close or radio
// read of that slot. All are null/0 while the slot is empty.
struct CodeplugViews {
    uint8_t* basicInfo = nullptr;
    uint8_t* buttonSettings = nullptr;
    tyt_code_plug_text_message_entry* textMessages = nullptr;
    uint8_t* basicPrivacyKeys = nullptr;
    uint8_t* enhancedPrivacyKeys = nullptr;
    uint8_t* emergencySystems = nullptr;   // the 16-byte emergency settings, then 32 systems
    int32_t contactCount = 0;
    tyt_code_plug_contact_entry* contacts = nullptr;
    int32_t channelCount = 0;
    tyt_code_plug_channel_entry* channels = nullptr;
    int32_t groupListCount = 0;
    tyt_code_plug_group_entry* groupLists = nullptr;
    int32_t zoneCount = 0;
    int32_t zoneMemberCount = 0;
    tyt_code_plug_zone_entry* zones = nullptr;
    tyt_code_plug_zone_extension_entry* zoneExtensions = nullptr;
    int32_t scanListCount = 0;
    tyt_code_plug_scanlist_entry* scanLists = nullptr;
    uint8_t* dtmfSettings = nullptr;
    tyt_code_plug_gps_system_entry* gpsSystems = nullptr;
    int32_t vfoCount = 0;
    tyt_code_plug_channel_entry* vfos = nullptr;

    // The 32 emergency system records (they follow the 16-byte settings).
    tyt_code_plug_emergency_system_entry* EmergencySystemRecords() const {
        return emergencySystems ? reinterpret_cast<tyt_code_plug_emergency_system_entry*>(emergencySystems + 16)
                                : nullptr;
    }
};
