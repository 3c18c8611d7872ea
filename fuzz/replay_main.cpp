// Runs a fuzzer's entry point over the files of its corpus folder, so that the
// seeds and every input that once made it fail are checked in the normal
// (sanitizer) build. A crash, a trap or a sanitizer report fails the run.
//   replay_fuzzers FUZZER DIR|FILE...
// Every fuzzer's entry point is compiled in under the name <fuzzer>_TestOneInput;
// replay_fuzzers.inc lists them, one QM_FUZZER(<fuzzer>) a line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define QM_FUZZER(name) extern "C" int name##_TestOneInput(const uint8_t* data, size_t size);
#include "replay_fuzzers.inc"
#undef QM_FUZZER

namespace fs = std::filesystem;

namespace {
struct Fuzzer {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
};
const Fuzzer kFuzzers[] = {
#define QM_FUZZER(name) {#name, name##_TestOneInput},
#include "replay_fuzzers.inc"
#undef QM_FUZZER
};

int Usage() {
    std::fprintf(stderr, "usage: replay_fuzzers FUZZER DIR|FILE...\nfuzzers:");
    for (const Fuzzer& f : kFuzzers) std::fprintf(stderr, " %s", f.name);
    std::fprintf(stderr, "\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const auto fuzzer = std::find_if(std::begin(kFuzzers), std::end(kFuzzers),
                                     [&](const Fuzzer& f) { return std::strcmp(f.name, argv[1]) == 0; });
    if (fuzzer == std::end(kFuzzers)) return Usage();
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path arg = argv[i];
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else if (fs::is_regular_file(arg)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
            return 1;
        }
    }
    // An empty corpus means the folder went missing or was never filled.
    if (inputs.empty()) {
        std::fprintf(stderr, "the corpus holds no inputs\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s (%zu bytes)\n", input.c_str(), bytes.size());
        // Fuzzers must cope with any pointer; give them a real one even for no bytes.
        const uint8_t none = 0;
        fuzzer->testOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
