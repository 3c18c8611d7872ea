// The program's start as a user waits for it, each run a fresh process on the
// offscreen platform: from the process start to the first shown main window
// (a first start: no settings file), and to a restored session of four slots
// with the 300,000-user DMR database loaded. Targets on an idle 2-core
// machine (release build): under 250 ms and under 400 ms.
//
// The benchmark runs a copy of itself in a folder of its own, which then is
// the program's folder: its settings file and list files live there.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "app/main_form.h"
#include "app/program_main.h"
#include "online/program_lists.h"
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

extern char** environ;

namespace fs = std::filesystem;

namespace {
const char* const kShown = "--bench-child-shown";
const char* const kSession = "--bench-child-session";

// In the child: tells the parent on stdout when the awaited state is reached, then quits.
class Reporter : public QObject {
public:
    Reporter(TMainForm& form, bool session) : QObject(&form), form(form), session(session) {
        if (session) {
            connect(&poll, &QTimer::timeout, this, [this] {
                if (this->form.StartedUp() && ProgramUserLists().database.size() >= 300000) Done();
            });
            poll.start(1);
        } else {
            form.installEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form && event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { Done(); });
        return false;
    }

private:
    void Done() {
        if (done) return;
        done = true;
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    TMainForm& form;
    bool session;
    bool done = false;
    QTimer poll;
};

struct Folders {
    fs::path root, firstStart, session;
};

// A copy of this executable in each folder; the session folder also gets four
// codeplug files, the settings naming them, and a stored list of 300,000 users.
const Folders& Prepare() {
    static const Folders folders = [] {
        Folders f;
        std::string pattern = (fs::temp_directory_path() / "qm-bench-start-XXXXXX").string();
        f.root = mkdtemp(pattern.data());
        f.firstStart = f.root / "first";
        f.session = f.root / "session";
        for (const fs::path& dir : {f.firstStart, f.session}) {
            fs::create_directories(dir);
            fs::copy_file("/proc/self/exe", dir / "quillmere");
            fs::permissions(dir / "quillmere", fs::perms::owner_all);
        }
        CScriptedUserInterface yes(true);
        CCommon common(&yes);
        std::ofstream ini(f.session / "quillmere.ini");
        ini << "[CodePlug]\nSelected=2\n";
        const int models[] = {MODEL_MD380, MODEL_MD390, MODEL_UV380, MODEL_UV390};
        for (int i = 0; i < 4; ++i) {
            common.currentSlot = i;
            common.NewCodeplug(models[i]);
            const std::string file = (f.session / ("slot" + std::to_string(i) + ".rdt")).string();
            common.SaveCodeplugFile(i, file);
            ini << "File" << i << "=" << file << "\n";
        }
        CUserLists lists;
        lists.directory = f.session.string();
        std::mt19937 random(7);
        std::vector<t_database_file_entry> users(300000);
        for (int i = 0; i < 300000; ++i) {
            t_database_file_entry& e = users[size_t(i)];
            std::memset(&e, 0, sizeof e);
            e.dmrId = 1000000 + i * 29;
            std::snprintf(e.callsign, sizeof e.callsign, "K%dAB", i);
            std::snprintf(e.name, sizeof e.name, "Name %d", int(random() % 5000));
            std::snprintf(e.country, sizeof e.country, "Country %d", i % 40);
        }
        if (lists.ReplaceDatabase(std::move(users)) < 0) std::abort();
        return f;
    }();
    return folders;
}

// Runs the copy in `dir` until it reports; the time from the spawn to the report.
double RunOnce(const fs::path& dir, const char* mode) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string exe = (dir / "quillmere").string();
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(mode), nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char line[16] = {};
    const ssize_t got = read(out[0], line, sizeof line - 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got > 0 && std::strncmp(line, "ready", 5) == 0 ? seconds : -1;
}

void Run(benchmark::State& state, const fs::path& dir, const char* mode) {
    for (auto _ : state) {
        const double seconds = RunOnce(dir, mode);
        if (seconds < 0) {
            state.SkipWithError("the program did not report");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// Every run is a first start: the program quits before it writes a settings file.
void BM_StartToFirstShownWindow(benchmark::State& state) { Run(state, Prepare().firstStart, kShown); }
BENCHMARK(BM_StartToFirstShownWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToRestoredFourSlotSession(benchmark::State& state) { Run(state, Prepare().session, kSession); }
BENCHMARK(BM_StartToRestoredFourSlotSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], kShown) == 0 || std::strcmp(argv[1], kSession) == 0)) {
        const bool session = std::strcmp(argv[1], kSession) == 0;
        char* programArgs[] = {argv[0], nullptr};
        return RunProgram(1, programArgs, [session](TMainForm& form) { new Reporter(form, session); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Prepare().root);
    return 0;
}
