#pragma once
#include <functional>
#include <string>
#include <vector>
#include "radio/radio_link.h"
#include "radio/user_database_image.h"

class CCommon;
class CUserInterface;

// What a radio job ended with. The job has already shown its boxes through
// the CUserInterface; message repeats the box text (or, for failures shown
// only in the log, says what failed) for callers without a window.
struct RadioJobResult {
    bool started = false;   // false: refused (link busy) or nothing to do
    bool ok = false;
    std::string message;
};

// The jobs of the programming window. Each holds the window lock while the
// radio is open, reports through link.hooks and the user interface, and ends
// with the radio closed and, when it was rebooted, the 5 s pause done.
// askModel: a radio in normal user mode is also asked its model
// (link.state.model_string), which takes programming mode and so a reboot.
RadioJobResult QueryRadio(CRadioLink& link, bool askModel = false);
RadioJobResult RebootRadio(CRadioLink& link);
RadioJobResult ReadCodeplugFromRadio(CRadioLink& link, CCommon& common, int slot, CUserInterface& ui,
                                     const std::function<void(int slot)>& slotFilled = {});
// goAhead (when given) is asked once the radio was found to take the slot's
// codeplug, before anything is written; a radio of another model is refused
// without asking it.
RadioJobResult WriteCodeplugToRadio(CRadioLink& link, CCommon& common, int slot, CUserInterface& ui,
                                    const std::function<bool()>& goAhead = {});
// The model string a queried radio reported ("MD390"), or why there is none:
// "(no answer)", "(no model)", "(firmware mode)".
std::string ReportedModel(const CRadioLink& link, const RadioJobResult& query);
// chooseFile is asked for the file name after the read (empty: not saved).
RadioJobResult SaveSpiFlashToFile(CRadioLink& link, CUserInterface& ui, const std::function<std::string()>& chooseFile);
RadioJobResult EraseUserDatabase(CRadioLink& link, CUserInterface& ui);
// A damaged stored list is said to be damaged, not missing.
RadioJobResult WriteUserDatabase(CRadioLink& link, CUserInterface& ui, const UserDatabaseSource& source);
RadioJobResult WriteFirmwareFromFile(CRadioLink& link, CUserInterface& ui, const std::string& fileName);

// Box texts shared with the window.
extern const char* const kNormalUserModeText;
extern const char* const kFirmwareModeText;
extern const char* const kBusyText;
extern const char* const kNoDatabaseText;
