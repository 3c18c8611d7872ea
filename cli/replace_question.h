#pragma once
// Before a command writes a file that already exists it asks, as a save
// dialog would; without --yes the answer is No and nothing is written.
#include <filesystem>
#include <string>
#include "cli_command.h"
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"

inline bool MayReplace(CCommon& common, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec)) return true;
    if (common.ui && common.ui->AskYesNo(path + " already exists.\n\nDo you want to replace it ?", MsgIcon::Question))
        return true;
    CliError(path + " was not replaced (--yes replaces it).");
    return false;
}
