#pragma once
#include <cstddef>
#include <vector>
#include "radio/user_database_image.h"

// The contact database of the 832 KiB radios' own firmware, written from chip
// address 0x200000: the record count (3 bytes, big-endian), an index of one
// 4-byte entry per run of records sharing ID bits 23..12 up to byte 0x4003
// (unused bytes 0xFF), then one 120-byte record per user sorted by ID: the ID
// (3 bytes, little-endian), 0xFF, the call sign in 16 bytes and the text
// "name,city,state,country,remarks" in 100 bytes, both zero-padded.
// At most kMaxContacts (122,197) users fit; usersWritten (when given) gets how
// many went in. Users whose ID does not fit 24 bits are left out.
std::vector<uint8_t> BuildContactDatabaseImage(const std::vector<UserDatabaseLine>& users,
                                               size_t* usersWritten = nullptr);
// The number of bytes a contact database with this record count occupies.
size_t ContactDatabaseLength(size_t records);
