/*
 * Runs the program from start to exit: answers --help and --version straight from argv, then
 * builds the application object, theme and icon, parses the arguments again from the application
 * object and stops with code 2 on a bad command line. The main window is built on a user-interface
 * object and the shared common state, passed to the optional callback, shown, and any files named
 * on the command line are queued for the event loop's first turn. An exception that reaches this
 * function is shown in a message box and the function returns 1.
 */
#include <exception>
#include <iostream>
#include <QTimer>
#include "settings_file/app_settings.h"
#include "application_icon.h"
#include "codeplug/codeplug.h"
#include "command_line.h"
#include "gui_user_interface.h"
#include "main_form.h"
#include "program_main.h"
#include "quillmere_application.h"
#include "theme_manager.h"

int RunProgram(int argc, char** argv, const std::function<void(TMainForm&)>& windowCreated) {
    // --help and --version are answered before any window system is needed.
    const t_command_line early = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (early.help) {
        std::cout << CommandLineHelp();
        return 0;
    }
    if (early.version) {
        std::cout << VersionLine("quillmere") << "\n";
        return 0;
    }

    TQuillmereApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // No display name: the desktop would append it to every caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setWindowIcon(ApplicationIcon());
    ThemeManager::InitialiseDefaultTheme();
    std::vector<std::string> arguments;
    // mid(1) drops the program name, just as argv + 1 does in the first parse.
    for (const QString& a : QCoreApplication::arguments().mid(1)) arguments.push_back(a.toLocal8Bit().toStdString());
    const t_command_line line = ParseCommandLine(arguments);
    if (!line.error.empty()) {
        std::cerr << "quillmere: " << line.error << "\n\n" << CommandLineHelp();
        return 2;
    }

    try {
        TGuiUserInterface ui;
        CCommon common(&ui);
        // Falls back to the executable's folder when the common state holds no program directory.
        if (common.programDirectory.empty())
            common.programDirectory = QCoreApplication::applicationDirPath().toStdString();
        TMainForm form(common, ui, DefaultSettingsPath());
        if (windowCreated) windowCreated(form);
        form.show();
        QStringList files;
        for (const std::string& file : line.files) files << QString::fromLocal8Bit(file.c_str());
        // After the start-up has loaded the remembered slots.
        if (!files.isEmpty()) QTimer::singleShot(0, &form, [&form, files] { form.OpenFilesIntoFreeSlots(files); });
        return app.exec();
    } catch (const std::exception& e) {
        TQuillmereApplication::Fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TQuillmereApplication::Fail(QStringLiteral("Unexpected error."));
    }
    return 1;
}
