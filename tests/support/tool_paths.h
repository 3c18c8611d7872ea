#pragma once
// The programs the tests start, as CTest names them in the environment: the
// paths stay out of the compiled tests, so every checkout compiles the same.
#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string ToolPath(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path || !*path) {
        std::fprintf(stderr, "%s is not set: run the test through ctest, or set it to the program\n", variable);
        std::exit(2);
    }
    return path;
}

// quillmere-cli as shipped.
inline std::string CliPath() { return ToolPath("QM_CLI_PATH"); }
// quillmere-cli-test: the same tool with its test hooks (a fault on demand,
// radio waits that take no time).
inline std::string TestCliPath() { return ToolPath("QM_TEST_CLI_PATH"); }
