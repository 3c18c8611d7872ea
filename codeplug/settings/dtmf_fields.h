#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "codeplug/fields/field_table.h"

struct c_codeplug;

// The analogue DTMF signalling block (912 bytes): 4 DTMF systems of 48 bytes,
// 32 encode entries of 16 bytes and 8 decode entries of 24 bytes.
constexpr int kDtmfSystemCount = 4, kDtmfSystemSize = 48;
constexpr int kDtmfEncodeCount = 32, kDtmfEncodeOffset = 192, kDtmfEncodeSize = 16;

// Fields in the editor's column order.
const FieldTable& DtmfSystemFields();
const FieldTable& DtmfEncodeFields();
const FieldTable& DtmfDecodeFields();

enum class DtmfSystemColumn {
    SideTone, PttId, GroupCode, NextSequence, AutoResetTime, KeyUpEncode, KeyDownEncode,
    FirstDigitDelay, FirstDigitTime, DigitDurationTime, DigitIntervalTime, StarHashDigitTime, DKeyAssignment
};
enum class DtmfDecodeColumn { ResponseType, DecodeType, Ack, RevertChannel, DtmfId, AckDelayTime };

// Records of the block, null when out of range or without an image.
uint8_t* DtmfSystemRecord(c_codeplug& slot, int index);
uint8_t* DtmfEncodeRecord(c_codeplug& slot, int index);
// Whether an encode entry sends anything (its digit count is not 0).
bool DtmfEncodeUsed(const uint8_t* entry);
uint8_t* DtmfDecodeRecord(c_codeplug& slot, int index);

// The list cell of a field of `record` (a record of the field's table).
std::string DtmfFieldText(c_codeplug& slot, const uint8_t* record, const FieldDesc& field);
// The items of the field's drop-down list (the acknowledgement lists the
// encode entries in use, the revert channel the analogue channels).
std::vector<FieldValueText> DtmfFieldItems(c_codeplug& slot, const FieldDesc& field);
// Stores a chosen item value (a revert channel outside the channel list as 0).
void SetDtmfField(c_codeplug& slot, uint8_t* record, const FieldDesc& field, int64_t value);
// Stores typed digits into a digit-string field.
void StoreDtmfDigits(uint8_t* record, const FieldDesc& field, const std::string& text);
// Encode entry `index`: entry 1 must send something, so an empty text stores "#".
void StoreDtmfEncodeMessage(c_codeplug& slot, int index, const std::string& text);
