/*
 * Writes a file by way of a temporary sibling that is synced and renamed over the target, and
 * reads a whole regular file up to a size cap. WriteFileSafely resolves a symbolic link, refuses
 * targets that are not regular files or not writable, then creates, fills, syncs and renames the
 * temporary file, removing it on any failure. ReadRegularFile tests the opened descriptor, so the
 * type and size it checks belong to the file it reads.
 */
#include "codeplug/safe_file.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
} // namespace

int WriteFileSafely(const std::string& linkOrPath, const void* data, size_t size, std::string* error) {
    // Writing through a symbolic link replaces the file it names, not the link.
    std::string path = linkOrPath;
    struct stat st {};
    // A link that resolves is replaced at its target; a dangling link keeps the link's own path,
    // so the later rename replaces the link itself with a regular file.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real && errno == ELOOP) {
            SetError(error, path + " is a loop of symbolic links");
            return kWriteRefused;
        }
        if (real) {
            path = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        SetError(error, path + " is not a regular file");
        return kWriteRefused;
    }
    // A file the user may not write stays as it is, as it would if it were
    // opened for writing in place.
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        SetError(error, "Cannot write " + path + ": " + std::strerror(EACCES));
        return kWriteCannotCreate;
    }
    // mkstemp needs a writable buffer ending in XXXXXX, which it overwrites with the unique name;
    // that name is copied back so rename and remove use it.
    std::string temp = path + ".XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        SetError(error, "Cannot create a file in the folder of " + path + ": " + std::strerror(errno));
        return kWriteCannotCreate;
    }
    temp = pattern.data();
    // mkstemp makes the file private: a replaced file keeps its mode, a new
    // one gets the mode a newly created file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~mask));
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    // Success needs every byte written and fsync to succeed; errno is saved before close, which
    // may change it, so the message names the write or sync failure.
    const bool written = done == size && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    // On any failure the temporary file is removed and the target, never opened for writing, keeps
    // its old content.
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = written ? errno : writeErrno;
        std::remove(temp.c_str());
        SetError(error, "Cannot write " + path + ": " + std::strerror(err));
        return kWriteFailed;
    }
    return kWriteOk;
}

bool ReadRegularFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& out, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "Cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, path + " is not a regular file.");
        return false;
    }
    if (uint64_t(st.st_size) > maxSize) {
        ::close(fd);
        SetError(error, path + " is too large.");
        return false;
    }
    out.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        // An interrupted read is retried; a 0 return means the file ended before st_size bytes,
        // and the size check below rejects that.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    if (done != out.size()) {
        out.clear();
        SetError(error, "Cannot read " + path + ".");
        return false;
    }
    return true;
}
