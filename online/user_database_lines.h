#pragma once
#include <string>
#include <vector>
#include "online/user_database.h"
#include "radio/user_database_image.h"

// The users the radio's SPI flash gets, in database order: every entry, or
// with `countries` given only the entries whose country is one of them
// (compared without regard to case and surrounding blanks).
std::vector<UserDatabaseLine> UserDatabaseLines(const std::vector<t_database_file_entry>& database,
                                                const std::vector<std::string>& countries = {});
// The same from `lists`, reading its stored file first when its database is
// empty; a file that is there but damaged is named as such.
UserDatabaseSource StoredUserDatabase(CUserLists& lists, const std::vector<std::string>& countries = {});
