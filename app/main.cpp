// Quillmere: editor for the codeplugs of TYT DMR radios.
#include "codeplug/codeplug.h"   // before Qt: its "slots" member clashes with the Qt keyword
#include <exception>
#include "app_settings.h"
#include "application_icon.h"
#include "gui_user_interface.h"
#include "main_form.h"
#include "quillmere_application.h"
#include "theme_manager.h"

int main(int argc, char** argv) {
    TQuillmereApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // No display name: the desktop would append it to every caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setWindowIcon(ApplicationIcon());
    ThemeManager::InitialiseDefaultTheme();

    try {
        TGuiUserInterface ui;
        CCommon common(&ui);
        if (common.programDirectory.empty())
            common.programDirectory = QCoreApplication::applicationDirPath().toStdString();
        TMainForm form(common, ui, DefaultSettingsPath());
        form.show();
        return app.exec();
    } catch (const std::exception& e) {
        TQuillmereApplication::Fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TQuillmereApplication::Fail(QStringLiteral("Unexpected error."));
    }
    return 1;
}
