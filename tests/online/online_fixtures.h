#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed at the end.
struct TempFolder {
    std::string path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-online-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
};

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <functional>
#include <fstream>

// A folder the list files cannot be written to, of one kind:
// "missing" (a path under a regular file: it can never be created),
// "occupied" (each list file's name is taken by a folder),
// "read-only" (mode 0555; see AsUnprivileged).
inline std::string UnwritableFolder(const TempFolder& dir, const std::string& kind, const std::vector<std::string>& files) {
    if (kind == "missing") {
        std::ofstream(dir.File("plain-file")) << "x";
        return dir.File("plain-file/lists");
    }
    const std::string folder = dir.File(kind);
    std::filesystem::create_directory(folder);
    if (kind == "occupied")
        for (const std::string& f : files) std::filesystem::create_directory(folder + "/" + f);
    if (kind == "read-only") {
        chmod(dir.path.c_str(), 0755);
        chmod(folder.c_str(), 0555);
    }
    return folder;
}

// Runs `work` without root's right to write anywhere: as root (where mode
// bits do not stop a write) in a child process as the user "nobody",
// otherwise directly. Returns what `work` returned, 0 .. -255; the child's
// changes to memory do not come back.
inline int AsUnprivileged(const std::function<int()>& work) {
    if (geteuid() != 0) return work();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
        const int result = work();
        _exit(result < 0 ? std::min(-result, 254) : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? -WEXITSTATUS(status) : -255;
}
