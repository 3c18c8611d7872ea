/*
 * Builds the byte image of the contact database. It keeps users whose ID fits 24 bits,
 * stable-sorts them by ID and caps the list. It then lays out the count, the run index and
 * fixed-size records in one vector: zero-filled, with the index part preset to 0xFF.
 * ContactDatabaseLength gives that size both here and when the radio's database is erased.
 */
#include "radio/contact_database_image.h"
#include <algorithm>
#include <cstring>
#include <string>
#include "radio/radio_memory_layout.h"

namespace {
// Strips spaces, tabs and line ends from both ends; text that is all blanks becomes empty.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// record must point at a zeroed slot. Only the used bytes are copied, and the image's zero fill
// supplies the padding. The call sign is cut to 16 bytes.
void PutRecord(uint8_t* record, const UserDatabaseLine& user) {
    record[0] = uint8_t(user.dmrId);
    record[1] = uint8_t(user.dmrId >> 8);
    record[2] = uint8_t(user.dmrId >> 16);
    record[3] = 0xFF;
    const std::string call = Trimmed(user.callsign).substr(0, 16);
    std::memcpy(record + 4, call.data(), call.size());
    const std::string text = Trimmed(user.name) + ',' + Trimmed(user.city) + ',' + Trimmed(user.state) + ',' +
                             Trimmed(user.country) + ',';   // the user list keeps no remarks
    // Text longer than 100 bytes is cut, which can drop the trailing fields and commas.
    std::memcpy(record + 20, text.data(), std::min<size_t>(text.size(), 100));
}
} // namespace

size_t ContactDatabaseLength(size_t records) {
    return radio_memory::kContactIndexEnd + records * radio_memory::kContactRecordSize;
}

std::vector<uint8_t> BuildContactDatabaseImage(const std::vector<UserDatabaseLine>& users, size_t* usersWritten) {
    std::vector<const UserDatabaseLine*> sorted;
    sorted.reserve(users.size());
    for (const UserDatabaseLine& user : users)
        if (user.dmrId <= 0xFFFFFF) sorted.push_back(&user);
    // stable_sort keeps users with the same ID in input order. Because the cap is applied after
    // sorting, it drops the highest IDs.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const UserDatabaseLine* a, const UserDatabaseLine* b) { return a->dmrId < b->dmrId; });
    if (sorted.size() > radio_memory::kMaxContacts) sorted.resize(radio_memory::kMaxContacts);
    const size_t count = sorted.size();

    std::vector<uint8_t> image(ContactDatabaseLength(count), 0);
    std::fill(image.begin(), image.begin() + std::ptrdiff_t(radio_memory::kContactIndexEnd), 0xFF);
    image[0] = uint8_t(count >> 16);
    image[1] = uint8_t(count >> 8);
    image[2] = uint8_t(count);
    size_t indexAt = 3;
    uint32_t runKey = 0xFFFFFFFF;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t id = sorted[i]->dmrId;
        if (id >> 12 != runKey) {   // a new run of IDs sharing bits 23..12
            runKey = id >> 12;
            const uint32_t number = uint32_t(i + 1);
            // 4096 possible runs fill the index exactly, so there is always room.
            image[indexAt] = uint8_t(id >> 16);
            // Example: id 0x123456 at i = 0 gives the entry 12 30 00 01. That is bits 23..16, then
            // bits 15..12 in the high nibble, then the 1-based record number in the remaining 20
            // bits.
            image[indexAt + 1] = uint8_t(((id >> 8) & 0xF0) | (number >> 16));
            image[indexAt + 2] = uint8_t(number >> 8);
            image[indexAt + 3] = uint8_t(number);
            indexAt += 4;
        }
        PutRecord(&image[radio_memory::kContactIndexEnd + i * radio_memory::kContactRecordSize], *sorted[i]);
    }
    if (usersWritten) *usersWritten = count;
    return image;
}
