#include "online/lz4_block.h"
#include <lz4.h>
#include <lz4hc.h>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {
// Below this the second thread costs more than it saves.
constexpr size_t kSplitFrom = 4u << 20;

// A length's 15-and-more continuation bytes (255, 255, ..., rest).
bool ReadLength(const uint8_t*& p, const uint8_t* end, size_t& length) {
    if (length != 15) return true;
    for (;;) {
        if (p >= end) return false;
        const uint8_t b = *p++;
        length += b;
        if (b != 255) return true;
    }
}

void WriteLength(uint8_t*& p, size_t rest) {
    for (; rest >= 255; rest -= 255) *p++ = 255;
    *p++ = uint8_t(rest);
}

// One sequence of a block: its literals and where the match part (offset and
// match length) starts; `matchAt` is null for the block's last sequence.
struct Sequence {
    const uint8_t* start;
    uint8_t token;
    const uint8_t* literals;
    size_t literalCount;
    const uint8_t* matchAt;
    size_t matchLength;   // with the 4 every match has
};

bool ReadSequence(const uint8_t*& p, const uint8_t* end, Sequence& s) {
    if (p >= end) return false;
    s.start = p;
    s.token = *p++;
    s.literalCount = s.token >> 4;
    if (!ReadLength(p, end, s.literalCount) || size_t(end - p) < s.literalCount) return false;
    s.literals = p;
    p += s.literalCount;
    if (p == end) {
        s.matchAt = nullptr;
        s.matchLength = 0;
        return true;
    }
    s.matchAt = p;
    if (end - p < 2) return false;
    p += 2;
    size_t match = s.token & 15;
    if (!ReadLength(p, end, match)) return false;
    s.matchLength = match + 4;
    return true;
}
} // namespace

bool Lz4BlockGives(const uint8_t* block, size_t blockSize, const uint8_t* expected, size_t expectedSize) {
    // The output a block would give is `expected` itself: each literal must
    // equal the next expected byte, and each match must repeat expected bytes
    // from its offset back, byte by byte as the decoder copies them.
    const uint8_t* p = block;
    const uint8_t* const end = block + blockSize;
    size_t out = 0;
    for (;;) {
        Sequence s{};
        if (!ReadSequence(p, end, s)) return false;
        if (s.literalCount > expectedSize - out || std::memcmp(s.literals, expected + out, s.literalCount) != 0)
            return false;
        out += s.literalCount;
        if (!s.matchAt) return out == expectedSize;
        const size_t offset = size_t(s.matchAt[0]) | size_t(s.matchAt[1]) << 8;
        const size_t length = s.matchLength;
        if (offset == 0 || offset > out || length > expectedSize - out) return false;
        for (size_t i = 0; i < length; ++i, ++out)
            if (expected[out] != expected[out - offset]) return false;
    }
}

bool JoinLz4Blocks(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize, uint8_t* dst,
                   size_t capacity, size_t& joinedSize) {
    // The first block's last sequence holds only literals; the second
    // block's first sequence becomes one with those literals in front of its
    // own. Its match offsets stay right: the second block never reaches back
    // before its own start, and the joined output holds the same bytes there.
    const uint8_t* p = first;
    const uint8_t* const firstEnd = first + firstSize;
    Sequence last{};
    do {
        if (!ReadSequence(p, firstEnd, last)) return false;
    } while (last.matchAt);
    const uint8_t* q = second;
    Sequence head{};
    if (!ReadSequence(q, second + secondSize, head)) return false;

    const size_t literals = last.literalCount + head.literalCount;
    const size_t kept = size_t(last.start - first);
    const size_t tail = head.matchAt ? size_t(second + secondSize - head.matchAt) : 0;
    if (kept + 1 + literals / 255 + 1 + literals + tail > capacity) return false;
    uint8_t* out = dst;
    std::memmove(out, first, kept);
    out += kept;
    *out++ = uint8_t((literals >= 15 ? 15 : literals) << 4 | (head.token & 15));
    if (literals >= 15) WriteLength(out, literals - 15);
    std::memcpy(out, last.literals, last.literalCount);
    out += last.literalCount;
    std::memcpy(out, head.literals, head.literalCount);
    out += head.literalCount;
    if (tail) std::memcpy(out, head.matchAt, tail);
    out += tail;
    joinedSize = size_t(out - dst);
    return true;
}

int CompressHcBlock(const uint8_t* src, size_t size, uint8_t* dst, size_t capacity, int level) {
    const auto whole = [&] {
        return LZ4_compress_HC(reinterpret_cast<const char*>(src), reinterpret_cast<char*>(dst), int(size), int(capacity),
                               level);
    };
    if (size < kSplitFrom || size > size_t(LZ4_MAX_INPUT_SIZE) || std::thread::hardware_concurrency() < 2) return whole();
    const size_t half = size / 2;
    const int boundA = LZ4_compressBound(int(half)), boundB = LZ4_compressBound(int(size - half));
    std::unique_ptr<uint8_t[]> a(new (std::nothrow) uint8_t[size_t(boundA)]);
    std::unique_ptr<uint8_t[]> b(new (std::nothrow) uint8_t[size_t(boundB)]);
    if (!a || !b) return whole();
    int packedB = 0;
    std::thread helper([&] {
        packedB = LZ4_compress_HC(reinterpret_cast<const char*>(src + half), reinterpret_cast<char*>(b.get()),
                                  int(size - half), boundB, level);
    });
    const int packedA = LZ4_compress_HC(reinterpret_cast<const char*>(src), reinterpret_cast<char*>(a.get()), int(half),
                                        boundA, level);
    helper.join();
    size_t joined = 0;
    if (packedA <= 0 || packedB <= 0 ||
        !JoinLz4Blocks(a.get(), size_t(packedA), b.get(), size_t(packedB), dst, capacity, joined))
        return whole();
    // The joined block must read back as the input before it is stored.
    a.reset();
    b.reset();
    if (!Lz4BlockGives(dst, joined, src, size)) return whole();
    return int(joined);
}
