#pragma once
#include <string>
#include <vector>
#include "codeplug/fields/field_table.h"
#include "codeplug/io/import_tally.h"

class CCommon;
struct ImportNoteList;

// Channel CSV files: a header line of 52 quoted column names, then one quoted
// line per channel with the raw values of the channel record fields.

// The columns after the name, in file order: each holds the raw bits of one
// field of a channel table (of the 256 KiB or the 832 KiB layout).
struct ChannelCsvColumn {
    std::string name;
    const FieldDesc* field;
};
std::vector<ChannelCsvColumn> ChannelCsvColumns();

// The exact header line (without its line feed).
const std::string& ChannelCsvHeader();

// Writes the used channels of the current slot, names in UTF-8. Returns the number of channel
// lines, or -1 (no codeplug), -2 (empty file name), -3 (file not created),
// -4 (header not written), -5 (a channel line not written). A failed export
// leaves no file behind and the old file, if any, as it was.
int ExportChannels(CCommon& common, const std::string& fileName);

// Merges a channel CSV file into the current slot by channel name. Returns
// the number of channels stored (replaced or appended), or -1 (no codeplug),
// -2 (empty file name), -3 (file missing), -4 (not opened), -5 (seek failed),
// -6 (read failed). A wrong header stores nothing and gives 0. The file is
// read as UTF-8, or as Windows-1252 when it is not UTF-8 throughout. A name
// longer than 16 characters is cut to them; `notes` (when given) names each
// name that was cut or held characters the radio cannot show. `tally` (when
// given) counts the channel lines after the header: those stored and, with
// the reason, those left out.
int ImportChannels(CCommon& common, const std::string& fileName, ImportNoteList* notes = nullptr,
                   ImportTally* tally = nullptr);

// The import of a buffer already read (the file procedure and the fuzz target use it).
int ImportChannelsFromBuffer(CCommon& common, const char* data, size_t size, ImportNoteList* notes = nullptr,
                             ImportTally* tally = nullptr);
