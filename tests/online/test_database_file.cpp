// The list file container: round trip, both storage methods, every refusal.
#include <gtest/gtest.h>
#include <lz4.h>
#include <lz4hc.h>
#include <fstream>
#include <random>
#include "codeplug/io/safe_file.h"
#include "online/database_file.h"
#include "online/lz4_block.h"
#include "online/user_database.h"
#include "online_fixtures.h"

namespace {
std::vector<t_database_file_entry> SomeUsers(int n) {
    std::vector<t_database_file_entry> list(size_t(n), t_database_file_entry{});
    for (int i = 0; i < n; ++i) {
        list[size_t(i)].dmrId = 2620000 + i;
        SetEntryText(list[size_t(i)].callsign, "DL" + std::to_string(i));
        SetEntryText(list[size_t(i)].country, i % 2 ? "Germany" : "France");
    }
    return list;
}

std::vector<uint8_t> Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadRegularFile(path, 1 << 30, bytes);
    return bytes;
}
void Store(const std::string& path, const std::vector<uint8_t>& bytes) { ASSERT_EQ(WriteFileSafely(path, bytes), kWriteOk); }
} // namespace

TEST(DatabaseChecksum, IsTheComplementOfTheUsualCrc32) {
    const std::string text = "123456789";
    EXPECT_EQ(DatabaseChecksum(reinterpret_cast<const uint8_t*>(text.data()), text.size()), ~0xCBF43926u);
}

TEST(DatabaseFile, RoundTripsPackedAndPlain) {
    TempFolder dir;
    const auto users = SomeUsers(300);
    const std::string path = dir.File("dmr_database.dat");
    ASSERT_EQ(WriteDatabaseFile(path, kUserDatabaseMagic, users), 300);
    const auto packed = Load(path);
    EXPECT_EQ(packed[8], dbfile::kMethodLz4Hc);
    EXPECT_LT(packed.size(), 300 * sizeof(t_database_file_entry));
    std::vector<t_database_file_entry> back;
    ASSERT_EQ(ReadDatabaseFile(path, kUserDatabaseMagic, back), 300);
    EXPECT_EQ(std::memcmp(back.data(), users.data(), 300 * sizeof(t_database_file_entry)), 0);

    // A plain file reads back alike.
    std::vector<uint8_t> plain;
    ASSERT_TRUE(EncodeDatabaseFile(kUserDatabaseMagic, reinterpret_cast<const uint8_t*>(users.data()), users.size(),
                                   sizeof(t_database_file_entry), dbfile::kMethodPlain, plain));
    EXPECT_EQ(plain.size(), 33 + 300 * sizeof(t_database_file_entry));
    Store(path, plain);
    ASSERT_EQ(ReadDatabaseFile(path, kUserDatabaseMagic, back), 300);
    EXPECT_EQ(std::memcmp(back.data(), users.data(), 300 * sizeof(t_database_file_entry)), 0);

    // An empty list is stored as no file at all.
    EXPECT_EQ(WriteDatabaseFile(path, kUserDatabaseMagic, std::vector<t_database_file_entry>{}), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadDatabaseFile(path, kUserDatabaseMagic, back), -2);
    EXPECT_EQ(ReadDatabaseFile("", kUserDatabaseMagic, back), -1);
}

TEST(DatabaseFile, EveryChangedOrMissingByteIsRefused) {
    TempFolder dir;
    const std::string path = dir.File("list.dat");
    const auto users = SomeUsers(40);
    ASSERT_EQ(WriteDatabaseFile(path, kUserDatabaseMagic, users), 40);
    const auto good = Load(path);
    std::vector<uint8_t> plainFile;
    EncodeDatabaseFile(kUserDatabaseMagic, reinterpret_cast<const uint8_t*>(users.data()), users.size(),
                       sizeof(t_database_file_entry), dbfile::kMethodPlain, plainFile);
    std::vector<t_database_file_entry> list;
    std::vector<uint8_t> raw;

    for (const std::vector<uint8_t>* file : {&good, static_cast<const std::vector<uint8_t>*>(&plainFile)}) {
        for (size_t at = 0; at < file->size(); at += (at < 64 ? 1 : 97)) {
            auto bad = *file;
            bad[at] ^= 0x20;
            const int code = DecodeDatabaseFile(bad.data(), bad.size(), kUserDatabaseMagic, 248, raw);
            const int want = at < 4 ? -7 : at < 33 ? -8 : file == &good ? -16 : -18;
            if (at >= 9 && at < 13) {   // the reserved field is covered by the header checksum only
                EXPECT_EQ(code, -8) << at;
            } else {
                EXPECT_EQ(code, want) << "byte " << at;
            }
            EXPECT_TRUE(raw.empty());
        }
        for (size_t length = 0; length < file->size(); length += (length < 40 ? 1 : 501)) {
            const int code = DecodeDatabaseFile(file->data(), length, kUserDatabaseMagic, 248, raw);
            EXPECT_EQ(code, length <= 33 ? -4 : file == &good ? -13 : -11) << "length " << length;
        }
    }
    // Header fields that pass the header checksum but lie.
    const auto withHeader = [&](size_t offset, uint32_t value) {
        auto bad = good;
        for (int i = 0; i < 4; ++i) bad[offset + size_t(i)] = uint8_t(value >> (8 * i));
        std::memset(bad.data() + 29, 0, 4);
        const uint32_t crc = DatabaseChecksum(bad.data(), 33);
        for (int i = 0; i < 4; ++i) bad[29 + size_t(i)] = uint8_t(crc >> (8 * i));
        return DecodeDatabaseFile(bad.data(), bad.size(), kUserDatabaseMagic, 248, raw);
    };
    EXPECT_EQ(withHeader(13, 41 * 248), -9);        // raw size not count × 248
    EXPECT_EQ(withHeader(4, 41), -9);
    EXPECT_EQ(withHeader(17, 0x12345678), -18);     // raw checksum
    EXPECT_EQ(withHeader(4, 0), -9);                // no entries, but the data of 300: damaged
    EXPECT_EQ(DecodeDatabaseFile(good.data(), good.size(), kLastHeardMagic, 248, raw), -7);   // another list's file
    // A file of exactly the header is refused; the stored list comes back empty.
    Store(path, std::vector<uint8_t>(good.begin(), good.begin() + 33));
    list = users;
    EXPECT_EQ(ReadDatabaseFile(path, kUserDatabaseMagic, list), -4);
    EXPECT_TRUE(list.empty());
}

TEST(DatabaseFile, DecompressionThatDoesNotGiveTheRawSizeIsRefused) {
    // A well-formed packed block of 247 bytes where the header promises 248.
    const std::vector<uint8_t> shortRaw(247, 'x');
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeDatabaseFile(kUserDatabaseMagic, shortRaw.data(), 1, 247, dbfile::kMethodLz4Hc, file));
    file[13] = 248;   // raw size 248
    std::memset(file.data() + 29, 0, 4);
    const uint32_t crc = DatabaseChecksum(file.data(), 33);
    for (int i = 0; i < 4; ++i) file[29 + size_t(i)] = uint8_t(crc >> (8 * i));
    std::vector<uint8_t> raw;
    EXPECT_EQ(DecodeDatabaseFile(file.data(), file.size(), kUserDatabaseMagic, 248, raw), -17);
    EXPECT_TRUE(raw.empty());
}

// Two pieces compressed apart and joined read back as one block of both,
// whatever the pieces hold (repeats, noise, runs of zeros, list entries) and
// however short; a list large enough to be compressed on two cores too.
TEST(Lz4Block, JoinedHalvesReadBackAsTheWhole) {
    std::mt19937 random(11);
    const auto make = [&](const std::string& kind, size_t size) {
        std::vector<uint8_t> v(size);
        for (size_t i = 0; i < size; ++i) {
            if (kind == "noise") v[i] = uint8_t(random());
            else if (kind == "zeros") v[i] = 0;
            else if (kind == "entries") v[i] = i % 248 < 40 ? uint8_t('A' + (i / 248 + i) % 26) : 0;
            else v[i] = uint8_t("abcabcabd"[i % 9]);
        }
        return v;
    };
    const struct { const char* first; size_t firstSize; const char* second; size_t secondSize; } cases[] = {
        {"noise", 1, "noise", 1},          {"zeros", 3, "repeat", 40},       {"repeat", 70000, "zeros", 5},
        {"entries", 248 * 300, "entries", 248 * 301}, {"noise", 5000, "entries", 9000}, {"zeros", 100000, "noise", 17},
        {"noise", 20, "zeros", 100000},    {"repeat", 65536 + 7, "repeat", 65536 * 2 + 3},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> a = make(c.first, c.firstSize), b = make(c.second, c.secondSize);
        const auto pack = [](const std::vector<uint8_t>& v) {
            std::vector<uint8_t> out(size_t(LZ4_compressBound(int(v.size()))));
            out.resize(size_t(LZ4_compress_HC(reinterpret_cast<const char*>(v.data()), reinterpret_cast<char*>(out.data()),
                                              int(v.size()), int(out.size()), 3)));
            return out;
        };
        const std::vector<uint8_t> pa = pack(a), pb = pack(b);
        std::vector<uint8_t> joined(pa.size() + pb.size() + 16);
        size_t size = 0;
        ASSERT_TRUE(JoinLz4Blocks(pa.data(), pa.size(), pb.data(), pb.size(), joined.data(), joined.size(), size))
            << c.first << "+" << c.second;
        std::vector<uint8_t> whole = a, back(a.size() + b.size());
        whole.insert(whole.end(), b.begin(), b.end());
        EXPECT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(joined.data()), reinterpret_cast<char*>(back.data()),
                                      int(size), int(back.size())),
                  int(whole.size())) << c.first << "+" << c.second;
        EXPECT_TRUE(back == whole) << c.first << "+" << c.second;
        // Too little room is refused rather than overrun.
        EXPECT_FALSE(JoinLz4Blocks(pa.data(), pa.size(), pb.data(), pb.size(), joined.data(), size - 1, size));
    }
    // A block that ends inside a sequence cannot be joined.
    const std::vector<uint8_t> some = make("repeat", 1000);
    std::vector<uint8_t> packed(size_t(LZ4_compressBound(1000)));
    const int n = LZ4_compress_HC(reinterpret_cast<const char*>(some.data()), reinterpret_cast<char*>(packed.data()), 1000,
                                  int(packed.size()), 3);
    std::vector<uint8_t> out(4096);
    size_t size = 0;
    EXPECT_FALSE(JoinLz4Blocks(packed.data(), 2, packed.data(), size_t(n), out.data(), out.size(), size));

    const std::vector<uint8_t> list = make("entries", 248 * 30000);   // above the two-core size
    std::vector<uint8_t> block(size_t(LZ4_compressBound(int(list.size()))));
    const int got = CompressHcBlock(list.data(), list.size(), block.data(), block.size(), 3);
    ASSERT_GT(got, 0);
    std::vector<uint8_t> back(list.size());
    EXPECT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(back.data()), got,
                                  int(back.size())),
              int(list.size()));
    EXPECT_TRUE(back == list);
}

namespace {
// A list file of `data` behind a header with a correct header checksum that
// claims what the caller says.
std::vector<uint8_t> Claiming(uint32_t magic, uint32_t count, uint8_t method, uint32_t rawSize,
                              const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file(33, 0);
    const auto put = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put(0, magic);
    put(4, count);
    file[8] = method;
    put(13, rawSize);
    put(17, DatabaseChecksum(data.data(), data.size()));
    if (method == dbfile::kMethodLz4Hc) {
        put(21, uint32_t(data.size()));
        put(25, DatabaseChecksum(data.data(), data.size()));
    }
    put(29, DatabaseChecksum(file.data(), 33));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}
} // namespace

// A header whose count the data cannot hold is refused before any room is
// taken for the entries (a 34-byte file once loaded as 17 million blank users).
TEST(DatabaseFile, AHeaderThatClaimsMoreThanItsDataIsRefusedBeforeAllocating) {
    constexpr uint32_t kHuge = 17318416;   // × 248 just fits the 32-bit raw size
    const std::vector<uint8_t> oneByte{0};
    struct Case { const char* what; std::vector<uint8_t> file; size_t maxCount; int code; };
    const Case cases[] = {
        {"unknown method", Claiming(kUserDatabaseMagic, kHuge, 7, kHuge * 248, oneByte), SIZE_MAX, kListFileUnknownMethod},
        {"packed byte for 4 GB", Claiming(kUserDatabaseMagic, kHuge, 2, kHuge * 248, oneByte), SIZE_MAX, -17},
        {"plain byte for 4 GB", Claiming(kUserDatabaseMagic, kHuge, 0, kHuge * 248, oneByte), SIZE_MAX, -11},
        {"over the users' ceiling", Claiming(kUserDatabaseMagic, kMaxUsers + 1, 2, uint32_t(kMaxUsers + 1) * 248, oneByte),
         kMaxUsers, kListFileTooManyEntries},
        {"unknown method, count that fits", Claiming(kUserDatabaseMagic, 1, 1, 248, std::vector<uint8_t>(248, 0)),
         SIZE_MAX, kListFileUnknownMethod},
        {"no entries over plain data", Claiming(kUserDatabaseMagic, 0, 0, 0, std::vector<uint8_t>(248, 0)), SIZE_MAX, -11},
        {"no entries over packed data", Claiming(kUserDatabaseMagic, 0, 2, 0, std::vector<uint8_t>(248, 0)), SIZE_MAX, -17},
        {"more packed data than its entries can give", Claiming(kUserDatabaseMagic, 1, 2, 248, std::vector<uint8_t>(300, 0)),
         SIZE_MAX, -17},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> raw;
        int sized = 0;
        const int code = DecodeDatabaseFileInto(
            c.file.data(), c.file.size(), kUserDatabaseMagic, 248, c.maxCount,
            [&](size_t count) {
                ++sized;
                raw.assign(count * 248, 0);
                return raw.data();
            },
            [&] { raw.clear(); });
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(sized, 0) << c.what << ": room was taken";
        EXPECT_FALSE(ListFileErrorText(code).empty()) << c.what;
    }

    // The start-up load gives an empty list and tells a damaged file from a missing one.
    TempFolder dir;
    CUserLists lists;
    lists.directory = dir.path;
    lists.Load();
    EXPECT_EQ(lists.DatabaseDamage(), "");
    Store(lists.DatabasePath(), cases[0].file);
    lists.Load();
    EXPECT_TRUE(lists.database.empty());
    EXPECT_EQ(lists.DatabaseDamage(), lists.DatabasePath() + " is damaged: the header names an unknown storage method.");
    EXPECT_EQ(lists.LastHeardDamage(), "");
    // The file reader checks the header against the file's length before it
    // reads on: a sparse 2 GiB file behind the header of one entry is
    // refused without a byte of its body read or any room taken.
    const auto one = SomeUsers(1);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(EncodeDatabaseFile(kUserDatabaseMagic, reinterpret_cast<const uint8_t*>(one.data()), 1, 248,
                                   dbfile::kMethodPlain, plain));
    Store(dir.File("sparse.dat"), plain);
    std::filesystem::resize_file(dir.File("sparse.dat"), uint64_t(2) << 30);
    int sized = 0;
    EXPECT_EQ(ReadListFile(dir.File("sparse.dat"), kUserDatabaseMagic, 248, kMaxUsers,
                           [&](size_t) -> uint8_t* {
                               ++sized;
                               return nullptr;
                           },
                           [] {}),
              -11);
    EXPECT_EQ(sized, 0);
}
