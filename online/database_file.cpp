/*
 * Packs fixed-size list entries into a file of a header and a body, and reads such files back with
 * every size and checksum checked. The header holds little-endian fields and a checksum over
 * itself; the body is the raw entries or one LZ4 HC block. EncodeDatabaseFile builds the bytes and
 * WriteDatabaseFileRaw writes them; ReadListFile and DecodeDatabaseFileInto both run CheckHeader
 * before allocating, size the caller's storage through sizeTo, then run DecodeBody, calling clear
 * on entry and on each failure after sizing. Failures are negative codes that ListFileErrorText
 * puts into words.
 */
#include "online/database_file.h"
#include <lz4.h>
#include <lz4hc.h>
#include <zlib.h>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include "codeplug/io/safe_file.h"
#include "online/lz4_block.h"

namespace {
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Header field offsets.
enum : size_t { kMagic = 0, kCount = 4, kMethod = 8, kReserved = 9, kRawSize = 13, kRawCrc = 17, kPackedSize = 21,
                kPackedCrc = 25, kHeaderCrc = 29 };

// Computed with the checksum field taken as zero, so the stored value can cover every other header
// byte.
uint32_t HeaderChecksum(const uint8_t* header) {
    uint8_t copy[dbfile::kHeaderSize];
    std::memcpy(copy, header, sizeof copy);
    PutLe32(copy + kHeaderCrc, 0);
    return DatabaseChecksum(copy, sizeof copy);
}
} // namespace

// zlib's CRC-32 is the same polynomial, inverted at the end; its table-free
// inner loop is several times faster than a byte table on 70 MB lists.
uint32_t DatabaseChecksum(const uint8_t* data, size_t size) {
    // An empty input passes a non-null pointer in place of data, which may then be null.
    return ~uint32_t(crc32_z(0L, size ? data : reinterpret_cast<const uint8_t*>(""), size));
}

bool EncodeDatabaseFile(uint32_t magic, const uint8_t* raw, size_t count, size_t entrySize, uint8_t method,
                        std::vector<uint8_t>& file, int* code) {
    const size_t rawSize = count * entrySize;
    file.assign(dbfile::kHeaderSize, 0);
    uint8_t* h = file.data();
    PutLe32(h + kMagic, magic);
    PutLe32(h + kCount, uint32_t(count));
    PutLe32(h + kRawSize, uint32_t(rawSize));
    PutLe32(h + kRawCrc, DatabaseChecksum(raw, rawSize));
    // Zero when the entries are more than LZ4 takes in one block; a request for LZ4 HC then falls
    // back to plain entries.
    const int bound = rawSize <= size_t(LZ4_MAX_INPUT_SIZE) ? LZ4_compressBound(int(rawSize)) : 0;
    if (method == dbfile::kMethodLz4Hc && bound < 1) method = dbfile::kMethodPlain;
    h[kMethod] = method;
    // Plain files keep the packed size and packed checksum fields zero, from the zero-filled
    // header.
    if (method == dbfile::kMethodPlain) {
        PutLe32(h + kHeaderCrc, HeaderChecksum(h));
        file.insert(file.end(), raw, raw + rawSize);
        return true;
    }
    // The compressor's room is taken untouched: only the bytes it writes
    // cost memory, and the file keeps only those.
    std::unique_ptr<uint8_t[]> room(new (std::nothrow) uint8_t[size_t(bound)]);
    if (!room) {
        // code is written only on failure and only when a pointer was given.
        if (code) *code = -6;
        return false;
    }
    const int packed = CompressHcBlock(raw, rawSize, room.get(), size_t(bound), 3);
    // A result of 0 or less is a failed compression.
    if (packed <= 0) {
        if (code) *code = -7;
        return false;
    }
    // insert may throw bad_alloc; it is reported as -6, like the failed allocation above.
    try {
        file.insert(file.end(), room.get(), room.get() + packed);
    } catch (const std::bad_alloc&) {
        if (code) *code = -6;
        return false;
    }
    // h is fetched again because insert may have moved the vector's bytes.
    room.reset();
    h = file.data();
    PutLe32(h + kPackedSize, uint32_t(packed));
    PutLe32(h + kPackedCrc, DatabaseChecksum(h + dbfile::kHeaderSize, size_t(packed)));
    // Set last, after every field it covers.
    PutLe32(h + kHeaderCrc, HeaderChecksum(h));
    return true;
}

namespace {
// What a list file's header says, once checked against the file's length.
struct CheckedHeader {
    uint32_t count = 0;
    uint8_t method = 0;
    uint64_t rawSize = 0;
    size_t dataSize = 0;   // the bytes after the header
};

// Checks a header against the length of its file before anything is read
// beyond it: a header that claims more than the file can hold, or a file
// longer than its header says, is damaged. 0 or the negative code.
int CheckHeader(const uint8_t* h, uint64_t fileSize, uint32_t magic, size_t entrySize, size_t maxCount,
                CheckedHeader& out) {
    // Tested first, so no header byte is read from a file shorter than a header; a file of only a
    // header is refused too.
    if (fileSize <= dbfile::kHeaderSize) return -4;
    if (Le32(h + kMagic) != magic) return -7;
    if (Le32(h + kHeaderCrc) != HeaderChecksum(h)) return -8;
    out.count = Le32(h + kCount);
    // Multiplied in 64 bits so it cannot overflow before the compare; counts above INT_MAX are
    // refused because the decoded count is returned as an int.
    out.rawSize = uint64_t(out.count) * entrySize;
    if (out.rawSize != Le32(h + kRawSize) || out.count > uint32_t(std::numeric_limits<int>::max())) return -9;
    out.method = h[kMethod];
    out.dataSize = size_t(fileSize - dbfile::kHeaderSize);
    if (out.method != dbfile::kMethodPlain && out.method != dbfile::kMethodLz4Hc) return kListFileUnknownMethod;
    if (out.count > maxCount) return kListFileTooManyEntries;
    // Plain data is exactly the entries: a header of no entries over data is damaged too.
    if (out.method == dbfile::kMethodPlain) return out.rawSize == out.dataSize ? 0 : -11;
    if (uint64_t(Le32(h + kPackedSize)) != out.dataSize) return -13;
    // One LZ4 sequence byte stands for at most 255 output bytes, and a block
    // is never longer than the compressor's bound for its output.
    if (out.rawSize > uint64_t(out.dataSize) * 255 + 16) return -17;
    // The ratio test lets 100 packed bytes stand for at most 25516 entry bytes; this test, made
    // only where the bound can be computed, refuses a body longer than LZ4_compressBound of the
    // raw size.
    if (out.rawSize <= uint64_t(LZ4_MAX_INPUT_SIZE) && out.dataSize > size_t(LZ4_compressBound(int(out.rawSize))))
        return -17;
    return 0;
}

// The entries from the data after a checked header (`data` holds
// h.dataSize bytes, or is null for plain data already read into `raw`).
int DecodeBody(const uint8_t* header, const CheckedHeader& h, const uint8_t* data, uint8_t* raw) {
    if (h.method == dbfile::kMethodLz4Hc) {
        // The packed bytes are checked before LZ4 reads them.
        if (DatabaseChecksum(data, h.dataSize) != Le32(header + kPackedCrc)) return -16;
        if (h.rawSize > uint64_t(std::numeric_limits<int>::max()) || h.dataSize > size_t(std::numeric_limits<int>::max()))
            return -17;
        // The output room is exactly rawSize, and any other decoded length counts as damage.
        const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(data), reinterpret_cast<char*>(raw),
                                            int(h.dataSize), int(h.rawSize));
        if (got < 0 || uint64_t(got) != h.rawSize) return -17;
    } else if (data) {
        std::memcpy(raw, data, h.dataSize);
    }
    // Checked for both methods once the entries are in raw.
    if (DatabaseChecksum(raw, size_t(h.rawSize)) != Le32(header + kRawCrc)) return -18;
    return int(h.count);
}

// Room for the entries (a list of none still gets a place to point at).
uint8_t* SizeStorage(const std::function<uint8_t*(size_t count)>& sizeTo, uint32_t count) {
    // Static, so the pointer stays valid after return when sizeTo gives no address for an empty
    // list.
    static uint8_t none;
    try {
        uint8_t* raw = sizeTo(count);
        // A null result for a nonzero count, or a bad_alloc from sizeTo, means no memory; other
        // exceptions pass through.
        return raw ? raw : count == 0 ? &none : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
} // namespace

int DecodeDatabaseFileInto(const uint8_t* file, size_t size, uint32_t magic, size_t entrySize, size_t maxCount,
                           const std::function<uint8_t*(size_t count)>& sizeTo, const std::function<void()>& clear) {
    // Cleared first, so the caller's list is empty after any failure; later failures clear again
    // because sizeTo may have sized it.
    clear();
    CheckedHeader h;
    if (const int bad = CheckHeader(file, size, magic, entrySize, maxCount, h)) return bad;
    uint8_t* raw = SizeStorage(sizeTo, h.count);
    if (!raw) {
        clear();
        return -10;
    }
    const int n = DecodeBody(file, h, file + dbfile::kHeaderSize, raw);
    if (n < 0) clear();
    return n;
}

int ReadListFile(const std::string& path, uint32_t magic, size_t entrySize, size_t maxCount,
                 const std::function<uint8_t*(size_t count)>& sizeTo, const std::function<void()>& clear) {
    clear();
    if (path.empty()) return -1;
    RegularFileReader file(path);
    if (file.Open() != kReadOk) return -2;
    uint8_t header[dbfile::kHeaderSize];
    // Tested before the header is read, so a short file is refused without reading.
    if (file.Size() <= dbfile::kHeaderSize) return -4;
    if (!file.Read(header, sizeof header)) return -6;
    CheckedHeader h;
    if (const int bad = CheckHeader(header, file.Size(), magic, entrySize, maxCount, h)) return bad;
    uint8_t* raw = SizeStorage(sizeTo, h.count);
    if (!raw) {
        clear();
        return -10;
    }
    const auto fail = [&clear](int code) {
        clear();
        return code;
    };
    int n = 0;
    if (h.method == dbfile::kMethodPlain) {
        // Plain entries go straight into the list.
        if (!file.Read(raw, h.dataSize)) return fail(-12);
        n = DecodeBody(header, h, nullptr, raw);
    } else {
        // Sized by dataSize, which CheckHeader already matched against the file length.
        std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[h.dataSize]);
        if (!packed) return fail(-14);
        if (!file.Read(packed.get(), h.dataSize)) return fail(-15);
        n = DecodeBody(header, h, packed.get(), raw);
    }
    return n < 0 ? fail(n) : n;
}

int DecodeDatabaseFile(const uint8_t* file, size_t size, uint32_t magic, size_t entrySize, std::vector<uint8_t>& raw,
                       size_t maxCount) {
    return DecodeDatabaseFileInto(
        file, size, magic, entrySize, maxCount,
        [&raw, entrySize](size_t count) {
            // Zero-filled to count * entrySize bytes; a bad_alloc here reaches SizeStorage and
            // becomes -10.
            raw.assign(count * entrySize, 0);
            return raw.data();
        },
        [&raw] {
            raw.clear();
            // Clearing also gives the vector's memory back.
            raw.shrink_to_fit();
        });
}

std::string ListFileErrorText(int code) {
    // Codes that share a meaning share a text; an unknown code gives an empty string.
    switch (code) {
    case -1: return "no file name";
    case -2: return "the file is missing or cannot be read";
    case -3: case -5: return "the file cannot be searched";
    case -4: return "the file is too short for a list file";
    case -6: return "the header cannot be read";
    case -7: return "the file is not this kind of list (wrong magic number)";
    case -8: return "the header checksum is wrong";
    case -9: return "the entry count does not match the data size";
    case -10: case -14: return "not enough memory";
    case -11: case -13: return "the file size does not match its header";
    case -12: case -15: return "the data cannot be read";
    case -16: return "the checksum of the packed data is wrong";
    case -17: return "the packed data does not unpack to the size the header names";
    case -18: return "the checksum of the entries is wrong";
    case kListFileUnknownMethod: return "the header names an unknown storage method";
    case kListFileTooManyEntries: return "the file holds more entries than a list may have";
    default: return {};
    }
}

bool ListFileIsThere(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as there;
    // an error from the query counts as not there.
    return !path.empty() && std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
           !ec;
}

int WriteDatabaseFileRaw(const std::string& path, uint32_t magic, const uint8_t* raw, size_t count, size_t entrySize,
                         bool deleteWhenEmpty, std::string* error) {
    const auto say = [error](const std::string& why) {
        if (error) *error = why;
    };
    if (path.empty()) {
        say("no file name");
        return -1;
    }
    // Removing a file that is not there is no error in std::filesystem, so this returns 0 either
    // way.
    if (count == 0 && deleteWhenEmpty) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) {
            say("it could not be deleted: " + ec.message());
            return -3;
        }
        return 0;
    }
    std::vector<uint8_t> file;
    int code = 0;
    // LZ4 HC is always asked for; EncodeDatabaseFile falls back to plain entries when they are too
    // many for one block.
    if (!EncodeDatabaseFile(magic, raw, count, entrySize, dbfile::kMethodLz4Hc, file, &code)) {
        say(code == -6 ? "not enough memory to pack the list" : "the list could not be packed");
        return code;
    }
    std::string why;
    const int written = WriteFileSafely(path, file, &why);
    // error is set only on failure, with WriteFileSafely's reason as it is.
    if (written != kWriteOk) say(why);
    // Cannot create and refused give -3, any other write failure -8, success the entry count.
    if (written == kWriteCannotCreate || written == kWriteRefused) return -3;
    if (written != kWriteOk) return -8;
    return int(count);
}
