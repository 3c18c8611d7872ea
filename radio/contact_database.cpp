// The contact database of the 832 KiB radios, written through the DfuSe
// address space, which in programming mode is the radio's flash chip.
#include <algorithm>
#include "radio/contact_database_image.h"
#include "radio/radio_link.h"
#include "radio/radio_memory_layout.h"

namespace {
// Rounds up to a multiple of unit: RoundUp(0x10001, 0x10000) = 0x20000, while an exact multiple
// stays as it is.
uint32_t RoundUp(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }
} // namespace

// Only selects the interface and runs the handshake, whose upload step fills state.model_string.
// Nothing is read from or written to the radio's memory.
bool CRadioLink::IdentifyRadio() {
    if (!SelectAndWait(0, 0, 1)) return Failed(" error: config ");
    HandshakeTexts texts;
    texts.enterProgramming = " error: programming mode ";
    texts.upload[0] = " error: the radio did not tell its model ";
    if (!Handshake(texts)) return false;
    Log("radio model: " + state.model_string + " ");
    return true;
}

// Writes a built contact image starting at kContactsStart. It refuses a wrong block size or an
// image larger than the area. It erases only the sectors the image reaches, then writes 1 KiB
// blocks with the address pointer at 0, so each block number follows from the absolute chip
// address.
bool CRadioLink::WriteContactDatabase(const std::vector<uint8_t>& image) {
    SetProgress(0);
    Log(Format("writing contact database .. %zu bytes ", image.size()));
    if (state.block_size != radio_memory::kBlockSize) return Failed(" error: invalid block size ");
    if (image.size() > radio_memory::kContactsEnd - radio_memory::kContactsStart)
        return Failed(" error: contact database too large ");
    leanWaits = true;
    const uint32_t end = radio_memory::kContactsStart + uint32_t(image.size());
    // The end is rounded up to a whole sector, so a partly used last sector is also erased before
    // it is programmed.
    if (!EraseSectors832(radio_memory::kContactsStart, RoundUp(end, radio_memory::kSectorSize))) return false;
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");
    auto& buffer = state.transfer_buffer;
    buffer.resize(radio_memory::kBlockSize);
    for (size_t offset = 0; offset < image.size(); offset += radio_memory::kBlockSize) {
        // The last block is padded with 0xFF, the erased value, so the bytes past the image stay
        // erased.
        std::fill(buffer.begin(), buffer.end(), 0xFF);
        std::copy_n(image.begin() + std::ptrdiff_t(offset),
                    std::min<size_t>(radio_memory::kBlockSize, image.size() - offset), buffer.begin());
        const uint16_t block = uint16_t(radio_memory::BlockNumberOf(radio_memory::kContactsStart + uint32_t(offset)));
        if (!DownloadAndWait(buffer.data(), uint16_t(radio_memory::kBlockSize), block))
            return Failed(" error: writing block ");
        SetProgressFraction(int64_t(offset + radio_memory::kBlockSize), int64_t(image.size()));
        ProcessEvents();
    }
    Log(" done ");
    return true;
}

// Reads the first block of the area to learn the record count. It then erases only the sectors
// that database covers, and never past kContactsEnd.
bool CRadioLink::EraseContactDatabase() {
    SetProgress(0);
    Log("erasing contact database .. ");
    if (state.block_size != radio_memory::kBlockSize) return Failed(" error: invalid block size ");
    leanWaits = true;
    if (!SetAddressPointer(0)) return Failed(" error: address pointer ");
    // The record count in the first bytes tells how far the database reaches;
    // an erased count (0xFFFFFF) leaves just the first sector, a count that
    // cannot be right the whole area.
    auto& buffer = state.transfer_buffer;
    buffer.assign(radio_memory::kBlockSize, 0xFF);
    if (!UploadAndWait(buffer.data(), uint16_t(radio_memory::kBlockSize),
                       uint16_t(radio_memory::BlockNumberOf(radio_memory::kContactsStart))))
        return Failed(" error: reading block ");
    // The count is 3 bytes, big-endian, as BuildContactDatabaseImage writes it: bytes 00 01 02
    // give 258.
    const size_t count = size_t(buffer[0]) << 16 | size_t(buffer[1]) << 8 | buffer[2];
    const size_t records = count == 0xFFFFFF ? 0 : std::min(count, radio_memory::kMaxContacts);
    // A count of 0xFFFFFF means 0 records, so only ContactDatabaseLength(0), the count and index,
    // is erased. A count above kMaxContacts erases the whole area.
    const uint32_t length = count != 0xFFFFFF && count > radio_memory::kMaxContacts
                                ? radio_memory::kContactsEnd - radio_memory::kContactsStart
                                : uint32_t(ContactDatabaseLength(records));
    Log(Format(" %zu records, %u bytes ", records, length));
    if (!EraseSectors832(radio_memory::kContactsStart,
                         std::min(radio_memory::kContactsEnd,
                                  RoundUp(radio_memory::kContactsStart + length, radio_memory::kSectorSize))))
        return false;
    Log(" done ");
    return true;
}
