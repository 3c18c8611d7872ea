#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// One user of the DMR user database or of the last-heard list, stored in the
// list files byte for byte (little-endian, NUL-terminated 8-bit texts).
struct t_database_file_entry {
    int32_t dmrId;
    char callsign[16];
    char name[32];
    char city[64];
    char state[64];
    char country[64];
    int32_t age;   // the age column of a last-heard line, 0 otherwise
};
static_assert(sizeof(t_database_file_entry) == 248);

constexpr uint32_t kUserDatabaseMagic = 0xA837E7B9;
constexpr uint32_t kLastHeardMagic = 0x536FAC82;
constexpr const char* kUserDatabaseFileName = "dmr_database.dat";
constexpr const char* kLastHeardFileName = "dmr_last_heard.dat";
// The most users a list may hold (today's user list has about 300,000).
constexpr size_t kMaxUsers = 2000000;

// List types of ParseDatabaseText: 0 found from the text, 1 last heard, 2 and 3
// the user database (3: the country in the seventh field), 4 today's user list
// (RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY).
enum UserListType { kListUndecided = 0, kListLastHeard = 1, kListUsers = 2, kListUsersStateProv = 3, kListUsersFirstLast = 4 };

// Progress of the long steps: a status text (empty clears it) and a bar
// (maximum < 0 hides it). Both may be empty.
struct ListProgress {
    std::function<void(const std::string&)> label;
    std::function<void(int64_t position, int64_t maximum)> bar;
    void Label(const std::string& t) const { if (label) label(t); }
    void Bar(int64_t p, int64_t m) const { if (bar) bar(p, m); }
};

class ListLineReader;

// The two user lists and their files in `directory`.
class CUserLists {
public:
    std::string directory;
    std::vector<t_database_file_entry> database;    // ascending DMR ID, no ID twice
    std::vector<t_database_file_entry> lastHeard;   // in the server's order
    ListProgress progress;

    std::string DatabasePath() const;
    std::string LastHeardPath() const;

    // Start-up load: a missing or damaged file gives an empty list; the read
    // results are kept (a damaged file is told apart from a missing one).
    void Load();
    // The same for the database alone.
    void LoadDatabase();
    // A list whose file was not read yet (the command line reads them only when needed).
    static constexpr int kNotRead = -1000;
    int databaseReadResult = kNotRead, lastHeardReadResult = kNotRead;   // as ReadDatabaseFile
    // Why the stored database could not be read ("dmr_database.dat is damaged:
    // ..."); empty when it was read or is not there.
    std::string DatabaseDamage() const;
    std::string LastHeardDamage() const;

    // Parses list text and stores the list it fills. 0 on success; -1 unknown
    // type, -2 no bytes, -6 the list file not written, -8 the text could not
    // be read to its end, -10 "Unknown .csv file format", -11 more than
    // kMaxUsers users, -12 no usable line, -13 not enough memory. On failure
    // the stored list and the list in memory stay as they were, and
    // `lastError` says why. A last-heard list reads the stored database for
    // its details when it was not read yet.
    int ParseDatabaseText(int listType, const uint8_t* bytes, size_t size);
    // Reads a CSV file line by line and parses it: -2 empty path, -3 missing,
    // -5 empty, else as above.
    int ParseDatabaseFile(int listType, const std::string& path);
    // Store `list` as the database (the last-heard list): when its file was
    // written (an empty list deletes it) it becomes the list in memory;
    // otherwise both stay as they were and `lastError` names the file and the
    // reason. The count or a negative code of WriteDatabaseFile.
    int ReplaceDatabase(std::vector<t_database_file_entry> list);
    int ReplaceLastHeard(std::vector<t_database_file_entry> list);
    // Removes users and stores the list that is left, as the Replace calls do.
    // From the database every entry of each ID goes; the last-heard list may
    // name one ID in several lines, so each ID given (once per selected line)
    // removes the first entry of it still there. The number removed (0:
    // nothing to remove, nothing stored) or the negative store code.
    int DeleteFromDatabase(const std::vector<int32_t>& ids);
    int DeleteFromLastHeard(const std::vector<int32_t>& ids);
    // The text of the last failure, fit for a message box.
    std::string lastError;
    // The most users a parse accepts (tests lower it).
    size_t maxUsers = kMaxUsers;

    // Index of the entry with this ID in `database`, -1 when empty, -2 when absent.
    int FindDatabaseEntry(int32_t id) const;

    // The country the database view's filter shows ("" for all): "Write only
    // the countries shown" writes these users into the radio.
    std::string shownCountry;

    // The number of entries the last parse stored (for "Stored N users").
    size_t lastStoredCount = 0;
    int lastListType = 0;

private:
    int Refuse(int code, const std::string& label, const std::string& error);
    int ParseDatabaseLines(int listType, ListLineReader& lines);
    int ReadAndStore(int listType, ListLineReader& lines);
};

void SortDatabase(std::vector<t_database_file_entry>& list, const ListProgress* progress = nullptr);
void RemoveDuplicateEntries(std::vector<t_database_file_entry>& list);

// Copies text into a fixed field, cut to the field's size - 1, rest zero.
template <size_t N>
void SetEntryText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}
template <size_t N>
std::string EntryText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}
