#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct c_codeplug;

// The cells of a row of the contact list, shared by the list view and the search.
enum class ContactColumn { Pad = 0, Number, Name, DmrId, Type, RxTone, Count };

// The text of one cell of row `row` (record `row`): the number, the name (an
// empty one as "no_name-" and the number), the DMR ID, the call type text and
// "Yes" or nothing for the receive tone.
std::u16string ContactCellText(const uint8_t* record, int row, ContactColumn column);

// Lower case for the search: ASCII and the Latin-1 letters.
std::u16string SearchFold(std::u16string text);

// Whether any cell of the row contains `foldedText` (trimmed and folded).
bool ContactRowMatches(const uint8_t* record, int row, const std::u16string& foldedText);

// The rows of the used contacts with a cell that contains `foldedText` (trimmed
// and folded with SearchFold); none when it is empty.
std::vector<int> MatchingContactRows(c_codeplug& slot, const std::u16string& foldedText);
