/*
 * Drives one USB radio through a DFU engine: scanning and picking devices, opening and querying
 * them, polled waits after requests, and reboots. QueryDevice starts every session. It opens the
 * selected path, resets state, reads the DFU and device descriptors, probes read protection, reads
 * the descriptor strings and, in normal user mode, identifies the SPI flash chip. It refuses while
 * the engine is open, so callers close the link first. Most requests go through DownloadAndWait,
 * UploadAndWait, ReadStringAndWait or SelectAndWait, which poll the radio's state in
 * WaitUntilIdle. The log, progress, waiting, button and event hooks are optional and skipped when
 * unset.
 */
#include "radio/radio_link.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "codeplug/radio_model.h"
#include "radio/radio_bytes.h"
#include "radio/radio_memory_layout.h"

// Output longer than 1023 characters is cut by vsnprintf, which still ends the buffer with a
// terminator.
std::string Format(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

void ScanUsbDevices(CUsbBackend& backend, std::vector<t_usb_device>& list) {
    list.clear();
    uint32_t index = 0;
    for (t_usb_device& device : backend.Scan()) {
        int vid = -1, pid = -1;
        // Vendor and product ids start at -1, so a path that yields no ids never matches the radio
        // ids and is dropped. member_index numbers the kept devices from 0 in scan order.
        ParseVidPid(device.device_path, vid, pid);
        if (vid != kRadioVendorId || pid != kRadioProductId) continue;
        device.member_index = index++;
        list.push_back(std::move(device));
    }
}

CRadioLink::CRadioLink(CUsbBackend& backend, CClock& clock)
    : backend_(backend), clock_(clock), engine_(backend), waitTimer_(clock), rebootTimer_(clock) {}

CRadioLink::~CRadioLink() { CloseLink(true); }

void CRadioLink::ScanDevices() { ScanUsbDevices(backend_, deviceList); }

bool CRadioLink::ScanIfIdle() {
    // TryLock keeps a periodic scan from waiting on a job that holds the window lock. The result
    // is false when the lock is taken, the engine is busy or a job is active.
    if (!windowLock_.TryLock()) return false;
    const bool idle = !IsBusy() && !jobActive_;
    if (idle) ScanDevices();
    windowLock_.Unlock();
    return idle;
}

bool CRadioLink::SelectDevice(const std::string& path) {
    // An empty path selects the first listed device. When nothing matches, selectedIndex stays -1
    // and the stored path is left as it was.
    selectedIndex = -1;
    for (size_t i = 0; i < deviceList.size(); ++i) {
        if (path.empty() || deviceList[i].device_path == path) {
            selectedIndex = int(i);
            state.selected_device_path = deviceList[i].device_path;
            return true;
        }
    }
    return false;
}

void CRadioLink::Log(const std::string& line) {
    if (hooks.log) hooks.log(line);
}

void CRadioLink::SetProgress(int value) {
    // The value is clamped to 0..kProgressMax, and only a change is passed to the hook.
    value = std::clamp(value, 0, kProgressMax);
    if (value == progress_) return;
    progress_ = value;
    if (hooks.progress) hooks.progress(value);
}

void CRadioLink::SetProgressFraction(int64_t position, int64_t total) {
    // A total below 1 is ignored, which avoids a division by zero. The position is clamped to
    // 0..total and multiplied before dividing, so 1500 of 1000 gives kProgressMax.
    if (total < 1) return;
    position = std::clamp<int64_t>(position, 0, total);
    SetProgress(int(kProgressMax * position / total));
}

void CRadioLink::RefreshButtons() {
    if (hooks.refreshButtons) hooks.refreshButtons();
}

void CRadioLink::ProcessEvents() {
    if (hooks.processEvents) hooks.processEvents();
}

void CRadioLink::WaitForRebootPause() {
    for (;;) {
        const double elapsed = rebootTimer_.ElapsedSeconds();
        // A negative elapsed time (a clock that cannot be read) ends the wait at once instead of
        // looping.
        if (elapsed < 0 || elapsed >= rebootPause) return;
        ProcessEvents();
        clock_.Sleep(10);
    }
}

bool CRadioLink::CloseLink(bool takeLock) {
    // takeLock false is for callers that already hold the window lock. An open engine is aborted
    // before it is closed.
    if (takeLock) windowLock_.Lock();
    if (engine_.IsOpen()) engine_.Abort();
    engine_.Close();
    state.transfer_buffer.clear();
    if (takeLock) windowLock_.Unlock();
    return true;
}

bool CRadioLink::WaitUntilIdle(double seconds, bool requestMustSucceed) {
    waitTimer_.Restart();
    uint8_t status[6];
    if (engine_.GetStatus(status) != USBDEV_OK) return false;
    // A refused write or read must not be cleared away and counted as done,
    // whichever poll reports it: the first one, or one after dfuDNBUSY. The
    // error is cleared so the radio is ready for what the caller does next.
    const auto refused = [&] {
        // status[4] is the DFU state byte. An error counts as a refusal only when
        // requestMustSucceed is set.
        if (!requestMustSucceed || status[4] != TSTDFU::dfuERROR) return false;
        engine_.ClearStatus();
        return true;
    };
    const auto idle = [&] {
        const uint8_t s = status[4];
        return s == TSTDFU::dfuIDLE || s == TSTDFU::dfuDNLOAD_IDLE || s == TSTDFU::dfuUPLOAD_IDLE;
    };
    if (refused()) return false;
    // In lean mode the first status can already end the wait. Otherwise each poll clears the
    // status and reads it again.
    if (leanWaits && idle()) return true;
    // A radio that stays busy is waited for visibly: a log line (and the
    // window's bar) every few seconds, so the program is not taken for hung.
    double nextNotice = kWaitNoticeInterval;
    const auto finish = [&](bool result) {
        // waiting(-1, seconds) tells the window the wait is over. It is sent only if at least one
        // notice was given.
        if (nextNotice > kWaitNoticeInterval && hooks.waiting) hooks.waiting(-1, seconds);
        return result;
    };
    while (engine_.IsOpen()) {
        if (leanWaits) {
            if (engine_.GetStatus(status) != USBDEV_OK) return finish(false);
        } else {
            if (engine_.ClearStatus() != USBDEV_OK) return finish(false);
            status[4] = 0;
            engine_.GetStatus(status);   // a failed reply leaves state 0
        }
        if (refused()) return finish(false);
        if (idle()) return finish(true);
        const double elapsed = waitTimer_.ElapsedSeconds();
        // A clock that cannot be read ends the wait rather than polling for ever.
        if (elapsed < 0 || elapsed >= seconds) return finish(false);
        if (elapsed >= nextNotice) {
            Log(Format(" the radio is busy: still waiting for it (%d of %d s) ", int(elapsed), int(seconds)));
            if (hooks.waiting) hooks.waiting(elapsed, seconds);
            // With an interval of 5 and an elapsed time of 7.3, the next notice falls at 10, so
            // late polls do not repeat notices.
            nextNotice = (std::floor(elapsed / kWaitNoticeInterval) + 1) * kWaitNoticeInterval;
        }
        ProcessEvents();   // a radio that stays busy must not freeze the window
    }
    return finish(false);
}

bool CRadioLink::DownloadAndWait(const uint8_t* data, uint16_t length, uint16_t block) {
    if (!engine_.IsOpen() || engine_.Download(data, length, block) != USBDEV_OK) return false;
    // A dfuERROR after the download counts as failure, not as idle.
    return WaitUntilIdle(kTransferTimeout, true);
}

bool CRadioLink::UploadAndWait(uint8_t* buffer, uint16_t length, uint16_t block) {
    if (!engine_.IsOpen() || engine_.Upload(buffer, length, block) != USBDEV_OK) return false;
    return WaitUntilIdle(kTransferTimeout, true);
}

bool CRadioLink::ReadStringAndWait(uint8_t index, std::string& text, size_t bufferSize) {
    if (!engine_.IsOpen() || bufferSize == 0) return false;
    // One byte of bufferSize is held back, so a bufferSize of 256 allows at most 255 characters.
    if (engine_.ReadString(index, text, bufferSize - 1) != USBDEV_OK) return false;
    return WaitUntilIdle(kSelectTimeout);
}

bool CRadioLink::SelectAndWait(uint32_t configuration, uint32_t interfaceIndex, uint32_t alternate) {
    if (!engine_.IsOpen()) return false;
    engine_.SelectAlternate(configuration, interfaceIndex, alternate);
    return WaitUntilIdle(kSelectTimeout);
}

bool CRadioLink::SendCommand(uint8_t command, uint8_t argument) {
    const uint8_t bytes[2] = {command, argument};
    return DownloadAndWait(bytes, sizeof bytes, 0);
}

bool CRadioLink::SetAddressPointer(uint32_t address) {
    // The command byte is followed by the address little-endian in bytes 1 to 4. For example,
    // 0x00100000 gives 00 00 10 00.
    uint8_t bytes[5] = {0x21};
    PutLe32(bytes + 1, address);
    return DownloadAndWait(bytes, sizeof bytes, 0);
}

bool CRadioLink::EraseBlock(uint32_t address) {
    uint8_t bytes[5] = {0x41};
    PutLe32(bytes + 1, address);
    return DownloadAndWait(bytes, sizeof bytes, 0);
}

bool CRadioLink::QueryDevice() {
    // Refuses while the engine is open, or when selectedIndex is outside the device list.
    if (engine_.IsOpen() || selectedIndex < 0 || selectedIndex >= int(deviceList.size())) return false;
    state.selected_device_path = deviceList[selectedIndex].device_path;

    Log("");
    Log("Opening " + state.selected_device_path + " ");
    if (engine_.Open(state.selected_device_path) != USBDEV_OK) {
        Log(" open failed ");
        if (engine_.LastOpenError() == UsbOpenError::AccessDenied)
            Log(" permission denied: this user may not use the radio's USB device. Install the udev rule "
                "60-quillmere-dfu.rules into /etc/udev/rules.d (cmake --install does so), run "
                "'sudo udevadm control --reload-rules', then unplug the radio and plug it in again ");
        else if (engine_.LastOpenError() == UsbOpenError::Busy)
            Log(" the radio is in use by another program ");
        return false;
    }

    // Every field is reset before any reply is read, so nothing from a previous radio survives a
    // query that fails part-way.
    state.spi_flash_size = 0;
    state.spi_flash_name.clear();
    state.block_size = 0;
    state.transfer_buffer.clear();
    state.dfu_descriptor.fill(0);
    state.dfu_interface_number = 0;
    state.alternate_count = 0;
    state.read_protected = false;
    state.device_descriptor.fill(0);
    for (auto& text : state.descriptor_strings) text.clear();
    state.model_string.clear();
    state.refusal.clear();
    leanWaits = false;

    if (engine_.ReadDfuDescriptor(state.dfu_interface_number, state.alternate_count, state.dfu_descriptor.data()) !=
        USBDEV_OK)
        return Failed(" get dfu descriptor failed ");

    // Bytes 5 and 6 of the DFU descriptor, little-endian: 00 04 gives 1024. Zero falls back to
    // 1024 with a log line.
    state.block_size = state.dfu_descriptor[5] | (uint32_t(state.dfu_descriptor[6]) << 8);
    if (state.block_size == 0) {
        Log(" invalid block size ");
        state.block_size = 1024;
    }
    state.transfer_buffer.assign(state.block_size, 0);
    Log("");
    Log(Format("block size: %d ", int(state.block_size)));

    if (engine_.ReadDeviceDescriptor(state.device_descriptor.data()) == USBDEV_OK) {
        const auto& d = state.device_descriptor;
        const unsigned dfuVersion = state.dfu_descriptor[7] | (unsigned(state.dfu_descriptor[8]) << 8);
        Log("");
        // Only versions 0x011A to 0x011F print the ids. Zero prints nothing.
        if (dfuVersion >= 0x011A && dfuVersion < 0x0120) {
            Log(Format("vid: 0x%04X ", d[8] | (d[9] << 8)));
            Log(Format("pid: 0x%04X ", d[10] | (d[11] << 8)));
            Log(Format("ver: %d.%02X ", d[13], d[12]));
        } else if (dfuVersion != 0) {
            Log("Bad DFU protocol version. Should be 1.1A ");
        }
    }

    // Read-protection probe: a protected unit answers a read of address 0 with dfuERROR.
    state.read_protected = false;
    if (!SelectAndWait(0, 0, 1)) {
        Log(" error: select current config ");
        if (engine_.InterfaceBusy()) Log(" the radio is in use by another program ");
        return false;
    }
    // A unit that refuses the read once may have had a passing fault: only a
    // second refusal says it is protected.
    for (int attempt = 0; attempt < 2 && SetAddressPointer(0); ++attempt) {
        uint8_t probe[5] = {};
        engine_.Upload(probe, sizeof probe, 2);
        uint8_t status[6] = {};
        state.read_protected = engine_.GetStatus(status) == USBDEV_OK && status[4] == TSTDFU::dfuERROR;
        WaitUntilIdle(kProbeTimeout);
        if (!state.read_protected) break;
    }
    SelectAndWait(0, 0, 0);
    Log("");
    Log(state.read_protected ? "unit is READ PROTECTED " : "unit is not read protected ");

    // The earlier select's result is ignored. This one decides whether the query goes on.
    if (!SelectAndWait(0, 0, 0)) return Failed(" error: select current config ");

    Log("");
    // Strings 1 to 7 are stored at entries 0 to 6. A failed read leaves its entry empty.
    for (int index = 1; index <= 7; ++index) {
        std::string& entry = state.descriptor_strings[index - 1];
        entry.clear();
        std::string text;
        if (ReadStringAndWait(uint8_t(index), text, 256)) {
            entry = Format("desc %d: ", index) + text;
            Log(entry);
        }
    }
    Log("");

    if (IsNormalUserMode()) {
        IdentifySpiFlash();
        if (state.spi_flash_size >= 1 && !state.spi_flash_name.empty()) {
            Log(Format("SPI flash chip: %d bytes, ", int(state.spi_flash_size)) + state.spi_flash_name);
            Log("");
        } else if (!state.spi_flash_name.empty()) {
            Log(state.spi_flash_name);   // an unknown chip: tell the user which one
            Log("");
        }
    }
    return true;
}

bool CRadioLink::IsNormalUserMode() const {
    // Entry 3 holds string index 4. The match is case-insensitive.
    std::string text = state.descriptor_strings[3];
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text.find("dfu config") != std::string::npos;
}

bool CRadioLink::RadioPresent() {
    // When the engine reports the device gone, no scan is needed. Otherwise a fresh scan must
    // still list the stored path.
    if (engine_.DeviceGone() || state.selected_device_path.empty()) return false;
    std::vector<t_usb_device> present;
    ScanUsbDevices(backend_, present);
    for (const t_usb_device& device : present)
        if (device.device_path == state.selected_device_path) return true;
    return false;
}

void CRadioLink::RebootAfterOperation() {
    SetProgress(0);
    Log("rebooting the radio .. ");
    // A radio that has left the bus cannot be rebooted; say so rather than "done".
    if (!RadioPresent()) {
        // Both paths close without taking the lock, so the caller holds it (RebootAndRelease
        // unlocks after this returns).
        CloseLink(false);
        Log(kRebootRadioGone);
        return;
    }
    SelectAndWait(0, 0, 0);
    SendCommand(0x91, 0x05);
    CloseLink(false);
    Log(" done ");
}

bool CRadioLink::RebootDevice() {
    // Read before CloseLink, so the close cannot affect what the engine reports.
    const bool lost = engine_.DeviceGone();
    CloseLink(false);
    if (state.selected_device_path.empty()) return false;
    SetProgress(0);
    Log("rebooting the radio ..");
    if (lost || !RadioPresent()) {
        Log(kRebootRadioGone);
        return false;
    }
    if (engine_.Open(state.selected_device_path) == USBDEV_OK) {
        uint8_t status[6];
        uint8_t dfuState = 0;
        engine_.GetStatus(status);
        engine_.GetStatus(status);
        engine_.GetState(dfuState);
        engine_.Download(nullptr, 0, 0);   // DFU leave: the radio manifests and restarts
        engine_.GetStatus(status);
        engine_.Close();
    }
    Log(" done ");
    return true;
}

bool CRadioLink::Handshake(const HandshakeTexts& texts) {
    state.model_string.clear();
    // A failed step ends the handshake only when texts gives a message for it. An empty text lets
    // the handshake go on.
    if (!SendCommand(0x91, 0x01) && !texts.enterProgramming.empty()) return Failed(texts.enterProgramming);
    // The first query is the identification: the radio answers its model string,
    // zero-padded, in 64 bytes.
    static constexpr uint8_t kQueries[5] = {0x01, 0x02, 0x03, 0x04, 0x07};
    static constexpr uint16_t kLengths[5] = {64, 4, 24, 8, 16};
    for (int i = 0; i < 5; ++i) {
        if (!SendCommand(0xA2, kQueries[i]) && !texts.query[i].empty()) return Failed(texts.query[i]);
        // Each reply buffer has 64 bytes, enough for the longest query. Only the first reply is
        // kept, up to its first zero byte.
        uint8_t reply[64] = {};
        const bool answered = UploadAndWait(reply, kLengths[i], 0);
        if (!answered && !texts.upload[i].empty()) return Failed(texts.upload[i]);
        if (answered && i == 0) {
            for (uint8_t c : reply) {
                if (c == 0) break;
                state.model_string += char(c);
            }
        }
    }
    return true;
}

int32_t RadioModelOfString(const std::string& modelString) {
    static constexpr int32_t kModels[] = {MODEL_UV380, MODEL_UV390, MODEL_MD2017, MODEL_MD9600, MODEL_DM1701};
    // Strings and models are matched by position, without regard to case. An unknown string gives
    // MODEL_NONE.
    for (size_t i = 0; i < radio_memory::kModelStrings832.size(); ++i)
        if (radio_memory::Lower(radio_memory::kModelStrings832[i]) == radio_memory::Lower(modelString)) return kModels[i];
    return MODEL_NONE;
}

std::string RadioModelName(const std::string& modelString) {
    const int32_t model = RadioModelOfString(modelString);
    // A string X that is not in the list is shown as MD-380/390 ("X").
    return model != MODEL_NONE ? ModelDisplayName(model) : "MD-380/390 (\"" + modelString + "\")";
}
