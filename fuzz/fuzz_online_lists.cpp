// Feeds arbitrary bytes to the user list parser (any list type), the repeater
// list parser or the list file reader, chosen by the first byte. The lists are
// stored in one temporary folder (a list is kept only once stored). Afterwards the user database must be in
// strictly ascending ID order, every ID (there and in the last-heard list)
// within 1 .. 16777215, and hold only printable 8-bit text, the
// repeaters likewise, and a decoded list file exactly count entries.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>
#include "codeplug/contacts/contact_list.h"
#include "online/database_file.h"
#include "online/repeater_database.h"
#include "online/user_database.h"

namespace {
template <size_t N>
void CheckText(const char (&field)[N]) {
    size_t i = 0;
    for (; i < N && field[i]; ++i)
        if (static_cast<unsigned char>(field[i]) < 0x20 || static_cast<unsigned char>(field[i]) >= 0x80) std::abort();
    if (i == N) std::abort();   // not terminated
}
const std::string& Folder() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-fuzz-lists-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern.c_str() : "");
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    ++data;
    --size;
    switch (pick % 4) {
    case 0: {
        CUserLists lists;
        lists.directory = Folder();
        lists.ParseDatabaseText((pick >> 2) % 5, data, size);
        for (size_t i = 0; i < lists.database.size(); ++i) {
            const auto& e = lists.database[i];
            if (i && lists.database[i - 1].dmrId >= e.dmrId) std::abort();
            if (e.dmrId < 1 || e.dmrId > int32_t(kHighestDmrId)) std::abort();
            CheckText(e.callsign), CheckText(e.name), CheckText(e.city), CheckText(e.state), CheckText(e.country);
        }
        for (const auto& e : lists.lastHeard) {
            if (e.dmrId < 1 || e.dmrId > int32_t(kHighestDmrId)) std::abort();
            CheckText(e.callsign), CheckText(e.name);
        }
        break;
    }
    case 1: {
        CRepeaterList list;
        list.directory = Folder();
        list.decimalSign = (pick & 4) ? ',' : '.';
        list.ParseRepeaterText(data, size, false);
        for (size_t i = 0; i < list.repeaters.size(); ++i) {
            const auto& e = list.repeaters[i];
            if (i && list.repeaters[i - 1].dmrId >= e.dmrId) std::abort();
            if (e.dmrId < 1 || e.dmrId > 0xFFFFFF || e.colourCode < 0 || e.colourCode > 15 || e.txFrequency < 0) std::abort();
            CheckText(e.callsign), CheckText(e.mapInfo), CheckText(e.ipSiteConnect);
        }
        break;
    }
    default: {
        const bool users = pick % 4 == 2;
        const size_t entry = users ? sizeof(t_database_file_entry) : sizeof(t_repeater_database_file_entry);
        std::vector<uint8_t> raw;
        const int n = DecodeDatabaseFile(data, size, users ? kUserDatabaseMagic : kRepeaterDatabaseMagic, entry, raw,
                                         users ? kMaxUsers : kMaxRepeaters);
        if (n < 0 ? !raw.empty() : raw.size() != size_t(n) * entry) std::abort();
        break;
    }
    }
    return 0;
}
