#include "quillmere_application.h"
#include <exception>
#include <QMessageBox>
#include <QWidget>
#include "gui_user_interface.h"

namespace {
bool failed = false;
}

bool TQuillmereApplication::notify(QObject* receiver, QEvent* event) {
    // Hints stay up for 20 seconds unless a widget sets its own time. The
    // hint may be its parent's: the event travels up to the window.
    if (event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
        for (auto* w = static_cast<QWidget*>(receiver); w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (w->toolTipDuration() < 0) w->setToolTipDuration(kHintDuration);
    }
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
