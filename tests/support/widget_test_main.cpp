// The main of a program of widget test classes (see widget_test_main.h).
#include "widget_test_main.h"
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <QtTest>

namespace widget_test {
namespace {
struct Entry {
    TestFactory test;
    ApplicationFactory application;
};
std::map<std::string, Entry>& Classes() {
    static std::map<std::string, Entry> classes;
    return classes;
}

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s [CLASS [Qt Test options and functions]]\nclasses:\n", program);
    for (const auto& [name, entry] : Classes()) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

// Every class in a process of its own, as CTest runs them: no class sees
// what another left behind.
int RunEveryClass(char* program) {
    int failed = 0;
    for (const auto& [name, entry] : Classes()) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            std::string className = name;
            char* args[] = {program, className.data(), nullptr};
            execv("/proc/self/exe", args);
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed\n", name.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
} // namespace

std::unique_ptr<QApplication> DefaultApplication(int& argc, char** argv) {
    auto app = std::make_unique<QApplication>(argc, argv);
    app->setAttribute(Qt::AA_Use96Dpi, true);
    return app;
}

bool Register(const char* name, TestFactory test, ApplicationFactory application) {
    Classes()[name] = Entry{std::move(test), std::move(application)};
    return true;
}
} // namespace widget_test

int main(int argc, char** argv) {
    using namespace widget_test;
    if (argc < 2) return RunEveryClass(argv[0]);
    const auto it = Classes().find(argv[1]);
    if (it == Classes().end()) return Usage(argv[0]);
    // Qt Test sees the program name and what follows the class name.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    const std::unique_ptr<QApplication> app = it->second.application(count, args.data());
    const std::unique_ptr<QObject> test = it->second.test();
    return QTest::qExec(test.get(), count, args.data());
}
