#pragma once
#include <cstdint>
#include <vector>
#include "codeplug/codeplug.h"

// Builds a blank template image byte for byte from its description.
std::vector<uint8_t> BuildTemplate(TemplateId id);

// Expands a byte description such as "4D 44 00, FF x10, 'Hello'u288" into bytes.
// Tokens, separated by commas or blanks: hex bytes "4D"; a repeat "FF x10"; and a
// UTF-16LE text padded with 0x00 to N bytes: 'Text'uN.
std::vector<uint8_t> ExpandBytes(const char* description);
