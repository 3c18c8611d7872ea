// Feeds arbitrary bytes to the talkgroup list reader (JSON or CSV, with a
// ceiling of 1000 when the first byte is odd) or, for a first byte of 2 or 3
// modulo 4, to the list file decoder with the talkgroup entry. A text is either
// refused with an error and nothing kept, or gives talkgroups in strictly
// ascending ID order within 1 .. 16777215, each named in UTF-8 without
// control characters and ended within its field.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "codeplug/fields/field_text.h"
#include "online/database_file.h"
#include "online/talkgroup_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    ++data;
    --size;
    if (pick % 4 >= 2) {
        std::vector<uint8_t> raw;
        const int n = DecodeDatabaseFile(data, size, kTalkgroupListMagic, sizeof(t_talkgroup_entry), raw, kMaxTalkgroups);
        if (n < 0 ? !raw.empty() : raw.size() != size_t(n) * sizeof(t_talkgroup_entry)) std::abort();
        return 0;
    }
    const size_t ceiling = (pick & 1) ? 1000 : kMaxTalkgroups;
    const TalkgroupText t = ReadTalkgroupText(data, size, ceiling);
    if (!t.error.empty()) {
        if (!t.talkgroups.empty()) std::abort();
        return 0;
    }
    if (t.talkgroups.empty() || t.talkgroups.size() > ceiling) std::abort();
    for (size_t i = 0; i < t.talkgroups.size(); ++i) {
        const t_talkgroup_entry& e = t.talkgroups[i];
        if (e.dmrId < 1 || e.dmrId > 16777215 || (i && t.talkgroups[i - 1].dmrId >= e.dmrId)) std::abort();
        const size_t length = strnlen(e.name, sizeof e.name);
        if (length == sizeof e.name) std::abort();
        const std::string name(e.name, length);
        if (FirstInvalidUtf8(name) != std::string::npos) std::abort();
        for (unsigned char c : name)
            if (c < 0x20 || c == 0x7F) std::abort();
    }
    return 0;
}
