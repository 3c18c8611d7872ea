/*
 * Replaces a file's contents by writing a temporary sibling made by mkstemp, syncing it, and
 * renaming it over the target. When the write, sync or rename fails, the temporary is removed and
 * the old file stays as it was.
 */
#include "radio/replace_file.h"
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

int WriteFileReplacing(const std::string& fileName, const std::vector<uint8_t>& data) {
    std::string temp = fileName + ".XXXXXX";
    // mkstemp fills in the six X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return -1;
    temp = pattern.data();
    // mkstemp makes the file private; give it the mode a newly created file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool written = done == data.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temp.c_str(), fileName.c_str()) != 0) {
        std::remove(temp.c_str());
        return -2;
    }
    return 0;
}
