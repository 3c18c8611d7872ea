#pragma once
// The widget test classes of one area share one program. Each class registers
// itself with QM_WIDGET_TEST(Class) in place of QTEST_MAIN; the program runs
// the class its first argument names, with Qt Test's options after it:
//   test_settings_gui TestButtonsForm [-o file,format] [function...]
// Without a class name it runs every class, each in a process of its own.
#include <functional>
#include <memory>
#include <QApplication>
#include <QObject>

namespace widget_test {
using TestFactory = std::function<std::unique_ptr<QObject>()>;
using ApplicationFactory = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;

// The application QTEST_MAIN would make: a QApplication at 96 dpi.
std::unique_ptr<QApplication> DefaultApplication(int& argc, char** argv);
bool Register(const char* name, TestFactory test, ApplicationFactory application = DefaultApplication);
} // namespace widget_test

#define QM_WIDGET_TEST(Class)                                                                                       \
    static const bool qm_widget_test_##Class =                                                                     \
        widget_test::Register(#Class, [] { return std::unique_ptr<QObject>(new Class); });

// For a class that tests the application object itself: it runs in an
// Application (a QApplication subclass taking argc and argv) instead.
#define QM_WIDGET_TEST_IN(Class, Application)                                                                       \
    static const bool qm_widget_test_##Class = widget_test::Register(                                              \
        #Class, [] { return std::unique_ptr<QObject>(new Class); },                                                \
        [](int& argc, char** argv) { return std::unique_ptr<QApplication>(new Application(argc, argv)); });
