// Reading and writing the radio's codeplug memory: the 256 KiB of the
// MD-380/390, or the 832 KiB in two parts of the other radios' flash chip.
#include <algorithm>
#include <cstring>
#include <new>
#include "codeplug/radio_model.h"
#include "radio/radio_link.h"
#include "radio/radio_memory_layout.h"

namespace {
// 256 KiB; with 1024-byte blocks that is 256 blocks, numbered 2 through 257.
constexpr int64_t kCodeplugMemory = 0x40000;
// Erase step for the 256 KiB memory: four steps of 64 KiB cover all of it.
constexpr uint32_t kEraseUnit = 0x10000;
} // namespace

// Reads the whole codeplug. Handshake fills state.model_string and state.block_size. An 832 KiB
// model is read block by block straight into destination, which must hold all 832 KiB. The 256 KiB
// memory is first read into a temporary vector and then copied out. bytesRead is zeroed first, so
// any failure reports 0.
bool CRadioLink::TransferReadCodeplug(uint8_t* destination, int64_t destinationSize, int64_t* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    SetProgress(0);
    Log("read codeplug ");
    if (!SelectAndWait(0, 0, 1)) return Failed(" error: config ");
    HandshakeTexts texts;
    texts.enterProgramming = " error 1 ";
    texts.upload = {" error 2 ", " error 3 ", " error 4 ", " error 5 ", " error 6 "};
    if (!Handshake(texts)) return false;
    if (state.block_size == 0) return Failed(" error: no block size ");
    if (radio_memory::Is832KModelString(state.model_string)) {
        if (!destination || destinationSize < int64_t(radio_memory::kCodeplugSize832))
            return Refuse("the radio is an " + RadioModelName(state.model_string) +
                          ": its 832 KiB codeplug does not fit here ");
        if (!ReadCodeplug832(destination)) return false;
        if (bytesRead) *bytesRead = int64_t(radio_memory::kCodeplugSize832);
        Log(" done ");
        return true;
    }
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");

    std::vector<uint8_t> memory;
    // Allocating 256 KiB can throw bad_alloc; it is caught so the failure is logged and returned
    // instead of thrown.
    try {
        memory.assign(kCodeplugMemory, 0);
    } catch (const std::bad_alloc&) {
        return Failed(" error: not enough memory ");
    }
    // Whole blocks into the transfer buffer; the last one is cut at the end of
    // the memory, whatever the block size (1024 on the radio: blocks 2 .. 257).
    const int64_t blockSize = state.block_size;
    // Rounds up to whole blocks. With 1024 this gives 262144 / 1024 = 256 blocks. With 1000 it
    // gives 263 blocks, and the last one copies only 262144 - 262000 = 144 bytes.
    const int64_t blocks = (kCodeplugMemory + blockSize - 1) / blockSize;
    auto& buffer = state.transfer_buffer;
    buffer.resize(size_t(blockSize));
    for (int64_t i = 0; i < blocks; ++i) {
        // Blocks 0 and 1 carry commands, so data blocks start at 2. The block number is sent as 16
        // bits, which is why anything above 0xFFFF is refused.
        const int64_t block = i + 2;
        if (block > 0xFFFF) return Failed(" error: reading block ");
        if (!UploadAndWait(buffer.data(), uint16_t(blockSize), uint16_t(block))) return Failed(" error: reading block ");
        const int64_t offset = i * blockSize;
        std::memcpy(memory.data() + offset, buffer.data(), size_t(std::min(blockSize, kCodeplugMemory - offset)));
        // The handshake counts as two steps of progress: the first block reports 3 / (blocks + 2)
        // and the last one (blocks + 2) / (blocks + 2).
        SetProgressFraction(block + 1, blocks + 2);
    }
    // The destination is filled with 0xFF first, so any bytes past 256 KiB read as erased. A
    // smaller destination gets only its first destinationSize bytes, yet bytesRead still reports
    // the full 256 KiB.
    if (destination && destinationSize > 0) {
        std::memset(destination, 0xFF, size_t(destinationSize));
        std::memcpy(destination, memory.data(), size_t(std::min(destinationSize, kCodeplugMemory)));
    }
    if (bytesRead) *bytesRead = kCodeplugMemory;
    Log(" done ");
    return true;
}

// Writes a codeplug image. A raw 256 KiB or 832 KiB image is taken as it is. A DfuSe container,
// recognised by its leading "DfuSe", is either unwrapped to its 256 KiB payload or converted from
// the 832 KiB RDT, depending on its size. The radio's model is checked before anything is erased.
// goAhead may then cancel. After that comes either the 832 KiB path or erase-then-write of the 256
// KiB memory.
bool CRadioLink::TransferWriteCodeplug(const uint8_t* image, int64_t imageSize, int32_t slotModel,
                                       const std::function<bool()>& goAhead) {
    SetProgress(0);
    Log("write codeplug .. ");
    const uint8_t* data = image;
    int64_t size = imageSize;
    const bool container = image && imageSize >= 5 && std::memcmp(image, "DfuSe", 5) == 0;
    std::vector<uint8_t> memory832;
    // A container of any other size is treated as a raw image of its full size and normally fails
    // the size check below.
    if (container && size == int64_t(kImageSize256)) {
        data = image + kHeaderSize;
        size -= int64_t(kHeaderSize + kSuffixSize);
    } else if (container && size == int64_t(radio_memory::kRdtSize832)) {
        memory832 = radio_memory::CodeplugFromRdt(image);
        data = memory832.data();
        size = int64_t(memory832.size());
    }
    const bool is832 = size == int64_t(radio_memory::kCodeplugSize832);
    if (!data || (size != kCodeplugMemory && !is832)) return Failed(" error: incorrect codeplug size ");
    if (!SelectAndWait(0, 0, 1)) return Failed(" error: config ");
    HandshakeTexts texts;
    texts.enterProgramming = " error: entering programming mode ";
    texts.upload = {" error 1 ", " error 2 ", " error 3 ", " error 4 ", " error 5 "};
    if (!Handshake(texts)) return false;
    // Nothing goes into a radio of another model: refused before anything is erased.
    const int32_t radioModel = RadioModelOfString(state.model_string);
    const bool radioIs832 = radio_memory::Is832KModelString(state.model_string);
    // An 832 KiB image needs an 832 KiB radio and, when the slot names a model, that exact model.
    // A 256 KiB image is refused only by an 832 KiB radio.
    const bool otherModel = is832 ? !radioIs832 || (slotModel != MODEL_NONE && slotModel != radioModel) : radioIs832;
    if (otherModel) {
        const std::string slotName = slotModel != MODEL_NONE ? ModelDisplayName(slotModel)
                                   : is832                   ? std::string("an 832 KiB radio")
                                                             : std::string("an MD-380/390");
        return Refuse("the radio is an " + RadioModelName(state.model_string) + ", the codeplug is for the " +
                      slotName + ": nothing was written ");
    }
    // goAhead runs after the model check but before the first erase, so refusing here leaves the
    // radio untouched.
    if (goAhead && !goAhead()) return Failed(" nothing was written ");
    if (is832) {
        if (!WriteCodeplug832(data)) return false;
        Log(" done ");
        return true;
    }
    // 4 × 0x10000 = 0x40000, so these erases clear exactly the 256 KiB memory. Flash can only be
    // programmed after it has been erased.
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
        // Starting from 0xFF means the unused tail of a short last block is written as erased
        // bytes.
        std::fill(buffer.begin(), buffer.end(), 0xFF);
        std::memcpy(buffer.data(), data + offset, size_t(std::min(blockSize, kCodeplugMemory - offset)));
        if (!DownloadAndWait(buffer.data(), uint16_t(blockSize), uint16_t(block))) return Failed(" error: writing block ");
        // Progress is counted in bytes: with 1024-byte blocks the first block reports 1024 /
        // 262144.
        SetProgressFraction(offset + blockSize, kCodeplugMemory);
    }
    Log(" done ");
    return true;
}

// The 832 KiB radios: 1 KiB block k of the image is at chip address k x 1024 in
// the first part and 0x110000 + (k - 256) x 1024 in the second, block number
// address / 1024 + 2 with the address pointer at 0.
namespace {
// Calls each(imageOffset, radioAddress) for every kBlockSize step of each part in kParts832, in
// order, and stops as soon as one call returns false.
template <typename Each>
bool ForEachBlock832(Each each) {
    for (const radio_memory::CodeplugPart& part : radio_memory::kParts832)
        for (size_t offset = 0; offset < part.length; offset += radio_memory::kBlockSize)
            if (!each(part.imageOffset + offset, part.radioAddress + uint32_t(offset))) return false;
    return true;
}
} // namespace

// The part layout is built on kBlockSize, so block_size from the handshake must match it. Each
// block is read straight into its place in destination, with no staging buffer. leanWaits is
// switched on here and not switched back off.
bool CRadioLink::ReadCodeplug832(uint8_t* destination) {
    if (state.block_size != radio_memory::kBlockSize) return Failed(" error: invalid block size ");
    leanWaits = true;
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");
    const int64_t total = int64_t(radio_memory::kCodeplugSize832);
    return ForEachBlock832([&](size_t imageOffset, uint32_t address) {
        // Example, following the layout comment above: address 0x110000 with the pointer at 0
        // gives 0x110000 / 1024 + 2 = 1090.
        const uint16_t block = uint16_t(radio_memory::BlockNumberOf(address));
        if (!UploadAndWait(destination + imageOffset, uint16_t(radio_memory::kBlockSize), block))
            return Failed(" error: reading block ");
        SetProgressFraction(int64_t(imageOffset + radio_memory::kBlockSize), total);
        return true;
    });
}

// Erases one sector-sized step at a time from start while the address stays below end. An end that
// is not sector-aligned still erases the sector it falls in. The failing address goes into the
// message in hex.
bool CRadioLink::EraseSectors832(uint32_t start, uint32_t end) {
    for (uint32_t address = start; address < end; address += radio_memory::kSectorSize)
        if (!EraseBlock(address)) return Failed(Format(" error: block erase %06X ", address));
    return true;
}

// Both parts are fully erased before any block is written. A failure during programming therefore
// leaves the codeplug area erased or only partly written.
bool CRadioLink::WriteCodeplug832(const uint8_t* data) {
    if (state.block_size != radio_memory::kBlockSize) return Failed(" error: invalid block size ");
    leanWaits = true;
    for (const radio_memory::CodeplugPart& part : radio_memory::kParts832)
        if (!EraseSectors832(part.radioAddress, part.radioAddress + uint32_t(part.length))) return false;
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");
    const int64_t total = int64_t(radio_memory::kCodeplugSize832);
    return ForEachBlock832([&](size_t imageOffset, uint32_t address) {
        const uint16_t block = uint16_t(radio_memory::BlockNumberOf(address));
        if (!DownloadAndWait(data + imageOffset, uint16_t(radio_memory::kBlockSize), block))
            return Failed(" error: writing block ");
        SetProgressFraction(int64_t(imageOffset + radio_memory::kBlockSize), total);
        return true;
    });
}
