#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "online/user_database.h"

// One repeater of the repeater list, stored in its list file byte for byte.
struct t_repeater_database_file_entry {
    int32_t dmrId;            // 1 .. 16777215
    char callsign[16];
    char city[64];
    char state[64];
    char country[64];
    int32_t txFrequency;      // the repeater's output in hertz
    int32_t colourCode;       // 0 .. 15
    int32_t offset;           // hertz; the input is txFrequency + offset
    char assigned[64];
    char timeSlot[16];
    char trustee[64];
    char mapInfo[2048];
    int32_t map;
    char ipSiteConnect[64];
};
static_assert(sizeof(t_repeater_database_file_entry) == 2484);

constexpr uint32_t kRepeaterDatabaseMagic = 0xAD6A3E97;
constexpr const char* kRepeaterDatabaseFileName = "dmr_repeater_database.dat";
constexpr const char* kRepeaterDebugLogName = "repeater_parse_debug.txt";
// The most repeaters a list may hold (today's list has about 10,000; each
// takes 2.5 KB in memory).
constexpr size_t kMaxRepeaters = 100000;
// The columns a repeater line has, in order, for the messages about a text
// none of whose lines reads as a repeater.
extern const char* const kRepeaterColumnsExpected;

class ListLineReader;

// The repeater list and its file in `directory`.
class CRepeaterList {
public:
    std::string directory;
    std::vector<t_repeater_database_file_entry> repeaters;   // ascending DMR ID after a parse
    ListProgress progress;
    char decimalSign = '.';   // accepted in frequencies besides '.'

    std::string Path() const;
    // 0, or -1 no file, -2 .. -20 (the list file codes); the list is empty after a failure.
    int LoadRepeaterDatabase();
    // The count, or -2 (not created), -5/-6 (packing), -8 (not written);
    // `lastError` then names the file and the reason.
    int SaveRepeaterDatabase();
    // Stores `list` and, when its file was written, makes it the list in
    // memory; otherwise both stay as they were. As SaveRepeaterDatabase.
    int ReplaceRepeaters(std::vector<t_repeater_database_file_entry> list);
    // Removes the repeaters at these places of `repeaters` (places outside it
    // are passed over) and stores the list that is left as ReplaceRepeaters
    // does. The number removed (0: nothing stored) or its negative code.
    int DeleteRepeaters(const std::vector<int>& places);
    // Replaces the list by the parsed text, sorted and without repeated IDs, and
    // saves it. With `debug`, every line's fate goes to "repeater_parse_debug.txt"
    // (at most 100,000 lines, then how many more there were); when that log
    // cannot be written, `debugLogError` says so. 0, -2 (no bytes), -6 (the
    // list file not written), -8 (the text not read to its end), -10 (no line
    // reads as a repeater), -11 (more than kMaxRepeaters repeaters) or -13
    // (not enough memory). On failure the
    // stored list and the list in memory stay, and `lastError` says why.
    int ParseRepeaterText(const uint8_t* bytes, size_t size, bool debug);
    // The same, reading the file line by line: -2 empty name, -3 not
    // readable, -5 empty file, else as ParseRepeaterText.
    int ParseRepeaterFile(const std::string& fileName, bool debug);
    // The text of the last failure, fit for a message box.
    std::string lastError;
    // Why the debug log asked for could not be written (empty when it was).
    std::string debugLogError;

private:
    int ParseRepeaterLines(ListLineReader& lines, bool debug);
};

void SortRepeaters(std::vector<t_repeater_database_file_entry>& list);
void RemoveDuplicateRepeaters(std::vector<t_repeater_database_file_entry>& list);

// The text the LoadRepeaterDatabase codes show before the path ("error: file header ").
std::string RepeaterLoadErrorText(int code);
