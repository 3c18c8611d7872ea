#include "quillmere_application.h"
#include <exception>
#include <QMessageBox>
#include "gui_user_interface.h"

namespace {
bool failed = false;
}

bool TQuillmereApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Fail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Fail(QStringLiteral("Unexpected error."));
    }
    return false;
}

void TQuillmereApplication::Fail(const QString& text) {
    if (failed) return;
    failed = true;
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    QCoreApplication::exit(1);
}
