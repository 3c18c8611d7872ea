// Reading and writing the radio's 256 KiB codeplug memory.
#include <algorithm>
#include <cstring>
#include <new>
#include "codeplug/radio_model.h"
#include "radio/radio_link.h"

namespace {
constexpr int64_t kCodeplugMemory = 0x40000;
constexpr uint32_t kEraseUnit = 0x10000;
} // namespace

bool CRadioLink::TransferReadCodeplug(uint8_t* destination, int64_t destinationSize) {
    SetProgress(0);
    Log("read codeplug ");
    if (!SelectAndWait(0, 0, 1)) return Failed(" error: config ");
    HandshakeTexts texts;
    texts.enterProgramming = " error 1 ";
    texts.upload = {" error 2 ", " error 3 ", " error 4 ", " error 5 ", " error 6 "};
    if (!Handshake(texts)) return false;
    if (state.block_size == 0) return Failed(" error: no block size ");
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");

    std::vector<uint8_t> memory;
    try {
        memory.assign(kCodeplugMemory, 0);
    } catch (const std::bad_alloc&) {
        return Failed(" error: not enough memory ");
    }
    // Whole blocks into the transfer buffer; the last one is cut at the end of
    // the memory, whatever the block size (1024 on the radio: blocks 2 .. 257).
    const int64_t blockSize = state.block_size;
    const int64_t blocks = (kCodeplugMemory + blockSize - 1) / blockSize;
    auto& buffer = state.transfer_buffer;
    buffer.resize(size_t(blockSize));
    for (int64_t i = 0; i < blocks; ++i) {
        const int64_t block = i + 2;
        if (block > 0xFFFF) return Failed(" error: reading block ");
        if (!UploadAndWait(buffer.data(), uint16_t(blockSize), uint16_t(block))) return Failed(" error: reading block ");
        const int64_t offset = i * blockSize;
        std::memcpy(memory.data() + offset, buffer.data(), size_t(std::min(blockSize, kCodeplugMemory - offset)));
        SetProgressFraction(block + 1, blocks + 2);
    }
    if (destination && destinationSize > 0) {
        std::memset(destination, 0xFF, size_t(destinationSize));
        std::memcpy(destination, memory.data(), size_t(std::min(destinationSize, kCodeplugMemory)));
    }
    Log(" done ");
    return true;
}

bool CRadioLink::TransferWriteCodeplug(const uint8_t* image, int64_t imageSize) {
    SetProgress(0);
    Log("write codeplug .. ");
    const uint8_t* data = image;
    int64_t size = imageSize;
    if (image && size == int64_t(kImageSize256) && std::memcmp(image, "DfuSe", 5) == 0) {
        data = image + kHeaderSize;
        size -= int64_t(kHeaderSize + kSuffixSize);
    }
    if (!data || size != kCodeplugMemory) return Failed(" error: incorrect codeplug size ");
    if (!SelectAndWait(0, 0, 1)) return Failed(" error: config ");
    HandshakeTexts texts;
    texts.enterProgramming = " error: entering programming mode ";
    texts.upload = {" error 1 ", " error 2 ", " error 3 ", " error 4 ", " error 5 "};
    if (!Handshake(texts)) return false;
    for (uint32_t unit = 0; unit < 4; ++unit)
        if (!EraseBlock(unit * kEraseUnit)) return Failed(Format(" error: block erase %u ", unit));
    if (state.block_size == 0) return Failed(" error: invalid block size ");
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");

    const int64_t blockSize = state.block_size;
    auto& buffer = state.transfer_buffer;
    buffer.resize(size_t(blockSize));
    int64_t block = 2;
    for (int64_t offset = 0; offset < kCodeplugMemory; offset += blockSize, ++block) {
        if (block > 0xFFFF) return Failed(" error: writing block ");
        std::fill(buffer.begin(), buffer.end(), 0xFF);
        std::memcpy(buffer.data(), data + offset, size_t(std::min(blockSize, kCodeplugMemory - offset)));
        if (!DownloadAndWait(buffer.data(), uint16_t(blockSize), uint16_t(block))) return Failed(" error: writing block ");
        SetProgressFraction(offset + blockSize, kCodeplugMemory);
    }
    Log(" done ");
    return true;
}
