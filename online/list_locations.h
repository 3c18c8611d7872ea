#pragma once
#include <string>
#include <vector>

// Where the list files and the downloaded copies live: beside the executable
// when its folder is writable, else $XDG_DATA_HOME/quillmere (by default
// ~/.local/share/quillmere), created on demand. `executableDir` empty: the
// running program's folder.
std::string ListDirectory(const std::string& executableDir = {});
// Creates a folder for the list files when it is not there, as the default
// one is; false with `error` saying why when it cannot be had.
bool MakeListDirectory(const std::string& dir, std::string* error = nullptr);

// The URL behind each download button; the settings file can change them
// (section "Lists").
struct ListServers {
    std::string userDatabaseHttps = "https://radioid.net/static/users.csv";
    std::string userDatabaseHttp = "http://ham-digital.org/status/users.csv";
    std::string lastHeard = "https://ham-digital.org/user_by_lh.php";
    std::string repeatersHttps = "https://ham-digital.org/status/rptrs.csv";
    std::string repeatersHttp = "http://ham-digital.org/status/rptrs.csv";
    std::string talkgroups = "https://api.brandmeister.network/v2/talkgroup";

    // (settings key, member) for the settings file and the settings window.
    struct Key { const char* key; const char* caption; std::string ListServers::*url; };
    static const std::vector<Key>& Keys();
};
// The program-wide servers (read from and written to the settings file by the main window).
ListServers& ProgramListServers();
