#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "online/user_database.h"

// One talkgroup of a DMR network, stored in its list file byte for byte.
struct t_talkgroup_entry {
    int32_t dmrId;   // 1 .. 16777215
    char name[60];   // UTF-8, without control characters, NUL-terminated
};
static_assert(sizeof(t_talkgroup_entry) == 64);

constexpr uint32_t kTalkgroupListMagic = 0x3C71A5D2;
constexpr const char* kTalkgroupFileName = "dmr_talkgroups.dat";
// The largest network lists a few thousand talkgroups.
constexpr size_t kMaxTalkgroups = 100000;
// A talkgroup list text larger than this is not one (100,000 talkgroups
// with long names take a tenth of it).
constexpr size_t kMaxTalkgroupText = size_t(32) << 20;

// What a talkgroup text held: the talkgroups in ascending ID order, each ID
// once, and how many entries or lines were passed over.
struct TalkgroupText {
    std::vector<t_talkgroup_entry> talkgroups;
    size_t refused = 0;     // entries or lines that are no talkgroup (bad ID, no name, not text)
    size_t repeated = 0;    // entries of an ID given before (the first is kept)
    bool json = false;      // read as JSON (else as CSV)
    bool tooMany = false;   // refused for holding more than the ceiling
    std::string error;      // why the text is no talkgroup list; empty when it is one
};

// Reads a talkgroup list: a JSON object of decimal IDs and names
// ({"91":"Worldwide","262":"Germany"}) or CSV lines "id,name" (',', ';' or
// '|' between the fields, an optional header line). JSON is read as it
// streams past (no document is built), so memory grows with the talkgroups
// taken, not with the text. A text without a single talkgroup, a JSON text
// that is not valid or not an object, or one with more than `maxTalkgroups`
// talkgroups is refused (`error` says why, `talkgroups` is empty).
TalkgroupText ReadTalkgroupText(const uint8_t* bytes, size_t size, size_t maxTalkgroups = kMaxTalkgroups);

// The talkgroup list and its file in `directory`.
class CTalkgroupList {
public:
    std::string directory;
    std::vector<t_talkgroup_entry> talkgroups;   // ascending ID, no ID twice
    ListProgress progress;
    size_t maxTalkgroups = kMaxTalkgroups;

    std::string Path() const;
    // Reads the list file: 0, -1 (no file) or the list file's negative code;
    // the list is empty after a failure.
    int Load();
    int readResult = -1;
    // Why the stored list could not be read; empty when it was read or is not there.
    std::string Damage() const;

    // Replaces the list by the talkgroups of the text and stores it: 0, or -2
    // (no bytes), -6 (the list file not written), -10 (not a talkgroup list),
    // -11 (more than maxTalkgroups). On failure the stored list and the list
    // in memory stay, and `lastError` says why.
    int ParseTalkgroupText(const uint8_t* bytes, size_t size);
    // -2 no file name, -3 not readable, -5 empty file, else as ParseTalkgroupText.
    int ParseTalkgroupFile(const std::string& fileName);
    // Stores `list`; when its file was written it becomes the list in memory.
    // The count, or the negative code of WriteDatabaseFile.
    int ReplaceTalkgroups(std::vector<t_talkgroup_entry> list);
    // Removes the talkgroups with these IDs and stores the rest: the number
    // removed, or a negative store code.
    int DeleteTalkgroups(const std::vector<int32_t>& ids);
    // Index of the talkgroup with this ID, -1 when absent.
    int Find(int32_t id) const;

    std::string lastError;
    // Of the last parse that was stored: what it passed over, and its form.
    size_t lastRefused = 0, lastRepeated = 0;
    bool lastJson = false;
};

// "Stored N talkgroups" and, when lines were passed over, "; M entries were
// not talkgroups" / "; K IDs were given twice".
std::string TalkgroupStoredText(const CTalkgroupList& list);
// Talkgroups whose decimal ID or name contains the search (any case); an empty search lets everything through.
bool TalkgroupMatches(const t_talkgroup_entry& e, const std::string& lowerSearch);
std::vector<int> FilterTalkgroups(const std::vector<t_talkgroup_entry>& list, const std::string& search);
