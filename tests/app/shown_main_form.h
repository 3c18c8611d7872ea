#pragma once
// The main window as the window tests start it: its own settings file in a
// temporary folder, shown, active and past its start-up.
#include <memory>
#include <QTemporaryDir>
#include <QtTest>
#include "app/main_form.h"

template <class Ui> struct MainWindowRig {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Ui> ui;
    std::unique_ptr<CCommon> common;
    std::unique_ptr<TMainForm> form;

    // A fresh program state in a new window; false when the window did not come up.
    bool ShowMainForm() {
        common = std::make_unique<CCommon>(ui.get());
        form = std::make_unique<TMainForm>(*common, *ui, dir->filePath("quillmere.ini"));
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get()) && QTest::qWaitFor([this] { return form->StartedUp(); });
    }
};
