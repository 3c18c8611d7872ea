#pragma once
#include <cstddef>
#include <cstdint>

// One LZ4 block of `size` bytes at LZ4-HC `level` into `dst` (at least
// LZ4_compressBound(size) bytes). A large input is compressed as two halves on
// two cores and the halves are joined into one block that any LZ4 block
// decoder reads as the whole; the joined block is checked against the input
// (Lz4BlockGives, without a second copy of the data), and
// anything unexpected falls back to one LZ4_compress_HC call. Returns the
// block's size, or 0 when it failed.
int CompressHcBlock(const uint8_t* src, size_t size, uint8_t* dst, size_t capacity, int level);

// The joining step on its own: `first` and `second` are blocks of two
// consecutive pieces of data; the result is one block of both. False when a
// block cannot be read or `capacity` is too small.
bool JoinLz4Blocks(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize, uint8_t* dst,
                   size_t capacity, size_t& joinedSize);

// Whether a block decodes to exactly `expected`, checked without decoding
// it into memory of its own.
bool Lz4BlockGives(const uint8_t* block, size_t blockSize, const uint8_t* expected, size_t expectedSize);
