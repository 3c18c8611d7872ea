#pragma once

struct c_codeplug;

constexpr int kGpsSystemRecordSize = 16;

// Writes the blank GPS system `system` (0 .. 15): 00 00 00 FF 00 00, FF x10.
void ClearGpsSystem(c_codeplug* slot, int system);
