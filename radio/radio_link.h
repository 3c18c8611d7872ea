#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "radio/clock.h"
#include "radio/critical_section.h"
#include "radio/high_resolution_tick.h"
#include "radio/st_dfu.h"
#include "radio/usb_backend.h"

// What a radio job reports to whoever runs it (the programming window or the
// command line). Every member may be empty.
struct RadioLinkHooks {
    std::function<void(const std::string&)> log;   // one log line
    std::function<void(int)> progress;             // new bar position, 0 .. 200
    std::function<void()> refreshButtons;
    std::function<void()> processEvents;           // keep the window painting during long loops
    // A wait for a busy radio is still going on after `elapsed` of `timeout`
    // seconds (at least every kWaitNoticeInterval); elapsed < 0 when such a
    // wait has ended.
    std::function<void(double elapsed, double timeout)> waiting;
};

// Facts about the radio that is open, reset by every QueryDevice.
struct RadioLinkState {
    std::string selected_device_path;
    uint32_t block_size = 0;
    std::array<uint8_t, 9> dfu_descriptor{};
    uint32_t dfu_interface_number = 0;
    uint32_t alternate_count = 0;
    std::array<uint8_t, 18> device_descriptor{};
    bool read_protected = false;
    std::array<std::string, 7> descriptor_strings;   // string indexes 1 .. 7
    int64_t spi_flash_size = 0;
    std::string spi_flash_name;
    std::vector<uint8_t> transfer_buffer;            // exactly block_size bytes while open
    // The radio's answer to the identification query of the handshake, up to
    // its first zero byte ("MD-UV390", "2017", "MD390" ...); empty until asked.
    std::string model_string;
    // Why a job refused to go on, when the radio was fine but the job was not
    // for it (a codeplug of another model); empty otherwise.
    std::string refusal;
};

// The model number of a radio that answered the identification query with this
// string: one of the 832 KiB models, or MODEL_NONE for the MD-380/390 family
// (whose codeplugs are read as an MD-390's) and anything unknown.
int32_t RadioModelOfString(const std::string& modelString);
// "MD-UV390", or for the other radios the name the string stands for.
std::string RadioModelName(const std::string& modelString);

// The radio link of the programming window without the window: the DFU engine,
// the device list, the link state, the window lock, the timers, and every link
// operation the jobs use. All calls come from one thread.
class CRadioLink {
public:
    static constexpr int kProgressMax = 200;
    static constexpr double kTransferTimeout = 500.0;
    static constexpr double kSelectTimeout = 100.0;
    static constexpr double kProbeTimeout = 1.0;
    static constexpr double kRebootPause = 5.0;
    // A wait longer than this tells the user, again and again, that it goes on.
    static constexpr double kWaitNoticeInterval = 5.0;

    CRadioLink(CUsbBackend& backend, CClock& clock = SystemClock());
    ~CRadioLink();

    RadioLinkHooks hooks;
    RadioLinkState state;
    std::vector<t_usb_device> deviceList;
    int selectedIndex = -1;   // entry of deviceList chosen by the user

    CUsbBackend& Backend() { return backend_; }
    CClock& Clock() { return clock_; }
    TSTDFU& Engine() { return engine_; }
    CCriticalSection& WindowLock() { return windowLock_; }
    CHighResolutionTick& RebootTimer() { return rebootTimer_; }

    // Device list.
    void ScanDevices();
    // The periodic scan: rebuilds the list only when the window lock is free and
    // no radio is open; false when skipped.
    bool ScanIfIdle();
    // Chooses the entry with this path (or the first when path is empty); false when none.
    bool SelectDevice(const std::string& path = {});

    // Log and progress bar.
    void Log(const std::string& line);
    void SetProgress(int value);
    void SetProgressFraction(int64_t position, int64_t total);
    int Progress() const { return progress_; }
    void RefreshButtons();
    void ProcessEvents();
    // Waits until the reboot timer shows rebootPause seconds, keeping the window alive.
    void WaitForRebootPause();
    // The window gives a rebooted radio 5 s before the user may go on; the
    // command line returns at once and waits for a radio when it needs one.
    double rebootPause = kRebootPause;

    // True from a job's start to the end of its pause after the reboot: the
    // window refuses jobs, scans and closing meanwhile.
    bool JobActive() const { return jobActive_; }
    void SetJobActive(bool active) { jobActive_ = active; }

    // Link operations.
    bool IsBusy() const { return engine_.IsOpen(); }
    bool CloseLink(bool takeLock);
    bool WaitUntilIdle(double seconds, bool requestMustSucceed = false);
    // The 832 KiB radios' jobs wait the way those radios need and no more: GETSTATUS
    // until an idle state, without CLRSTATUS in between, so that a block read costs
    // UPLOAD + GETSTATUS and a block write DNLOAD + GETSTATUS until idle.
    bool leanWaits = false;
    bool DownloadAndWait(const uint8_t* data, uint16_t length, uint16_t block);
    bool UploadAndWait(uint8_t* buffer, uint16_t length, uint16_t block);
    bool ReadStringAndWait(uint8_t index, std::string& text, size_t bufferSize);
    bool SelectAndWait(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate);
    bool SendCommand(uint8_t command, uint8_t argument);
    bool SetAddressPointer(uint32_t address);
    bool EraseBlock(uint32_t address);
    bool QueryDevice();
    bool IsNormalUserMode() const;
    // True while the radio of the job is on the bus (a fresh look at the bus,
    // the device list is left alone). A radio that was unplugged or switched
    // off mid-job is gone.
    bool RadioPresent();
    // The reboot line's end when the radio had gone, and the line a job that
    // failed for that reason adds after its error text.
    static constexpr const char* kRebootRadioGone = " not done: the radio is gone ";
    static constexpr const char* kJobRadioGone =
        "The radio was disconnected during the job (unplugged or switched off).";
    void RebootAfterOperation();
    bool RebootDevice();
    // The programming handshake: 0x91 0x01 then the five 0xA2 queries. Log texts
    // of each failing step are given by the caller (empty: step not tested).
    struct HandshakeTexts {
        std::string enterProgramming;
        std::array<std::string, 5> query;    // the 0xA2 command itself
        std::array<std::string, 5> upload;   // its reply
    };
    bool Handshake(const HandshakeTexts& texts);
    // Selects the radio memory, enters programming mode and asks the radio its
    // model (state.model_string), which it logs. Programming mode lasts until
    // the radio is rebooted.
    bool IdentifyRadio();

    // SPI flash.
    void IdentifySpiFlash();
    bool EraseSpiSector(uint32_t address);
    bool EraseSpiSectors(uint32_t start, int64_t length);
    bool ReadSpiBlock(uint32_t address, uint8_t* buffer, uint16_t length);
    bool ReadSpiFlash(uint32_t start, int64_t length, uint8_t* destination);
    bool WriteSpiSector(uint32_t address, uint32_t length, const uint8_t* data);
    bool WriteSpiImage(uint32_t address, int64_t length, const uint8_t* data);

    // Protocol parts of the jobs.
    // The read takes as much as the radio that answered the handshake holds:
    // 0x40000 bytes, or the 851,968 bytes of an 832 KiB radio (which need a
    // destination that large). bytesRead (when given) gets which.
    bool TransferReadCodeplug(uint8_t* destination, int64_t destinationSize, int64_t* bytesRead = nullptr);
    // slotModel: the model the image was made for; an 832 KiB image goes only
    // into a radio that reports that model (any 832 KiB radio when 0), a 256 KiB
    // image only into an MD-380/390. A refusal comes before anything is erased.
    // goAhead (when given) is asked once the radio is known to take the image,
    // before anything is erased; false leaves the radio as it was.
    bool TransferWriteCodeplug(const uint8_t* image, int64_t imageSize, int32_t slotModel = 0,
                               const std::function<bool()>& goAhead = {});
    // The contact database of the 832 KiB radios' own firmware, from chip address
    // 0x200000 (the image of BuildContactDatabaseImage).
    bool WriteContactDatabase(const std::vector<uint8_t>& image);
    // Erases the sectors the contact database on the radio occupies.
    bool EraseContactDatabase();
    bool TransferWriteFirmware(const uint8_t* data, int64_t size);

private:
    bool Failed(const std::string& line) { Log(line); return false; }
    bool Refuse(const std::string& text) {
        state.refusal = text;
        return Failed(" error: " + text);
    }
    bool ReadCodeplug832(uint8_t* destination);
    bool WriteCodeplug832(const uint8_t* data);
    bool EraseSectors832(uint32_t start, uint32_t end);

    CUsbBackend& backend_;
    CClock& clock_;
    TSTDFU engine_;
    std::recursive_mutex windowSection_;
    CCriticalSection windowLock_{&windowSection_};
    CHighResolutionTick waitTimer_;
    CHighResolutionTick rebootTimer_;
    int progress_ = 0;
    bool jobActive_ = false;
};

// printf-style formatting for log lines.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The devices a scan finds now.
void ScanUsbDevices(CUsbBackend& backend, std::vector<t_usb_device>& list);
