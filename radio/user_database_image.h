#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One user of the DMR user database as the radio's SPI flash stores it.
struct UserDatabaseLine {
    uint32_t dmrId = 0;
    std::string callsign, city, state, name, country;
};

// The users to write into the radio, or why the stored list could not be read.
struct UserDatabaseSource {
    UserDatabaseSource() = default;
    UserDatabaseSource(std::vector<UserDatabaseLine> list) : users(std::move(list)) {}   // NOLINT: a list is a source
    std::vector<UserDatabaseLine> users;
    std::string damaged;   // "…/dmr_database.dat is damaged: …"; empty when read or not there
};

// The user database image written from SPI address 0x100000: "%d\r\n" with the
// body length, one "%d,%s,,%s,%s,%s,%s\r\n" line per user, then two zero bytes.
// Lines are added while the body is shorter than the room a chip of
// spiFlashSize bytes leaves; usersWritten (when given) gets how many went in.
std::vector<uint8_t> BuildUserDatabaseImage(const std::vector<UserDatabaseLine>& users, int64_t spiFlashSize,
                                            size_t* usersWritten = nullptr);
