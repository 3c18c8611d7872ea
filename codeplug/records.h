#pragma once
#include <cstdint>

// Record layouts of the codeplug image. They are plain byte blocks: the fields
// are bit fields of the radio's own format and are read and written through
// the helpers of each record kind, never through compiler bit fields.
struct tyt_code_plug_channel_entry { uint8_t b[64]; };       // also the VFO records
struct tyt_code_plug_zone_entry { uint8_t b[64]; };
struct tyt_code_plug_zone_extension_entry { uint8_t b[224]; };
struct tyt_code_plug_scanlist_entry { uint8_t b[104]; };
struct tyt_code_plug_contact_entry { uint8_t b[36]; };
struct tyt_code_plug_group_entry { uint8_t b[96]; };
struct tyt_code_plug_text_message_entry { uint8_t b[288]; };
struct tyt_code_plug_emergency_system_entry { uint8_t b[40]; };
struct tyt_code_plug_gps_system_entry { uint8_t b[16]; };

static_assert(sizeof(tyt_code_plug_channel_entry) == 64);
static_assert(sizeof(tyt_code_plug_zone_entry) == 64);
static_assert(sizeof(tyt_code_plug_zone_extension_entry) == 224);
static_assert(sizeof(tyt_code_plug_scanlist_entry) == 104);
static_assert(sizeof(tyt_code_plug_contact_entry) == 36);
static_assert(sizeof(tyt_code_plug_group_entry) == 96);
static_assert(sizeof(tyt_code_plug_text_message_entry) == 288);
static_assert(sizeof(tyt_code_plug_emergency_system_entry) == 40);
static_assert(sizeof(tyt_code_plug_gps_system_entry) == 16);

// Little-endian helpers over raw record bytes.
inline uint16_t GetLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutLE16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void PutLE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
// Bits [first, first+count) of a byte.
inline unsigned GetBits(uint8_t byte, int first, int count) { return (byte >> first) & ((1u << count) - 1); }
inline void SetBits(uint8_t& byte, int first, int count, unsigned value) {
    const unsigned mask = ((1u << count) - 1) << first;
    byte = uint8_t((byte & ~mask) | ((value << first) & mask));
}
