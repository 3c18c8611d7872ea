#pragma once
#include <cstddef>
#include <string>

class CCommon;

// Contact files of the current slot, chosen by the file name's extension:
// ".txt" ([CONTACTS], count=, then a [Contact<n>] block per contact) and
// ".csv" (one line of nine quoted fields per contact). Lines end in CR LF.

// Returns the number of used contacts written, or -1 (no codeplug), -2 (name
// of 4 characters or fewer), -3 (another extension), -4 (file not created),
// -5 (write failed). The file is replaced atomically.
int ExportContacts(CCommon& common, const std::string& fileName);

// Merges a contact file by DMR ID: a known ID is updated in place, any other
// contact appended while the list has room. Returns the number of contacts
// merged, or -1 (no codeplug), -2 (short name), -3 (another extension or not
// opened), -4 (a CSV line with fewer than 4 fields).
int ImportContacts(CCommon& common, const std::string& fileName);

enum class ContactFileFormat { None, Text, Csv };
// The format named by the last four characters of the trimmed name.
ContactFileFormat ContactFileFormatOf(const std::string& fileName);

// The import of file contents already read (the file procedure and the fuzz
// targets use it). `fileName` only goes into the messages.
int ImportContactsFromBuffer(CCommon& common, ContactFileFormat format, const char* data, size_t size,
                             const std::string& fileName);
