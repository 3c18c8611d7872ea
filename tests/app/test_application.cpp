// The application object: hints stay up long enough to be read, and an
// exception thrown from an event handler reaches the user as a message box
// and ends the program with exit code 1.
#include <stdexcept>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include "app/quillmere_application.h"
#include "tests/support/widget_test_main.h"

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void hintsStayTwentySeconds() {
        QPushButton plain(QStringLiteral("Close")), own(QStringLiteral("Own"));
        plain.setToolTip(QStringLiteral("Close this window"));
        own.setToolTip(QStringLiteral("Own timing"));
        own.setToolTipDuration(3000);
        for (QPushButton* b : {&plain, &own}) {
            b->show();
            QVERIFY(QTest::qWaitForWindowExposed(b));
            QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(b, &hint);
        }
        QCOMPARE(plain.toolTipDuration(), 20000);
        QCOMPARE(own.toolTipDuration(), 3000);   // a widget's own timing is kept
    }

    void exceptionIsShownAndEndsTheProgram() {
        QStringList texts;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("seen").toBool()) return;
            box->setProperty("seen", true);
            texts << box->text();
            title = box->windowTitle();
            icon = box->icon();
            QMetaObject::invokeMethod(box->button(QMessageBox::Ok), "click", Qt::QueuedConnection);
        });
        poll.start(5);
        // Two failures: only the first is shown.
        QTimer::singleShot(0, [] { throw std::runtime_error("start-up failed"); });
        QTimer::singleShot(0, [] { throw 42; });
        QTimer::singleShot(20000, [] { QCoreApplication::exit(2); });   // never hang the test
        QCOMPARE(QApplication::exec(), 1);
        QCOMPARE(texts, QStringList{"start-up failed"});
        QCOMPARE(title, QString("Quillmere"));
        QCOMPARE(icon, QMessageBox::Critical);
    }
};

QM_WIDGET_TEST_IN(TestApplication, TQuillmereApplication)

#include "test_application.moc"
