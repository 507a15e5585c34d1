#pragma once
// Reading a block of a named file without keeping the file open, and the
// 4-byte little-endian length codec of the design-file sections.
#include "platform/text/AnsiString.h"
#include <cstdint>

// Reads count bytes at offset of the file into buffer. True when count is 0
// or at least one byte was read, so true does not mean the whole block:
// bytesRead (when given) receives the number of bytes read, and a caller
// that needs the whole block compares it with count. The buffer is zeroed
// first, so bytes not read are 0. A missing file gives false. No failure
// shows a message: the C library reports every failure by its result.
[[nodiscard]] bool ReadFileBlock(const AnsiString& fileName, void* buffer, int64_t count, int64_t offset,
                                 int64_t* bytesRead = nullptr);

// bytes[0] + bytes[1] * 2^8 + bytes[2] * 2^16 + bytes[3] * 2^24 as a signed 32-bit integer.
int32_t GetLittleEndianInt(const uint8_t bytes[4]);
// Stores value least significant byte first.
void PutLittleEndianInt(uint8_t bytes[4], int32_t value);
