// The five blank codeplugs. Each is described region by region in the radio's
// own terms (radio addresses, record by record), so the bytes can be checked
// against the memory map line by line.
#include "codeplug/io/templates.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// Expands a byte description into bytes, with items separated by spaces or commas. A hex number
// gives one byte. A hex number followed by x and a decimal count repeats that byte, so 00 x25
// gives 25 zeros. Quoted text gives each character followed by a zero byte, padded with zeros up
// to the length written after u.
std::vector<uint8_t> ExpandBytes(const char* d) {
    std::vector<uint8_t> out;
    const char* p = d;
    auto skip = [&] { while (*p == ' ' || *p == ',') ++p; };
    for (skip(); *p; skip()) {
        if (*p == '\'') {
            const char* end = std::strchr(p + 1, '\'');
            const std::string text(p + 1, end);
            p = end + 1;
            size_t pad = 0;
            // The pad counts every byte of the item, including the text. For example, 'Hello'u288
            // gives 10 bytes of text and 278 zeros, 288 in all. Text longer than the pad is kept
            // whole.
            if (*p == 'u') pad = std::strtoul(p + 1, const_cast<char**>(&p), 10);
            const size_t start = out.size();
            for (char c : text) { out.push_back(uint8_t(c)); out.push_back(0); }
            while (out.size() - start < pad) out.push_back(0);
            continue;
        }
        char* end = nullptr;
        const uint8_t byte = uint8_t(std::strtoul(p, &end, 16));
        p = end;
        while (*p == ' ') ++p;
        if (*p == 'x') {
            const unsigned long count = std::strtoul(p + 1, &end, 10);
            p = end;
            out.insert(out.end(), count, byte);
        } else {
            out.push_back(byte);
        }
    }
    return out;
}

namespace {
class Builder {
public:
    // Every byte that is not written later stays 0xFF, so gaps between blocks, such as radio
    // 0x59C0 to 0x5A70, read as 0xFF.
    explicit Builder(size_t size) : img(size, 0xFF) {}
    // Places bytes at an image offset.
    void AtImage(size_t offset, const std::vector<uint8_t>& bytes) {
        std::memcpy(img.data() + offset, bytes.data(), bytes.size());
    }
    void AtImage(size_t offset, const char* d) { AtImage(offset, ExpandBytes(d)); }
    // Radio address A is image offset A + kHeaderSize.
    void AtRadio(size_t address, const char* d) { AtImage(address + kHeaderSize, d); }
    void AtRadio(size_t address, const std::vector<uint8_t>& b) { AtImage(address + kHeaderSize, b); }
    // count records of recordSize: record 0 from first, the rest from others.
    void Records(size_t address, size_t count, const char* first, const char* others) {
        const auto a = ExpandBytes(first), b = ExpandBytes(others);
        AtRadio(address, a);
        // Record i lands at address + i × (size of `others`), so `first` must expand to the same
        // length. With the 96-byte group lists, record 2 starts at 0xEC20 + 192.
        for (size_t i = 1; i < count; ++i) AtRadio(address + i * b.size(), b);
    }
    void Fill(size_t address, size_t length, uint8_t value) {
        std::memset(img.data() + kHeaderSize + address, value, length);
    }
    uint8_t& Radio(size_t address) { return img[kHeaderSize + address]; }
    std::vector<uint8_t> img;
};

// The DfuSe prefix, target prefix and element header; the same in every
// template (the 832 KiB ones too, sizes included).
void PutDfuSeHeader(Builder& b) {
    // The blocks are contiguous: 11, 11 and 18 bytes reach offset 40, the next 237 bytes reach
    // 277, and the last 16 end at 0x125, where each builder places its 256-byte model block.
    b.AtImage(0, "44 66 75 53 65, 01, 25 01 04 00, 01");          // "DfuSe", v1, image size, 1 target
    b.AtImage(11, "54 61 72 67 65 74, 01, 01 00 00 00");          // "Target", alt 1, named
    b.AtImage(22, "53 50 49 20 46 6C 61 73 68 20 3A 20 4D 32 35 50 31 36");  // "SPI Flash : M25P16"
    b.AtImage(40, "00 x25, CD x212");                              // up to 64, then 65..276
    b.AtImage(277, "08 00 04 00, 01 00 00 00, 00 00 00 00, 00 00 04 00");
}

void PutGeneralSettings832(Builder& b, const char* stampTail) {
    b.AtRadio(0x2000,
              "FF 20 18 08 14 10 20 43 00 01 00 03, FF x52, 00 x40, FF x24, "
              "FE 3F FA FF D2 04 00 00 0A 1E 28 03 00 00 18 00 01 0A 00 0A 0A 00 FF FF, 00 x4, FF x15, A7, FF x4, "
              "00 x32, 1E FF FF FF 01 00 00 00 02 00 00 00 03 00 00 00 D7, FF x15");
    // The stamp overwrites bytes from 0x2001 on after the block is laid. BLANK_UV390 passes
    // nullptr and keeps the stamp already in the block.
    if (stampTail) b.AtRadio(0x2001, stampTail);
}

void PutCommonLists(Builder& b, TemplateId id) {
    b.AtRadio(0x20F0, "0A 0F FF 3F, FF x12");   // menu items
    std::string buttons = "00 x16, 01 04 FF FF";
    for (int i = 0; i < 6; ++i) buttons += id == BLANK_DM1701 ? ", D1 01 01 00" : ", C1 01 01 00";
    buttons += ", 00 x20, FF x64";
    // The block is 16 + 4 + 6 × 4 + 20 + 64 = 128 bytes, ending at 0x2180, where the 50 records of
    // 288 bytes begin.
    b.AtRadio(0x2100, buttons.c_str());
    b.Records(0x2180, 50, "'Hello'u288", "00 x288");
    b.AtRadio(0x5A70, "FD 0A 06 03, FF x12");
    // The lists run back to back. The 32 records of 40 bytes end at 0x5F80, and the 250 group
    // lists of 96 bytes from 0xEC20 end at 0x149E0, where the zones start. The 250 zones of 64
    // bytes end at 0x18860, where the scan lists start.
    b.Records(0x5A80, 32, "'System1'u32, 4D 0F 05 0A 00 00 FF FF", "00 x32, FF x8");
    b.Records(0xEC20, 250, "'GroupList1'u32, 01, 00 x63", "00 x96");
    b.Records(0x149E0, 250, id == BLANK_MD9600 ? "'Zone1'u32, 00 x32" : "'Zone1'u32, 01, 00 x31", "00 x64");
    b.Records(0x18860, 250, "'ScanList1'u32, FF x6, F1 14 08 FF, 01, 00 x61", "00 x32, FF x6, F1 14 08 FF, 00 x62");
    for (int i = 0; i < 16; ++i) b.AtRadio(0x3EC40 + i * 16, "00 00 00 FF 00 00, FF x10");
}

void PutDtmf(Builder& b, TemplateId id) {
    const char* system = (id == BLANK_MD390 || id == BLANK_MD9600)
                             ? "28 0A 0A 0A 0A 0A 02 0A 03, FF x7, 00, FF x15, 00, FF x15"
                             : "28 0A 0A 0A 0A 00 14 0A 03, FF x7, 00, FF x15, 00, FF x15";
    const char* decode = id == BLANK_MD390 ? "00, FF x15, 00 00 00 00 00 00 FF FF"
                                           : "00, FF x15, 03 00 00 00 00 00 FF FF";
    // Four 48-byte system records fill 0x30000 to 0x300BF. Thirty-two 16-byte records follow at
    // +192, and the eight 24-byte decode records start right after them at +192 + 512.
    for (int i = 0; i < 4; ++i) b.AtRadio(0x30000 + i * 48, system);
    b.Records(0x30000 + 192, 32, "01 F1, FF x14", "00, FF x15");
    for (int i = 0; i < 8; ++i) b.AtRadio(0x30000 + 192 + 512 + i * 24, decode);
}

std::vector<uint8_t> BuildMd390() {
    Builder b(kImageSize256);
    PutDfuSeHeader(b);
    b.AtImage(0x125, "4D 44 33 39 30 00, FF x10, 20 02 FF 52 00 40 00 48, FF x232");
    b.AtRadio(0x2000,
              "FF 20 18 08 12 14 34 05 00 01 03 07, FF x52, 00 x40, FF x24, "
              "FE 3F FA FF D2 04 00 00 05 1E 28 03 00 00 18 00 01 0A 00 0A 0A 00 FF FF, 00 x4, 58 20 73 14, "
              "FF x16, 00 x32, FF x32");
    PutCommonLists(b, BLANK_MD390);
    PutDtmf(b, BLANK_MD390);
    // The 1000 contacts of 36 bytes from 0x5F80 end at 0xEC20, where PutCommonLists put the group
    // lists. The 250 scan lists of 104 bytes end at 0x1EDF0, just before these 64-byte channels.
    b.Records(0x5F80, 1000, "01 00 00 C1, 'Contact1'u32", "FF FF FF C0, 00 x32");
    b.Records(0x1EE00, 1000,
              "62 14 00 E0 24 C3 00 00 04 00 00 00 00 00 00 FF 00 00 00 40 00 00 00 40 FF FF FF FF 00 00 FF FF, "
              "'Channel1'u32",
              "FF x32, 00 x32");
    // DFU suffix. The shipped template carries the CRC of an older image, which
    // is rewritten whenever the codeplug is saved.
    b.AtImage(kImageSize256 - kSuffixSize, "00 02 11 DF 83 04 1A 01 55 46 44 10 12 71 65 8E");
    return b.img;
}

std::vector<uint8_t> Build832(TemplateId id) {
    Builder b(kImageSize832);
    PutDfuSeHeader(b);
    switch (id) {
    case BLANK_UV390:
        b.AtImage(0x125, "4D 44 2D 55 56 33 39 30 00, FF x7, 23 02 00 52 00 40 00 48 60 13 40 17, FF x228");
        PutGeneralSettings832(b, nullptr);
        break;
    case BLANK_MD9600:
        b.AtImage(0x125, "4D 44 39 36 30 30 00, FF x9, 30 02 00 52 00 40 00 48 60 13 40 17, FF x228");
        PutGeneralSettings832(b, "20 18 08 14 10 22 48 00 01 02 02");
        // This patches one byte of the settings block, so it must follow PutGeneralSettings832.
        b.Radio(0x2082) = 0xFE;
        break;
    case BLANK_MD2017:
        b.AtImage(0x125, "32 30 31 37 00, FF x11, 21 02 00 52 00 40 00 48 60 13 40 17, FF x228");
        PutGeneralSettings832(b, "20 18 08 14 10 23 32 00 01 02 02");
        break;
    default:   // BLANK_DM1701
        b.AtImage(0x125, "44 4D 2D 31 37 30 31 00, FF x8, 22 02 00 57 00 40 00 48 60 13 40 17, FF x228");
        PutGeneralSettings832(b, "20 18 09 11 20 36 25 00 01 00 01");
        // These 32 bytes replace 0x20D0 to 0x20EF of the 240-byte settings block, which ends at
        // 0x20F0, where the menu items begin. The call must therefore come after
        // PutGeneralSettings832.
        b.AtRadio(0x20D0, "1E, FF x31");
        break;
    }
    PutCommonLists(b, id);
    PutDtmf(b, id);

    const bool dm1701 = id == BLANK_DM1701;
    const char* vfo = "61 14 00 E0 24 C0 00 00 04 00 00 00 00 00 00 01 00 00 00 40 00 00 00 40 FF FF FF FF 00 00 FF FF 00, FF x31";
    b.AtRadio(0x2EF00, vfo);
    b.AtRadio(0x2EF40, vfo);
    if (id == BLANK_MD9600) b.AtRadio(0x2EF40 + 16, "00 00 60 13 00 00 60 13");
    // Byte 15 of both 64-byte VFO records changes from 01 to FF, as it does in every DM1701
    // channel below.
    if (dm1701) b.Radio(0x2EF00 + 15) = b.Radio(0x2EF40 + 15) = 0xFF;

    b.Fill(0x31000, 56000, 0x00);   // zone extensions
    b.AtRadio(0x40000, "00 02 11 DF 83 04 1A 01 55 46 44 10 12 71 65 8E");

    const char* channelHead =
        "61 14 00 E0 24 C0 00 00 04 00 00 00 00 00 00 01 00 00 00 40 00 00 00 40 FF FF FF FF 00 00 FF FF";
    const std::string first = std::string(channelHead) + ", 'Channel1'u32";
    const std::string rest = std::string(channelHead) + ", 00 x32";
    // The 3000 records of 64 bytes from 0x40010 end at 0x6EE10. `first` and `rest` share
    // channelHead, so both expand to 64 bytes, as Records requires.
    b.Records(0x40010, 3000, first.c_str(), rest.c_str());
    if (dm1701)
        for (int i = 0; i < 3000; ++i) b.Radio(0x40010 + i * 64 + 15) = 0xFF;

    b.Records(0x70010, 10000, "01 00 00 C1, 'Contact1'u32", dm1701 ? "FF FF FF C0, 00 x32" : "FF FF FF FF, 00 x32");
    return b.img;
}
} // namespace

std::vector<uint8_t> BuildTemplate(TemplateId id) {
    // Every id other than BLANK_MD390 goes to Build832, which treats any id it does not list as
    // BLANK_DM1701.
    return id == BLANK_MD390 ? BuildMd390() : Build832(id);
}
