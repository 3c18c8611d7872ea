// Writing a firmware file into the internal flash of a radio in bootloader mode.
#include <algorithm>
#include <cstring>
#include "radio/firmware_file.h"
#include "radio/radio_bytes.h"
#include "radio/radio_link.h"

namespace {
bool Matches(const uint8_t* data, const uint8_t* expected, size_t length) {
    return std::memcmp(data, expected, length) == 0;
}
} // namespace

// Reads the three little-endian header words at offsets 124, 128 and 132 only when the buffer
// reaches byte 136. A null or shorter buffer shows all three as zero, so the log still gets its
// four lines. The size is printed signed, so 0xFFFFFFFF shows as -1.
std::vector<std::string> firmware::HeaderLines(const uint8_t* data, int64_t size) {
    uint32_t model = 0, base = 0, payloadField = 0;
    if (data && size >= 136) {
        model = Le32(data + 124);
        base = Le32(data + 128);
        payloadField = Le32(data + 132);
    }
    return {Format("  radio model: %08X ", model), Format(" base address: %08X ", base),
            Format("         size: %d ", int32_t(payloadField)), ""};
}

// Runs its checks in a fixed order and returns the line of the first mismatch. The minimum size of
// 512 bytes is tested first because every later test reads the header and footer at fixed offsets.
std::string firmware::CheckImage(const uint8_t* data, int64_t size, int64_t blockSize) {
    if (!data || size < int64_t(firmware::kHeaderSize + firmware::kFooterSize))
        return " error: firmware file is too small ";
    static const uint8_t kMagic[16] = {'O', 'u', 't', 'S', 'e', 'c', 'u', 'r', 'i', 't', 'y', 'B', 'i', 'n', 0, 0};
    static const uint8_t kJst[16] = {'J', 'S', 'T', '5', '1', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    static const uint8_t kFoo[16] = {0x30, 0x02, 0x00, 0x30, 0x00, 0x40, 0x00, 0x47, 0, 0, 0, 0, 0, 0, 0, 0};
    static const uint8_t kEnd[16] = {'O', 'u', 't', 'p', 'u', 't', 'B', 'i', 'n', 'D', 'a', 't', 'a', 'E', 'n', 'd'};
    if (!Matches(data, kMagic, 16)) return " error: invalid firmware header magic string ";
    if (!Matches(data + 16, kJst, 16)) return " error: invalid firmware header jst string ";
    if (!Matches(data + 32, kFoo, 16)) return " error: invalid firmware header foo value ";
    // The stretches between the tested header fields must be erased flash: bytes 81 to 123 and 136
    // to 255.
    if (!AllErased(data + 81, 43)) return " error: invalid firmware header ff-1 ";
    if (!AllErased(data + 136, 120)) return " error: invalid firmware header ff-2 ";
    // The last 256 bytes are the footer: 240 bytes of 0xFF followed by the 16-byte end marker.
    if (!AllErased(data + size - 256, 240)) return " error: invalid firmware footer ff ";
    if (!Matches(data + size - 16, kEnd, 16)) return " error: invalid firmware footer magic string ";
    const int64_t payloadSize = size - int64_t(firmware::kHeaderSize + firmware::kFooterSize);
    // The payload must be longer than one transfer block. For example, with 1024-byte blocks, a
    // file of 512 + 1024 bytes is refused.
    if (payloadSize <= blockSize) return " error: firmware file is too small ";
    const uint32_t model = Le32(data + 124);
    if (model != 1 && model != 0xFFFFFFFF) return " error: invalid firmware radio model ";
    if (Le32(data + 128) != firmware::kBaseAddress) return " error: invalid firmware base address ";
    // The size field counts only the payload. A field of 0xF4000, the largest payload, therefore
    // goes with a file of 0xF4200 bytes.
    if (int64_t(Le32(data + 132)) + 512 != size) return " error: invalid firmware size ";
    // More than the firmware sectors hold would be cut off silently: refuse it
    // before the radio is erased.
    if (payloadSize > firmware::kMaxPayload) return " error: firmware file is too large ";
    return {};
}

// Logs the header, validates the whole image, then configures the link, enters programming mode
// and runs the identification queries. Only after all of that does it erase the nine sectors and
// write the payload. Each step returns through Failed at its first error, so a file that fails
// CheckImage never leads to an erase.
bool CRadioLink::TransferWriteFirmware(const uint8_t* data, int64_t size) {
    // The header values are shown before anything is tested.
    for (const std::string& line : firmware::HeaderLines(data, size)) Log(line);
    const std::string error = firmware::CheckImage(data, size, state.block_size);
    if (!error.empty()) return Failed(error);
    const int64_t payloadSize = size - int64_t(firmware::kHeaderSize + firmware::kFooterSize);

    if (!SelectAndWait(0, 0, 1)) return Failed(" error: config ");
    if (!SendCommand(0x91, 0x01)) return Failed(" error: programming mode ");
    // The identification queries; here every step but the first command counts.
    static const char* const kQueryError[5] = {nullptr, " error 2 ", " error 4 ", " error 6 ", " error 8 "};
    static const char* const kUploadError[5] = {" error 1 ", " error 3 ", " error 5 ", " error 7 ", " error 9 "};
    static constexpr uint8_t kQueries[5] = {0x01, 0x02, 0x03, 0x04, 0x07};
    static constexpr uint16_t kLengths[5] = {32, 4, 24, 8, 16};
    // A failed send of the first query is ignored because its error entry is null; its upload
    // still runs, and a failed upload reports " error 1 ". The 32-byte reply buffer fits the
    // longest expected length.
    for (int i = 0; i < 5; ++i) {
        if (!SendCommand(0xA2, kQueries[i]) && kQueryError[i]) return Failed(kQueryError[i]);
        uint8_t reply[32] = {};
        if (!UploadAndWait(reply, kLengths[i], 0)) return Failed(kUploadError[i]);
    }

    SetProgress(0);
    Log("erasing old firmware .. ");
    // Each sector is erased by its start address, and progress counts sectors out of nine.
    if (!SendCommand(0x91, 0x31)) return Failed(" error 10 ");
    for (int sector = 0; sector < firmware::kSectorCount; ++sector) {
        if (!EraseBlock(firmware::kSectorAddress[sector]))
            return Failed(Format(" error: erasing block 0x%08X ", firmware::kSectorAddress[sector]));
        SetProgressFraction(sector + 1, firmware::kSectorCount);
    }
    Log(" done ");

    // With a block size of zero, chunk would stay zero and the write loop below would never
    // advance.
    if (state.block_size == 0) return Failed(" error: no block size ");
    SetProgress(0);
    Log("writing new firmware .. ");
    const uint8_t* payload = data + firmware::kHeaderSize;
    const int64_t blockSize = state.block_size;
    auto& buffer = state.transfer_buffer;
    buffer.resize(size_t(blockSize));
    int64_t written = 0;
    // Each sector gets its own address pointer, and block numbers restart at 2 in each sector.
    // With 1024-byte blocks, sector 0 (0x4000 bytes) uses blocks 2 to 17 and sector 1 (0x10000
    // bytes) uses blocks 2 to 65, which matches kLastBlock. Any block size that needs more blocks
    // per sector stops at the "weird block number" check.
    for (int sector = 0; sector < firmware::kSectorCount && written < payloadSize; ++sector) {
        if (!SetAddressPointer(firmware::kSectorAddress[sector])) return Failed(" error: address pointer ");
        uint32_t block = 2;
        int64_t inSector = 0;
        while (inSector < int64_t(firmware::kSectorSize[sector]) && written < payloadSize) {
            if (block > firmware::kLastBlock[sector]) return Failed(" error: weird block number ");
            const int64_t chunk = std::min(blockSize, payloadSize - written);
            // The last chunk may be short, so the buffer is padded with 0xFF and a full block is
            // always sent. A block that is entirely 0xFF is skipped, since the erase already left
            // those bytes. Its block number and byte counts still advance, so the following blocks
            // keep their addresses.
            std::fill(buffer.begin(), buffer.end(), 0xFF);
            std::memcpy(buffer.data(), payload + written, size_t(chunk));
            if (!AllErased(buffer.data(), buffer.size()) &&
                !DownloadAndWait(buffer.data(), uint16_t(blockSize), uint16_t(block)))
                return Failed(" error: writing block ");
            written += chunk;
            inSector += chunk;
            ++block;
            SetProgressFraction(written, payloadSize);
        }
    }
    Log(" done ");
    return true;
}
