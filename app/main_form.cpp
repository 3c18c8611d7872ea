/*
 * Builds and runs the main window: a tool bar of document, undo, slot, compare, radio and settings
 * commands, a tab widget with one editor page per EditorTab, a start page and a status bar, all
 * working on the codeplug slots held in CCommon. The constructor builds the widgets and reads the
 * settings file, then defers StartUp to the event loop. StartUp loads the remembered files and
 * only then creates the editors. Commands change common's slots and then call RefreshShell or
 * RefreshAll, so that the caption, buttons and editors follow the current slot. Preferences live
 * in common and ui, and WriteSettings writes them back to the settings file.
 */
#include "main_form.h"
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "settings_file/app_settings.h"
#include "settings_file/list_server_settings.h"
#include "application_icon.h"
#include "build_info.h"
#include "compare_form.h"
#include "escape_key.h"
#include "editors/common/editor_page.h"
#include "editors/common/ui_file_folders.h"
#include "editors/common/undo_menu_items.h"
#include "gui_user_interface.h"
#include "main_page_control.h"
#include "main_status_bar.h"
#include "radio/libusb_backend.h"
#include "online/list_locations.h"
#include "online/program_lists.h"
#include "online/user_database_lines.h"
#include "radio/ui/program_radio_form.h"
#include "radio_model_form.h"
#include "settings_form.h"
#include "start_page.h"
#include "theme_manager.h"
#include "tool_bar_icons.h"
#include "window_placement.h"

namespace {
// 20000 ms keeps each tool-button hint on screen for 20 seconds.
constexpr int kHintDuration = 20000;
const char* const kUnsavedQuestion = "Unsaved code plug. \n\nDiscard it ? ";
// ConfigureFileDialog splits this at ";;" into two filters: .rdt files and all files.
const char* const kFileFilter = "*.rdt (*.rdt);;*.* (*)";

// Slot file names are kept as bytes in the local file-name encoding. These two helpers convert
// between those bytes and QString, so a name that goes from settings file to loader and back stays
// the same file.
QString FromSlotName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }
std::string ToSlotName(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Any system decimal point other than "," maps to a full stop. A German locale gives ',', an
// English one '.'.
char SystemDecimalSign() {
    const QString point = QLocale::system().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}

// Reads the keyboard as it is now, not as it was at the last event. Both Ctrl and Alt must be
// held. The result becomes the loader's last argument.
bool CtrlAltHeld() {
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    return (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
}
} // namespace

// The build order matters. CreateSettingsMenu attaches its menu to SettingsToolButton, which
// CreateToolBar makes. ReadSettings fills the start page that CreateTabs builds. The editors
// themselves wait for StartUp.
TMainForm::TMainForm(CCommon& common, TGuiUserInterface& ui, const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent), common(common), ui(ui), settingsPath(settingsPath) {
    setObjectName(QStringLiteral("MainForm"));
    applicationTitle = ui.ApplicationTitle();
    ui.SetParentWindow(this);
    setWindowIcon(ApplicationIcon());
    setMinimumSize(970, 530);

    CreateToolBar();
    CreateSettingsMenu();
    CreateTabs();
    CreateShortcuts();
    // The window starts at its default size, centred on the primary screen. ReadSettings may then
    // move and resize it from the file.
    resize(DefaultSize());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // The tabs stay hidden until StartUp knows whether the current slot holds a codeplug.
    MainPageControl->hide();
    statusBarWidget = new TMainStatusBar(common, this);
    setStatusBar(statusBarWidget);

    // These values are set before ReadSettings because it reads them back through StoreStateIn as
    // the defaults for keys the settings file lacks.
    common.decimalSign = SystemDecimalSign();
    ui.warningBeepOn = true;
    // Until the settings file remembers folders, the dialogs start in the
    // user's documents (or beside a program that runs from a folder of its own).
    codeplugFolder = firmwareFolder = flashFolder = DefaultFileFolder(ProgramFolder());
    common.csvFolder = common.listFolder = codeplugFolder.toStdString();

    radioModelForm = new TRadioModelForm(this);
    settingsForm = new TSettingsForm(common, ui, this);
    // Queued, so SettingsChanged runs after the settings form's own handler has returned.
    connect(settingsForm, &TSettingsForm::SettingsChanged, this, &TMainForm::SettingsChanged, Qt::QueuedConnection);
    // Before the radio form exists, this reports no transfer, so closing is not held back.
    radioTransferInProgress = [this] { return programRadioForm && programRadioForm->IsBusy(); };

    // Every change of a slot's history (an editor noting a change, a load,
    // an undo) keeps the Undo and Redo buttons current.
    for (int i = 0; i < CCommon::kSlotCount; ++i)
        common.Slot(i)->history.onChange = [this, i] {
            // Only the current slot's history drives the buttons. Changes in other slots wait
            // until SelectSlot refreshes them.
            if (i == this->common.currentSlot) UpdateUndoButtons();
        };

    ReadSettings();
    UpdateCaption();
    UpdateUndoButtons();
    // With a zero delay StartUp runs once the event loop is going, after the constructor has
    // returned and the window can be shown.
    QTimer::singleShot(0, this, &TMainForm::StartUp);
}

// The slots and ui outlive this window. Their callbacks and parent pointer are cleared so that
// nothing calls into a destroyed window.
TMainForm::~TMainForm() {
    for (int i = 0; i < CCommon::kSlotCount; ++i) common.Slot(i)->history.onChange = nullptr;
    ui.SetParentWindow(nullptr);
}

// ---------------------------------------------------------------- building

void TMainForm::CreateToolBar() {
    toolBar = new QToolBar(QStringLiteral("Codeplug"), this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    // A fixed tool bar with its toggle action hidden cannot be hidden by the user. Its right-click
    // shows the program's settings menu instead, and the event filter catches double-clicks.
    toolBar->toggleViewAction()->setVisible(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    toolBar->installEventFilter(this);
    connect(toolBar, &QToolBar::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowSettingsMenu(toolBar->mapToGlobal(pos)); });
    addToolBar(Qt::TopToolBarArea, toolBar);

    // Desktop theme icons where the desktop has them, the style's own otherwise,
    // kept legible on the tool bar in every theme.
    auto* icons = new TToolBarIcons(toolBar);
    // Makes one tool button with the caption under its icon. SP_CustomBase means no icon, as for
    // the numbered slot buttons.
    auto button = [this, icons](const char* name, const QString& caption, const QString& hint,
                                QStyle::StandardPixmap icon, const char* themeIcon = nullptr) {
        auto* b = new QToolButton(toolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setToolTipDuration(kHintDuration);
        b->setIconSize(QSize(24, 24));
        if (icon != QStyle::SP_CustomBase) icons->Add(b, themeIcon, icon);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolBar->addWidget(b);
        return b;
    };

    NewToolButton = button("NewToolButton", "&New", "Create a new codeplug", QStyle::SP_FileIcon, "document-new");
    newMenu = new QMenu(NewToolButton);
    newMenu->setObjectName(QStringLiteral("NewMenu"));
    // Menu entry i creates model i + 1, so "UV380" at index 2 calls NewCodeplugClicked(3). A plain
    // click on the button passes -1, which leaves the model to the chooser.
    const std::array<const char*, 7> models = {"MD380", "MD390", "UV380", "UV390", "MD9600", "MD2017", "DM-1701"};
    for (int i = 0; i < int(models.size()); ++i)
        newMenu->addAction(QString::fromLatin1(models[size_t(i)]), this, [this, i] { NewCodeplugClicked(i + 1); });
    newMenu->addSeparator();
    convertAction = newMenu->addAction(QStringLiteral("Convert to model..."), this,
                                       [this] { ConvertClicked(common.currentSlot); });
    // Checked each time the menu opens: conversion needs a codeplug in the current slot.
    connect(newMenu, &QMenu::aboutToShow, this, [this] { convertAction->setEnabled(!common.Current().Empty()); });
    // Cancel has no handler; choosing it only closes the menu.
    newMenu->addAction(QStringLiteral("Cancel"));
    NewToolButton->setMenu(newMenu);
    // A click on the button's body creates a codeplug, and the arrow opens the model menu.
    NewToolButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(NewToolButton, &QToolButton::clicked, this, [this] { NewCodeplugClicked(-1); });

    OpenToolButton = button("OpenToolButton", "&Open", "Open a codeplug file", QStyle::SP_DialogOpenButton, "document-open");
    connect(OpenToolButton, &QToolButton::clicked, this, &TMainForm::OpenCodeplug);
    ReloadToolButton = button("ReloadToolButton", "&Reload", "Reload a codeplug file", QStyle::SP_BrowserReload, "view-refresh");
    connect(ReloadToolButton, &QToolButton::clicked, this, &TMainForm::ReloadCodeplug);
    SaveToolButton = button("SaveToolButton", "&Save", "Save too codeplug file", QStyle::SP_DialogSaveButton, "document-save");
    connect(SaveToolButton, &QToolButton::clicked, this, &TMainForm::SaveCodeplug);
    SaveAsToolButton = button("SaveAsToolButton", "Save &As", "Save too a different codeplug file",
                              QStyle::SP_DialogSaveButton, "document-save-as");
    connect(SaveAsToolButton, &QToolButton::clicked, this, &TMainForm::SaveCodeplugAs);
    CloseToolButton = button("CloseToolButton", "&Close", "Close codeplug", QStyle::SP_DialogCloseButton, "document-close");
    connect(CloseToolButton, &QToolButton::clicked, this, &TMainForm::CloseCodeplugClicked);

    toolBar->addSeparator();
    UndoToolButton = button("UndoToolButton", "&Undo", "Undo", QStyle::SP_ArrowBack, "edit-undo");
    connect(UndoToolButton, &QToolButton::clicked, this, &TMainForm::UndoClicked);
    RedoToolButton = button("RedoToolButton", "R&edo", "Redo", QStyle::SP_ArrowForward, "edit-redo");
    connect(RedoToolButton, &QToolButton::clicked, this, &TMainForm::RedoClicked);

    toolBar->addSeparator();
    // Four slot buttons, numbered 1 to 4. A click selects the slot, and a right-click opens that
    // slot's menu at the pointer.
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = button(QStringLiteral("Codeplug%1ToolButton").arg(i + 1).toLatin1().constData(),
                                QString::number(i + 1), QString(), QStyle::SP_CustomBase);
        b->setCheckable(true);
        b->setAutoExclusive(false);   // SelectSlot sets all four states itself
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(32);
        connect(b, &QToolButton::clicked, this, [this, i] { SelectSlot(i); });
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QToolButton::customContextMenuRequested, this,
                [this, b, i](const QPoint& pos) { ShowSlotMenu(i, b->mapToGlobal(pos)); });
        slotButtons[size_t(i)] = b;
    }
    CompareToolButton = button("CompareToolButton", "Com&pare", "Compare this codeplug with another slot or its saved file",
                               QStyle::SP_FileDialogContentsView, "edit-find");
    connect(CompareToolButton, &QToolButton::clicked, this, &TMainForm::CompareClicked);
    toolBar->addSeparator();

    RadioToolButton = button("RadioToolButton", "Rad&io", "Read/Write directly from/to the radio ",
                             QStyle::SP_DriveNetIcon, "network-wireless");
    connect(RadioToolButton, &QToolButton::clicked, this, &TMainForm::RadioButtonClicked);
    SettingsToolButton = button("SettingsToolButton", "Settings", "Program settings ",
                                QStyle::SP_FileDialogDetailedView, "preferences-system");
    connect(SettingsToolButton, &QToolButton::clicked, this, [this] { settingsForm->ShowSettingsWindow(true); });

    // The expanding spacer pushes Exit to the far end of the tool bar.
    auto* spacer = new QWidget(toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    ExitToolButton = button("ExitToolButton", "E&xit", "Exit the program", QStyle::SP_DialogCancelButton, "application-exit");
    // Exit goes through close(), so closeEvent's busy and unsaved checks apply.
    connect(ExitToolButton, &QToolButton::clicked, this, &QWidget::close);
}

void TMainForm::CreateSettingsMenu() {
    settingsMenu = new QMenu(this);
    settingsMenu->setObjectName(QStringLiteral("SettingsMenu"));
    // The action group makes the two decimal-sign entries exclusive; exactly one shows a check.
    auto* group = new QActionGroup(settingsMenu);
    fullStopAction = settingsMenu->addAction(QStringLiteral("Show decimal sign as a Full Stop 0.00"));
    commaAction = settingsMenu->addAction(QStringLiteral("Show decimal sign as a Comma 0,00"));
    for (QAction* a : {fullStopAction, commaAction}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    warningBeepAction = settingsMenu->addAction(QStringLiteral("Warning beep"));
    warningBeepAction->setCheckable(true);
    QAction* windowAction = settingsMenu->addAction(QStringLiteral("Settings window"));
    QAction* cancelAction = settingsMenu->addAction(QStringLiteral("Cancel"));

    connect(settingsMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateSettingsMenu);
    connect(fullStopAction, &QAction::triggered, this, [this] { SetDecimalSign('.'); });
    connect(commaAction, &QAction::triggered, this, [this] { SetDecimalSign(','); });
    connect(warningBeepAction, &QAction::triggered, this, &TMainForm::ToggleWarningBeep);
    // Every item of the menu leaves the settings file up to date.
    connect(windowAction, &QAction::triggered, this, [this] {
        settingsForm->ShowSettingsWindow(true);
        WriteSettings();
    });
    // Cancel only closes the menu, yet it still writes the settings file, as every other item
    // does.
    connect(cancelAction, &QAction::triggered, this, &TMainForm::WriteSettings);

    SettingsToolButton->setMenu(settingsMenu);
    SettingsToolButton->setPopupMode(QToolButton::MenuButtonPopup);
}

// Makes one empty sheet per tab with a margin-free vertical layout; StartUp adds the editors
// later. The object name is the caption without spaces plus "TabSheet", so "Digi Text Msg" becomes
// "DigiTextMsgTabSheet".
void TMainForm::CreateTabs() {
    MainPageControl = new TMainPageControl(this);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    MainPageControl->setDocumentMode(true);
    MainPageControl->setUsesScrollButtons(true);
    MainPageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainPageControl, &QTabWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowSettingsMenu(MainPageControl->mapToGlobal(pos)); });
    for (int i = 0; i < TAB_COUNT; ++i) {
        auto* sheet = new QWidget(MainPageControl);
        QString caption = EditorTabCaption(i);
        sheet->setObjectName(QString(caption).remove(QLatin1Char(' ')) + QStringLiteral("TabSheet"));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        MainPageControl->AddPage(sheet, caption);
        tabSheets[size_t(i)] = sheet;
    }
    // PageChanged ignores tab changes until StartUp has made the editors.
    connect(MainPageControl, &QTabWidget::currentChanged, this, &TMainForm::PageChanged);
    setCentralWidget(CreateClientArea());
}

void TMainForm::CreateShortcuts() {
    // Desktop shortcuts for the document commands; they act like the buttons,
    // so a disabled command stays unavailable.
    auto bind = [this](const QKeySequence& keys, QToolButton* button) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [button] {
            if (button->isEnabled()) button->click();
        });
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_N), NewToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::Key_O), OpenToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), SaveToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), SaveAsToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::Key_W), CloseToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Q), ExitToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Z), UndoToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), RedoToolButton);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Y), RedoToolButton);
}

// ---------------------------------------------------------------- start-up

void TMainForm::StartUp() {
    // StartUp runs once; a second call returns at once.
    if (startedUp) return;
    UpdateCaption();
    // Paints the window before the file loads, which may take a while.
    repaint();

    // Remembered files load silently: a missing one leaves its slot empty
    // but keeps the name, so it is remembered again.
    const bool ctrlAlt = CtrlAltHeld();
    for (int i = 0; i < CCommon::kSlotCount; ++i) {
        const std::string name = common.Slot(i)->fileName;
        // The false argument keeps the loader silent, and the names come from ReadSettings.
        if (!name.empty()) common.LoadCodeplugFile(i, name, false, ctrlAlt);
    }

    UpdateCaption();
    t_app_settings startDefaults;
    // A tab of -1 means "none remembered". The range check then leaves the current tab for a
    // missing or out-of-range value.
    startDefaults.tab = -1;
    const t_app_settings remembered = ReadSettingsFile(settingsPath, startDefaults);
    if (remembered.tab >= 0 && remembered.tab < TAB_COUNT) MainPageControl->setCurrentIndex(remembered.tab);

    const c_codeplug& current = common.Current();
    MainPageControl->setVisible(!current.Empty() && current.model != 0);

    // Editors are made only after the slots have loaded, so each reads filled data. Their undo and
    // redo requests go to the same handlers as the tool buttons.
    for (int i = 0; i < TAB_COUNT; ++i) {
        QWidget* sheet = tabSheets[size_t(i)];
        TEditorPage* editor = CreateEditorPage(i, common, sheet);
        sheet->layout()->addWidget(editor);
        editors[size_t(i)] = editor;
        connect(editor, &TEditorPage::UndoRequested, this, &TMainForm::UndoClicked);
        connect(editor, &TEditorPage::RedoRequested, this, &TMainForm::RedoClicked);
    }
    // Set before SelectSlot, because RefreshAll's PageChanged does nothing until this is true.
    startedUp = true;

    SelectSlot(common.currentSlot);

    TEditorPage* contacts = editors[TAB_CONTACTS];
    rememberedCountry = remembered.country;
    // The remembered country is kept even when it is empty, so WriteSettings can write it back
    // while the contacts editor has no filter of its own.
    if (remembered.country) contacts->SetCountryFilter(*remembered.country);
    for (int tab : {TAB_CONTACTS, TAB_REPEATERS}) {
        QPointer<TEditorPage> page = editors[size_t(tab)];
        // Each list load runs after StartUp has returned. The QPointer makes the call a no-op if
        // the page was destroyed before the timer fired.
        QTimer::singleShot(0, this, [page] {
            if (page) page->StartUpLoad();
        });
    }
}

// Gives nullptr for an index outside the tabs or before StartUp has made the editors.
TEditorPage* TMainForm::Editor(int tabIndex) const {
    return tabIndex >= 0 && tabIndex < TAB_COUNT ? editors[size_t(tabIndex)] : nullptr;
}

// ---------------------------------------------------------------- display

void TMainForm::UpdateCaption() {
    // The caption is the title, the build version, compile date and time, then the current file
    // name. Version 2.4.1 reads "v2.4.1". A slot without a file name ends with a single space.
    const t_build_info build = BuildInfo();
    // A version number reads with full stops whatever the decimal sign of frequencies.
    QString caption = applicationTitle +
                      QStringLiteral(" v%1.%2.%3 by Tobrin   compiled %4 %5  ")
                          .arg(build.major)
                          .arg(build.minor)
                          .arg(build.release)
                          .arg(build.date, build.time);
    const std::string& name = common.Current().fileName;
    caption += name.empty() ? QStringLiteral(" ") : QStringLiteral("   ") + FromSlotName(name) + QStringLiteral(" ");
    setWindowTitle(caption);
    // The caption is updated from the constructor too, so the status bar is checked for null.
    if (statusBarWidget) statusBarWidget->Update();
}

// The shell first, then each editor rereads the current slot, then the visible tab is shown again.
void TMainForm::RefreshAll() {
    RefreshShell();
    for (TEditorPage* editor : editors)
        if (editor) editor->ReloadFromSlot();
    PageChanged();
}

// The window around the editors: caption, buttons, tabs.
void TMainForm::RefreshShell() {
    const c_codeplug& current = common.Current();
    const bool loaded = !current.Empty();
    // The start page shows exactly when the tabs do not: when the slot is empty or its model is 0.
    MainPageControl->setVisible(loaded && current.model != 0);
    startPage->setVisible(!(loaded && current.model != 0));
    UpdateCaption();
    RadioToolButton->setEnabled(RadioReachable());
    for (QToolButton* b : {SaveToolButton, SaveAsToolButton, CloseToolButton, CompareToolButton})
        b->setEnabled(loaded);
    // Reload needs a file to read again.
    ReloadToolButton->setEnabled(loaded && !current.fileName.empty());
    // Each slot button shows the state of its own slot, not only of the current one.
    for (int i = 0; i < CCommon::kSlotCount; ++i)
        ShowSlotState(slotButtons[size_t(i)], *common.Slot(i));
    // MD380, MD390 and TP660 codeplugs hide the VFO tab. MODEL_NONE leaves the tab as it was.
    if (current.model == MODEL_MD380 || current.model == MODEL_MD390 || current.model == MODEL_TP660)
        MainPageControl->SetTabShown(TAB_VFO, false);
    else if (current.model != MODEL_NONE)
        MainPageControl->SetTabShown(TAB_VFO, true);
    UpdateUndoButtons();
}

// The button hints name the step that Undo or Redo would apply.
void TMainForm::UpdateUndoButtons() {
    const c_codeplug& current = common.Current();
    UndoToolButton->setEnabled(current.history.CanUndo());
    RedoToolButton->setEnabled(current.history.CanRedo());
    UndoToolButton->setToolTip(UndoCommandCaption(current, false));
    RedoToolButton->setToolTip(UndoCommandCaption(current, true));
}

void TMainForm::UndoClicked() {
    // UndoEdit reports whether a step was applied; only then do the editors repaint.
    if (UndoEdit(common.Current())) ShowRestoredImage();
}

void TMainForm::RedoClicked() {
    if (RedoEdit(common.Current())) ShowRestoredImage();
}

// Every editor shows the image as it is now; the one where the step was made
// selects its rows again and its tab comes forward.
void TMainForm::ShowRestoredImage() {
    // A step that replaced the document (a read from the radio) may have
    // changed the model or emptied the slot: every tab and command follows.
    if (common.Current().history.AppliedDocument()) {
        RefreshAll();
        return;
    }
    // Every editor gets ShowRestored, because the call comes before the owner test. The first
    // editor that claims the place owns it; with editors 3 and 11 both claiming, tab 3 comes
    // forward. With no owner, BringForward(-1) leaves the tab as it is.
    const t_edit_place place = common.Current().history.AppliedPlace();
    int owner = -1;
    for (int i = 0; i < TAB_COUNT; ++i)
        if (TEditorPage* editor = editors[size_t(i)]; editor && editor->ShowRestored(place) && owner < 0) owner = i;
    BringForward(owner);
    RefreshShell();
}

// -1 and hidden tabs are ignored, so a step made in a hidden tab does not change the current tab.
void TMainForm::BringForward(int tabIndex) {
    if (tabIndex >= 0 && MainPageControl->IsTabShown(tabIndex)) MainPageControl->setCurrentIndex(tabIndex);
}

// Fails before start-up and for a missing or empty slot. Otherwise it switches to the slot and
// asks the editors in tab order until one claims the place. With no claim, `tabIndex` is brought
// forward instead, and false is returned.
bool TMainForm::ShowPlace(int slot, const t_edit_place& place, int tabIndex) {
    if (!startedUp || !common.Slot(slot) || common.Slot(slot)->Empty()) return false;
    if (slot != common.currentSlot) SelectSlot(slot);
    int owner = -1;
    for (int i = 0; i < TAB_COUNT && owner < 0; ++i)
        if (TEditorPage* editor = editors[size_t(i)]; editor && editor->ShowPlace(place)) owner = i;
    BringForward(owner >= 0 ? owner : tabIndex);
    return owner >= 0;
}

void TMainForm::CompareClicked() {
    if (common.Current().Empty()) return;
    // The compare form is made on first use and kept, so it remembers its state between uses. Its
    // showPlace callback jumps the main window to a difference.
    if (!compareForm) {
        compareForm = new TCompareForm(common, textSections, this);
        compareForm->showPlace = [this](int slot, const t_edit_place& place, int tab) { return ShowPlace(slot, place, tab); };
    }
    compareForm->Execute(common.currentSlot);
}

void TMainForm::PageChanged() {
    if (!startedUp) return;
    const int index = MainPageControl->currentIndex();
    TEditorPage* editor = Editor(index);
    if (!editor) return;
    // Updates are held off while the editor fills itself, so the tab redraws once.
    MainPageControl->setUpdatesEnabled(false);
    editor->ShowPage();
    MainPageControl->setUpdatesEnabled(true);
}

void TMainForm::SelectSlot(int index) {
    // Out-of-range indexes are ignored. The slot buttons are not auto-exclusive, so all their
    // checks are set here.
    if (index < 0 || index >= CCommon::kSlotCount) return;
    for (int i = 0; i < CCommon::kSlotCount; ++i) slotButtons[size_t(i)]->setChecked(i == index);
    common.currentSlot = index;
    RefreshAll();
}

// ---------------------------------------------------------------- document commands

bool TMainForm::AskDiscard(const QString& text) {
    // A beep, then a question whose default answer is No.
    ui.WarningBeep();
    return ui.AskYesNo(text.toStdString(), MsgIcon::Question);
}

bool TMainForm::AskDiscardSlot(int slot) {
    // "Unsaved code plug 2 (MD390, home.rdt)".
    const QString summary = QString::fromStdString(SlotSummary(*common.Slot(slot)));
    return AskDiscard(QStringLiteral("Unsaved code plug %1 (%2). \n\nDiscard it ? ").arg(slot + 1).arg(summary));
}

void TMainForm::ConfigureFileDialog(QFileDialog& dialog) const {
    // The start folder comes from StartFolder, given the remembered codeplug folder and the
    // program folder.
    dialog.setNameFilters(QString::fromLatin1(kFileFilter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("rdt"));
    dialog.setDirectory(StartFolder(codeplugFolder, ProgramFolder()));
}

void TMainForm::OpenCodeplug() {
    const int slot = common.currentSlot;
    // Only a modified slot asks first; No leaves the slot untouched.
    if (common.IsModified(slot) && !AskDiscard(QString::fromLatin1(kUnsavedQuestion))) return;

    QFileDialog dialog(this, QStringLiteral("Open a codeplug file"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    ConfigureFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();
    // The folder is remembered even when loading then fails.
    codeplugFolder = QFileInfo(file).absolutePath();

    if (OpenIntoSlot(slot, file, true)) {
        MainPageControl->setCurrentIndex(TAB_BASIC);
        RefreshAll();
    }
}

bool TMainForm::OpenIntoSlot(int slot, const QString& file, bool messagesWanted) {
    // With messages, LoadSaying reports failures. Without, the load is silent and any negative
    // result is a failure. Only a successful load is added to the recent files.
    if (messagesWanted ? !LoadSaying(slot, file) : common.LoadCodeplugFile(slot, ToSlotName(file), false, CtrlAltHeld()) < 0)
        return false;
    NoteRecentFile(file);
    return true;
}

bool TMainForm::LoadSaying(int slot, const QString& file) {
    const int rc = common.LoadCodeplugFile(slot, ToSlotName(file), true, CtrlAltHeld());
    // The loader is silent about a file that is not there; the user is not.
    if (rc == -2)
        ui.ShowMessage("Could not open the code plug file ..\n\n" + ToSlotName(file) + "\n\nThe file does not exist.",
                       MsgIcon::Error);
    return rc >= 0;
}

void TMainForm::ReloadCodeplug() {
    const int slot = common.currentSlot;
    const std::string name = common.Current().fileName;
    // A never-saved codeplug has no file to read again.
    if (name.empty()) return;   // never saved: there is nothing to reload
    if (common.IsModified(slot) && !AskDiscard(QString::fromLatin1(kUnsavedQuestion))) return;
    if (LoadSaying(slot, FromSlotName(name))) RefreshAll();
}

void TMainForm::SaveCodeplug() {
    const c_codeplug& current = common.Current();
    if (current.Empty()) {
        ui.ShowMessage("No codeplug to save", MsgIcon::Error);
        return;
    }
    // A codeplug never saved needs a name first, as in every desktop program.
    if (current.fileName.empty()) {
        SaveCodeplugAs();
        return;
    }
    const std::string name = current.fileName;
    // The recent files and caption change only when the save returned zero or more.
    if (common.SaveCodeplugFile(common.currentSlot, name) >= 0) {
        NoteRecentFile(FromSlotName(name));
        UpdateCaption();
    }
}

// "home" becomes "home.rdt" and "HOME.RDT" stays as it is. "home.txt" becomes "home.txt.rdt",
// because the dialog adds its default suffix only to names without one.
QString TMainForm::WithRdtExtension(const QString& name) {
    if (name.endsWith(QStringLiteral(".rdt"), Qt::CaseInsensitive)) return name;
    return name + QStringLiteral(".rdt");
}

void TMainForm::SaveCodeplugAs() {
    const int slot = common.currentSlot;
    if (common.Current().Empty()) {
        ui.ShowMessage("No codeplug to save", MsgIcon::Error);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Save the codeplug as"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    ConfigureFileDialog(dialog);
    const QString currentName = FromSlotName(common.Current().fileName);
    // When the codeplug has a file, the dialog opens on its folder with its name already filled
    // in.
    if (!currentName.isEmpty()) {
        const QFileInfo info(currentName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().first();
    codeplugFolder = QFileInfo(chosen).absolutePath();

    const QString name = WithRdtExtension(chosen);
    if (common.SaveCodeplugFile(slot, ToSlotName(name)) >= 0) {
        // The slot takes the new name only after the save succeeds, so a failed save keeps the old
        // name.
        common.Slot(slot)->fileName = ToSlotName(name);
        NoteRecentFile(name);
        RefreshShell();
    }
}

void TMainForm::NewCodeplugClicked(int model) {
    // Where the pointer is now: the chooser opens there.
    QPoint position = QCursor::pos();
    // If the pointer is on no screen, the chooser opens 20 pixels inside the window's top-left
    // corner.
    if (!QGuiApplication::screenAt(position)) position = frameGeometry().topLeft() + QPoint(20, 20);
    // NewCodeplug calls the chooser only when it needs the model. The chooser returns the chosen
    // model as an int32_t.
    const bool created = common.NewCodeplug(model, [this, position]() -> int32_t {
        return radioModelForm->Choose(position);
    });
    if (created) {
        // A new codeplug always shows the GPS tab; RefreshAll then applies the VFO rule for its
        // model.
        MainPageControl->SetTabShown(TAB_GPS, true);
        MainPageControl->setCurrentIndex(TAB_BASIC);
        RefreshAll();
    }
}

void TMainForm::CloseCodeplugClicked() {
    // CloseCodeplug may refuse, and then nothing changes. On success the settings file is written,
    // so the emptied slot is no longer remembered.
    if (!common.CloseCodeplug()) return;
    WriteSettings();
    RefreshAll();
}

TProgramRadioForm* TMainForm::ProgramRadioForm() {
    // The radio form is made on first use with the default USB backend and system clock, then
    // kept.
    if (!programRadioForm) SetProgramRadioForm(new TProgramRadioForm(common, textSections, ui, DefaultUsbBackend(), SystemClock()));
    return programRadioForm;
}

void TMainForm::SetProgramRadioForm(TProgramRadioForm* form) {
    // Any previous form is deleted first; nullptr just removes it.
    delete programRadioForm;
    programRadioForm = form;
    if (!form) return;
    // Reparented with its own window flags, so it stays a separate window that the main window
    // owns.
    form->setParent(this, form->windowFlags());
    // Queued, so the refresh runs after the radio form's handler has returned.
    connect(form, &TProgramRadioForm::SlotFilled, this, &TMainForm::SlotFilledFromRadio, Qt::QueuedConnection);
    // The stored user database; the contacts editor loads it at start-up, or
    // the first write reads it here.
    form->userDatabase = [] { return StoredUserDatabase(ProgramUserLists()); };
    form->shownUserDatabase = [] {
        CUserLists& lists = ProgramUserLists();
        // With no shown country the whole stored database is used; otherwise only that country's
        // part.
        if (lists.shownCountry.empty()) return StoredUserDatabase(lists);
        return StoredUserDatabase(lists, {lists.shownCountry});
    };
}

QString TMainForm::ProgramFolder() const { return QString::fromStdString(common.programDirectory); }

// Every model's codeplug goes to its radio; an empty slot takes one read from a radio.
bool TMainForm::RadioReachable() const { return true; }

void TMainForm::RadioButtonClicked() {
    if (!RadioReachable()) return;
    TProgramRadioForm* form = ProgramRadioForm();
    // Hand it the firmware folder, open it for the current slot, take the folder back.
    form->firmwareFolder = StartFolder(firmwareFolder, ProgramFolder());
    form->flashFolder = StartFolder(flashFolder, ProgramFolder());
    ui.SetParentWindow(form);   // its boxes must show above a window that stays on top
    form->Execute(common.currentSlot);
    // Message boxes are centred on the main window again.
    ui.SetParentWindow(this);
    firmwareFolder = form->firmwareFolder;
    flashFolder = form->flashFolder;
}

void TMainForm::SlotFilledFromRadio(int slot) {
    // A slot that is not shown needs no refresh; selecting it later runs RefreshAll.
    if (slot == common.currentSlot) RefreshAll();
}

// ---------------------------------------------------------------- preferences

void TMainForm::SetDecimalSign(char sign) {
    common.decimalSign = sign;
    UpdateCaption();
    // Every editor redraws its frequencies with the new sign.
    for (TEditorPage* editor : editors)
        if (editor) editor->DecimalSignChanged();
    UpdateSettingsMenu();
    settingsForm->ShowSettingsWindow(false);
    // Each preference change is written to the settings file at once.
    WriteSettings();
}

void TMainForm::ToggleWarningBeep() {
    ui.warningBeepOn = !ui.warningBeepOn;
    // Switching the beep on plays it once, 440 Hz for 100 ms, as a sample.
    if (ui.warningBeepOn) ui.Beep(440, 100);
    UpdateSettingsMenu();
    settingsForm->ShowSettingsWindow(false);
    WriteSettings();
}

// Runs after the settings window changes a preference: caption, menu checks and editors follow,
// then the file is written.
void TMainForm::SettingsChanged() {
    UpdateCaption();
    UpdateSettingsMenu();
    for (TEditorPage* editor : editors)
        if (editor) editor->DecimalSignChanged();
    WriteSettings();
}

void TMainForm::ShowSettingsMenu(const QPoint& globalPos) { settingsMenu->popup(globalPos); }

// The menu's checks follow the preferences, however they were changed.
void TMainForm::UpdateSettingsMenu() {
    fullStopAction->setChecked(common.decimalSign == '.');
    // Any sign other than '.' counts as a comma here.
    commaAction->setChecked(common.decimalSign != '.');
    warningBeepAction->setChecked(ui.warningBeepOn);
}

// The preferences and slots as they are now, in settings-file form.
void TMainForm::StoreStateIn(t_app_settings& s) const {
    s.style = ThemeManager::ActiveThemeName();
    s.selected = common.currentSlot;
    // Empty slots store an empty name.
    for (int i = 0; i < 4; ++i) s.files[size_t(i)] = FromSlotName(common.Slot(i)->fileName);
    s.codeplugPath = codeplugFolder;
    StoreListUrls(s);
    s.firmwarePath = firmwareFolder;
    s.flashPath = flashFolder;
    s.csvPath = QString::fromStdString(common.csvFolder);
    s.listPath = QString::fromStdString(common.listFolder);
    s.decimalSign = common.decimalSign;
    s.warningBeep = ui.warningBeepOn;
    s.recentFiles = recentFiles.Files();
}

void TMainForm::ReadSettings() {
    t_app_settings defaults;
    // The current state becomes the defaults, so any key missing from the file keeps its present
    // value.
    const QRect frame = frameGeometry();
    defaults.top = frame.top();
    defaults.left = frame.left();
    defaults.width = width();
    defaults.height = height();
    StoreStateIn(defaults);

    const t_app_settings s = ReadSettingsFile(settingsPath, defaults);
    // The window comes back exactly where it was, frame included; a file
    // without the saved geometry gives its size and frame position. A size
    // from the file never exceeds the desktop, so every edge of the window
    // stays reachable; the minimum size still applies.
    if (s.geometry.isEmpty() || !restoreGeometry(s.geometry)) {
        QSize size(s.width, s.height);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableVirtualGeometry().size());
        resize(size);
        move(s.left, s.top);
        KeepWidgetOnScreen(this);
    }
    recentFiles.Set(s.recentFiles);
    startPage->SetRecentFiles(recentFiles.Files());
    // The remembered slot and file names are only noted here; StartUp loads the files and selects
    // the slot.
    common.currentSlot = s.selected;
    for (int i = 0; i < 4; ++i) common.Slot(i)->fileName = ToSlotName(s.files[size_t(i)]);
    codeplugFolder = s.codeplugPath;
    firmwareFolder = s.firmwarePath;
    flashFolder = s.flashPath;
    common.csvFolder = s.csvPath.toStdString();
    common.listFolder = s.listPath.toStdString();
    common.decimalSign = s.decimalSign;
    ui.warningBeepOn = s.warningBeep;
    ApplyListUrls(s);
    // A theme is applied only when it differs from the active one.
    if (s.style != ThemeManager::ActiveThemeName()) ThemeManager::ApplyTheme(s.style);
    UpdateSettingsMenu();
}

void TMainForm::WriteSettings() {
    t_app_settings s;
    // A maximized or full-screen window stores its normal geometry, so the next start restores the
    // unmaximized size and position.
    const QRect frame = isMaximized() || isFullScreen() ? normalGeometry() : frameGeometry();
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    s.top = frame.top();
    s.left = frame.left();
    s.width = size.width();
    s.height = size.height();
    s.geometry = saveGeometry();
    StoreStateIn(s);
    s.tab = MainPageControl->currentIndex();
    // Before StartUp there is no contacts editor, and no country is written.
    if (TEditorPage* contacts = editors[TAB_CONTACTS]) {
        // Until the contacts editor keeps a filter, the remembered one is kept.
        s.country = contacts->CountryFilter();
        if (!s.country) s.country = rememberedCountry;
    }
    WriteSettingsFile(settingsPath, s);   // failures are not reported
}

// ---------------------------------------------------------------- window events

void TMainForm::closeEvent(QCloseEvent* event) {
    // Written first, so the settings are saved even when the close is then refused.
    WriteSettings();
    // A radio transfer in progress blocks the close, with a 800 Hz, 500 ms beep and a message.
    if (radioTransferInProgress && radioTransferInProgress()) {
        ui.Beep(800, 500);
        ui.ShowMessage("Currently busy reading/writing with the radio. ", MsgIcon::Information);
        event->ignore();
        return;
    }
    // Each modified slot is asked about in turn; the first No cancels the close.
    for (int i = 0; i < CCommon::kSlotCount; ++i) {
        if (!common.IsModified(i)) continue;
        if (!AskDiscardSlot(i)) {
            event->ignore();
            return;
        }
    }
    // The settings window is hidden so that it does not stay open after the main window closes.
    settingsForm->hide();
    event->accept();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    // Plain Esc closes the window unless the focused widget keeps it. Esc with a modifier goes to
    // the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!FocusWidgetKeepsEscape(QApplication::focusWidget())) close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Deferred so the check runs after the move completes; a hidden window is left alone.
    if (isVisible()) QTimer::singleShot(0, this, [this] { KeepWidgetOnScreen(this); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A double-click on the tool bar opens the settings window, and returning true consumes the
    // event.
    if (watched == toolBar && event->type() == QEvent::MouseButtonDblClick) {
        settingsForm->ShowSettingsWindow(true);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
