// The main window's first-start parts: its default size, the start page in
// place of the tabs while the slot is empty, the recent files, and the files
// given on the command line.
#include <algorithm>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "gui_user_interface.h"
#include "main_form.h"
#include "main_page_control.h"
#include "start_page.h"

QSize TMainForm::DefaultSize() const {
    // The bar's tabs side by side, plus the tab widget's and window's frames.
    const QTabBar* bar = MainPageControl->tabBar();
    int tabs = 0;
    for (int i = 0; i < bar->count(); ++i) tabs += bar->tabRect(i).width();
    QSize size(std::max(kDefaultSize.width(), tabs + 32), kDefaultSize.height());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame takes its share of the work area too.
        const QSize area = screen->availableGeometry().size() - QSize(16, 48);
        size = size.boundedTo(area).expandedTo(minimumSize());
    }
    return size;
}

QWidget* TMainForm::CreateClientArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MainPageControl);
    startPage = new TStartPage(area);
    layout->addWidget(startPage);
    connect(startPage, &TStartPage::NewRequested, this, &TMainForm::NewCodeplugClicked);
    connect(startPage, &TStartPage::OpenRequested, this, &TMainForm::OpenCodeplug);
    connect(startPage, &TStartPage::ReadRequested, this, &TMainForm::RadioButtonClicked);
    connect(startPage, &TStartPage::RecentRequested, this, &TMainForm::OpenRecentFile);

    // Open's drop-down arrow: the same recent files.
    recentMenu = new QMenu(OpenToolButton);
    recentMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
    connect(recentMenu, &QMenu::aboutToShow, this, [this] {
        FillRecentFilesMenu(recentMenu, recentFiles.Files(), [this](const QString& file) { OpenRecentFile(file); });
    });
    OpenToolButton->setMenu(recentMenu);
    OpenToolButton->setPopupMode(QToolButton::MenuButtonPopup);
    return area;
}

void TMainForm::NoteRecentFile(const QString& file) {
    recentFiles.Note(file);
    startPage->SetRecentFiles(recentFiles.Files());
}

void TMainForm::OpenRecentFile(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        ui.ShowMessage(QStringLiteral("The file \"%1\" no longer exists.").arg(file).toStdString(), MsgIcon::Error);
        startPage->SetRecentFiles(recentFiles.Files());   // it shows greyed from now on
        return;
    }
    const int slot = common.currentSlot;
    if (common.IsModified(slot) && !AskDiscard(QStringLiteral("Unsaved code plug. \n\nDiscard it ? "))) return;
    codeplugFolder = QFileInfo(file).absolutePath();
    if (OpenIntoSlot(slot, file, true)) {
        MainPageControl->setCurrentIndex(TAB_BASIC);
        RefreshAll();
    }
}

void TMainForm::OpenFilesIntoFreeSlots(const QStringList& files) {
    int first = -1;
    for (const QString& file : files) {
        int slot = 0;
        while (slot < CCommon::kSlotCount && !common.Slot(slot)->Empty()) ++slot;
        if (slot == CCommon::kSlotCount) {
            ui.ShowMessage(QStringLiteral("No free slot for \"%1\": all four slots hold a codeplug.").arg(file).toStdString(),
                           MsgIcon::Error);
            break;
        }
        if (OpenIntoSlot(slot, QFileInfo(file).absoluteFilePath(), true) && first < 0) first = slot;
    }
    if (first >= 0) {
        MainPageControl->setCurrentIndex(TAB_BASIC);
        SelectSlot(first);
    }
}
