// The radio's SPI flash chip, reached through its own commands on DFU block 1.
#include <algorithm>
#include <cstring>
#include <new>
#include "radio/radio_bytes.h"
#include "radio/radio_link.h"

namespace {
constexpr uint16_t kSpiBlock = 1;
constexpr uint32_t kSectorSize = 0x10000;
} // namespace

// Sends command 0x05 on the SPI block and reads four bytes back; the first three, taken
// big-endian, pick the name and size. A failed transfer only clears the name and leaves the
// previous spi_flash_size.
void CRadioLink::IdentifySpiFlash() {
    const uint8_t command = 0x05;
    if (!DownloadAndWait(&command, 1, kSpiBlock)) {
        state.spi_flash_name.clear();
        return;
    }
    uint8_t id[4] = {};
    if (!UploadAndWait(id, sizeof id, kSpiBlock)) {
        state.spi_flash_name.clear();
        return;
    }
    state.spi_flash_size = 0;
    // Bytes EF 40 18 give 0xEF4018, a 16 MiB chip; the fourth byte read is not used.
    const uint32_t chip = (uint32_t(id[0]) << 16) | (uint32_t(id[1]) << 8) | id[2];
    switch (chip) {
    case 0xEF4018:
    case 0x10DC01:
        state.spi_flash_name = "W25Q128FV";
        state.spi_flash_size = 0x1000000;
        break;
    case 0xEF4014:
        state.spi_flash_name = "W25Q80BL";
        state.spi_flash_size = 0x100000;
        break;
    case 0x70F101:
        // What a radio answers when the USB stack mangles the vendor commands.
        state.spi_flash_name = "Bad LibUSB connection. The radio's SPI flash answered 70f101: check the USB "
                               "cable and hub, and that no other program or driver holds the radio";
        break;
    default:
        // An unmatched id leaves spi_flash_size at 0, which WriteSpiImage refuses.
        state.spi_flash_name = Format("Unknown SPI flash: %06x, please report", chip);
        break;
    }
}

// Command 0x03 carries the sector address little-endian; after the fixed pause the DFU status is
// polled for up to kTransferTimeout seconds.
bool CRadioLink::EraseSpiSector(uint32_t address) {
    uint8_t command[5] = {0x03};
    PutLe32(command + 1, address);
    if (!DownloadAndWait(command, sizeof command, kSpiBlock)) return false;
    clock_.Sleep(500);   // a 64 KiB sector erase takes the chip a while
    return WaitUntilIdle(kTransferTimeout);
}

// Enters programming mode, then erases one 64 KiB sector per step from start. A length that is not
// a whole number of sectors still erases the sector holding its tail, so 0x18000 bytes erase two
// sectors.
bool CRadioLink::EraseSpiSectors(uint32_t start, int64_t length) {
    SetProgress(0);
    Log(Format("erasing SPI flash chip sectors .. %08X %lld ", start, static_cast<long long>(length)));
    if (!SendCommand(0x91, 0x01)) return Failed(" error: programming mode ");
    for (int64_t offset = 0; offset < length; offset += kSectorSize) {
        if (!EraseSpiSector(uint32_t(start + offset))) return Failed(" error: erasing block ");
        SetProgressFraction(offset + kSectorSize, length);
        ProcessEvents();
    }
    Log(" done ");
    return true;
}

bool CRadioLink::ReadSpiBlock(uint32_t address, uint8_t* buffer, uint16_t length) {
    uint8_t command[5] = {0x01};
    PutLe32(command + 1, address);
    return DownloadAndWait(command, sizeof command, kSpiBlock) && UploadAndWait(buffer, length, kSpiBlock);
}

// Reads in block_size pieces, each a 0x01 command with the address followed by an upload;
// destination must hold length bytes.
bool CRadioLink::ReadSpiFlash(uint32_t start, int64_t length, uint8_t* destination) {
    SetProgress(0);
    Log(Format("reading SPI flash chip .. %08X %lld ", start, static_cast<long long>(length)));
    if (state.block_size == 0) return Failed(" error: no block size ");
    if (!SendCommand(0x91, 0x01)) return Failed(" error: programming mode ");
    auto& buffer = state.transfer_buffer;
    buffer.resize(state.block_size);
    for (int64_t offset = 0; offset < length; offset += state.block_size) {
        // Bytes the upload does not fill stay 0xFF rather than keeping the previous block's data.
        std::fill(buffer.begin(), buffer.end(), 0xFF);
        if (!ReadSpiBlock(uint32_t(start + offset), buffer.data(), uint16_t(state.block_size)))
            return Failed(" error: read flash ");
        // The last piece is cut to what remains: with block_size 1024 and length 2500, the third
        // read copies 452 bytes.
        std::memcpy(destination + offset, buffer.data(), size_t(std::min<int64_t>(state.block_size, length - offset)));
        SetProgressFraction(offset + state.block_size, length);
    }
    Log(" done ");
    return true;
}

// Sends one 0x04 command: a 9-byte header of command byte, little-endian address and little-endian
// length, then the data.
bool CRadioLink::WriteSpiSector(uint32_t address, uint32_t length, const uint8_t* data) {
    // A piece that is all 0xFF is skipped, which relies on its sector having been erased
    // beforehand, as WriteSpiImage does.
    if (AllErased(data, length)) return true;   // erased flash already reads 0xFF
    // The whole command must fit the 16-bit DFU length, so length may be at most 0xFFF6.
    if (9 + length > 0xFFFF) return Failed(" error: not enough memory");
    std::vector<uint8_t> command;
    try {
        command.resize(9 + length);
    } catch (const std::bad_alloc&) {
        return Failed(" error: not enough memory");
    }
    command[0] = 0x04;
    PutLe32(&command[1], address);
    PutLe32(&command[5], length);
    std::memcpy(&command[9], data, length);
    return DownloadAndWait(command.data(), uint16_t(command.size()), kSpiBlock);
}

// Checks that the image fits the identified chip, erases from 0x100000 to the chip's end, then
// writes block_size pieces, the last padded with 0xFF, from address on.
bool CRadioLink::WriteSpiImage(uint32_t address, int64_t length, const uint8_t* data) {
    if (state.block_size == 0) return Failed(" error: no block size ");
    if (state.spi_flash_size <= 0) return Failed(" error: no flash chip size ");
    if (state.spi_flash_size < int64_t(address) + length) return Failed(" error: flash chip size too small ");
    if (!EraseSpiSectors(0x100000, state.spi_flash_size - 0x100000))
        return Failed(" error: erasing flash chip sectors ");
    SetProgress(0);
    Log("writing user database .. ");
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");
    auto& buffer = state.transfer_buffer;
    buffer.resize(state.block_size);
    for (int64_t offset = 0; offset < length; offset += state.block_size) {
        std::fill(buffer.begin(), buffer.end(), 0xFF);
        std::memcpy(buffer.data(), data + offset, size_t(std::min<int64_t>(state.block_size, length - offset)));
        if (!WriteSpiSector(uint32_t(address + offset), state.block_size, buffer.data()))
            return Failed(" error: writing sector ");
        SetProgressFraction(offset + state.block_size, length);
        ProcessEvents();
    }
    Log(" done ");
    return true;
}
