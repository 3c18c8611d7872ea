#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs quillmere-cli (its path given by the build as QM_CLI_PATH) as a
// separate process with `args` and collects its exit status and output.
struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun RunCli(const std::string& args) {
    const auto errFile = std::filesystem::temp_directory_path() / ("qm_cli_err_" + std::to_string(::getpid()));
    const std::string cmd = std::string(QM_CLI_PATH) + " " + args + " 2>" + errFile.string();
    CliRun r{};
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.status = WEXITSTATUS(::pclose(p));
    std::ifstream in(errFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    std::filesystem::remove(errFile);
    return r;
}
