#include "online/database_file.h"
#include <lz4.h>
#include <lz4hc.h>
#include <zlib.h>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include "codeplug/safe_file.h"
#include "online/lz4_block.h"

namespace {
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Header field offsets.
enum : size_t { kMagic = 0, kCount = 4, kMethod = 8, kReserved = 9, kRawSize = 13, kRawCrc = 17, kPackedSize = 21,
                kPackedCrc = 25, kHeaderCrc = 29 };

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
    const int bound = rawSize <= size_t(LZ4_MAX_INPUT_SIZE) ? LZ4_compressBound(int(rawSize)) : 0;
    if (method == dbfile::kMethodLz4Hc && bound < 1) method = dbfile::kMethodPlain;
    h[kMethod] = method;
    if (method == dbfile::kMethodPlain) {
        PutLe32(h + kHeaderCrc, HeaderChecksum(h));
        file.insert(file.end(), raw, raw + rawSize);
        return true;
    }
    try {
        file.resize(dbfile::kHeaderSize + size_t(bound));
    } catch (const std::bad_alloc&) {
        if (code) *code = -6;
        return false;
    }
    h = file.data();
    const int packed = CompressHcBlock(raw, rawSize, h + dbfile::kHeaderSize, size_t(bound), 3);
    if (packed <= 0) {
        if (code) *code = -7;
        return false;
    }
    file.resize(dbfile::kHeaderSize + size_t(packed));
    h = file.data();
    PutLe32(h + kPackedSize, uint32_t(packed));
    PutLe32(h + kPackedCrc, DatabaseChecksum(h + dbfile::kHeaderSize, size_t(packed)));
    PutLe32(h + kHeaderCrc, HeaderChecksum(h));
    return true;
}

int DecodeDatabaseFileInto(const uint8_t* file, size_t size, uint32_t magic, size_t entrySize, size_t maxCount,
                           const std::function<uint8_t*(size_t count)>& sizeTo, const std::function<void()>& clear) {
    clear();
    if (size <= dbfile::kHeaderSize) return -4;
    const uint8_t* h = file;
    if (Le32(h + kMagic) != magic) return -7;
    if (Le32(h + kHeaderCrc) != HeaderChecksum(h)) return -8;
    const uint32_t count = Le32(h + kCount);
    if (count == 0) return 0;
    const uint64_t rawSize = uint64_t(count) * entrySize;
    if (rawSize != Le32(h + kRawSize) || count > uint32_t(std::numeric_limits<int>::max())) return -9;
    const auto fail = [&clear](int code) {
        clear();
        return code;
    };
    const uint8_t* data = h + dbfile::kHeaderSize;
    const size_t dataSize = size - dbfile::kHeaderSize;
    const uint8_t method = h[kMethod];
    // The count is believed only when the data can hold it: a header that
    // claims millions of entries over a few bytes is refused before any room
    // is taken for them.
    if (method != dbfile::kMethodPlain && method != dbfile::kMethodLz4Hc) return kListFileUnknownMethod;
    if (count > maxCount) return kListFileTooManyEntries;
    if (method == dbfile::kMethodPlain && rawSize != dataSize) return -11;
    if (method == dbfile::kMethodLz4Hc) {
        const uint32_t packedSize = Le32(h + kPackedSize);
        if (uint64_t(packedSize) != dataSize) return -13;
        // One LZ4 sequence byte stands for at most 255 output bytes.
        if (rawSize > uint64_t(packedSize) * 255 + 16) return -17;
        if (DatabaseChecksum(data, packedSize) != Le32(h + kPackedCrc)) return -16;
    }
    uint8_t* raw = nullptr;
    try {
        raw = sizeTo(count);   // zero-filled
    } catch (const std::bad_alloc&) {
        raw = nullptr;
    }
    if (!raw) return fail(-10);
    if (method == dbfile::kMethodPlain) {
        std::memcpy(raw, data, dataSize);
    } else {
        if (rawSize > uint64_t(std::numeric_limits<int>::max()) || dataSize > size_t(std::numeric_limits<int>::max()))
            return fail(-17);
        const int got = LZ4_decompress_safe(reinterpret_cast<const char*>(data), reinterpret_cast<char*>(raw),
                                            int(dataSize), int(rawSize));
        if (got < 0 || uint64_t(got) != rawSize) return fail(-17);
    }
    if (DatabaseChecksum(raw, size_t(rawSize)) != Le32(h + kRawCrc)) return fail(-18);
    return int(count);
}

int DecodeDatabaseFile(const uint8_t* file, size_t size, uint32_t magic, size_t entrySize, std::vector<uint8_t>& raw,
                       size_t maxCount) {
    return DecodeDatabaseFileInto(
        file, size, magic, entrySize, maxCount,
        [&raw, entrySize](size_t count) {
            raw.assign(count * entrySize, 0);
            return raw.data();
        },
        [&raw] {
            raw.clear();
            raw.shrink_to_fit();
        });
}

std::string ListFileErrorText(int code) {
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

bool ReadListFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    return ReadRegularFile(path, dbfile::kMaxFileSize, bytes);
}

int ReadDatabaseFileRaw(const std::string& path, uint32_t magic, size_t entrySize, std::vector<uint8_t>& raw) {
    raw.clear();
    if (path.empty()) return -1;
    std::vector<uint8_t> file;
    if (!ReadListFileBytes(path, file)) return -2;
    return DecodeDatabaseFile(file.data(), file.size(), magic, entrySize, raw);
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
    if (!EncodeDatabaseFile(magic, raw, count, entrySize, dbfile::kMethodLz4Hc, file, &code)) {
        say(code == -6 ? "not enough memory to pack the list" : "the list could not be packed");
        return code;
    }
    std::string why;
    const int written = WriteFileSafely(path, file, &why);
    if (written != kWriteOk) say(why);
    if (written == kWriteCannotCreate || written == kWriteRefused) return -3;
    if (written != kWriteOk) return -8;
    return int(count);
}
