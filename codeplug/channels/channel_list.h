#pragma once
#include <vector>
#include "codeplug/channels/channel_table.h"
#include "codeplug/lists/record_list.h"

struct c_codeplug;
class CUserInterface;

// The channel list as a record-list kind. Emergency systems, zones, scan
// lists, DTMF decode entries and GPS systems refer to channels (the rules are
// in reference_declarations.cpp).
const RecordListKind& ChannelListKind();

// Channel operations on one slot (Add/Insert, Delete with its question, Move).
// InsertChannel returns the new record's index, -1 (no codeplug) or -2 (full).
int InsertChannel(c_codeplug& slot, int position);
// Returns 0, -1 (bad number or no codeplug) or -3 (answered No). `ask` null: no question.
int DeleteChannel(c_codeplug& slot, int number, CUserInterface* ask);
// places > 0 moves towards the start; returns the new 1-based number.
int MoveChannel(c_codeplug& slot, int index, int places);
