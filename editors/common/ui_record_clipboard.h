#pragma once
#include <cstdint>
#include <vector>
#include <QByteArray>

struct RecordListKind;

// Copied records travel through the system clipboard under the kind's private
// MIME type, so they can be pasted into another slot or another running program.
bool ClipboardHasRecords(const RecordListKind& kind);
void PutRecordsOnClipboard(const RecordListKind& kind, const std::vector<uint8_t>& block);
QByteArray ClipboardRecords(const RecordListKind& kind);
// Empties the clipboard when it holds records of this kind.
void ReleaseClipboardRecords(const RecordListKind& kind);
// Empties it only while it still holds the block this program placed there
// (an editor that closes leaves another program's copy alone).
void ReleasePlacedClipboardRecords(const RecordListKind& kind);
