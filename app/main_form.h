#pragma once
#include <array>
#include <functional>
#include <optional>
#include <QMainWindow>
#include <QSize>
#include "codeplug/text/all_text_sections.h"
#include "editor_factory.h"
#include "recent_files.h"

struct t_app_settings;
struct t_edit_place;

class CCommon;
class QAction;
class QActionGroup;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TEditorPage;
class TCompareForm;
class TConversionReportForm;
class TConvertModelForm;
class TGuiUserInterface;
class TMainPageControl;
class TMainStatusBar;
class TProgramRadioForm;
class TRadioModelForm;
class TSettingsForm;
class TStartPage;

// The application window: the document commands on the current slot, the
// four slot buttons, one editor per tab, and the program's settings.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath: the settings file to read and write (DefaultSettingsPath()
    // for the program; tests give their own).
    TMainForm(CCommon& common, TGuiUserInterface& ui, const QString& settingsPath, QWidget* parent = nullptr);
    // The size of a first start, before the settings file remembers one.
    static constexpr QSize kDefaultSize{1180, 720};
    // The size of a first start: at least kDefaultSize and wide enough for
    // every tab of the bar, within the desktop's work area.
    QSize DefaultSize() const;
    ~TMainForm() override;

    void UpdateCaption();
    void RefreshAll();
    void SelectSlot(int index);
    void OpenCodeplug();
    void ReloadCodeplug();
    void SaveCodeplug();
    void SaveCodeplugAs();
    void NewCodeplugClicked(int model);
    void CloseCodeplugClicked();
    // Takes back the current slot's last change, or does it again; every
    // editor then shows the restored image.
    void UndoClicked();
    void RedoClicked();
    // The Undo and Redo buttons follow the current slot's history.
    void UpdateUndoButtons();
    // Opens or closes the programming window for the current slot.
    void RadioButtonClicked();
    // Opens the comparison of the current slot with another slot or its file.
    void CompareClicked();
    // Converts the codeplug of `slot` to the model the user picks, into a free
    // slot or one the user lets go, and shows what did not carry over.
    void ConvertClicked(int slot);
    // Selects `slot` and brings forward the editor that owns `place`, with
    // its rows selected; when no editor owns it (a settings block), the tab
    // `tabIndex` comes forward. False when no editor owned the place.
    bool ShowPlace(int slot, const t_edit_place& place, int tabIndex = -1);

    // Opens the files into the free slots, in order; the slot of the first one
    // opened becomes current.
    void OpenFilesIntoFreeSlots(const QStringList& files);
    // Opens a recent file into the current slot; a file that is gone is
    // refused with a message and nothing changes.
    void OpenRecentFile(const QString& file);
    const QStringList& RecentFiles() const { return recentFiles.Files(); }
    TStartPage* StartPage() const { return startPage; }

    void ReadSettings();
    void StoreStateIn(t_app_settings& s) const;
    void WriteSettings();

    // The answer to the settings window's change notice.
    void SettingsChanged();
    // A radio read filled a slot: the editors must not show the replaced image.
    void SlotFilledFromRadio(int slot);

    // Asked before the window closes; true while a radio transfer runs.
    std::function<bool()> radioTransferInProgress;

    bool StartedUp() const { return startedUp; }
    TEditorPage* Editor(int tabIndex) const;
    TSettingsForm* SettingsForm() const { return settingsForm; }
    TRadioModelForm* RadioModelForm() const { return radioModelForm; }
    // The comparison window; null until Compare was first clicked.
    TCompareForm* CompareForm() const { return compareForm; }
    // The report of the last conversion to another model; null before the first.
    TConversionReportForm* ConversionReportForm() const { return conversionReportForm; }
    // The programming window, created on first use; tests may install their own.
    TProgramRadioForm* ProgramRadioForm();
    void SetProgramRadioForm(TProgramRadioForm* form);
    const QString& SettingsPath() const { return settingsPath; }
    const QString& CodeplugFolder() const { return codeplugFolder; }
    const QString& FirmwareFolder() const { return firmwareFolder; }
    void SetFirmwareFolder(const QString& folder) { firmwareFolder = folder; }
    const QString& FlashFolder() const { return flashFolder; }

    // The name rule of Save As: ".rdt" is appended unless the name ends in it
    // (in any case).
    static QString WithRdtExtension(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartUp();
    void CreateToolBar();
    void CreateSettingsMenu();
    void CreateTabs();
    void CreateShortcuts();
    void PageChanged();
    bool AskDiscard(const QString& text);
    // Asks before a slot's unsaved changes go, naming the slot and its file.
    bool AskDiscardSlot(int slot);
    bool RadioReachable() const;
    void SetDecimalSign(char sign);
    void ToggleWarningBeep();
    void ShowSettingsMenu(const QPoint& globalPos);
    // The menu of a slot button (a right click on it).
    void ShowSlotMenu(int slot, const QPoint& globalPos);
    void UpdateSettingsMenu();
    void ConfigureFileDialog(class QFileDialog& dialog) const;
    // The folder of the program itself (where the file dialogs may start).
    QString ProgramFolder() const;
    void ShowRestoredImage();
    // Brings an editor's tab forward after it took a place.
    void BringForward(int tabIndex);
    void RefreshShell();
    // Loads a file into a slot; the file joins the recent files. False on failure.
    bool OpenIntoSlot(int slot, const QString& file, bool messagesWanted);
    // Loads a file into a slot with every failure told, a missing file too.
    bool LoadSaying(int slot, const QString& file);
    void NoteRecentFile(const QString& file);
    // The tabs and, in their place while the slot is empty, the start page.
    QWidget* CreateClientArea();

    CCommon& common;
    // The codeplug as text: what Compare and the check before Write Codeplug walk.
    const TextSectionList textSections = AllTextSections();
    TGuiUserInterface& ui;
    QString settingsPath;
    QString applicationTitle;
    QString codeplugFolder;
    QString firmwareFolder;
    QString flashFolder;
    std::optional<QString> rememberedCountry;
    bool startedUp = false;

    QToolBar* toolBar = nullptr;
    QToolButton* NewToolButton = nullptr;
    QToolButton* OpenToolButton = nullptr;
    QToolButton* ReloadToolButton = nullptr;
    QToolButton* SaveToolButton = nullptr;
    QToolButton* SaveAsToolButton = nullptr;
    QToolButton* CloseToolButton = nullptr;
    QToolButton* UndoToolButton = nullptr;
    QToolButton* RedoToolButton = nullptr;
    std::array<QToolButton*, 4> slotButtons{};
    QToolButton* CompareToolButton = nullptr;
    QToolButton* RadioToolButton = nullptr;
    QToolButton* SettingsToolButton = nullptr;
    QToolButton* ExitToolButton = nullptr;
    QMenu* newMenu = nullptr;
    QAction* convertAction = nullptr;
    QMenu* slotMenu = nullptr;
    QMenu* settingsMenu = nullptr;
    QAction* fullStopAction = nullptr;
    QAction* commaAction = nullptr;
    QAction* warningBeepAction = nullptr;
    TMainPageControl* MainPageControl = nullptr;
    TMainStatusBar* statusBarWidget = nullptr;
    std::array<QWidget*, TAB_COUNT> tabSheets{};
    std::array<TEditorPage*, TAB_COUNT> editors{};
    TRadioModelForm* radioModelForm = nullptr;
    TProgramRadioForm* programRadioForm = nullptr;
    TSettingsForm* settingsForm = nullptr;
    TCompareForm* compareForm = nullptr;
    TConvertModelForm* convertModelForm = nullptr;
    TConversionReportForm* conversionReportForm = nullptr;
    TStartPage* startPage = nullptr;
    QMenu* recentMenu = nullptr;
    CRecentFiles recentFiles;
};
