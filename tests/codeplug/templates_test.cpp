// The blank codeplugs, checked against the radio's memory map at chosen spots.
#include <gtest/gtest.h>
#include "codeplug/codeplug.h"
#include "test_support.h"

namespace {
// Turns a radio memory address into an offset in the template image, which holds 549 bytes before
// radio memory; R(0x2000) is 8192 + 549 = 8741.
constexpr size_t R(size_t radioAddress) { return radioAddress + 549; }

// One checked spot: which template, where in the image, and the bytes expected there, as a
// description that Hex expands.
struct Spot {
    TemplateId tpl;
    size_t offset;
    const char* bytes;
};

class TemplateBytes : public ::testing::TestWithParam<Spot> {};

TEST_P(TemplateBytes, MatchMemoryMap) {
    // Static, so the templates are built once for all spots rather than once per parameter.
    static const CCommon common;
    const Spot& s = GetParam();
    // The length of the expanded description decides how many bytes are compared.
    const auto expected = Hex(s.bytes);
    // The message gives the template and the image offset in hex, to locate a mismatching spot.
    EXPECT_EQ(Slice(common.templates[s.tpl], s.offset, expected.size()), expected)
        << "template " << s.tpl << " at image offset 0x" << std::hex << s.offset;
}

// Each entry becomes one test instance. Offsets below R(0), such as 0 and 0x125, lie in the part
// of the image before radio memory.
const Spot kSpots[] = {
    // DfuSe header, identical in all templates.
    {BLANK_MD390, 0, "44 66 75 53 65 01 25 01 04 00 01 54 61 72 67 65 74 01 01 00 00 00 53 50 49"},
    {BLANK_DM1701, 0, "44 66 75 53 65 01 25 01 04 00 01 54 61 72 67 65 74 01 01 00 00 00 53 50 49"},
    {BLANK_UV390, 39, "36 00 x25 CD x212 08 00 04 00 01 00 00 00 00 00 00 00 00 00 04 00"},
    // Model string and basic information.
    {BLANK_MD390, 0x125, "4D 44 33 39 30 00 FF x10 20 02 FF 52 00 40 00 48 FF x232"},
    {BLANK_UV390, 0x125, "4D 44 2D 55 56 33 39 30 00 FF x7 23 02 00 52 00 40 00 48 60 13 40 17 FF"},
    {BLANK_MD9600, 0x125, "4D 44 39 36 30 30 00 FF x9 30 02 00 52"},
    {BLANK_MD2017, 0x125, "32 30 31 37 00 FF x11 21 02 00 52"},
    {BLANK_DM1701, 0x125, "44 4D 2D 31 37 30 31 00 FF x8 22 02 00 57 00 40 00 48 60 13 40 17 FF x228"},
    // General settings: time stamp, passwords, per-model differences.
    {BLANK_MD390, R(0x2000), "FF 20 18 08 12 14 34 05 00 01 03 07 FF"},
    {BLANK_MD390, R(0x2080), "FE 3F FA FF D2 04 00 00 05 1E 28 03 00 00 18 00 01 0A 00 0A 0A 00 FF FF 00 00 00 00 58 20 73 14 FF"},
    {BLANK_MD390, R(0x20D0), "FF x32 0A 0F FF 3F"},
    {BLANK_UV390, R(0x2096), "FF FF 00 00 00 00 FF x15 A7 FF x4 00 x32 1E FF FF FF 01 00 00 00 02 00 00 00 03 00 00 00 D7 FF x15 0A 0F FF 3F"},
    {BLANK_MD9600, R(0x2000), "FF 20 18 08 14 10 22 48 00 01 02 02 FF"},
    {BLANK_MD9600, R(0x2080), "FE 3F FE FF"},
    {BLANK_MD2017, R(0x2000), "FF 20 18 08 14 10 23 32 00 01 02 02 FF"},
    {BLANK_DM1701, R(0x2000), "FF 20 18 09 11 20 36 25 00 01 00 01 FF"},
    {BLANK_DM1701, R(0x20D0), "1E FF x31 0A 0F FF 3F FF x12"},
    // Buttons.
    {BLANK_MD390, R(0x2100), "00 x16 01 04 FF FF C1 01 01 00 C1 01 01 00 C1 01 01 00 C1 01 01 00 C1 01 01 00 C1 01 01 00 00 x20 FF x64"},
    {BLANK_DM1701, R(0x2114), "D1 01 01 00 D1 01 01 00 D1 01 01 00 D1 01 01 00 D1 01 01 00 D1 01 01 00 00"},
    // Text messages, privacy keys, emergency.
    {BLANK_MD2017, R(0x2180), "48 00 65 00 6C 00 6C 00 6F 00 00 x278 00 x288"},
    {BLANK_MD390, R(0x59C0), "FF x176 FD 0A 06 03 FF x12 53 00 79 00"},
    {BLANK_MD390, R(0x5A80 + 12), "31 00 00 x18 4D 0F 05 0A 00 00 FF FF 00 x32 FF x8 00"},
    // Contacts, 256 KiB layout.
    {BLANK_MD390, R(0x5F80), "01 00 00 C1 43 00 6F 00 6E 00 74 00 61 00 63 00 74 00 31 00 00 x16 FF FF FF C0 00 x32"},
    {BLANK_MD390, R(0x5F80 + 999 * 36), "FF FF FF C0 00 x32 47 00"},
    {BLANK_UV390, R(0x5F80), "FF x36000 'GroupList1'u32 01 00 x63 00 x96"},
    // Zones (MD9600 has no 01 after the name) and scan lists.
    {BLANK_MD390, R(0x149E0), "'Zone1'u32 01 00 x31 00 x64"},
    {BLANK_MD9600, R(0x149E0), "'Zone1'u32 00 x96"},
    {BLANK_MD390, R(0x18860), "'ScanList1'u32 FF x6 F1 14 08 FF 01 00 x61 00 x32 FF x6 F1 14 08 FF 00 x62"},
    {BLANK_MD390, R(0x18860 + 249 * 104), "00 x32 FF x6 F1 14 08 FF 00 x62 FF x16 62 14 00 E0"},
    // Channels, 256 KiB layout.
    {BLANK_MD390, R(0x1EE00), "62 14 00 E0 24 C3 00 00 04 00 00 00 00 00 00 FF 00 00 00 40 00 00 00 40 FF FF FF FF 00 00 FF FF 'Channel1'u32 FF x32 00 x32"},
    {BLANK_MD390, R(0x1EE00 + 999 * 64), "FF x32 00 x32 FF x16"},
    {BLANK_UV390, R(0x1EE00), "FF x64"},
    // VFOs.
    {BLANK_MD390, R(0x2EF00), "FF x128"},
    {BLANK_UV390, R(0x2EF00), "61 14 00 E0 24 C0 00 00 04 00 00 00 00 00 00 01 00 00 00 40 00 00 00 40 FF FF FF FF 00 00 FF FF 00 FF x31 61 14"},
    {BLANK_MD9600, R(0x2EF40 + 15), "01 00 00 60 13 00 00 60 13 FF FF FF FF 00 00 FF FF 00 FF x31 FF"},
    {BLANK_DM1701, R(0x2EF00 + 15), "FF 00 00 00 40"},
    {BLANK_DM1701, R(0x2EF40 + 15), "FF 00 00 00 40"},
    // DTMF.
    {BLANK_MD390, R(0x30000), "28 0A 0A 0A 0A 0A 02 0A 03 FF x7 00 FF x15 00 FF x15 28 0A"},
    {BLANK_UV390, R(0x30000 + 144), "28 0A 0A 0A 0A 00 14 0A 03 FF x7 00 FF x15 00 FF x15 01 F1 FF x14 00 FF x15"},
    {BLANK_MD390, R(0x30000 + 192 + 496), "00 FF x15 00 FF x15 00 00 00 00 00 00 FF FF"},
    {BLANK_MD9600, R(0x30000 + 704 + 7 * 24), "00 FF x15 03 00 00 00 00 00 FF FF FF x16 FF"},
    {BLANK_MD9600, R(0x30000), "28 0A 0A 0A 0A 0A 02 0A 03"},
    // Zone extensions, GPS, the 832 KiB channel and contact lists.
    {BLANK_MD390, R(0x31000), "FF x56000"},
    {BLANK_MD2017, R(0x30FFF), "FF 00 x56000 FF"},
    {BLANK_MD390, R(0x3EC40), "00 00 00 FF 00 00 FF x10 00 00 00 FF 00 00"},
    {BLANK_MD390, R(0x3EC40 + 15 * 16), "00 00 00 FF 00 00 FF x10 FF"},
    {BLANK_UV390, R(0x40000), "00 02 11 DF 83 04 1A 01 55 46 44 10 12 71 65 8E 61 14 00 E0 24 C0"},
    {BLANK_UV390, R(0x40010 + 32), "'Channel1'u32 61 14 00 E0 24 C0 00 00 04 00 00 00 00 00 00 01 00 00 00 40 00 00 00 40 FF FF FF FF 00 00 FF FF 00 x32"},
    {BLANK_DM1701, R(0x40010 + 2999 * 64), "61 14 00 E0 24 C0 00 00 04 00 00 00 00 00 00 FF 00 00 00 40 00 00 00 40 FF FF FF FF 00 00 FF FF 00 x32 FF"},
    {BLANK_MD9600, R(0x70010), "01 00 00 C1 'Contact1'u32 FF FF FF FF 00 x32"},
    {BLANK_DM1701, R(0x70010 + 9999 * 36), "FF FF FF C0 00 x32 FF"},
    {BLANK_UV390, 852533 - 16, "FF x16"},
    {BLANK_MD390, 262709 - 16, "00 02 11 DF 83 04 1A 01 55 46 44 10"},
};
// Instantiates MatchMemoryMap once per spot, with Blank as the prefix of the test names.
INSTANTIATE_TEST_SUITE_P(Blank, TemplateBytes, ::testing::ValuesIn(kSpots));

TEST(Templates, SizesAndUnusedAreasAreErased) {
    const CCommon common;
    EXPECT_EQ(common.templates[BLANK_MD390].size(), 262709u);
    // Every template from BLANK_UV390 up to TEMPLATE_COUNT must have the larger size, so this
    // relies on BLANK_MD390 lying outside that range. 852533 is 549 + 851968 (832 KiB) + 16, just
    // as 262709 is 549 + 262144 (256 KiB) + 16.
    for (int t = BLANK_UV390; t < TEMPLATE_COUNT; ++t) EXPECT_EQ(common.templates[size_t(t)].size(), 852533u);
    // Areas nobody uses hold 0xFF.
    const struct { size_t address, length; } unused[] = {
        {0x0000, 8192}, {0x5A40, 16}, {0x1EDF0, 16}, {0x2E800, 1792}, {0x2EF80, 4224},
        {0x30390, 3184}, {0x3EAC0, 384}, {0x3ED40, 4800}};
    // All these areas lie in the first 256 KiB of radio memory, and the last ends at exactly
    // 0x40000 (0x3ED40 + 4800), so they are checked in templates of both sizes.
    for (int t = 0; t < TEMPLATE_COUNT; ++t)
        for (auto u : unused)
            EXPECT_EQ(Slice(common.templates[size_t(t)], R(u.address), u.length), std::vector<uint8_t>(u.length, 0xFF))
                << "template " << t << " radio 0x" << std::hex << u.address;
    for (int t = BLANK_UV390; t < TEMPLATE_COUNT; ++t) {
        // Only the larger layout has this area; 0x6EE10 plus 4608 ends at 0x70010, where the
        // contact list starts.
        EXPECT_EQ(Slice(common.templates[size_t(t)], R(0x6EE10), 4608), std::vector<uint8_t>(4608, 0xFF));
        // 0xC7E50 plus 33200 is 851968, the end of 832 KiB radio memory, so this area runs right
        // up to the 16 trailing bytes.
        EXPECT_EQ(Slice(common.templates[size_t(t)], R(0xC7E50), 33200), std::vector<uint8_t>(33200, 0xFF));
    }
}

TEST(Templates, Md390SuffixCrcDoesNotMatchItsBytes) {
    const CCommon common;
    const auto& t = common.templates[BLANK_MD390];
    // Compares the last four bytes, read little-endian, with DfuCrc over everything before them;
    // for the MD-390 template the stored value is expected to differ.
    EXPECT_NE(GetLE32(t.data() + t.size() - 4), DfuCrc(t.data(), t.size() - 4));
}
} // namespace
