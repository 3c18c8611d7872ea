/*
 * Builds the user database image by appending one text line per user to a body, then prefixing its
 * decimal length and appending two zero bytes.
 */
#include "radio/user_database_image.h"
#include <string>

std::vector<uint8_t> BuildUserDatabaseImage(const std::vector<UserDatabaseLine>& users, int64_t spiFlashSize,
                                            size_t* usersWritten) {
    const int64_t bodyLimit = (spiFlashSize - 0x10000A) - 1024;
    std::string body;
    size_t written = 0;
    for (const UserDatabaseLine& user : users) {
        // The limit is checked before each line, so the last line may run past it; when bodyLimit
        // is zero or less no user goes in and the image is "0\r\n" plus two zeros.
        if (int64_t(body.size()) >= bodyLimit) break;
        ++written;
        body += std::to_string(user.dmrId);
        body += ',' + user.callsign + ",," + user.city + ',' + user.state + ',' + user.name + ',' + user.country + "\r\n";
    }
    // The header counts only body bytes; for one user with ID 1, callsign "A" and empty fields the
    // body "1,A,,,,,\r\n" gives "10\r\n".
    const std::string header = std::to_string(body.size()) + "\r\n";
    std::vector<uint8_t> image(header.begin(), header.end());
    image.insert(image.end(), body.begin(), body.end());
    image.push_back(0);
    image.push_back(0);
    if (usersWritten) *usersWritten = written;
    return image;
}
