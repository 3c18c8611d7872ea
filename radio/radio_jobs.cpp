/*
 * Runs each radio job of the programming window over a CRadioLink: query, reboot, codeplug read
 * and write, SPI flash save and erase, user database write and firmware write. Every job first
 * refuses when the link is busy or a job is already active, then holds a JobScope for its whole
 * run so that a repaint cannot start a second job. The usual order is: close any open link, take
 * the window lock, call QueryDevice, check the radio's mode, transfer, then RebootAndRelease and
 * PauseAfterReboot. A job that fails before anything was changed leaves through GiveUp instead,
 * which unlocks and closes without a reboot. Results are built by Refused (not started) or Ended
 * (started, with ok and a message).
 */
#include "radio/radio_jobs.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include "codeplug/codeplug.h"
#include "codeplug/io/counted_words.h"
#include "codeplug/user_interface.h"
#include "radio/contact_database_image.h"
#include "radio/firmware_file.h"
#include "radio/radio_memory_layout.h"
#include "codeplug/io/safe_file.h"

const char* const kNormalUserModeText =
    "You need to have the radio in normal user mode. \r\n\nPlease switch it off and on again.";
const char* const kFirmwareModeText =
    "You need to have the radio in firmware mode. \r\n\nPlease switch the radio off, then switch back on whilst "
    "holding in both the top user button and the PTT button. \r\n\nThe top LED should then be alternating Red/Green. ";
const char* const kBusyText = "Currently busy reading/writing with the radio. ";
const char* const kNoDatabaseText =
    "No database to write to the radio. \r\n\nYou can get one by going too the 'Digital Contacts' tab and using the "
    "'Download Database' button. ";

namespace {
// Used with no box (GiveUp gets a null ui), because QueryDevice has already logged why the open or
// query failed.
const char* const kQueryFailed = "Could not open or query the radio (see the log).";

// started stays false, so the caller learns the radio was never touched. message is empty unless a
// reason is given, such as an unsaved codeplug, an empty slot or no database.
RadioJobResult Refused(const std::string& message = {}) {
    RadioJobResult result;
    result.message = message;
    return result;
}

RadioJobResult Ended(bool ok, const std::string& message = {}) {
    RadioJobResult result;
    result.started = true;
    result.ok = ok;
    result.message = message;
    return result;
}

// The programming window beeps before its error boxes whatever the preference.
void ErrorBox(CUserInterface& ui, const std::string& text) {
    ui.Beep(440, 100);
    ui.ShowMessage(text, MsgIcon::Error);
}

// After a job's error text: a failure because the radio left the bus says so.
void LogIfRadioGone(CRadioLink& link) {
    // RadioPresent rescans the USB bus, so this costs one scan and runs only on failure paths.
    if (!link.RadioPresent()) link.Log(CRadioLink::kJobRadioGone);
}

// Leaves the radio before anything was changed: lock released, link closed.
RadioJobResult GiveUp(CRadioLink& link, CUserInterface* ui, const std::string& text) {
    // No reboot is sent, so the radio stays in whatever mode the query found it. With ui null, the
    // failure is only logged and returned in the result.
    LogIfRadioGone(link);
    link.WindowLock().Unlock();
    link.CloseLink(true);
    if (ui) ErrorBox(*ui, text);
    return Ended(false, text);
}

// Ends a job's use of the radio: reboot it, release the window lock and start
// timing the pause the radio needs before it is seen again.
void RebootAndRelease(CRadioLink& link, bool ok) {
    // The reboot comes before the unlock. The timer is restarted last, so WaitForRebootPause
    // measures the pause from after the reboot request.
    if (!ok) LogIfRadioGone(link);
    link.RebootAfterOperation();
    link.WindowLock().Unlock();
    link.RebootTimer().Restart();
}

// Opens the chosen radio for a job on its SPI flash, holding the window lock.
// A result means the job has already ended (radio closed, box shown).
std::optional<RadioJobResult> OpenForSpiFlash(CRadioLink& link, CUserInterface& ui) {
    // Any open link is closed under the lock first, because QueryDevice returns false while the
    // engine is already open.
    link.CloseLink(true);
    link.WindowLock().Lock();
    if (!link.QueryDevice()) return GiveUp(link, nullptr, kQueryFailed);
    if (!link.IsNormalUserMode()) return GiveUp(link, &ui, kNormalUserModeText);
    // The chip size comes from QueryDevice, which reads it only in normal user mode. Zero or less
    // means no usable chip was found, and the SPI jobs need the size to size their buffer or
    // range.
    if (link.state.spi_flash_size <= 0) return GiveUp(link, &ui, "No flash chip size.");
    return std::nullopt;
}

// Marks the link as taken from a job's start to the end of its pause, so that
// nothing the window does while it keeps painting can start another.
class JobScope {
public:
    // RAII: the active flag is cleared on every return path after construction, including the
    // early Refused and GiveUp returns.
    explicit JobScope(CRadioLink& link) : link_(link) { link_.SetJobActive(true); }
    ~JobScope() { link_.SetJobActive(false); }

private:
    CRadioLink& link_;
};

// After the radio was told to reboot: give it its 5 s and let the user go on.
void PauseAfterReboot(CRadioLink& link) {
    // WaitForRebootPause keeps processing window events while it waits. RefreshButtons then lets
    // the window update its controls once the link is free.
    link.WaitForRebootPause();
    link.RefreshButtons();
}

std::string Trimmed(const std::string& text) {
    // Both ends are trimmed, e.g. "  a.bin\n" becomes "a.bin". A text of only blanks gives an
    // empty string, which the callers treat as no file.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
} // namespace

// Needs a selected device. Without askModel the radio is only opened and queried, never rebooted.
// With askModel and normal user mode, IdentifyRadio is run as well, so the job reboots the radio
// and waits out the pause before closing.
RadioJobResult QueryRadio(CRadioLink& link, bool askModel) {
    if (link.IsBusy() || link.JobActive() || link.selectedIndex < 0) return Refused();
    const JobScope scope(link);
    bool ok = link.QueryDevice();
    if (ok && askModel && link.IsNormalUserMode()) {
        link.WindowLock().Lock();
        ok = link.IdentifyRadio();
        RebootAndRelease(link, ok);   // programming mode ends with a restart
        PauseAfterReboot(link);
    }
    if (!ok) LogIfRadioGone(link);
    // The link is closed on every path, rebooted or not, so the next job's QueryDevice can open it
    // again.
    link.CloseLink(true);
    link.RefreshButtons();
    return Ended(ok, ok ? std::string() : kQueryFailed);
}

RadioJobResult RebootRadio(CRadioLink& link) {
    // A stored path is required because RebootDevice reopens the radio by that path.
    if (link.IsBusy() || link.JobActive() || link.selectedIndex < 0 || link.state.selected_device_path.empty())
        return Refused();
    const JobScope scope(link);
    // The timer is restarted before the reboot, so the pause is waited even when RebootDevice
    // returns early because the radio is gone.
    link.RebootTimer().Restart();
    const bool ok = link.RebootDevice();
    PauseAfterReboot(link);
    return Ended(ok, ok ? std::string() : "The radio could not be rebooted: it is gone.");
}

RadioJobResult ReadCodeplugFromRadio(CRadioLink& link, CCommon& common, int slot, CUserInterface& ui,
                                     const std::function<void(int)>& slotFilled) {
    if (link.IsBusy() || link.JobActive() || !common.Slot(slot)) return Refused();
    const JobScope scope(link);
    link.CloseLink(true);
    // Discarding is asked before the radio is opened. A No refuses the job with started false and
    // the slot untouched.
    if (common.IsModified(slot)) {
        ui.Beep(800, 500);
        if (!ui.AskYesNo("Unsaved code plug. \n\nDiscard it ? ", MsgIcon::Question))
            return Refused("The codeplug in the slot has unsaved changes; nothing was read.");
    }
    link.WindowLock().Lock();
    link.SetProgress(0);
    if (!link.QueryDevice()) return GiveUp(link, nullptr, kQueryFailed);
    if (!link.IsNormalUserMode()) return GiveUp(link, &ui, kNormalUserModeText);

    // Room for the larger memory: what the radio holds is known after the handshake.
    std::vector<uint8_t> memory;
    // An allocation failure leaves the vector empty. The size check below then turns that into a
    // "Not enough memory" box instead of an exception.
    try {
        memory.assign(radio_memory::kCodeplugSize832, 0xFF);
    } catch (const std::bad_alloc&) {
        memory.clear();
    }
    // The MD-390 blank must have its expected size too, because a short read is copied into it
    // below.
    if (memory.size() != radio_memory::kCodeplugSize832 || common.templates[BLANK_MD390].size() != kImageSize256)
        return GiveUp(link, &ui, "Not enough memory.");

    link.RefreshButtons();
    int64_t bytesRead = 0;
    // bytesRead decides the image: a full kCodeplugSize832 read goes into the reported model's
    // blank, and any other length goes into the MD-390 blank.
    bool ok = link.TransferReadCodeplug(memory.data(), int64_t(memory.size()), &bytesRead);
    // The MD-380/390 memory goes into an MD-390 image; the larger radios' into
    // the blank of the model they reported, with their model string in the header.
    int32_t model = MODEL_MD390;
    std::vector<uint8_t> image;
    if (ok && bytesRead == int64_t(radio_memory::kCodeplugSize832)) {
        model = RadioModelOfString(link.state.model_string);
        const std::vector<uint8_t>* blank = common.TemplateForModel(model);
        // A model with no blank of kRdtSize832 bytes leaves image empty, and the install check
        // below then fails the job.
        if (blank && blank->size() == radio_memory::kRdtSize832) {
            image = *blank;
            radio_memory::CodeplugIntoRdt(memory.data(), image.data());
            // The model string is cut to 16 bytes and upper-cased, and the field is zeroed first.
            // For example, "uv380" is stored as "UV380" followed by eleven zero bytes.
            std::string name = link.state.model_string.substr(0, 16);
            for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
            std::fill_n(image.begin() + kModelStringOffset, 16, 0);
            std::copy(name.begin(), name.end(), image.begin() + kModelStringOffset);
        }
    } else if (ok) {
        image = common.templates[BLANK_MD390];
        // Only kRadioMemory256 bytes of the larger buffer are copied, placed after the blank's
        // header.
        std::copy_n(memory.begin(), kRadioMemory256, image.begin() + kHeaderSize);
    }
    // An empty image and a negative return from ReplaceCodeplug both count as failure, even though
    // the transfer itself worked.
    if (ok && (image.empty() || common.ReplaceCodeplug(slot, model, "", int64_t(image.size()), image.data(),
                                                       "read codeplug from the radio") < 0)) {
        link.Log(" error: the codeplug read could not be installed ");
        ok = false;
    }
    // The slot callback runs only on success, before the reboot and the pause.
    if (ok && slotFilled) slotFilled(slot);
    // The radio is rebooted whether the read worked or not. Only the error box and the result
    // depend on ok.
    RebootAndRelease(link, ok);
    if (!ok) ErrorBox(ui, "Failed to read the codeplug.");
    PauseAfterReboot(link);
    return Ended(ok, ok ? std::string() : "Failed to read the codeplug.");
}

RadioJobResult WriteCodeplugToRadio(CRadioLink& link, CCommon& common, int slot, CUserInterface& ui,
                                    const std::function<bool()>& goAhead) {
    // No selectedIndex check is needed here, because QueryDevice fails on its own when no device
    // is selected.
    if (link.IsBusy() || link.JobActive()) return Refused();
    const JobScope scope(link);
    link.CloseLink(true);
    c_codeplug* target = common.Slot(slot);
    if (!target || target->image.empty()) return Refused("The slot holds no codeplug.");
    link.WindowLock().Lock();
    link.SetProgress(0);
    if (!link.QueryDevice()) return GiveUp(link, nullptr, kQueryFailed);
    if (!link.IsNormalUserMode()) return GiveUp(link, &ui, kNormalUserModeText);

    link.RefreshButtons();
    bool declined = false;
    std::function<bool()> ask;
    // The wrapper stores a No in declined before passing the answer on. For example, goAhead()
    // returns false, declined becomes true and ask returns false, so the job can tell a declined
    // question from a failed transfer. Without goAhead, ask stays empty.
    if (goAhead) ask = [&] { return !(declined = !goAhead()); };
    const bool ok =
        link.TransferWriteCodeplug(target->image.data(), int64_t(target->image.size()), target->model, ask);
    // A decline counts as success for the reboot, so no radio-gone line is logged for it.
    RebootAndRelease(link, ok || declined);
    if (declined) {
        PauseAfterReboot(link);
        return Ended(false, "Nothing was written: the question was answered No.");
    }
    // A radio of another model: the box names both.
    const std::string failure = link.state.refusal.empty() ? std::string("Could not write the codeplug ")
                                                           : "Could not write the codeplug: " + link.state.refusal;
    if (!ok) ErrorBox(ui, failure);
    PauseAfterReboot(link);
    return Ended(ok, ok ? std::string() : failure);
}

std::string ReportedModel(const CRadioLink& link, const RadioJobResult& query) {
    // A failed query wins over any model string, then an empty model string is explained by the
    // mode.
    if (!query.ok) return "(no answer)";
    if (!link.state.model_string.empty()) return link.state.model_string;
    return link.IsNormalUserMode() ? "(no model)" : "(firmware mode)";
}

RadioJobResult SaveSpiFlashToFile(CRadioLink& link, CUserInterface& ui, const std::function<std::string()>& chooseFile) {
    if (link.IsBusy() || link.JobActive()) return Refused();
    const JobScope scope(link);
    if (auto ended = OpenForSpiFlash(link, ui)) return *ended;
    std::vector<uint8_t> buffer;
    try {
        // OpenForSpiFlash has already refused sizes of zero or less, so the size converted here is
        // positive.
        buffer.assign(size_t(link.state.spi_flash_size), 0xFF);
    } catch (const std::bad_alloc&) {
        return GiveUp(link, &ui, "Not enough memory.");
    }

    link.RefreshButtons();
    const bool read = link.ReadSpiFlash(0, link.state.spi_flash_size, buffer.data());
    // The radio is rebooted and the lock released before chooseFile is called, so the file
    // question comes after the radio has been let go.
    RebootAndRelease(link, read);
    if (!read) {
        link.CloseLink(true);
        ErrorBox(ui, "Error reading the SPI flash chip.");
        PauseAfterReboot(link);
        return Ended(false, "Error reading the SPI flash chip.");
    }

    // Starts as a failure, so a cancelled or blank file name ends with started true, ok false and
    // the "not saved" message.
    RadioJobResult result = Ended(false, "The SPI flash contents were not saved.");
    const std::string fileName = Trimmed(chooseFile ? chooseFile() : std::string());
    if (!fileName.empty()) {
        std::string reason;
        const int written = WriteFileSafely(fileName, buffer, &reason);
        // The two create-failure codes get the "Could not create" text. Any other negative code is
        // a write error, and zero or more means the file was written.
        if (written == kWriteCannotCreate || written == kWriteRefused) {
            result.message = "Could not create file .. \r\n\n" + fileName + "\r\n\n" + reason;
            ErrorBox(ui, result.message);
        } else if (written < 0) {
            result.message = "Write error .. \r\n\n" + fileName + "\r\n\n" + reason;
            ErrorBox(ui, result.message);
        } else {
            link.Log("Entire SPI flash chip saved to .. \r\n\n  " + fileName);
            result = Ended(true);
        }
    }
    PauseAfterReboot(link);
    return result;
}

namespace {
// After the query, in normal user mode: asks the radio its model. False when
// that failed; the job has then ended (radio rebooted, box shown).
bool Identified(CRadioLink& link, CUserInterface& ui, const char* failure, RadioJobResult& ended) {
    // On the false path the caller's failure text is replaced by kJobRadioGone when the radio left
    // the bus. ended is filled only on that path.
    if (link.IdentifyRadio()) return true;
    const bool gone = !link.RadioPresent();
    RebootAndRelease(link, false);
    const std::string text = gone ? CRadioLink::kJobRadioGone : failure;
    ErrorBox(ui, text);
    PauseAfterReboot(link);
    ended = Ended(false, text);
    return false;
}

// The end of a user database write: how many went in, and a warning when not all did.
RadioJobResult UserDatabaseWritten(CRadioLink& link, CUserInterface& ui, bool ok, size_t written, size_t total,
                                   const char* room) {
    // On success the result's message is the cut warning, or empty when every user fit, so callers
    // without a window still learn of the cut.
    RebootAndRelease(link, ok);
    std::string cut;
    if (ok) {
        link.Log(Counted(static_cast<long long>(written), "user") + " written ");
        // What does not fit is not dropped silently.
        if (written < total) {
            cut = std::to_string(written) + " of " + Counted(static_cast<long long>(total), "user") +
                  (written == 1 ? " was" : " were") + " written: the rest do not fit " +
                  room + ". \r\n\nWrite only some countries (a country filter) to make the database fit. ";
            link.Log(cut);
            ui.ShowMessage(cut, MsgIcon::Warning);
        }
    } else {
        ErrorBox(ui, "Failed to write the database.");
    }
    PauseAfterReboot(link);
    return Ended(ok, ok ? cut : "Failed to write the database.");
}
} // namespace

RadioJobResult EraseUserDatabase(CRadioLink& link, CUserInterface& ui) {
    static const char* const kFailed = "Failed to erase the flash chip.";
    if (link.IsBusy() || link.JobActive()) return Refused();
    const JobScope scope(link);
    link.CloseLink(true);
    link.WindowLock().Lock();
    if (!link.QueryDevice()) return GiveUp(link, nullptr, kQueryFailed);
    if (!link.IsNormalUserMode()) return GiveUp(link, &ui, kNormalUserModeText);
    RadioJobResult ended;
    if (!Identified(link, ui, kFailed, ended)) return ended;

    bool ok = false;
    link.RefreshButtons();
    // Radios with an 832 K model string have their contact list erased by the link. The others
    // have the SPI flash erased from 0x100000 to its end.
    if (radio_memory::Is832KModelString(link.state.model_string)) {
        ok = link.EraseContactDatabase();
    } else {
        link.SelectAndWait(0, 0, 0);
        if (link.state.spi_flash_size <= 0) {
            RebootAndRelease(link, false);
            ErrorBox(ui, "No flash chip size.");
            PauseAfterReboot(link);
            return Ended(false, "No flash chip size.");
        }
        const int64_t start = 0x100000;
        // For example, a chip size of 0x1000000 erases 0xF00000 bytes from 0x100000. A chip of
        // 0x100000 bytes or less gives a length of 0 through the max.
        ok = link.EraseSpiSectors(uint32_t(start), std::max<int64_t>(0, link.state.spi_flash_size - start));
    }
    RebootAndRelease(link, ok);
    if (ok)
        link.Log("Entire SPI flash chip erased ");
    else
        ErrorBox(ui, kFailed);
    PauseAfterReboot(link);
    return Ended(ok, ok ? std::string() : kFailed);
}

RadioJobResult WriteUserDatabase(CRadioLink& link, CUserInterface& ui, const UserDatabaseSource& source) {
    if (link.IsBusy() || link.JobActive()) return Refused();
    const JobScope scope(link);
    const std::vector<UserDatabaseLine>& users = source.users;
    // A store that yielded no users but reported damage gets its own error, ahead of the generic
    // no-database message.
    if (users.empty() && !source.damaged.empty()) {
        const std::string text = "The stored user database cannot be written to the radio: " + source.damaged +
                                 " \r\n\nDownload or import the database again in the 'Digital Contacts' tab. ";
        ui.ShowMessage(text, MsgIcon::Error);
        return Refused(text);
    }
    if (users.empty()) {
        ui.ShowMessage(kNoDatabaseText, MsgIcon::Information);
        return Refused(kNoDatabaseText);
    }
    link.WindowLock().Lock();
    // The window lock is already held here, so the link is closed without taking it again.
    link.CloseLink(false);
    if (!link.QueryDevice())
        return GiveUp(link, &ui, link.RadioPresent() ? "Couldn't open the USB device. " : CRadioLink::kJobRadioGone);
    if (link.IsNormalUserMode()) {
        RadioJobResult ended;
        if (!Identified(link, ui, "Failed to write the database.", ended)) return ended;
        // The larger radios keep the contact list of their own firmware.
        if (radio_memory::Is832KModelString(link.state.model_string)) {
            size_t written = 0;
            std::vector<uint8_t> image;
            try {
                image = BuildContactDatabaseImage(users, &written);
            } catch (const std::bad_alloc&) {
                RebootAndRelease(link, false);
                ErrorBox(ui, "error: not enough memory. ");
                PauseAfterReboot(link);
                return Ended(false, "error: not enough memory. ");
            }
            link.RefreshButtons();
            const bool ok = link.WriteContactDatabase(image);
            return UserDatabaseWritten(link, ui, ok, written, users.size(), "into the radio's contact list");
        }
        link.SelectAndWait(0, 0, 0);
    }
    // A radio that left the bus during the query has no chip size: say what happened.
    if (link.state.spi_flash_size <= 0x100000) {
        const std::string text =
            link.RadioPresent() ? "No SPI flash chip size .. we need it. " : CRadioLink::kJobRadioGone;
        // GiveUp closes without a reboot unless the radio is in normal user mode and the link
        // reports busy. In that case it was identified, so it is rebooted and paused.
        if (!link.IsNormalUserMode() || !link.IsBusy()) return GiveUp(link, &ui, text);
        RebootAndRelease(link, false);   // it was asked its model: leave programming mode
        ErrorBox(ui, text);
        PauseAfterReboot(link);
        return Ended(false, text);
    }
    std::vector<uint8_t> image;
    size_t written = 0;
    try {
        // The image is built for the chip size. written receives how many users went in, which can
        // be fewer than users.size().
        image = BuildUserDatabaseImage(users, link.state.spi_flash_size, &written);
    } catch (const std::bad_alloc&) {
        return GiveUp(link, &ui, "error: not enough memory. ");
    }
    if (!link.IsNormalUserMode()) return GiveUp(link, &ui, kNormalUserModeText);

    link.RefreshButtons();
    // Written at the same offset from which EraseUserDatabase starts.
    const bool ok = link.WriteSpiImage(0x100000, int64_t(image.size()), image.data());
    return UserDatabaseWritten(link, ui, ok, written, users.size(), "into the flash chip");
}

RadioJobResult WriteFirmwareFromFile(CRadioLink& link, CUserInterface& ui, const std::string& fileName) {
    static const char* const kFailed =
        "Failed to write the firmware. \r\n\nPlease reboot the radio back into firmware mode and try again. ";
    if (link.IsBusy() || link.JobActive()) return Refused();
    const JobScope scope(link);
    const std::string name = Trimmed(fileName);
    // A blank name refuses the job before any file is read.
    if (name.empty()) return Refused();
    std::vector<uint8_t> data;
    std::string message;
    if (!firmware::ReadFirmwareFile(name, data, message)) {
        ui.ShowMessage(message, MsgIcon::Error);
        return Ended(false, message);
    }
    // A file that cannot be firmware is refused before the radio is opened.
    const std::string error = firmware::CheckImage(data.data(), int64_t(data.size()), 0);
    if (!error.empty()) {
        // The header lines are logged before the check's error, so the log shows what the file
        // held.
        for (const std::string& line : firmware::HeaderLines(data.data(), int64_t(data.size()))) link.Log(line);
        link.Log(error);
        ErrorBox(ui, kFailed);
        return Ended(false, kFailed);
    }

    link.CloseLink(true);
    link.WindowLock().Lock();
    if (!link.QueryDevice()) return GiveUp(link, nullptr, kQueryFailed);
    // This is the reverse of the other jobs' check: firmware is written only to a radio that is
    // not in normal user mode.
    if (link.IsNormalUserMode()) return GiveUp(link, &ui, kFirmwareModeText);

    link.RefreshButtons();
    link.Log("");
    link.Log("****   DO NOT SWITCH THE RADIO OFF OR UNPLUG IT UNTIL DONE !!");
    link.Log("");
    link.Log("");
    const bool ok = link.TransferWriteFirmware(data.data(), int64_t(data.size()));
    if (!ok) LogIfRadioGone(link);
    // RebootDevice reopens the radio by its path instead of going through RebootAndRelease. The
    // unlock and the timer restart follow in the same order as there.
    link.RebootDevice();
    link.WindowLock().Unlock();
    link.RebootTimer().Restart();
    if (!ok) ErrorBox(ui, kFailed);
    PauseAfterReboot(link);
    return Ended(ok, ok ? std::string() : kFailed);
}
