#include "codeplug/io/safe_file.h"
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Moves `size` bytes with `step(done)` (one read or write call for the bytes
// from `done` on), again after an interruption and until all are moved; a
// call that moves nothing is an I/O error.
template <typename Step>
bool TransferAll(size_t size, Step step) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size, off_t offset) {
    return TransferAll(size, [&](size_t done) { return ::pwrite(fd, bytes + done, size - done, offset + off_t(done)); });
}

bool ReadAll(int fd, uint8_t* bytes, size_t size) {
    return TransferAll(size, [&](size_t done) { return ::read(fd, bytes + done, size - done); });
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Follows symbolic links from `path` to the name that is finally written. A
// link whose target is missing leads to that target. False on a link loop
// (or a chain too long to be anything else) with `err` set.
bool ResolveLinks(const std::string& path, std::string& target, int& err) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            err = errno;
            return err == ENOENT;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) {
            err = errno;
            return false;
        }
        const std::string link(buf.data(), size_t(n));
        target = link.starts_with('/') ? link : FolderOf(target) + "/" + link;
    }
    err = ELOOP;
    return false;
}

// A temporary file in `folder`, removed again unless released.
struct TempFile {
    std::string name;
    int fd = -1;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!name.empty()) ::unlink(name.c_str());
    }
    bool Create(const std::string& target) {
        const size_t slash = target.find_last_of('/');
        // Kept short enough for the longest name a folder allows.
        const std::string base = (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 200);
        std::string pattern = FolderOf(target) + "/." + base + ".XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return false;
        name = pattern;
        return true;
    }
    bool WriteAndSync(const void* data, size_t size) {
        return WriteAll(fd, static_cast<const uint8_t*>(data), size, 0) && ::fsync(fd) == 0;
    }
    bool Close() {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

// Rewrites the file behind `fd` with new contents; on failure puts the old
// contents back as well as it can.
bool RewriteInPlace(int fd, const struct stat& st, const void* data, size_t size) {
    std::vector<uint8_t> old;
    try {
        old.resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
    }
    if (!ReadAll(fd, old.data(), old.size())) return false;
    if (WriteAll(fd, static_cast<const uint8_t*>(data), size, 0) && ::ftruncate(fd, off_t(size)) == 0 &&
        ::fsync(fd) == 0)
        return true;
    const int err = errno;
    // Best effort: the old bytes go back; the error reported is the first one.
    if (WriteAll(fd, old.data(), old.size(), 0) && ::ftruncate(fd, off_t(old.size())) == 0) ::fsync(fd);
    errno = err;
    return false;
}
} // namespace

int WriteFileSafely(const std::string& path, const void* data, size_t size, std::string* error) {
    std::string target;
    int err = 0;
    if (!ResolveLinks(path, target, err)) {
        SetError(error, "Cannot write " + path + ": " + std::strerror(err) + ". It was left unchanged.");
        return kWriteRefused;
    }
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        SetError(error, "Cannot write " + path + ": it is not a regular file. It was left unchanged.");
        return kWriteRefused;
    }
    // A file the process may not write keeps its contents, as it would if it
    // were opened for writing in place.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        SetError(error, "Cannot write " + path + ": " + std::strerror(errno) + ".");
        return kWriteRefused;
    }

    TempFile temp;
    if (!temp.Create(target)) {
        SetError(error, "Cannot create a file in the folder of " + path + ": " + std::strerror(errno));
        return kWriteCannotCreate;
    }
    auto failed = [&](int code) {
        SetError(error, "Cannot write " + path + ": " + std::strerror(code));
        return kWriteFailed;
    };
    if (!temp.WriteAndSync(data, size)) return failed(errno);

    if (exists && st.st_nlink > 1) {
        // Renaming would split the names; the data was shown to fit, so write
        // it into the one file every name refers to.
        const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return failed(errno);
        struct stat now {};
        bool ok = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_ino == st.st_ino && now.st_dev == st.st_dev;
        if (!ok) errno = EBUSY;
        ok = ok && RewriteInPlace(fd, now, data, size);
        const int rewriteErr = errno;
        ::close(fd);
        return ok ? kWriteOk : failed(rewriteErr);
    }

    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
        // Keep the owner and group where the process may; else at least the group.
        if (::fchown(temp.fd, st.st_uid, st.st_gid) != 0 && ::fchown(temp.fd, uid_t(-1), st.st_gid) != 0) {
            // Neither: the file gets the process's owner and group, as a new file would.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(temp.fd, mode) != 0) return failed(errno);
    if (!temp.Close()) return failed(errno);
    if (::rename(temp.name.c_str(), target.c_str()) != 0) return failed(errno);
    temp.name.clear();
    SyncFolder(FolderOf(target));
    return kWriteOk;
}

RegularFileReader::~RegularFileReader() {
    if (fd >= 0) ::close(fd);
}

int RegularFileReader::Open(std::string* error) {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        SetError(error, "Cannot open " + path + ": " + std::strerror(err));
        return err == ENOENT ? kReadMissing : kReadCannotOpen;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetError(error, path + " is not a regular file.");
        return kReadNotRegular;
    }
    size = uint64_t(st.st_size);
    return kReadOk;
}

bool RegularFileReader::Read(void* into, size_t count) { return fd >= 0 && ReadAll(fd, static_cast<uint8_t*>(into), count); }

long RegularFileReader::ReadSome(void* into, size_t count) {
    if (fd < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(fd, into, count);
        if (n < 0 && errno == EINTR) continue;
        return long(n);
    }
}

int ReadRegularFile(const std::string& path, const std::function<bool(uint64_t size)>& sizeAccepted,
                    std::vector<uint8_t>& out, std::string* error) {
    out.clear();
    RegularFileReader file(path);
    if (const int opened = file.Open(error); opened != kReadOk) return opened;
    if (!sizeAccepted(file.Size())) {
        SetError(error, path + " has a size this program does not accept (" + std::to_string(file.Size()) +
                            " bytes).");
        return kReadSizeRefused;
    }
    try {
        out.resize(size_t(file.Size()));
    } catch (const std::bad_alloc&) {
        SetError(error, "Not enough memory to read " + path + ".");
        return kReadNoMemory;
    }
    if (!file.Read(out.data(), out.size())) {
        out.clear();
        SetError(error, "Cannot read " + path + ".");
        return kReadFailed;
    }
    return kReadOk;
}

bool ReadRegularFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& out, std::string* error) {
    return ReadRegularFile(path, [maxSize](uint64_t size) { return size <= maxSize; }, out, error) == kReadOk;
}
