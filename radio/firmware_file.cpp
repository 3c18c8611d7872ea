#include "radio/firmware_file.h"
#include <cctype>
#include <cstdio>
#include <new>

namespace firmware {
bool ReadFirmwareFile(const std::string& fileName, std::vector<uint8_t>& data, std::string& message) {
    data.clear();
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) {
        message = "Could not open the firmware file .. \r\n\n" + fileName;
        return false;
    }
    auto fail = [&](const std::string& text) {
        std::fclose(file);
        data.clear();
        message = text;
        return false;
    };
    if (std::fseek(file, 0, SEEK_END) != 0) return fail("Seek error .. \r\n\n" + fileName);
    const long size = std::ftell(file);
    if (size < 1) return fail("File size error. ");
    // The extension is the text from the last dot of the name (not of a folder).
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    std::string extension;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) extension = fileName.substr(dot);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension.find(".bin") == std::string::npos)
        return fail("Unknown file type. Only .bin files are used .. \n\n" + fileName);
    try {
        data.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return fail("Not enough memory .. \r\n\n" + fileName);
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) return fail("Seek error .. \r\n\n" + fileName);
    if (std::fread(data.data(), 1, data.size(), file) != data.size()) return fail("File read error .. \r\n\n" + fileName);
    std::fclose(file);
    return true;
}
} // namespace firmware
