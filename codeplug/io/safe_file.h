#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The one way this program writes a file.
// - A symbolic link is followed to the file it names; a dangling link creates
//   that file. A link loop is refused.
// - A target that exists and is not a regular file (device, FIFO, socket,
//   folder) is refused and left untouched, as is one the process may not write.
// - Otherwise the data goes to a temporary file in the target's folder, is
//   synced, and the temporary file is renamed over the target, keeping the old
//   file's mode (and its owner and group where the process may set them).
// - A file with more than one hard link is rewritten in place, after the new
//   data was written and synced to a temporary file, so every name keeps
//   seeing the same file.
// On failure `error` (when given) says why in a sentence fit for the user, the
// temporary file is removed and the old file is unchanged.
enum SafeWriteResult {
    kWriteOk = 0,
    kWriteCannotCreate = -1,   // no temporary file could be made beside the target
    kWriteFailed = -2,         // writing, syncing or renaming failed
    kWriteRefused = -3,        // the target is not a regular file, a link loop, or not writable
};
int WriteFileSafely(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline int WriteFileSafely(const std::string& path, const std::vector<uint8_t>& data, std::string* error = nullptr) {
    return WriteFileSafely(path, data.data(), data.size(), error);
}
inline int WriteFileSafely(const std::string& path, const std::string& text, std::string* error = nullptr) {
    return WriteFileSafely(path, text.data(), text.size(), error);
}

// The one way this program reads a whole file: only a regular file (opened
// without blocking, so a FIFO or a device never hangs the program) whose size
// the caller accepts is read; the size is checked before a byte is read.
enum SafeReadResult {
    kReadOk = 0,
    kReadMissing = -1,       // no such file
    kReadCannotOpen = -2,    // it exists but cannot be opened
    kReadNotRegular = -3,    // a FIFO, device, socket or folder
    kReadSizeRefused = -4,   // the caller does not accept its size
    kReadNoMemory = -5,
    kReadFailed = -6,        // a read failed or came short
};
int ReadRegularFile(const std::string& path, const std::function<bool(uint64_t size)>& sizeAccepted,
                    std::vector<uint8_t>& out, std::string* error = nullptr);
// Reads a regular file of at most `maxSize` bytes. On failure `error` says why.
bool ReadRegularFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& out, std::string* error = nullptr);

// A regular file read piece by piece, for files read as a stream or whose
// header decides what else is read. Open() refuses what ReadRegularFile
// refuses (a FIFO, a device, a folder) and gives one of its codes.
class RegularFileReader {
public:
    explicit RegularFileReader(std::string path) : path(std::move(path)) {}
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;
    // kReadOk, kReadMissing, kReadCannotOpen or kReadNotRegular; `error` says why.
    int Open(std::string* error = nullptr);
    uint64_t Size() const { return size; }
    // Exactly `count` bytes, or false (a short file, a read error).
    bool Read(void* into, size_t count);
    // Up to `count` bytes: how many were read, 0 at the end, -1 on an error.
    long ReadSome(void* into, size_t count);

private:
    std::string path;
    int fd = -1;
    uint64_t size = 0;
};
