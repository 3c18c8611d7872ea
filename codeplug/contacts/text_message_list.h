#pragma once
#include <string>
#include "codeplug/lists/record_list.h"

struct c_codeplug;
class CUserInterface;

// The text messages as a record-list kind; digital one-touch entries of call
// type "Text Message" refer to them by number.
const RecordListKind& TextMessageListKind();

constexpr int kTextMessageUnits = 144;

// Puts `text` (trimmed; empty gives "New text message") at `position`, or after
// the last message when `position` is negative or past it. Returns the index,
// -1 (no codeplug) or -2 (all 50 in use).
int InsertTextMessage(c_codeplug& slot, int position, const std::string& text = {});
// Returns 0, -1 (no codeplug or number above 50), -2 (number below 1) or -3 (answered No).
int DeleteTextMessage(c_codeplug& slot, int number, CUserInterface* ask);
