#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "codeplug/io/import_notes.h"
#include "codeplug/io/import_tally.h"

class CCommon;

// Contact files of the current slot, chosen by the file name's extension:
// ".txt" ([CONTACTS], count=, then a [Contact<n>] block per contact) and
// ".csv" (one line of nine quoted fields per contact). Lines end in CR LF;
// names are written in UTF-8. Import reads UTF-8, or Windows-1252 for a
// file that is not UTF-8 throughout, and takes CR, LF and CR LF alike as
// line ends.

// Returns the number of used contacts written, or -1 (no codeplug), -2 (name
// of 4 characters or fewer), -3 (another extension), -4 (file not created),
// -5 (write failed). The file is replaced atomically.
int ExportContacts(CCommon& common, const std::string& fileName);

// What an import left out: contacts the full list had no room for, and lines
// refused for a value the list cannot hold (an ID out of range, an unknown
// call type, a name longer than a contact's 16 characters).
struct ContactImportNotes {
    int didNotFit = 0;
    int capacity = 0;                   // contacts the list holds
    std::vector<std::string> refused;   // "line 7: ...", the first kShownRefusals of them
    int refusedCount = 0;               // every refused line
    static constexpr int kShownRefusals = 20;
    ImportNoteList changed;             // names stored with '?' for characters the radio cannot show

    bool Empty() const { return didNotFit == 0 && refusedCount == 0 && changed.count == 0; }
    // The contacts offered: `imported`, those that did not fit, those refused.
    ImportTally Tally(int imported) const;
    // "Imported 9999 of 100000 contacts; 90001 did not fit: the contact list is full"
    std::string ResultLine(int imported) const;
    // The refused lines, how many more were refused, then the names changed on the way.
    std::vector<std::string> Lines() const;
};

// Merges a contact file by DMR ID: a known ID is updated in place, any other
// contact appended while the list has room; the whole file is read, so that
// `notes` (when given) can say what did not fit. Returns the number of
// contacts merged, or -1 (no codeplug), -2 (short name), -3 (another
// extension or not read), -4 (a CSV line with fewer than 4 fields).
int ImportContacts(CCommon& common, const std::string& fileName, ContactImportNotes* notes = nullptr);

enum class ContactFileFormat { None, Text, Csv };
// The format named by the last four characters of the trimmed name.
ContactFileFormat ContactFileFormatOf(const std::string& fileName);

// The import of file contents already read (the file procedure and the fuzz
// targets use it). `fileName` only goes into the messages.
int ImportContactsFromBuffer(CCommon& common, ContactFileFormat format, const char* data, size_t size,
                             const std::string& fileName, ContactImportNotes* notes = nullptr);
