#pragma once

struct c_codeplug;

// The 8 DTMF decode entries (24 bytes each) at offset 704 of the DTMF block.
constexpr int kDtmfDecodeEntriesOffset = 704;
constexpr int kDtmfDecodeEntrySize = 24;
constexpr int kDtmfDecodeEntryCount = 8;
constexpr int kDtmfDecodeRevertOffset = 20;

// Writes the blank decode entry `entry` (0 .. 7): 00, FF x15, 00 x6, FF FF.
void ClearDtmfDecodeEntry(c_codeplug* slot, int entry);
