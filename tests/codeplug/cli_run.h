#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "tests/support/tool_paths.h"

// Runs quillmere-cli (its path given by CTest as QM_CLI_PATH; or another
// build of it, `program`) as a separate process with `args` (and the shell's
// `environment` assignments before it) and collects its exit status and
// output. A process ended by a signal gives 128 + the signal, as the shell
// reports it.
struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun RunCli(const std::string& args, const std::string& environment = "",
                     const std::string& program = CliPath()) {
    const auto errFile = std::filesystem::temp_directory_path() / ("qm_cli_err_" + std::to_string(::getpid()));
    const std::string cmd = environment + " " + program + " " + args + " 2>" + errFile.string();
    CliRun r{};
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    std::ifstream in(errFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    std::filesystem::remove(errFile);
    return r;
}
