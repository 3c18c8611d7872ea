#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <QDialog>
#include <QString>
#include "codeplug/text/text_sections.h"
#include "radio/radio_link.h"
#include "radio/ui/event_loop_clock.h"
#include "radio/user_database_image.h"

class CCommon;
class CUserInterface;
class QComboBox;
class QFileDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TReadWriteThread;

// The "Program Radio" window: lists the radios attached in DFU mode, runs the
// radio jobs on the chosen one for one codeplug slot, and shows their log and
// progress. Every job and every device scan runs on the window's thread; the
// ticker only asks for a scan about twice a second.
class TProgramRadioForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kDatabaseWebsite = "https://radioid.net/database/search";
    // Logged once per showing when no radio is found.
    static constexpr const char* kNoRadioHint[] = {
        "No radio found in programming (DFU) mode. ",
        "To put an MD-380/390 into programming mode: switch it off, hold PTT and the button above it ",
        "while switching it on, then plug in the USB cable. ",
        "Without root, the udev rule of the README (radio/60-quillmere-dfu.rules in /etc/udev/rules.d) ",
        "is needed to open the radio. ",
    };

    // sections: what the check before Write Codeplug walks; backend: the USB
    // devices (libusb for the program); clock: the source of time of every
    // wait (real time for the program).
    TProgramRadioForm(CCommon& common, TextSectionList sections, CUserInterface& ui, CUsbBackend& backend,
                      CClock& clock = SystemClock(), QWidget* parent = nullptr);
    ~TProgramRadioForm() override;

    // Opens the window modally for a slot and returns when it is closed;
    // nothing happens for an index outside the slots.
    void Execute(int slotIndex);
    // What Execute does before showing the window; false for a bad index.
    bool PrepareFor(int slotIndex);
    // True while a radio is open or a job (with its pause after a reboot) runs.
    bool IsBusy() const;
    int SlotIndex() const { return slotIndex; }

    // Folders of the firmware files and of the flash read-outs, kept by the
    // main window between showings.
    QString firmwareFolder;
    QString flashFolder;
    // The DMR user database to write into the radio; empty when there is none.
    std::function<UserDatabaseSource()> userDatabase;
    // Only the countries the database view's filter shows ("Write only the
    // countries shown" in the button's menu); the menu item is off without it.
    std::function<UserDatabaseSource()> shownUserDatabase;

    // The periodic work of the ticker: rebuild the device list.
    void ScanDevices();
    void RefreshButtons();
    CRadioLink& Link() { return link; }
    TReadWriteThread* Ticker() const { return ticker; }

signals:
    // A codeplug read from the radio was installed in this slot.
    void SlotFilled(int slot);

public:
    // Esc and Close end here: refused while busy.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateControls();
    // The label names the slot and the file it holds (" .. empty " without one).
    void ShowSlotName();
    bool SlotHasCodeplug() const;
    void AppendLog(const std::string& line);
    void ShowProgress(int value);
    void ShowWaiting(double elapsed, double timeout);
    void KeepPainting();
    // The device entry the box shows, or -1.
    int SelectedDevice() const;
    void SyncSelection();
    bool CanClose();
    // Runs one radio job with every other job, scan and close held off.
    void RunJob(const std::function<void()>& job);

    void DeviceChosen(int entry);
    void QueryClicked();
    void RebootClicked();
    void ReadCodeplugClicked();
    void WriteCodeplugClicked();
    void ReadFlashChipClicked();
    void EraseUserDatabaseClicked();
    void WriteUserDatabaseClicked();
    void WriteFirmwareClicked();
    std::string ChooseFlashFile();

    CCommon& common;
    const TextSectionList sections;
    CUserInterface& ui;
    CEventLoopClock clock;
    CRadioLink link;
    int slotIndex = -1;
    bool closing = false;
    bool jobRunning = false;
    int progressBeforeWait = -1;   // the bar's value while it shows a wait for a busy radio
    bool noRadioHintGiven = false;
    TReadWriteThread* ticker = nullptr;

    QLabel* CodeplugLabel = nullptr;
    QLabel* deviceLabel = nullptr;   // the caption of the radio chooser
    QComboBox* USBDeviceComboBox = nullptr;
    QPushButton* QueryUSBDeviceButton = nullptr;
    QPushButton* RebootButton = nullptr;
    QPushButton* CloseBitBtn = nullptr;
    QPushButton* ReadFirmwareBitBtn = nullptr;
    QPushButton* ReadCodeplugRadioBitBtn = nullptr;
    QPushButton* SaveFlashChipBitBtn = nullptr;
    QPushButton* EraseUserDatabaseBitBtn = nullptr;
    QPushButton* WriteFirmwareBitBtn = nullptr;
    QPushButton* WriteCodeplugRadioBitBtn = nullptr;
    QPushButton* WriteFlashChipBitBtn = nullptr;
    QPushButton* WriteDatabaseRadioBitBtn = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* ClearButton = nullptr;
    QPlainTextEdit* logView = nullptr;   // what the jobs log
    QMenu* databaseMenu = nullptr;   // the pop-up menu of Write User Database
    QFileDialog* flashSaveDialog = nullptr;      // where Read Flash Chip saves the chip
    QFileDialog* firmwareOpenDialog = nullptr;   // the firmware Write Firmware sends
};
