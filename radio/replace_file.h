#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes data to fileName through a temporary file in the same folder, renamed
// over the old file only once everything is on disk: an old file is never lost
// and a partly written one never left behind.
// 0 on success, -1 when the file cannot be created, -2 on a write error.
int WriteFileReplacing(const std::string& fileName, const std::vector<uint8_t>& data);
