#pragma once
#include <vector>
#include "codeplug/lists/record_list.h"

struct c_codeplug;
class CUserInterface;

constexpr int kEmergencySystemRevertOffset = 36;

// The 32 emergency systems as a record-list kind; channels refer to them by
// byte 10.
const RecordListKind& EmergencySystemListKind();

// Deletes system `number` (1 .. 32). With `ask`, a system used by digital
// channels goes only after a Yes. Returns 0, or -1 for no image, a bad number
// or a No.
int DeleteEmergencySystem(c_codeplug& slot, int number, CUserInterface* ask);
// places > 0 moves towards the start; returns the new 1-based number.
int MoveEmergencySystem(c_codeplug& slot, int index, int places, std::vector<bool>* selection = nullptr);
