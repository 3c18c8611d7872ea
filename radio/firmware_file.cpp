#include "radio/firmware_file.h"
#include <cctype>
#include "codeplug/io/safe_file.h"

namespace firmware {
bool ReadFirmwareFile(const std::string& fileName, std::vector<uint8_t>& data, std::string& message) {
    data.clear();
    // The extension is the text from the last dot of the name (not of a folder).
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) extension = fileName.substr(dot);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool binFile = extension.find(".bin") != std::string::npos;

    // Size and type are checked before a byte is read: a folder, a FIFO or a
    // file larger than the radio's flash is never loaded.
    uint64_t size = 0;
    const int read = ReadRegularFile(
        fileName,
        [&](uint64_t fileSize) {
            size = fileSize;
            return fileSize >= 1 && fileSize <= kMaxFileSize && binFile;
        },
        data);
    switch (read) {
    case kReadOk: return true;
    case kReadSizeRefused:
        if (size < 1) message = "File size error. ";
        else if (!binFile) message = "Unknown file type. Only .bin files are used .. \n\n" + fileName;
        else
            message = "File size error. \r\n\n" + fileName + "\n\nThe file has " + std::to_string(size) +
                      " bytes; a firmware file for this radio has at most " + std::to_string(kMaxFileSize) + ".";
        return false;
    case kReadNoMemory: message = "Not enough memory .. \r\n\n" + fileName; return false;
    case kReadFailed: message = "File read error .. \r\n\n" + fileName; return false;
    default: message = "Could not open the firmware file .. \r\n\n" + fileName; return false;
    }
}
} // namespace firmware
