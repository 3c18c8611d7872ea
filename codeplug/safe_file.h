#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The one way this program writes a file: a temporary file in the target's
// folder, synced, then renamed over the old one, so an old file is never lost
// and a partly written one never left behind. On failure `error` (when given)
// says why in a sentence fit for the user, and the old file is unchanged.
enum SafeWriteResult {
    kWriteOk = 0,
    kWriteCannotCreate = -1,   // no temporary file could be made beside the target
    kWriteFailed = -2,         // writing, syncing or renaming failed
    kWriteRefused = -3,        // the target exists and is not a regular file (or a link loop)
};
int WriteFileSafely(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline int WriteFileSafely(const std::string& path, const std::vector<uint8_t>& data, std::string* error = nullptr) {
    return WriteFileSafely(path, data.data(), data.size(), error);
}
inline int WriteFileSafely(const std::string& path, const std::string& text, std::string* error = nullptr) {
    return WriteFileSafely(path, text.data(), text.size(), error);
}

// The one way this program reads a whole file: only a regular file (opened
// without blocking, so a FIFO or a device never hangs the program) of at most
// `maxSize` bytes is read. On failure `error` says why.
bool ReadRegularFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& out, std::string* error = nullptr);
