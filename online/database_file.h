#pragma once
#include <cstddef>
#include <cstring>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

// The list file of the online lists: a 33-byte header (magic, entry count,
// storage method, raw size, checksums) and the entries, plain or as one LZ4
// block. Entries are fixed-size records stored byte for byte.
namespace dbfile {
constexpr size_t kHeaderSize = 33;
constexpr uint8_t kMethodPlain = 0;
constexpr uint8_t kMethodLz4Hc = 2;
} // namespace dbfile

// CRC-32 (reflected, 0xEDB88320) from 0xFFFFFFFF without the final inversion.
uint32_t DatabaseChecksum(const uint8_t* data, size_t size);

// Builds the file image of `count` entries of `entrySize` bytes. With method
// kMethodLz4Hc the data is packed with LZ4-HC level 3. Returns false when
// packing fails (`code` gets -6 for no buffer, -7 for a compressor failure).
bool EncodeDatabaseFile(uint32_t magic, const uint8_t* raw, size_t count, size_t entrySize, uint8_t method,
                        std::vector<uint8_t>& file, int* code = nullptr);

// Decodes a file image into `raw` (count × entrySize bytes). Returns the entry
// count or -4 (33 bytes or fewer), -6, -7 (magic), -8 (header checksum),
// -9 (raw size), -10 (no memory), -11/-12 (plain: size, including data
// after a header of no entries), -13 .. -17 (packed: size, memory, short,
// checksum, decompression; also a raw size no LZ4 block of the packed size
// can give, and packed data longer than any block of the raw size), -18 (raw checksum), -19 (unknown storage
// method), -20 (more than `maxCount` entries). Everything the header claims
// is checked against the file before any room is taken for the entries.
// `raw` is empty after any failure.
enum : int { kListFileUnknownMethod = -19, kListFileTooManyEntries = -20 };
int DecodeDatabaseFile(const uint8_t* file, size_t size, uint32_t magic, size_t entrySize, std::vector<uint8_t>& raw,
                       size_t maxCount = SIZE_MAX);
// The same into storage the caller sizes: `sizeTo(count)` returns room for
// count entries (null: no memory), `clear()` empties it again on failure.
int DecodeDatabaseFileInto(const uint8_t* file, size_t size, uint32_t magic, size_t entrySize, size_t maxCount,
                           const std::function<uint8_t*(size_t count)>& sizeTo, const std::function<void()>& clear);
// Why a list file was refused, for a read code below 0 ("the header checksum
// is wrong"); empty for other codes.
std::string ListFileErrorText(int code);
// Reads a list file: its header first, checked against the file's length,
// then only the data it names (plain entries straight into the storage).
// -1 empty path, -2 missing or not readable (a link loop included), -4 .. -20
// as DecodeDatabaseFile.
int ReadListFile(const std::string& path, uint32_t magic, size_t entrySize, size_t maxCount,
                 const std::function<uint8_t*(size_t count)>& sizeTo, const std::function<void()>& clear);
// Whether something is at `path`, be it a file or a link that leads nowhere:
// a list file that cannot be read there is damaged, not missing.
bool ListFileIsThere(const std::string& path);

// Writes a list file atomically (never half-written). An empty list deletes the
// file when `deleteWhenEmpty`. Returns the count, or -1 empty path, -3 the file
// cannot be created (or, for an empty list, not deleted), -6/-7 packing
// failed, -8 writing failed; `error` then says why, in a sentence.
int WriteDatabaseFileRaw(const std::string& path, uint32_t magic, const uint8_t* raw, size_t count, size_t entrySize,
                         bool deleteWhenEmpty, std::string* error = nullptr);

// The same over a vector of fixed-size entries.
template <class Entry>
int ReadDatabaseFile(const std::string& path, uint32_t magic, std::vector<Entry>& list, size_t maxCount = SIZE_MAX) {
    return ReadListFile(
        path, magic, sizeof(Entry), maxCount,
        [&list](size_t count) {
            list.assign(count, Entry{});
            return reinterpret_cast<uint8_t*>(list.data());
        },
        [&list] {
            list.clear();
            list.shrink_to_fit();
        });
}
template <class Entry>
int WriteDatabaseFile(const std::string& path, uint32_t magic, const std::vector<Entry>& list,
                      bool deleteWhenEmpty = true, std::string* error = nullptr) {
    return WriteDatabaseFileRaw(path, magic, reinterpret_cast<const uint8_t*>(list.data()), list.size(),
                                sizeof(Entry), deleteWhenEmpty, error);
}
