// quillmere-radio-emulator: runs a command with an emulated radio (MD-380/390 or one
// of the 832 KiB models) attached over a mock USB bus, then optionally saves the
// radio's memories.
#include "radio/emulator/radio_testbed.h"
#include "codeplug/io/safe_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pid of the command for the signal-forwarding handler; it is set before the handlers are
// installed, so they never see 0.
volatile pid_t g_child = 0;

// 549 is 0x225, where codeplug memory starts in an .rdt file; the single-part file is this header,
// the codeplug and 16 trailing bytes.
constexpr size_t kRdtHeader = 549;
constexpr size_t kRdtSize = kRdtHeader + EmulatedRadio::kCodeplugSize + 16;
constexpr size_t kRdtModelOffset = 293;
// The 832 KiB radios' file: 0x40000 bytes of memory at 0x225, a 16-byte element
// header, the other 0x90000 bytes from 0x40235.
constexpr size_t kRdtSize832 = 0x40235 + 0x90000;

// Printed on stdout for --help and on stderr after every argument error, so the option list has to
// match what main parses.
const char* const kUsage =
    "usage: quillmere-radio-emulator [OPTIONS] -- COMMAND [ARG...]\n"
    "Runs COMMAND with an emulated radio in DFU mode on a mock USB bus\n"
    "(umockdev); any libusb program started by COMMAND sees it as 0483:DF11.\n"
    "Exits with COMMAND's exit status.\n"
    "\n"
    "  --firmware-mode      the radio waits in its bootloader for firmware\n"
    "  --codeplug FILE      codeplug memory from an .rdt file or a raw image (256 KiB, or\n"
    "                       851968 bytes for the 832 KiB radios)\n"
    "  --spi-flash FILE     SPI flash contents from a raw chip image\n"
    "  --small-flash        1 MiB SPI flash chip instead of 16 MiB\n"
    "  --model NAME         model name the radio reports (default: that of the --codeplug\n"
    "                       .rdt file, else MD390; DR780 is an MD-380). MD-UV380, MD-UV390,\n"
    "                       2017, MD9600 and DM-1701 emulate the 832 KiB radios, whose\n"
    "                       codeplug is at 0x000000 and 0x110000 of the 16 MiB chip\n"
    "  --save-state DIR     afterwards write codeplug.bin (the codeplug image),\n"
    "                       spi-flash.bin (the whole chip) and internal-flash.bin\n"
    "  --unplug-after N     the radio disappears after N control transfers\n"
    "  --error-after N      the (N+1)-th DFU download or upload fails with dfuERROR\n"
    "  --late-error N[:P]   the (N+1)-th DFU download answers dfuDNBUSY P times (default 1),\n"
    "                       then dfuERROR; it is not carried out\n"
    "  --stall REQ[:N]      stall the (N+1)-th DFU request REQ (number; e.g. 3 = GETSTATUS)\n"
    "  --never-idle         the radio stays busy forever\n"
    "  --read-protected     memory reads are refused\n"
    "  --short-replies      uploads deliver half of what was asked for\n"
    "  --trace              print every usbfs request on stderr\n";

// Only a regular file of at most maxSize bytes is read (a FIFO never blocks).
bool ReadFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& out, std::string& error) {
    // Any file larger than maxSize is refused before its bytes are looked at.
    return ReadRegularFile(path, maxSize, out, &error);
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& data, std::string& error) {
    // True only for kWriteOk; any other result leaves its message in error for the caller to
    // print.
    return WriteFileSafely(path.string(), data, &error) == kWriteOk;
}

// The model string an .rdt file carries in its header: at most 16 bytes, ended by 0x00
// or 0xFF, control characters dropped.
std::string RdtModelString(const std::vector<uint8_t>& file) {
    // Example: header bytes 'M','D','3','9','0',0x00 give "MD390". A name filling all 16 bytes is
    // taken whole, and a file shorter than the offset gives an empty string.
    std::string model;
    for (size_t i = kRdtModelOffset; i < kRdtModelOffset + 16 && i < file.size(); ++i) {
        if (file[i] == 0x00 || file[i] == 0xFF) break;
        if (file[i] >= 0x20) model += char(file[i]);
    }
    return model;
}

// The codeplug image of an .rdt file (and the model it was made for), or a raw image
// of one of the two codeplug sizes.
bool CodeplugFromFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& memory, std::string& model,
                      std::string& error) {
    // Raw sizes are tested first, so an image of exactly either size is taken as is, even if it
    // begins with the DfuSe signature, and model is left untouched.
    if (file.size() == EmulatedRadio::kCodeplugSize || file.size() == EmulatedRadio::kCodeplugSize832) {
        memory = file;
        return true;
    }
    // Besides the total size, only the DfuSe signature of the container is checked.
    const bool container = file.size() >= 5 && std::memcmp(file.data(), "DfuSe", 5) == 0;
    if (container && file.size() == kRdtSize) {
        // Single-part file: the codeplug follows the 549-byte header directly, and the 16 trailing
        // bytes are left out.
        memory.assign(file.begin() + kRdtHeader, file.begin() + kRdtHeader + EmulatedRadio::kCodeplugSize);
        model = RdtModelString(file);
        return true;
    }
    if (container && file.size() == kRdtSize832) {
        // Copies 0x225..0x40225 (0x40000 bytes), skips the 16-byte element header and appends the
        // 0x90000 bytes from 0x40235, giving 0xD0000 = 851968 bytes.
        memory.assign(file.begin() + kRdtHeader, file.begin() + 0x40225);
        memory.insert(memory.end(), file.begin() + 0x40235, file.end());
        model = RdtModelString(file);
        return true;
    }
    error = "not a codeplug: expected an .rdt file of " + std::to_string(kRdtSize) + " or " +
            std::to_string(kRdtSize832) + " bytes or a raw image of " + std::to_string(EmulatedRadio::kCodeplugSize) +
            " or " + std::to_string(EmulatedRadio::kCodeplugSize832) + " bytes, got " + std::to_string(file.size()) +
            " bytes";
    return false;
}

// Accepts any strtoll base-0 form: "12", "0x0c" and "014" all give 12. Empty text, trailing
// characters ("3abc"), overflow and negatives give nullopt.
std::optional<long long> Number(const char* text) {
    char* end = nullptr;
    // strtoll only sets errno on failure, so it is cleared first, or a stale value would reject a
    // good number.
    errno = 0;
    const long long v = std::strtoll(text, &end, 0);
    if (errno || end == text || *end || v < 0) return std::nullopt;
    return v;
}

// Parsed command line. A value of -1 means its option was not given; command holds the argv
// pointers after "--" plus the null pointer execvp needs.
struct Arguments {
    EmulatedRadioOptions options;
    std::string codeplugFile, spiFlashFile, saveDir;
    long long unplugAfter = -1, errorAfter = -1, lateErrorAfter = -1, lateErrorPolls = 1;
    int stallRequest = -1, stallAfter = 0;
    bool modelGiven = false, neverIdle = false, readProtected = false, shortReplies = false, trace = false;
    std::vector<char*> command;
};

// Status 2 marks a usage or setup error; an empty message prints only the usage text.
int Usage(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "quillmere-radio-emulator: %s\n", message.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

// The testbed must live in a process that runs under umockdev's preload library too:
// only then can it send the uevents that tell libusb programs the radio has gone.
void ReexecUnderPreload(char** argv) {
    // The marker stops a second re-exec when the library could not be preloaded into the restarted
    // process, so this cannot loop.
    const char* preload = std::getenv("LD_PRELOAD");
    if ((preload && std::strstr(preload, RadioTestbed::kPreloadLibrary)) || std::getenv("QM_RADIO_EMULATOR_REEXEC"))
        return;
    std::string value = RadioTestbed::kPreloadLibrary;
    // The library goes first, ahead of anything already preloaded, e.g. "A.so" becomes the
    // library, a colon, then "A.so".
    if (preload && *preload) value += std::string(":") + preload;
    // verify_asan_link_order=0 keeps an AddressSanitizer build from aborting because a preloaded
    // library comes before its runtime; existing ASAN_OPTIONS stay in front.
    std::string asan = "verify_asan_link_order=0";
    if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
    setenv("LD_PRELOAD", value.c_str(), 1);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    setenv("QM_RADIO_EMULATOR_REEXEC", "1", 1);
    // Restarts this same binary with the same arguments and the new environment; it returns only
    // on failure.
    execv("/proc/self/exe", argv);
    // Without it the radio still works; only an unplug is not announced.
    if (preload) setenv("LD_PRELOAD", preload, 1);
    else unsetenv("LD_PRELOAD");
}

int main(int argc, char** argv) {
    ReexecUnderPreload(argv);
    // Keeps the marker out of the command's environment, so a copy of this emulator started by the
    // command does its own re-exec.
    unsetenv("QM_RADIO_EMULATOR_REEXEC");
    Arguments a;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value by advancing i; at the end of argv it
        // returns null.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // Everything after "--" is the command; any other argument not matched below is refused,
        // so "--" is required.
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--firmware-mode") {
            a.options.firmwareMode = true;
        } else if (arg == "--small-flash") {
            a.options.smallFlash = true;
        } else if (arg == "--never-idle") {
            a.neverIdle = true;
        } else if (arg == "--read-protected") {
            a.readProtected = true;
        } else if (arg == "--short-replies") {
            a.shortReplies = true;
        } else if (arg == "--trace") {
            a.trace = true;
        } else if (arg == "--codeplug" || arg == "--spi-flash" || arg == "--save-state" || arg == "--model") {
            const char* v = value();
            if (!v || !*v) return Usage(arg + " needs a value");
            if (arg == "--codeplug") a.codeplugFile = v;
            else if (arg == "--spi-flash") a.spiFlashFile = v;
            else if (arg == "--save-state") a.saveDir = v;
            else {
                a.options.modelName = v;
                a.modelGiven = true;
            }
        } else if (arg == "--stall") {
            const char* v = value();
            const std::string text = v ? v : "";
            const size_t colon = text.find(':');
            // "3" stalls the first request 3 (N defaults to 0); "3:2" lets two pass and stalls the
            // third. REQ has to fit the bRequest byte, hence 255.
            const auto request = Number(text.substr(0, colon).c_str());
            const auto after = colon == std::string::npos ? std::optional<long long>(0)
                                                          : Number(text.substr(colon + 1).c_str());
            if (!request || *request > 255 || !after) return Usage("--stall needs REQ or REQ:N");
            a.stallRequest = int(*request);
            a.stallAfter = int(*after);
        } else if (arg == "--late-error") {
            const char* v = value();
            const std::string text = v ? v : "";
            const size_t colon = text.find(':');
            // "4" makes the fifth download answer busy once before failing; "4:3" answers busy
            // three times; a P of 0 is refused.
            const auto after = Number(text.substr(0, colon).c_str());
            const auto polls = colon == std::string::npos ? std::optional<long long>(1)
                                                          : Number(text.substr(colon + 1).c_str());
            if (!after || !polls || *polls < 1) return Usage("--late-error needs N or N:P (P at least 1)");
            a.lateErrorAfter = *after;
            a.lateErrorPolls = *polls;
        } else if (arg == "--unplug-after" || arg == "--error-after") {
            const char* v = value();
            const auto n = v ? Number(v) : std::nullopt;
            if (!n) return Usage(arg + " needs a number");
            (arg == "--unplug-after" ? a.unplugAfter : a.errorAfter) = *n;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    // i reaches argc when no "--" was seen or nothing follows it.
    if (i >= argc) return Usage("no command given");
    for (; i < argc; ++i) a.command.push_back(argv[i]);
    a.command.push_back(nullptr);

    std::string error;
    std::vector<uint8_t> codeplug, spiImage;
    std::string rdtModel;
    if (!a.codeplugFile.empty()) {
        std::vector<uint8_t> file;
        // The limit is the largest accepted size, that of the 832 KiB .rdt file.
        if (!ReadFile(a.codeplugFile, kRdtSize832, file, error) || !CodeplugFromFile(file, codeplug, rdtModel, error))
            return Usage(a.codeplugFile + ": " + error);
    }
    // A radio answers with the model its codeplug file was made for.
    const bool large = codeplug.size() == EmulatedRadio::kCodeplugSize832;
    // Without --model, a 256 KiB codeplug whose .rdt name starts with DR780 or MD390 takes that
    // name (e.g. "MD390A" gives MD390), otherwise the options' default stays; an 851968-byte
    // codeplug takes its .rdt name if IsModel832 accepts it, else MD-UV390.
    if (!a.modelGiven) {
        for (const char* known : {"DR780", "MD390"})
            if (!large && rdtModel.rfind(known, 0) == 0) a.options.modelName = known;
        if (large) a.options.modelName = IsModel832(rdtModel) ? rdtModel : "MD-UV390";
    }
    // An explicit --model has to agree with the image size, e.g. --model MD390 with an 851968-byte
    // image is refused; without a codeplug any model passes.
    if (!codeplug.empty() && large != IsModel832(a.options.modelName))
        return Usage(a.codeplugFile + ": a codeplug of " + std::to_string(codeplug.size()) +
                     " bytes does not fit an emulated " + a.options.modelName);

    EmulatedRadio radio(a.options);
    if (!a.spiFlashFile.empty()) {
        const size_t chip = radio.SpiFlash().size();
        uint64_t size = 0;
        // The callback records the size for the message and admits 1 to chip bytes, so an image
        // smaller than the chip is accepted.
        const int read = ReadRegularFile(
            a.spiFlashFile, [&](uint64_t fileSize) { return (size = fileSize) >= 1 && fileSize <= chip; }, spiImage,
            &error);
        if (read == kReadSizeRefused)
            return Usage(a.spiFlashFile + ": a chip image of 1 to " + std::to_string(chip) + " bytes is needed, got " +
                         std::to_string(size));
        if (read != kReadOk) return Usage(error);
        radio.LoadSpiFlashImage(spiImage);
    }
    // Loaded after the SPI image; the 832 KiB radios keep their codeplug in that chip, so with
    // both files given the order of these two loads matters.
    if (!codeplug.empty()) radio.LoadCodeplugImage(codeplug);
    if (a.lateErrorAfter >= 0)
        radio.ErrorAfterBusy(EmulatedRadio::errPROG, int(a.lateErrorAfter), int(a.lateErrorPolls));
    if (a.unplugAfter >= 0) radio.UnplugAfterTransfers(a.unplugAfter);
    if (a.errorAfter >= 0) radio.ForceError(EmulatedRadio::errTARGET, int(a.errorAfter));
    if (a.stallRequest >= 0) radio.StallRequest(uint8_t(a.stallRequest), a.stallAfter);
    radio.NeverIdle(a.neverIdle);
    radio.ReadProtected(a.readProtected);
    radio.ShortReplies(a.shortReplies);

    // Declared after radio, so it is destroyed first and leaves the bus before the radio goes.
    RadioTestbed testbed(radio);
    if (!testbed.Ok()) {
        std::fprintf(stderr, "quillmere-radio-emulator: %s\n", testbed.Error().c_str());
        return 2;
    }
    testbed.SetTrace(a.trace);

    // Without this flush, output still buffered here would be written twice, once by the child as
    // well.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("quillmere-radio-emulator: fork");
        return 2;
    }
    if (pid == 0) {
        // Each entry is NAME=value, split at the first '='.
        for (const std::string& entry : testbed.ChildEnvironment()) {
            const size_t eq = entry.find('=');
            setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
        }
        execvp(a.command[0], a.command.data());
        std::fprintf(stderr, "quillmere-radio-emulator: cannot run %s: %s\n", a.command[0], std::strerror(errno));
        // 127 is the shell's status for a command that cannot run; _exit keeps the child from
        // running this process's destructors and atexit work, such as tearing down the testbed.
        _exit(127);
    }
    // Signals meant for the command go to it; this process stays to clean up.
    g_child = pid;
    // sa_flags stay 0, so there is no SA_RESTART: a forwarded signal interrupts waitpid with
    // EINTR, which the loop retries.
    struct sigaction forward {};
    forward.sa_handler = [](int sig) { kill(g_child, sig); };
    sigemptyset(&forward.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &forward, nullptr);

    // Wait for the command; meanwhile take an unplugged radio off the bus.
    int status = 0;
    bool removed = false;
    for (;;) {
        // While the radio is on the bus, waitpid polls and the loop checks for an unplug every 20
        // ms; once removed, it blocks until the command ends.
        const pid_t done = waitpid(pid, &status, removed ? 0 : WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            std::perror("quillmere-radio-emulator: waitpid");
            return 2;
        }
        if (!removed) {
            removed = testbed.RemoveIfUnplugged();
            if (!removed) usleep(20000);
        }
    }
    // A command killed by a signal gives 128 plus the signal number, as shells report it, e.g. 143
    // for SIGTERM (15).
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    if (a.trace)
        for (unsigned long r : testbed.UnhandledIoctls())
            std::fprintf(stderr, "quillmere-radio-emulator: unhandled usbfs ioctl 0x%08lx\n", r);

    if (!a.saveDir.empty()) {
        std::error_code ec;
        // A directory error is ignored here; it surfaces as a failed write below.
        std::filesystem::create_directories(a.saveDir, ec);
        const std::filesystem::path dir(a.saveDir);
        // The files are written in order and && stops at the first failure, whose message stays in
        // error; files already written remain.
        const bool saved = testbed.WithRadio([&](EmulatedRadio& r) {
            return WriteFile(dir / "codeplug.bin", r.CodeplugImage(), error) &&
                   WriteFile(dir / "spi-flash.bin", r.SpiFlashImage(), error) &&
                   WriteFile(dir / "internal-flash.bin", r.InternalFlash(), error);
        });
        if (!saved) {
            std::fprintf(stderr, "quillmere-radio-emulator: %s\n", error.c_str());
            // A failed save keeps a failing command's status and turns success into 2.
            return exitCode ? exitCode : 2;
        }
    }
    return exitCode;
}
