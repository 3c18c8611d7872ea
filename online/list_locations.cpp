/*
 * Decides where the list files are kept and holds the download URLs. ListDirectory prefers the
 * executable's folder and falls back to a per-user data folder. ListServers::Keys is one table of
 * settings keys and member pointers, so settings code can reach every URL field by looping over
 * it. ProgramListServers hands out the one shared instance.
 */
#include "online/list_locations.h"
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

std::string ListDirectory(const std::string& executableDir) {
    std::error_code ec;
    std::string exeDir = executableDir;
    if (exeDir.empty()) exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path().string();
    // Both write and search permission are needed to create files in the folder; a folder that
    // lacks either falls through to the user's data folder.
    if (!exeDir.empty() && access(exeDir.c_str(), W_OK | X_OK) == 0) return exeDir;
    std::string base;
    // XDG_DATA_HOME counts only when it is an absolute path; a relative value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else base = fs::temp_directory_path(ec).string();
    const std::string dir = base + "/quillmere";
    fs::create_directories(dir, ec);
    return dir;
}

bool MakeListDirectory(const std::string& dir, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) *error = "Could not create the folder " + dir + ": " + (ec ? ec.message() : std::string("not a folder"));
    return false;
}

const std::vector<ListServers::Key>& ListServers::Keys() {
    static const std::vector<Key> keys = {
        {"UserDatabaseHttps", "User database (HTTPS)", &ListServers::userDatabaseHttps},
        {"UserDatabaseHttp", "User database (HTTP)", &ListServers::userDatabaseHttp},
        {"LastHeard", "Last heard", &ListServers::lastHeard},
        {"RepeatersHttps", "Repeaters (HTTPS)", &ListServers::repeatersHttps},
        {"RepeatersHttp", "Repeaters (HTTP)", &ListServers::repeatersHttp},
        {"Talkgroups", "Talkgroups", &ListServers::talkgroups},
    };
    return keys;
}

ListServers& ProgramListServers() {
    static ListServers servers;
    return servers;
}
