#pragma once
#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

// Picks an item of a drop-down list the way a user does: open the list and
// choose the entry with the keyboard.
inline void ChooseItem(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}
